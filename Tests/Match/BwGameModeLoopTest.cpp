/*
 * Checks how the game mode turns frame time into fixed simulation steps, and when it holds them
 * back. Frame time multiplied by the game speed gathers in StepAccumulator, and each whole step is
 * taken out of it and moves the simulation clock. The tests build their own match, feed it frames
 * of a known length and compare the clock with the number of steps expected. The later ones follow
 * the first wave's countdown, which can wait for a tower, and a level where the match ends before
 * any step.
 */
#include "BwLog.h"
#include "BwMatchTestWorld.h"
#include "GameFramework/WorldSettings.h"
#include "Match/Waves/BwMatchWaves.h"
#include "Misc/App.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Sim/State/BwSimulationClock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace BwGameModeLoopTestPrivate
{
// A match whose first wave is far off, so that its steps only move the clock.
FBwMatchTestWorld::FSetUp Quiet(const int32 StepsPerSecond, const char* Options = "?Seed=3?Sandbox")
{
    FBwMatchTestWorld::FSetUp SetUp;
    SetUp.Options = Options;
    // Captures the rate by value, because the function is run by the match's set-up after Quiet
    // has returned.
    SetUp.EditRules = [StepsPerSecond](UBwGameRules& Rules)
    {
        Rules.SimulationStepsPerSecond = StepsPerSecond;
        Rules.TimeBeforeFirstWave = 1000.0f;
    };
    return SetUp;
}

double SimTime(const FBwMatchTestWorld& Match)
{
    return UBwSimulationClock::GetSimTime(Match.GetWorld());
}

// Puts a log category's verbosity back when the test ends.
class FVerbosityScope
{
public:
    // Saved is read in the initialiser list, before the body changes the level.
    FVerbosityScope(FLogCategory& InCategory, const ELogVerbosity Verbosity)
        : Category(InCategory), Saved(InCategory.GetVerbosity())
    {
        Category.SetVerbosity(Verbosity);
    }
    ~FVerbosityScope() { Category.SetVerbosity(Saved); }
    // Not copyable, since a second copy would put the verbosity back a second time, at the end of
    // its own life.
    FVerbosityScope(const FVerbosityScope&) = delete;
    FVerbosityScope& operator=(const FVerbosityScope&) = delete;

private:
    FLogCategory& Category;
    ELogVerbosity Saved;
};

} // namespace BwGameModeLoopTestPrivate

TEST(BwGameModeLoop, AtThirtyStepsASecondSixtyFramesRunOneStepEveryOtherFrame)
{
    using namespace BwGameModeLoopTestPrivate;
    FBwMatchTestWorld Match(Quiet(30));
    const double Step = 1.0 / 30.0;
    // A frame of 1/60 s is half a step of 1/30 s: the first only gathers time, the second
    // completes a step. All 60 frames together make 30 steps.
    Match.TickFrames(1, 1.0f / 60.0f);
    EXPECT_EQ(SimTime(Match), 0.0);
    Match.TickFrames(1, 1.0f / 60.0f);
    EXPECT_NEAR(SimTime(Match), Step, 1e-6);
    Match.TickFrames(58, 1.0f / 60.0f);
    EXPECT_NEAR(SimTime(Match), 30 * Step, 1e-5);

    // At game speed 2 every frame runs one.
    Match.GameMode->GameSpeed = 2.0f;
    // GameSpeed on the game mode has to be applied to reach the match state, as the next check
    // shows.
    Match.GameMode->ApplyGameSpeed();
    EXPECT_EQ(Match.State()->GameSpeed, 2.0f);
    const double Before = SimTime(Match);
    // 1/60 s at speed 2 is exactly one step of 1/30 s, so ten frames run ten steps.
    Match.TickFrames(10, 1.0f / 60.0f);
    EXPECT_NEAR(SimTime(Match) - Before, 10 * Step, 1e-5);
}

TEST(BwGameModeLoop, NoStepsPerSecondStepsOnceASecond)
{
    using namespace BwGameModeLoopTestPrivate;
    // A rate of 0 is taken as 1, so a step is a whole second and 59 frames fall just short of it.
    FBwMatchTestWorld Match(Quiet(0));
    Match.TickFrames(59, 1.0f / 60.0f);
    EXPECT_EQ(SimTime(Match), 0.0);
    // Two frames instead of one, because 60 float additions of 1/60 may end slightly under 1.
    Match.TickFrames(2, 1.0f / 60.0f);
    EXPECT_NEAR(SimTime(Match), 1.0, 1e-6);
}

