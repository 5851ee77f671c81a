/*
 * Runs the hat measurement that the -BwHatTest switch starts with a match: for each hat count in
 * turn it puts up a row of towers, warms up, measures frame times and logs a line. The run hangs
 * on the core ticker and not on the match's frames, so the tests drive it with TickSeconds. It is
 * one run for the whole process, so each test that starts one has to see it finished or stopped
 * before the next begins.
 */
#include "Match/BwHatTest.h"

#include "BwMatchTestWorld.h"
#include "Containers/Ticker.h"
#include "EngineUtils.h"
#include "WorldActors/BwTowerBase.h"

namespace BwHatTestTestPrivate
{
FBwMatchSetUp WithSwitches(const FString& CommandLine)
{
    FBwMatchSetUp SetUp;
    SetUp.CommandLine = CommandLine;
    return SetUp;
}

// Callers take the newest towers from the end of this list, so the order of the iterator matters.
// Towers being destroyed are left out, because the iterator may still come upon them.
TArray<ABwTowerBase*> LiveTowers(UWorld* const World)
{
    TArray<ABwTowerBase*> Towers;
    for (TActorIterator<ABwTowerBase> It(World); It; ++It)
    {
        if (!It->IsActorBeingDestroyed())
        {
            Towers.push_back(*It);
        }
    }
    return Towers;
}

// The core ticker's frames, one real second each.
void TickSeconds(const int32 Frames)
{
    for (int32 Frame = 0; Frame < Frames; ++Frame)
    {
        FTSTicker::GetCoreTicker().Tick(1.0f);
    }
}

TArray<FString> HatTestLines(const FLogCapture& Log)
{
    TArray<FString> Lines;
    for (const FLogCapture::FLine& Line : Log.GetLines())
    {
        if (Line.Message.StartsWith("HatTest:"))
        {
            Lines.push_back(Line.Message);
        }
    }
    return Lines;
}
} // namespace BwHatTestTestPrivate

using namespace BwHatTestTestPrivate;

TEST(BwHatTest, EachCountIsMeasuredInTurnOnARowOfHattedTowers)
{
    // The negative count is there to be raised to 0, and the seconds and towers are kept small so
    // that the frames can be counted by hand.
    FBwMatchTestWorld Match(WithSwitches("-BwHatTest=0,50,-4,200 -BwHatTestSeconds=1 -BwHatTowers=2"));
    ASSERT_TRUE(BwHatTest::IsRunning());
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Log, "HatTest: 4 hat counts, 1 s each, 2 towers."), 1);

    // The first frame sets up the first count at once: two towers without hats, around (0, -880) for nobody
    // looks down on them here.
    const size_t Before = LiveTowers(Match.GetWorld()).size();
    TickSeconds(1);
    TArray<ABwTowerBase*> Row = LiveTowers(Match.GetWorld());
    ASSERT_EQ(Row.size(), Before + 2);
    const ABwTowerBase* const Left = Row[Row.size() - 2];
    // Two towers stand 400 apart with their middle at X = 0, so at -200 and 200.
    EXPECT_TRUE(Left->GetActorLocation().Equals(FVector(-200.0, -880.0, 0.0), 1e-3));
    EXPECT_TRUE(Row.back()->GetActorLocation().Equals(FVector(200.0, -880.0, 0.0), 1e-3));
    EXPECT_TRUE(Left->Spec.Hats.empty());

    // Two seconds of warm-up and one of measuring, then the next count on new towers.
    TickSeconds(3);
    Row = LiveTowers(Match.GetWorld());
    ASSERT_EQ(Row.size(), Before + 2) << "the last count's towers are gone";
    const TArray<FBwHatLayer>& Hats = Row.back()->Spec.Hats;
    ASSERT_EQ(Hats.size(), 50u);
    // Plain hats and crowns of rising rank take turns.
    const int32 Ranks[] = {0, 1, 0, 2, 0, 3};
    // Over these six, even places hold plain hats of rank 0 and an odd place i holds a crown of
    // rank (i + 1) / 2, so place 5 has rank 3.
    for (size_t Index = 0; Index < 6; ++Index)
    {
        EXPECT_EQ(Hats[Index].CrownRank, Ranks[Index]) << Index;
    }
    EXPECT_NE(Hats[0].Look, Hats[1].Look) << "the looks of the kinds in turn";

    // Each count takes 3 frames, two to warm up and one to measure. The 4 frames so far finished
    // the first count and set up the second, which leaves 3 counts of 3 frames.
    TickSeconds(9);
    EXPECT_FALSE(BwHatTest::IsRunning());
    const TArray<FString> Lines = HatTestLines(Match.Log);
    // The opening line, one line for each of the four counts and the closing one.
    ASSERT_EQ(Lines.size(), 6u);
    // The hat count is padded to five characters, hence the run of spaces.
    EXPECT_TRUE(Lines[1].StartsWith("HatTest:     0 hats on each of 2 towers (")) << *Lines[1];
    EXPECT_TRUE(Lines[2].StartsWith("HatTest:    50 hats on each of 2 towers (")) << *Lines[2];
    EXPECT_TRUE(Lines[3].StartsWith("HatTest:     0 hats")) << "a negative count is 0: " << *Lines[3];
    EXPECT_TRUE(Lines[4].StartsWith("HatTest:   200 hats")) << *Lines[4];
    // The ticker was given frames of exactly one second, so the average and the worst are both
    // 1000 ms.
    EXPECT_TRUE(Lines[1].Contains("frame 1000.00 ms (1 fps), worst 1000.0 ms")) << *Lines[1];
    EXPECT_EQ(Lines[5], FString("HatTest: done."));
    EXPECT_EQ(LiveTowers(Match.GetWorld()).size(), Before) << "the run's towers are taken away";
}

