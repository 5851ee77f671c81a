/*
 * Tries out the players' charged powers in a full match world: marking an enemy, surging the
 * Beacons, and the kills that charge them. A power keeps the number of kills still to go and is
 * ready at 0; a mark or surge that succeeds sets the number back to the one in the rules, and a
 * refused one leaves it alone. A try returns the reason for its refusal, or an empty text when it
 * worked. The tests set the counts by hand, compare that text and then read the player, the game
 * state or the simulation.
 */
#include "BwMatchTestWorld.h"
#include "EngineUtils.h"
#include "GameFramework/PlayerController.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwTowerDefinition.h"
#include "Sim/State/BwSimState.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwSimSubsystem.h"
#include "WorldActors/BwTowerBase.h"

namespace BwGameModePowersTest
{
// One enemy of the first wave's first kind on the level's path.
ABwEnemy* SpawnOne(FBwMatchTestWorld& Match)
{
    // The rules need a first wave with at least one group, since front() on an empty list is
    // undefined.
    const UBwEnemyDefinition* const Kind = Match.Rules->Waves.front().Groups.front().Enemy.Get();
    Match.GameMode->SpawnEnemiesByName(Kind->DisplayName.ToString(), 1, 1.0f, false);
    // The enemy is spawned by name and then looked up in the world. The first one found is the new
    // one as long as the world held none before; null means that the spawn brought nothing.
    for (TActorIterator<ABwEnemy> It(Match.GetWorld()); It; ++It)
    {
        return *It;
    }
    return nullptr;
}
} // namespace BwGameModePowersTest

TEST(BwGameModePowers, FocusMarkChargesByKillsAndMarksOnlyALiveEnemy)
{
    using namespace BwGameModePowersTest;
    FBwMatchTestWorld Match;
    ABwGameMode& GameMode = *Match.GameMode;
    APlayerController* const Bob = Match.LogIn("Bob");
    ABwPlayerState* const Player = BwGetPlayerState(Bob);
    ASSERT_NE(Player, nullptr);
    ABwEnemy* const Enemy = SpawnOne(Match);
    ASSERT_NE(Enemy, nullptr);

    // One and two kills to go cover the singular and the plural of the message.
    Player->SetFocusKillsToGo(1);
    EXPECT_EQ(GameMode.TryMarkEnemy(Bob, Enemy), "Focus Mark is charging: 1 more kill by your towers.");
    Player->SetFocusKillsToGo(2);
    EXPECT_EQ(GameMode.TryMarkEnemy(Bob, Enemy), "Focus Mark is charging: 2 more kills by your towers.");
    Player->SetFocusKillsToGo(0);
    // The power is charged but has no target: the refusal must not use up the charge, so the count
    // stays at 0.
    EXPECT_EQ(GameMode.TryMarkEnemy(Bob, nullptr), "That enemy is gone.");
    EXPECT_EQ(Player->FocusKillsToGo, 0);

    const FBwPlayerPowers& Powers = Match.Rules->Powers;
    EXPECT_EQ(GameMode.TryMarkEnemy(Bob, Enemy), "");
    EXPECT_EQ(Player->FocusKillsToGo, Powers.FocusKills);
    // The bonus is kept as a fraction and logged as a rounded percentage: 0.25 reads as 25%.
    const FString Line =
        FString::Printf("Bob marked a %s: towers pick it first and it takes %d%% more damage for %g s.",
                        *Enemy->Definition->DisplayName.ToString(),
                        static_cast<int32>(std::lround(Powers.FocusDamageBonus * 100.0f)), Powers.FocusSeconds);
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Log, Line), 1);

    // A null controller gets as far as the check of the enemy. The spectator asks about the same
    // dead enemy and gets the other answer, so who is asking is checked before the target.
    Enemy->bDied = true;
    EXPECT_EQ(GameMode.TryMarkEnemy(nullptr, Enemy), "That enemy is gone.");
    Player->SetIsOnlyASpectator(true);
    EXPECT_EQ(GameMode.TryMarkEnemy(Bob, Enemy), "Only players can mark enemies.");
}