TEST(BwGameModeLoop, AFrameThatOwesMoreThanTheCapRunsTheCapAndDropsTheRest)
{
    using namespace BwGameModeLoopTestPrivate;
    // Both scopes are declared before the match, so they hold while it is built and until it has
    // been destroyed. The cap's message is logged at Verbose and wouldn't show at a lower level.
    const FBwRenderingScope Rendering(true);
    const FVerbosityScope Verbose(LogBwCore, ELogVerbosity::Verbose);
    FBwMatchTestWorld Match(Quiet(60));
    // Twenty times the speed: a frame of 0.4 s owes 480 steps.
    Match.GameMode->GameSpeed = 20.0f;
    Match.GameMode->ApplyGameSpeed();
    Match.TickFrames(1, 0.4f);
    // 240 steps of 1/60 s are 4 s, half of the 8 s owed.
    EXPECT_NEAR(SimTime(Match), 240.0 / 60.0, 1e-4);
    // The other 240 steps are dropped, not carried over; otherwise the next frame would start with
    // the same debt.
    EXPECT_EQ(Match.GameMode->StepAccumulator, 0.0f);
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Verbose, "a frame owed more than 240 steps."), 1);
}

TEST(BwGameModeLoop, ARunThatCanNeverRenderLetsAFrameOweAsMuchAsItsLargestFrameBrings)
{
    using namespace BwGameModeLoopTestPrivate;
    // The rules, speed and frame are those of the capped test above, so the extra steps come from
    // rendering being impossible.
    const FBwRenderingScope Rendering(false);
    FBwMatchTestWorld Match(Quiet(60));
    Match.GameMode->GameSpeed = 20.0f;
    Match.GameMode->ApplyGameSpeed();
    Match.TickFrames(1, 0.4f);
    // All 480 owed steps but the rounding of the float accumulator: far past the cap of 240.
    EXPECT_GT(SimTime(Match), 479.0 / 60.0 - 1e-4);
}

TEST(BwGameModeLoop, APausedOrHeldMatchDoesntStepOrOweTime)
{
    using namespace BwGameModeLoopTestPrivate;
    FBwMatchTestWorld Match(Quiet(30));
    Match.State()->bGamePaused = true;
    Match.TickFrames(30, 1.0f / 30.0f);
    EXPECT_EQ(SimTime(Match), 0.0);
    // Paused time must not gather either, or the match would run 30 steps at once when it goes on.
    EXPECT_EQ(Match.GameMode->StepAccumulator, 0.0f);
    Match.State()->bGamePaused = false;
    // The start gate holds while nobody is there to say ready.
    Match.GameMode->bStartGate = true;
    Match.TickFrames(30, 1.0f / 30.0f);
    // The start gate shows up in PromptHolds with its own value, different from the 0x10 of an
    // open question below.
    EXPECT_EQ(Match.State()->PromptHolds, 0x40);
    EXPECT_EQ(SimTime(Match), 0.0);
    Match.GameMode->bStartGate = false;
    // One frame gives exactly one step, which shows that the 30 held frames left nothing owed.
    Match.TickFrames(1, 1.0f / 30.0f);
    EXPECT_NEAR(SimTime(Match), 1.0 / 30.0, 1e-6);
}

TEST(BwGameModeLoop, AQuestionOpenedBetweenFramesHoldsTheNextFrameFromItsFirstStep)
{
    using namespace BwGameModeLoopTestPrivate;
    FBwMatchTestWorld Match(Quiet(30));
    ABwPlayerController* const Ann = Cast<ABwPlayerController>(Match.LogIn("Ann"));
    ASSERT_NE(Ann, nullptr);
    // Two steps' worth of time in one frame, so that a hold noticed only after the first step
    // would show up as a moved clock.
    Match.TickFrames(1, 2.0f / 30.0f);
    const double Before = SimTime(Match);
    EXPECT_NEAR(Before, 2.0 / 30.0, 1e-6);

    // A frame reads what the players have open once for all its steps: a question opened since the last frame
    // holds this one before any of its steps.
    Ann->OpenPrompts = 1;
    // The limit is in real time, which runs on while the simulation clock is held. It has to lie
    // ahead, or the question would no longer hold the match.
    Ann->PromptHoldUntil = Match.GetWorld()->GetRealTimeSeconds() + 22.0;
    Match.TickFrames(1, 2.0f / 30.0f);
    EXPECT_EQ(Match.State()->PromptHolds, 0x10);
    EXPECT_EQ(SimTime(Match), Before);

    // Closed again, the next frame runs all it owes.
    Ann->OpenPrompts = 0;
    // Two steps run, not four: the held frame's time is not made up.
    Match.TickFrames(1, 2.0f / 30.0f);
    EXPECT_EQ(Match.State()->PromptHolds, 0);
    EXPECT_NEAR(SimTime(Match) - Before, 2.0 / 30.0, 1e-6);
}

