/*
 * Checks how the camera of a watched game chooses what to look at and how long it stays there.
 * PickWatchFocus makes the choice and writes the Follow fields and the switch times;
 * UpdateFollowCamera decides on each frame whether a new pick is due and moves the pawn. Some
 * tests call PickWatchFocus with made-up times to check the choice alone, others run whole frames
 * through Follow. StopFollowing and ToggleFollowing switch the picking off and on.
 */
#include "../Match/BwHudTestMatch.h"

#include "EngineUtils.h"
#include "Match/BwGameMode.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwTowerBase.h"

#include <gtest/gtest.h>

namespace BwPlayerControllerWatchingTest
{
// A watched game: the host's player only watches, and the camera follows by itself.
class PlayerControllerWatchingTest : public FBwHudTestMatch
{
protected:
    void SetUp() override
    {
        FBwHudTestMatch::SetUp();
        // StopFollowing acts only while this flag is set, so it has to be on before a test begins.
        Match->State()->bWatching = true;
    }
    TArray<ABwEnemy*> Enemies() const
    {
        TArray<ABwEnemy*> Found;
        for (TActorIterator<ABwEnemy> It(Match->GetWorld()); It; ++It)
        {
            Found.push_back(*It);
        }
        return Found;
    }
    double Now() const { return Match->GetWorld()->GetRealTimeSeconds(); }
    // Frames of the match, each with the follow camera's step (the test world's controller has no player tick).
    void Follow(const int32 Frames)
    {
        for (int32 Frame = 0; Frame < Frames; ++Frame)
        {
            // The match ticks before the camera, so the camera's step sees the clock and the enemy
            // positions of the same frame.
            Match->TickFrames(1);
            Controller->UpdateFollowCamera(Match->State());
        }
    }
};
} // namespace BwPlayerControllerWatchingTest

using BwPlayerControllerWatchingTest::PlayerControllerWatchingTest;

TEST_F(PlayerControllerWatchingTest, WithNoEnemiesAndNoPlanThereIsNothingToFollowForASecond)
{
    // The time is handed in, so the expected switch times are plain sums: with nothing to follow,
    // the next look is at 10 + 1 = 11.
    Controller->PickWatchFocus(*Match->State(), 10.0);
    EXPECT_TRUE(Controller->FollowName.IsEmpty());
    EXPECT_FALSE(Controller->FollowTarget.IsValid());
    EXPECT_FALSE(Controller->bFollowPoint);
    EXPECT_DOUBLE_EQ(Controller->NextFollowSwitchTime, 11.0);
    EXPECT_DOUBLE_EQ(Controller->LastFollowSwitchTime, 10.0);
}

TEST_F(PlayerControllerWatchingTest, AMoveJustAnnouncedOverATowerIsLookedAtOnceBeforeTheBoss)
{
    Match->GameMode->SpawnEnemiesByName("Grunt", 1, 1.0f, false);
    ABwGameState& State = *Match->State();
    const auto Say =
        [&State](const FString& Line, const FVector& Where, const bool bOverTower, const bool bAside, const double Time)
    {
        State.AddSpeechBubble(nullptr, Line, Where, bOverTower, bAside);
        // Replaces the time of the bubble just added, so its age depends only on the times this
        // test passes to PickWatchFocus.
        State.SpeechBubbles.back().Time = Time;
    };
    const FVector Tower(400.0, -200.0, 0.0);
    Say("Merging these two.", Tower, true, false, 9.0);
    // Newer, but neither is a move: one is an aside and one isn't over a tower.
    Say("Nice.", FVector(1.0, 2.0, 3.0), true, true, 9.5);
    Say("Hello.", FVector(4.0, 5.0, 6.0), false, false, 9.6);
    ASSERT_NE(State.GetLatestMoveBubble(), nullptr);
    EXPECT_EQ(State.GetLatestMoveBubble()->Line, "Merging these two.");

    Controller->PickWatchFocus(State, 10.0);
    EXPECT_EQ(Controller->FollowName, "AI's move");
    ASSERT_TRUE(Controller->bFollowPoint);
    EXPECT_EQ(Controller->FollowPoint, Tower);
    EXPECT_FALSE(Controller->FollowTarget.IsValid());
    // A move is held for 5 seconds: 10 + 5.
    EXPECT_DOUBLE_EQ(Controller->NextFollowSwitchTime, 15.0);
    // The same move is not looked at again: the wave comes next.
    Controller->PickWatchFocus(State, 10.5);
    // This pick came at 10.5 although the hold ran to 15. PickWatchFocus doesn't wait for the hold
    // itself; that is left to UpdateFollowCamera.
    EXPECT_EQ(Controller->FollowName, "the front of the wave");
    // A move 3 seconds old is old news.
    Say("Building here.", Tower, true, false, 20.0);
    Controller->PickWatchFocus(State, 23.0);
    EXPECT_EQ(Controller->FollowName, "the front of the wave");
    Say("And here.", Tower, true, false, 30.0);
    // This move is 2.9 seconds old and still counts, while the one above was refused at exactly 3,
    // so the age must be below the limit.
    Controller->PickWatchFocus(State, 32.9);
    EXPECT_EQ(Controller->FollowName, "AI's move");
}