TEST(BwGameModePowers, TheSurgeStartsEmptyNeedsABeaconAndRunsOnce)
{
    using namespace BwGameModePowersTest;
    FBwMatchTestWorld Match;
    ABwGameMode& GameMode = *Match.GameMode;
    ABwGameState& State = *Match.State();
    APlayerController* const Bob = Match.LogIn("Bob");
    FBwPlayerPowers& Powers = Match.Rules->Powers;
    Powers.SurgeMultiplier = 0.5f;
    EXPECT_EQ(State.SurgeKillsToGo, Powers.SurgeKills);
    EXPECT_EQ(GameMode.TrySurge(Bob),
              FString::Printf("Beacon Surge is charging: %d more kills by the team's towers.", Powers.SurgeKills));
    State.SetSurgeState(0, 0.0f);
    EXPECT_EQ(GameMode.TrySurge(Bob), "There's no Beacon to surge: build one first.");
    EXPECT_EQ(State.SurgeKillsToGo, 0);

    // An Aura trait is enough to make a tower count as a Beacon here. The spec is a copy, so the
    // match's rules keep their first tower unchanged.
    FBwTowerSpec Beacon = Match.Rules->Towers.front()->Spec;
    FBwTowerTrait Aura;
    Aura.Trait = EBwTrait::Aura;
    Beacon.Traits.push_back(Aura);
    ASSERT_NE(GameMode.SpawnTower(Beacon, nullptr, FVector(0.0, 0.0, -5000.0), nullptr, 1, -1, -1, true), nullptr);
    EXPECT_EQ(GameMode.TrySurge(Bob), "");
    const FBwSimState& Sim = UBwSimSubsystem::Get(Match.GetWorld())->Sim;
    // Configured below 1, the surge counts once: the announcement still says what was configured.
    EXPECT_FLOAT_EQ(Sim.SurgeMultiplier, 1.0f);
    // The simulation keeps the end of the surge as an absolute time, while the game state holds
    // the seconds left.
    EXPECT_DOUBLE_EQ(Sim.SurgeUntil, Sim.SimTime + Powers.SurgeSeconds);
    EXPECT_EQ(State.SurgeKillsToGo, Powers.SurgeKills);
    EXPECT_EQ(Cast<ABwPlayerController>(Bob)->Message,
              FString::Printf("Bob surged the Beacons: every aura and beam counts 0.5x for %g seconds.",
                              Powers.SurgeSeconds));
    // The count is set to 0 again so that the refusal comes from the running surge and not from
    // missing kills.
    State.SetSurgeState(0, 0.0f);
    EXPECT_EQ(GameMode.TrySurge(Bob), "The Beacons are surging already.");
    GameMode.UpdateSurgeTimer(Sim.SimTime + 1.04);
    // The time left is rounded up to a tenth: of a 10 s surge 8.96 s are left after 1.04 s, shown
    // as 9.0.
    EXPECT_FLOAT_EQ(State.SurgeSecondsLeft, std::ceil((Powers.SurgeSeconds - 1.04f) * 10.0f) * 0.1f);
}

TEST(BwGameModePowers, AKillChargesTheSurgeAndTheKillingTowersOwnersPowersByOne)
{
    FBwMatchTestWorld Match;
    ABwGameMode& GameMode = *Match.GameMode;
    APlayerController* const Bob = Match.LogIn("Bob");
    ABwPlayerState* const Player = BwGetPlayerState(Bob);
    ASSERT_NE(Player, nullptr);
    const FBwTowerSpec& Spec = Match.Rules->Towers.front()->Spec;
    ABwTowerBase* const Own = GameMode.SpawnTower(Spec, nullptr, FVector(0.0, 0.0, 0.0), Player, 1, -1, -1, false);
    ABwTowerBase* const Nobodys =
        GameMode.SpawnTower(Spec, nullptr, FVector(900.0, 0.0, 0.0), nullptr, 1, -1, -1, false);
    ASSERT_NE(Own, nullptr);
    ASSERT_NE(Nobodys, nullptr);
    ABwGameState* const State = Match.State();
    // Any kill takes one off the surge; the focus and extract counts go down just for the owner of
    // the killing tower, and no count falls below 0. From 5, 3 and 1, a kill by Bob's tower leaves
    // 4, 2 and 0, and a kill without a tower or by an unowned one leaves 4, 3 and 1.
    const struct
    {
        const char* Name;
        const ABwTowerBase* Killer;
        int32 Surge, Focus, Extract;
        int32 SurgeAfter, FocusAfter, ExtractAfter;
    } Cases[] = {
        {"ByOwnTower", Own, 5, 3, 1, 4, 2, 0},
        {"CountsAtZeroStay", Own, 0, 0, 0, 0, 0, 0},
        {"OnlyOneAboveZero", Own, 2, 0, 4, 1, 0, 3},
        {"ByNoTower", nullptr, 5, 3, 1, 4, 3, 1},
        {"ByATowerNobodyOwns", Nobodys, 5, 3, 1, 4, 3, 1},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        State->SetSurgeState(Case.Surge, 0.0f);
        Player->SetFocusKillsToGo(Case.Focus);
        Player->SetExtractKillsToGo(Case.Extract);
        GameMode.CountPowerKills(Case.Killer);
        EXPECT_EQ(State->SurgeKillsToGo, Case.SurgeAfter);
        EXPECT_EQ(Player->FocusKillsToGo, Case.FocusAfter);
        EXPECT_EQ(Player->ExtractKillsToGo, Case.ExtractAfter);
    }
    // A negative surge time left becomes 0 as a kill is counted.
    State->SurgeKillsToGo = 2;
    State->SurgeSecondsLeft = -3.0f;
    GameMode.CountPowerKills(nullptr);
    EXPECT_EQ(State->SurgeSecondsLeft, 0.0f);
}