TEST(BwHatTest, TheTowerCountIsKeptBetweenOneAndSixtyFour)
{
    const std::pair<const char*, int32> Cases[] = {{"100", 64}, {"0", 1}, {"-3", 1}, {"7", 7}};
    for (const auto& [Given, Expected] : Cases)
    {
        {
            FBwMatchTestWorld Match(WithSwitches(FString("-BwHatTest=1 -BwHatTowers=") + Given));
            EXPECT_EQ(BwHatTest::HatTowers, Expected) << Given;
        }
        // The match is gone by now, and the run ends on the next tick. Without that tick it would
        // still be running when the next case starts, and a start during a run does nothing.
        TickSeconds(1);
        EXPECT_FALSE(BwHatTest::IsRunning());
    }
}

TEST(BwHatTest, EndingTheMatchStopsTheRunUnreported)
{
    // Captured outside the match's scope, so that lines logged after the match has ended are still
    // seen.
    FLogCapture Log;
    {
        FBwMatchTestWorld Match(WithSwitches("-BwHatTest=5,10"));
        TickSeconds(1);
        EXPECT_TRUE(BwHatTest::IsRunning());
        // A second start while one runs does nothing.
        BwHatTest::Begin(*Match.GameMode);
        EXPECT_EQ(Log.Count(ELogVerbosity::Log, "HatTest: 2 hat counts"), 1);
    }
    TickSeconds(1);
    EXPECT_FALSE(BwHatTest::IsRunning());
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "HatTest: done."), 0);
}

TEST(BwHatTest, WithoutTheSwitchNothingStarts)
{
    const FBwMatchTestWorld Match;
    EXPECT_FALSE(BwHatTest::IsRunning());
}

TEST(BwHatTest, TowersStandWhereTheFirstPlayerLooksDown)
{
    FBwMatchTestWorld Match(WithSwitches("-BwHatTest=2 -BwHatTowers=1"));
    APlayerController* const Player = Match.LogIn("Ann");
    ASSERT_NE(Player, nullptr);
    Player->SetControlRotation(FRotator(-50.0, 30.0, 0.0));
    Match.TickFrames(1);
    FVector Eye;
    FRotator Facing;
    Player->GetPlayerViewPoint(Eye, Facing);
    const FVector Look = Facing.Vector();
    // A level or rising view would never meet the ground, and there would be no spot to compare
    // with.
    ASSERT_LT(Look.Z, -0.05) << "the camera looks down";
    TickSeconds(1);
    const TArray<ABwTowerBase*> Row = LiveTowers(Match.GetWorld());
    ASSERT_FALSE(Row.empty());
    // With a single tower the middle of the row is the tower itself.
    const FVector At = Row.back()->GetActorLocation();
    EXPECT_NEAR(At.Z, 0.0, 1e-6);
    // On the line of sight: the way from the eye to the tower runs along the view.
    EXPECT_NEAR(FVector::CrossProduct((At - Eye).GetSafeNormal(), Look).Size(), 0.0, 1e-6);
}
