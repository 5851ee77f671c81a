/*
 * Checks what world actors learn of the running match through IBwMatchStateView, the interface
 * that ABwGameState implements. BwFindMatchState turns a world, or an object in one, into that
 * view; the other tests change the match with ABwGameState's setters and read the outcome back
 * through the view. Each test starts with a fixture and a world of its own, so it spawns the game
 * state it needs.
 */
#include "Engine/TestWorld.h"
#include "GameFramework/GameStateBase.h"
#include "Players/BwGameState.h"
#include "Players/BwMutatorList.h"
#include "Rules/BwGameRules.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/BwMatchStateView.h"

#include <gtest/gtest.h>

namespace BwGameStateActorsViewTest
{
class GameStateActorsViewTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        World.Destroy(EEndPlayReason::LevelTransition);
        CollectGarbage();
    }

    FTestWorld World;
};
} // namespace BwGameStateActorsViewTest

using BwGameStateActorsViewTest::GameStateActorsViewTest;

TEST_F(GameStateActorsViewTest, TheActorsFindOnlyTheMatchsOwnGameState)
{
    EXPECT_EQ(BwFindMatchState(World.Get()), nullptr) << "no game state yet";
    EXPECT_EQ(BwFindMatchState(nullptr), nullptr);

    ABwGameState* const State = World->SpawnActor<ABwGameState>();
    ASSERT_NE(State, nullptr);
    // The cast matters: the interface part of the object may lie at another address than the
    // object itself.
    EXPECT_EQ(BwFindMatchState(World.Get()), static_cast<IBwMatchStateView*>(State));
    EXPECT_EQ(BwFindMatchState(State), static_cast<IBwMatchStateView*>(State)) << "any object of the world finds it";
}

TEST_F(GameStateActorsViewTest, AnotherGameStateIsNoMatchsOne)
{
    // The world does have a game state now, but one without the match view, so the answer is still
    // null.
    ASSERT_NE(World->SpawnActor<AGameStateBase>(), nullptr);
    EXPECT_EQ(BwFindMatchState(World.Get()), nullptr);
}

TEST_F(GameStateActorsViewTest, TheMatchIsHeldWhilePausedOrWhileAPromptHoldsIt)
{
    ABwGameState* const State = World->SpawnActor<ABwGameState>();
    ASSERT_NE(State, nullptr);
    const IBwMatchStateView& View = *State;
    // Either cause is enough, and the holds are a count: 3 holds without a pause still hold the
    // match.
    const struct
    {
        bool bPaused;
        uint8 Holds;
        bool bHeld;
    } Cases[] = {{false, 0, false}, {true, 0, true}, {false, 1, true}, {false, 3, true}, {true, 2, true}};
    for (const auto& Case : Cases)
    {
        State->SetGamePaused(Case.bPaused);
        State->SetPromptHolds(Case.Holds);
        EXPECT_EQ(View.IsMatchHeld(), Case.bHeld) << "paused " << Case.bPaused << ", holds " << int(Case.Holds);
    }
}

TEST_F(GameStateActorsViewTest, TheViewReadsTheRulesWaveSurgeAndConfetti)
{
    ABwGameState* const State = World->SpawnActor<ABwGameState>();
    ASSERT_NE(State, nullptr);
    const IBwMatchStateView& View = *State;
    EXPECT_EQ(View.GetMatchRules(), nullptr);
    EXPECT_FALSE(View.HasConfettiMutator());

    TStrongObjectPtr<UBwGameRules> Rules{NewObject<UBwGameRules>()};
    State->SetRules(Rules.Get(), false);
    State->SetPhaseAndWave(EBwMatchPhase::Building, 7);
    State->SetSurgeState(0, 2.5f);
    EXPECT_EQ(View.GetMatchRules(), Rules.Get());
    EXPECT_EQ(View.GetMatchWaveNumber(), 7);
    EXPECT_FLOAT_EQ(View.GetSurgeSecondsLeft(), 2.5f);

    State->SetMutators({BwFatigueId()});
    EXPECT_FALSE(View.HasConfettiMutator());
    // The confetti id is found behind another mutator, not only when it stands first or alone.
    State->SetMutators({BwFatigueId(), BwConfettiId()});
    EXPECT_TRUE(View.HasConfettiMutator());
}
