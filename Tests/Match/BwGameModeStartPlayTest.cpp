#include "BwMatchTestWorld.h"
#include "Hash/TypeHash.h"
#include "Players/BwGameState.h"
#include "WorldActors/BwEnemyPath.h"
#include "WorldActors/BwSimSubsystem.h"

#include <gtest/gtest.h>

namespace BwGameModeStartPlayTestPrivate
{
FBwMatchTestWorld::FSetUp Play(const char* Map, const char* Options, const FString& CommandLine = FString())
{
    FBwMatchTestWorld::FSetUp SetUp;
    SetUp.Map = Map;
    SetUp.Options = Options;
    SetUp.CommandLine = CommandLine;
    return SetUp;
}
} // namespace BwGameModeStartPlayTestPrivate

TEST(BwGameModeStartPlay, LanesGoByLaneIndexThenByNameWithoutCase)
{
    using namespace BwGameModeStartPlayTestPrivate;
    const FBwMatchTestWorld Match(Play("/Game/Tests/Maps/L_MatchLanes", "?Seed=1?Sandbox"));
    TArray<FString> Names;
    for (const TObjectPtr<ABwEnemyPath>& Lane : Match.GameMode->EnemyLanes)
    {
        Names.push_back(Lane->GetName());
    }
    EXPECT_EQ(Names, (TArray<FString>{"patha", "PathC", "PathB"}));
    EXPECT_EQ(Match.GameMode->EnemyPath, Match.GameMode->EnemyLanes.front());
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Log, "This valley has 3 lanes: enemies are dealt out among them."), 1);

    const FBwMatchTestWorld Single(Play("/Game/Maps/L_Meadow", "?Seed=1?Sandbox"));
    EXPECT_EQ(Single.Log.Count(ELogVerbosity::Log, "lanes: enemies are dealt out"), 0);
}

TEST(BwGameModeStartPlay, TheLaneStreamIsSeededFromTheSeedAlone)
{
    using namespace BwGameModeStartPlayTestPrivate;
    for (const int32 Seed : {0, 42})
    {
        const FBwMatchTestWorld Match(Play("/Game/Maps/L_Meadow", *FString::Printf("?Seed=%d", Seed)));
        EXPECT_EQ(Match.GameMode->LaneStream.GetInitialSeed(),
                  static_cast<int32>(HashCombine(static_cast<uint32>(Seed), 0x1A9E5EED)));
        EXPECT_EQ(Match.GameMode->MatchStream.GetInitialSeed(), 0) << "a path map keeps the grid stream unseeded";
    }
}

TEST(BwGameModeStartPlay, TheStartLineSaysWhatIsPlayed)
{
    using namespace BwGameModeStartPlayTestPrivate;
    const FBwMatchTestWorld Sandbox(Play("/Game/Maps/L_Meadow", "?Seed=1?Sandbox"));
    EXPECT_EQ(Sandbox.Log.Count(ELogVerbosity::Log, "Match starting: 10 waves, 1000000000 gold, 20 lives, first wave "
                                                    "in 20 s, Medium difficulty (score x1.00), sandbox."),
              1);
    const FBwMatchTestWorld Endless(Play("/Game/Maps/L_Meadow", "?Seed=9?Mode=Endless"));
    EXPECT_EQ(Endless.Log.Count(ELogVerbosity::Log, "Match starting: 10 waves then endless (seed 9), "), 1);
}

TEST(BwGameModeStartPlay, TheRunSwitchesSetTheSpeedGoldAndImmortalEnemies)
{
    using namespace BwGameModeStartPlayTestPrivate;
    const struct
    {
        const char* CommandLine;
        float TimeScale;
        int64 Gold;
    } Cases[] = {
        {"-BwTimeScale=0 -BwGold=250", 1.0f, 250},
        {"-BwTimeScale=-3 -BwGold=-5", 1.0f, 0},
        {"-BwTimeScale=2.5", 2.5f, -1},
    };
    for (const auto& Case : Cases)
    {
        const FBwMatchTestWorld Match(Play("/Game/Maps/L_Meadow", "?Seed=1", Case.CommandLine));
        EXPECT_EQ(Match.GameMode->TimeScale, Case.TimeScale) << Case.CommandLine;
        EXPECT_EQ(Match.Log.Count(ELogVerbosity::Log, "Running the match at "), Case.TimeScale != 1.0f ? 1 : 0)
            << Case.CommandLine;
        if (Case.Gold >= 0)
        {
            EXPECT_EQ(Match.State()->Gold, Case.Gold) << Case.CommandLine;
        }
    }
    const FBwMatchTestWorld Immortal(Play("/Game/Maps/L_Meadow", "?Seed=1", "-BwImmortalEnemies -BwAutoPlay"));
    EXPECT_TRUE(BwGetSimState(Immortal.GetWorld())->bImmortalEnemies);
    EXPECT_TRUE(Immortal.GameMode->bAutoPlay);
    EXPECT_EQ(Immortal.GameMode->BotTowers, 12);
    EXPECT_EQ(Immortal.Log.Count(ELogVerbosity::Log, "ImmortalEnemies: enemies take no damage this run."), 1);
}

TEST(BwGameModeStartPlay, TheShowcaseStandsEveryEnemyKindAlongTheRoute)
{
    using namespace BwGameModeStartPlayTestPrivate;
    const FBwMatchTestWorld Match(Play("/Game/Maps/L_Meadow", "?Seed=1?Sandbox", "-BwEnemyShowcase"));
    EXPECT_GT(Match.GameMode->ShowcaseCount, 0);
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Log, FString::Printf("EnemyShowcase: %d kinds standing along the route.",
                                                                  Match.GameMode->ShowcaseCount)),
              1);
}
