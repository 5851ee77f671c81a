#include "BwReportGolden.h"
#include "EngineUtils.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwTowerRegistry.h"

#include <gtest/gtest.h>

using namespace BwReportGolden;

namespace
{
int32 CountEnemies(const FBwMatchTestWorld& Match)
{
    int32 Count = 0;
    for (TActorIterator<ABwEnemy> It(Match.GameMode->GetWorld()); It; ++It)
    {
        ++Count;
    }
    return Count;
}
} // namespace

// Nine Beacons (a row and one more) and a dozen crawling enemies of endless wave 52 on the Meadow's road: the
// beams they make, and the timing masked.
TEST(BwBeaconBoard, GoldenLinesOnTheFixture)
{
    ExpectGoldenLines("BeaconBoard", &FBwReportContext::BeaconBoard, "-BwBeaconCount=9 -BwBoardEnemies=12",
                      "BeaconBoard.txt", &KeepFiveKinds, "?Seed=42?Mode=Endless");
}

// What the board spawns goes again once it is measured: the match keeps its own towers and enemies.
TEST(BwBeaconBoard, TheBoardLeavesTheMatchAsItWas)
{
    FBwMatchSetUp SetUp;
    SetUp.EditRules = &KeepFiveKinds;
    SetUp.Options = "?Seed=42?Mode=Endless";
    SetUp.CommandLine = "-BwBeaconCount=20 -BwBoardEnemies=30";
    FBwMatchTestWorld Match(SetUp);
    ASSERT_NE(Match.GameMode, nullptr);
    const size_t Towers = UBwTowerRegistry::GetTowers(Match.GameMode).size();
    const int32 Enemies = CountEnemies(Match);
    const int32 Alive = Match.GameMode->EnemiesAlive;
    FLogCapture Log;
    {
        FBwReportContext Context(*Match.GameMode);
        EXPECT_TRUE(Context.BeaconBoard());
    }
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "BeaconBoard: 20 Beacons make "), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "30 enemies crawl the road."), 1);
    EXPECT_EQ(UBwTowerRegistry::GetTowers(Match.GameMode).size(), Towers);
    EXPECT_EQ(CountEnemies(Match), Enemies);
    EXPECT_EQ(Match.GameMode->EnemiesAlive, Alive);
}

// Without an Aura tower there is no board to build: a warning, nothing spawned, a failed report.
TEST(BwBeaconBoard, NoBeaconBuildsNoBoard)
{
    FBwMatchSetUp SetUp;
    SetUp.EditRules = &KeepFourKinds;
    FBwMatchTestWorld Match(SetUp);
    FLogCapture Log;
    FBwReportContext Context(*Match.GameMode);
    EXPECT_FALSE(Context.BeaconBoard());
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "BeaconBoard: no Beacon in the rules, or no road."), 1);
    EXPECT_TRUE(UBwTowerRegistry::GetTowers(Match.GameMode).empty());
}