TEST_F(PlayerControllerWatchingTest, TheBossComesBeforeTheEnemyNearestItsGoal)
{
    Match->GameMode->SpawnEnemiesByName("Grunt", 3, 1.0f, false);
    const TArray<ABwEnemy*> Walking = Enemies();
    // With at least two enemies there is sure to be one besides the front one to turn into the
    // boss below.
    ASSERT_GE(Walking.size(), 2u);
    Controller->PickWatchFocus(*Match->State(), 10.0);
    EXPECT_EQ(Controller->FollowName, "the front of the wave");
    // The front of the wave is held for 4 seconds, less than the 6 a boss gets further down.
    EXPECT_DOUBLE_EQ(Controller->NextFollowSwitchTime, 14.0);
    const ABwEnemy* const Front = Cast<ABwEnemy>(Controller->FollowTarget.Get());
    ASSERT_NE(Front, nullptr);
    for (const ABwEnemy* const Enemy : Walking)
    {
        // Less or equal, because Front is itself in the list and other enemies may be just as near
        // the goal.
        EXPECT_LE(Front->GetDistanceToGoal(), Enemy->GetDistanceToGoal());
    }
    // A boss further back is still the one followed.
    ABwEnemy* const Last = Walking.back() == Front ? Walking.front() : Walking.back();
    Last->Stats.bBoss = true;
    Controller->PickWatchFocus(*Match->State(), 20.0);
    EXPECT_EQ(Controller->FollowName, "the boss");
    EXPECT_EQ(Controller->FollowTarget.Get(), Last);
    EXPECT_DOUBLE_EQ(Controller->NextFollowSwitchTime, 26.0);
}

TEST_F(PlayerControllerWatchingTest, TheTeamPlanIsFollowedAtTheMiddleOfItsTowers)
{
    // No enemy is spawned in this test, so the plan doesn't have to compete with a wave or a boss.
    const FBwTowerSpec& Spec = Match->State()->Rules->Towers.front()->Spec;
    ABwTowerBase* const Anchor =
        Match->GameMode->SpawnTower(Spec, nullptr, FVector(-1000.0, 0.0, 0.0), nullptr, 1, -1, -1, false);
    ABwTowerBase* const Part =
        Match->GameMode->SpawnTower(Spec, nullptr, FVector(1000.0, 600.0, 0.0), nullptr, 1, -1, -1, false);
    ASSERT_TRUE(Anchor && Part);
    Match->State()->TeamProject.Anchor = Anchor;
    Controller->PickWatchFocus(*Match->State(), 10.0);
    EXPECT_EQ(Controller->FollowName, "the team plan");
    ASSERT_TRUE(Controller->bFollowPoint);
    // With only an anchor there is no middle to work out, and the camera looks at the anchor
    // itself.
    EXPECT_EQ(Controller->FollowPoint, Anchor->GetActorLocation());
    Match->State()->TeamProject.Part = Part;
    Controller->PickWatchFocus(*Match->State(), 10.0);
    // The middle of (-1000, 0) and (1000, 600) is (0, 300). It is worked out from the actors' own
    // locations, so a height they got on spawning is included.
    EXPECT_EQ(Controller->FollowPoint, (Anchor->GetActorLocation() + Part->GetActorLocation()) * 0.5);
    EXPECT_DOUBLE_EQ(Controller->NextFollowSwitchTime, 15.0);
}