TEST(BwGameModeLoop, TheFirstWavesCountdownWaitsForTheFirstTower)
{
    FBwMatchTestWorld::FSetUp SetUp;
    SetUp.Options = "?Seed=3";
    FBwMatchTestWorld Match(SetUp);
    ASSERT_TRUE(Match.GameMode->bWaitingForFirstTower);
    const float Full = Match.State()->SecondsUntilNextWave;
    // The state shows whole seconds, rounded up, so the full countdown is the rule's time after
    // ceil.
    EXPECT_EQ(Full, std::ceil(Match.Rules->TimeBeforeFirstWave));
    Match.TickFrames(300);
    EXPECT_EQ(Match.State()->SecondsUntilNextWave, Full);
    EXPECT_TRUE(Match.State()->bWaitingForFirstTower);
    EXPECT_EQ(Match.State()->Phase, EBwMatchPhase::Building);

    // Calling the wave ends the wait: the next step starts it.
    Match.GameMode->GetWaves().CallNextWave(nullptr);
    EXPECT_FALSE(Match.GameMode->bWaitingForFirstTower);
    Match.TickFrames(2);
    EXPECT_EQ(Match.State()->Phase, EBwMatchPhase::WaveInProgress);
    // WaveIndex counts from 0, so this is the first wave; before any wave it is -1.
    EXPECT_EQ(Match.GameMode->WaveIndex, 0);
}

// A purse below the cheapest tower can never build the tower the countdown waits for: it runs at once.
TEST(BwGameModeLoop, TheFirstWaveComesWhenNoPurseCanBuyATower)
{
    struct FCase
    {
        int64 Gold;
        bool bWaits;
    };
    // The purses are one short of the cheapest tower, empty, and exactly enough. The last one must
    // go on waiting, so the comparison has to accept a purse equal to the cost.
    for (const FCase& Case : {FCase{99, false}, FCase{0, false}, FCase{100, true}})
    {
        FBwMatchTestWorld::FSetUp SetUp;
        SetUp.Options = "?Seed=3";
        SetUp.EditRules = [](UBwGameRules& Rules)
        {
            for (const TObjectPtr<UBwTowerDefinition>& Kind : Rules.Towers)
            {
                Kind->Spec.Cost = 100;
            }
            // The first kind is the dear one, so looking only at Towers[0] would give 250 as the
            // cheapest price and fail the case with 100 gold.
            Rules.Towers[0]->Spec.Cost = 250;
        };
        FBwMatchTestWorld Match(SetUp);
        ASSERT_TRUE(Match.GameMode->bWaitingForFirstTower);
        // The purse is set after the match has started out waiting, so the wait has to be ended by
        // the frames that follow.
        Match.State()->Gold = Case.Gold;
        const float Full = Match.State()->SecondsUntilNextWave;
        Match.TickFrames(300);
        EXPECT_EQ(Match.GameMode->bWaitingForFirstTower, Case.bWaits) << Case.Gold;
        EXPECT_EQ(Match.State()->SecondsUntilNextWave < Full, !Case.bWaits) << Case.Gold;
        // The warning must come once in 300 frames, not once a frame, and not at all when the
        // purse is enough.
        EXPECT_EQ(Match.Log.Count(ELogVerbosity::Warning,
                                  FString::Printf("No purse can buy a tower (the cheapest costs 100, the fullest purse "
                                                  "holds %lld): the first wave's countdown runs.",
                                                  static_cast<long long>(Case.Gold))),
                  Case.bWaits ? 0 : 1)
            << Case.Gold;
    }
}

TEST(BwGameModeLoop, ALevelWithoutAPathEndsTheMatchAndNeverSteps)
{
    FBwMatchTestWorld::FSetUp SetUp;
    SetUp.Map = "/Game/Tests/Maps/L_NoPath";
    SetUp.Options = "?Seed=3?Sandbox";
    FBwMatchTestWorld Match(SetUp);
    using BwGameModeLoopTestPrivate::SimTime;
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Error,
                              "This level has no ABwEnemyPath and no ABwMapLayout, so no enemies can spawn."),
              1);
    // The match is already lost when its set-up is done; the frames below only show that nothing
    // moves afterwards.
    EXPECT_EQ(Match.State()->Phase, EBwMatchPhase::Lost);
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Log, "Match lost on wave 0 with "), 1);
    Match.TickFrames(900);
    EXPECT_EQ(SimTime(Match), 0.0);
    EXPECT_EQ(Match.GameMode->WaveIndex, -1);
}