TEST_F(PlayerControllerWatchingTest, TheCameraGlidesAtItsOwnHeightAndATargetThatDiesIsPickedAgain)
{
    Match->GameMode->SpawnEnemiesByName("Grunt", 1, 1.0f, false);
    APawn* const Camera = Controller->GetPawn();
    ASSERT_NE(Camera, nullptr);
    // The height before any following; the glide may change only X and Y, whatever height the
    // target is at.
    const double Height = Camera->GetActorLocation().Z;
    const FVector Start = Camera->GetActorLocation();
    Follow(20);
    ASSERT_TRUE(Controller->FollowTarget.IsValid());
    EXPECT_EQ(Controller->FollowName, "the front of the wave");
    EXPECT_NE(Camera->GetActorLocation(), Start);
    EXPECT_DOUBLE_EQ(Camera->GetActorLocation().Z, Height);
    // Destroying the enemy makes FollowTarget invalid, and the camera's next steps must notice
    // that and pick again.
    Controller->FollowTarget->Destroy();
    Follow(2);
    // Nothing walks now: the next pick follows nothing.
    EXPECT_TRUE(Controller->FollowName.IsEmpty());
    EXPECT_DOUBLE_EQ(Camera->GetActorLocation().Z, Height);
}

TEST_F(PlayerControllerWatchingTest, TakingTheCameraStopsFollowingAndTheButtonStartsItAgain)
{
    // Set by hand so that there is a name for StopFollowing to clear.
    Controller->FollowName = "the boss";
    Controller->StopFollowing();
    EXPECT_FALSE(Controller->bFollowing);
    EXPECT_TRUE(Controller->FollowName.IsEmpty());
    Match->GameMode->SpawnEnemiesByName("Grunt", 1, 1.0f, false);
    Follow(2);
    EXPECT_TRUE(Controller->FollowName.IsEmpty()) << "no pick while following is off";
    // A hold far in the future. Unless ToggleFollowing sets it back to 0, the single frame below
    // would pick nothing.
    Controller->NextFollowSwitchTime = Now() + 100.0;
    Controller->ToggleFollowing();
    EXPECT_TRUE(Controller->bFollowing);
    EXPECT_DOUBLE_EQ(Controller->NextFollowSwitchTime, 0.0);
    Follow(1);
    EXPECT_EQ(Controller->FollowName, "the front of the wave");
    // Outside a watched game taking the camera changes nothing.
    Match->State()->bWatching = false;
    Controller->StopFollowing();
    EXPECT_TRUE(Controller->bFollowing);
}

TEST_F(PlayerControllerWatchingTest, ANewerMoveTakesTheCameraOnlyTwoSecondsAfterThePick)
{
    Match->GameMode->SpawnEnemiesByName("Grunt", 1, 1.0f, false);
    Follow(1);
    ASSERT_EQ(Controller->FollowName, "the front of the wave");
    // The wave's hold would last long yet.
    Controller->NextFollowSwitchTime = Now() + 100.0;
    Match->State()->AddSpeechBubble(nullptr, "Building here.", FVector(400.0, -200.0, 0.0), true, false);
    // Now() is read before Follow ticks, so the camera sees 1.5 seconds plus one frame, which is
    // still short of 2.
    Controller->LastFollowSwitchTime = Now() - 1.5;
    Follow(1);
    EXPECT_EQ(Controller->FollowName, "the front of the wave") << "the last pick is too recent";
    // The move passed over above wasn't used up. Now that 2 seconds have gone by since the last
    // pick, it cuts into the hold.
    Controller->LastFollowSwitchTime = Now() - 2.0;
    Follow(1);
    EXPECT_EQ(Controller->FollowName, "AI's move");
    // Once looked at, the same move doesn't cut in again.
    Controller->NextFollowSwitchTime = Now() + 100.0;
    Controller->LastFollowSwitchTime = Now() - 10.0;
    // A marker that a new pick would overwrite. The last pick is 10 seconds back, so it isn't the
    // 2 second wait that keeps the camera here, but that this move was already shown.
    Controller->FollowName = "kept";
    Follow(1);
    EXPECT_EQ(Controller->FollowName, "kept");
}
