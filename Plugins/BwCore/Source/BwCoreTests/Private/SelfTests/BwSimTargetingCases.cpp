/*
 * Tests which enemy a tower picks under each targeting mode, and how marks, sunder and poison
 * stacks behave on an enemy. The targeting cases place enemies and call PickTarget directly
 * without stepping the simulation, so the positions stay as spawned. The sunder cases place towers
 * and advance the board until their effects show. Lookups of a missing enemy give -1, which keeps
 * it apart from an enemy with a true value of zero.
 */
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwTowerSpec.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSimCaseChecks.h"
#include "SelfTests/BwSimCases.h"
#include "SelfTests/BwSimTestBoard.h"
#include "Sim/State/BwSimEnemy.h"
#include "Sim/Towers/BwSimTowers.h"
#include "Text/Text.h"
#include "UObject/Enum.h"
#include "UObject/ObjectMacros.h"

namespace BwSimTargetingCasesPrivate
{
// Reads the sunder held on the enemy, not the armour it has lost: an enemy with 0 armour still
// shows 4 under a sunder of 4.
float SunderOf(const FBwSimTestBoard& Board, const int32 EnemyId)
{
    const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(EnemyId);
    return Enemy ? Enemy->TowerSunder : -1.0f;
}

// Tells a refreshed sunder from a stacked one: a tower that renews its own entry keeps the count
// at 1, however often it hits.
int32 SunderSources(const FBwSimTestBoard& Board, const int32 EnemyId)
{
    const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(EnemyId);
    return Enemy ? static_cast<int32>(Enemy->TowerSunders.size()) : -1;
}

// Both beacons carry the Sunder trait and the same numbers, so bSunderInRange is the one
// difference between the case that sunders and the case that does not.
FBwTowerSpec MakeBreachBeacon(const bool bSunderInRange)
{
    FBwTowerSpec Spec = BwMakeTestSpec({EBwTrait::Aura, EBwTrait::Sunder});
    Spec.Delivery = EBwDelivery::Pulse;
    Spec.Stats.Range = 1000.0f;
    Spec.Stats.SunderArmor = 4.0f;
    Spec.Stats.SunderDuration = 0.5f;
    Spec.Stats.bSunderInRange = bSunderInRange;
    return Spec;
}

// Runs three steps at a time, at most 120 times, until the enemy is there with less health than Threshold.
void WaitForHealthBelow(FBwSimTestBoard& Board, const int32 EnemyId, const float Threshold)
{
    // The limit comes to 120 * 0.05 = 6 seconds. Running out of rounds is not reported, so callers
    // have to look at the enemy's health themselves. An enemy already below the threshold returns
    // at once, with no step taken.
    for (int32 Round = 0; Round < 120; ++Round)
    {
        const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(EnemyId);
        if (Enemy && Enemy->Health < Threshold)
        {
            return;
        }
        Board.Advance(0.05f);
    }
}

void BreachBeacon(FBwSelfTestTally& Tally)
{
    {
        FBwSimTestBoard Board;
        // The near enemy at 1800 on the lane is 200 along and 200 across from this tower, about
        // 283 away and well within its range of 1000.
        Board.AddTower(MakeBreachBeacon(true), FVector(2000.0f, 200.0f, 0.0f));
        const int32 N = Board.AddEnemy(1000000.0f, 0.0f, 1800.0f, 0.0f);
        const int32 Far = Board.AddEnemy(1000000.0f, 0.0f, 6000.0f, 0.0f);
        Board.Advance(0.2f);
        Tally.Check(Board.Sim.FindEnemy(N) && Board.Sim.FindEnemy(Far) && BwNear(SunderOf(Board, N), 4.0, 0.01) &&
                        SunderOf(Board, Far) == 0.0f,
                    FString::Printf("a Breach Beacon sunders %.2f armour off the enemy in range (4) and %.2f off the "
                                    "one beyond it (0)",
                                    SunderOf(Board, N), SunderOf(Board, Far)));
        // By now 1.2 seconds have passed, more than twice the sunder's 0.5, so a sunder put on
        // once would have run out. A count of one source shows that it was renewed and not piled
        // up.
        Board.Advance(1.0f);
        Tally.Check(Board.Sim.FindEnemy(N) && SunderOf(Board, N) > 0.0f && SunderSources(Board, N) == 1,
                    "and it goes on, one source, refreshed every step");
    }
    FBwSimTestBoard Board;
    Board.AddTower(MakeBreachBeacon(false), FVector(2000.0f, 200.0f, 0.0f));
    const int32 N = Board.AddEnemy(1000000.0f, 0.0f, 1800.0f, 0.0f);
    Board.Advance(0.2f);
    Tally.Check(Board.Sim.FindEnemy(N) && SunderOf(Board, N) == 0.0f,
                "a Beacon without the way and without a beam sunders nothing");
}
} // namespace BwSimTargetingCasesPrivate

// Adds what the board's own AddEnemy does not take, the boss flag, and leaves armour at its
// default. It draws on the same EnemyCount, so spawn numbers stay unique when both are used.
int32 AddTargetingTestEnemy(FBwSimTestBoard& Board, const float MaxHealth, const float Speed, const float Distance,
                            const bool bBoss)
{
    FBwEnemyStats Stats;
    Stats.MaxHealth = MaxHealth;
    Stats.Speed = Speed;
    Stats.bBoss = bBoss;
    return Board.Sim.SpawnEnemy(Board.EnemyDefinition.Get(), Stats, Distance, Board.EnemyCount++, nullptr, 0);
}

// Each enemy is made to win or lose for one reason. E5 is furthest along but burning and guarded,
// so it wins First alone. E1, next in line, also burns, so Unafflicted falls to E2 at 800, while
// GuardedLast passes over E5 and takes E1. E6 has the least health, E4 the highest speed, and E3
// is the boss.
void Targeting(FBwSelfTestTally& Tally)
{
    FBwSimTestBoard Board;
    FBwSimState& Sim = Board.Sim;
    const int32 E1 = AddTargetingTestEnemy(Board, 100.0f, 100.0f, 900.0f, false);
    const int32 E2 = AddTargetingTestEnemy(Board, 60.0f, 100.0f, 800.0f, false);
    const int32 E3 = AddTargetingTestEnemy(Board, 500.0f, 100.0f, 700.0f, true);
    const int32 E4 = AddTargetingTestEnemy(Board, 300.0f, 600.0f, 600.0f, false);
    const int32 E5 = AddTargetingTestEnemy(Board, 200.0f, 100.0f, 1000.0f, false);
    const int32 E6 = AddTargetingTestEnemy(Board, 20.0f, 100.0f, 500.0f, false);
    for (const int32 Id : {E1, E5})
    {
        Sim.ApplyBurn(Id, 1.0f, 30.0f, 3, 0.0f, 0, 1, true, false);
    }
    Sim.FindEnemy(E5)->GuardianId = E3;
    const FBwTowerSpec Burner = BwMakeTestSpec({EBwTrait::Burn});
    const FVector From(750.0f, 200.0f, 0.0f);
    const std::pair<EBwTargetingMode, int32> Expected[] = {
        {EBwTargetingMode::First, E5},   {EBwTargetingMode::Unafflicted, E2}, {EBwTargetingMode::Weakest, E6},
        {EBwTargetingMode::Fastest, E4}, {EBwTargetingMode::BossFirst, E3},   {EBwTargetingMode::GuardedLast, E1},
    };
    const UEnum* const Modes = StaticEnum<EBwTargetingMode>();
    bool bAll = true;
    FString Picks;
    for (const auto& [Mode, Want] : Expected)
    {
        // The range of 5000 takes in all six enemies, so the mode alone decides.
        const int32 Got = PickTarget(Sim, From, 5000.0f, Mode, nullptr, Burner);
        bAll = bAll && Got == Want;
        // The names in the message are worked out as the distance from E1's id, which relies on
        // the ids being handed out one after another in spawn order.
        Picks += FString::Printf("%s%s E%d (E%d)", Picks.IsEmpty() ? "" : ", ",
                                 *Modes->GetDisplayNameTextByValue(static_cast<int64>(Mode)).ToString(), Got - E1 + 1,
                                 Want - E1 + 1);
    }
    // An empty spec has no status of its own to look for, yet the burning E5 and E1 must still be
    // passed over in favour of E2.
    const int32 Plain = PickTarget(Sim, From, 5000.0f, EBwTargetingMode::Unafflicted, nullptr, FBwTowerSpec());
    Tally.Check(bAll && Plain == E2,
                FString::Printf("status-aware targeting picks its mark: %s; Unafflicted for no tower E%d (E2)", *Picks,
                                Plain - E1 + 1));
}

// A leads B both in distance and in low health, so First and Weakest pick A until the mark on B
// overrules them. C is marked too but lies outside the range of 600, so a mark must not draw fire
// beyond the tower's reach.
void FocusMark(FBwSelfTestTally& Tally)
{
    FBwSimTestBoard Board;
    FBwSimState& Sim = Board.Sim;
    const int32 A = Board.AddEnemy(5000.0f, 0.0f, 1000.0f, 0.0f);
    const int32 B = Board.AddEnemy(10000.0f, 0.0f, 800.0f, 0.0f);
    const int32 C = Board.AddEnemy(10000.0f, 0.0f, 5000.0f, 0.0f);
    const FVector From(900.0f, 200.0f, 0.0f);
    const FBwTowerSpec NoTower;
    const auto Pick = [&](const EBwTargetingMode Mode)
    { return PickTarget(Sim, From, 600.0f, Mode, nullptr, NoTower); };
    const bool bBefore = Pick(EBwTargetingMode::First) == A && Pick(EBwTargetingMode::Weakest) == A;
    const bool bMarked = Sim.MarkEnemy(B, 6.0f, 0.25f, 0) && Sim.MarkEnemy(C, 6.0f, 0.25f, 1);
    const bool bPicked = Pick(EBwTargetingMode::First) == B && Pick(EBwTargetingMode::Weakest) == B;
    // The mark's 0.25 turns a hit of 100 into 125 on B, while the unmarked A takes the plain 100.
    const float D1 = Sim.ApplyDamage(B, 100.0f, EBwDamageKind::Hit, 0, false);
    const float D2 = Sim.ApplyDamage(A, 100.0f, EBwDamageKind::Hit, 0, false);
    // Moves the time past the 6 second mark without a step, so the mark has to lapse by comparing
    // times. Board.Clock is not moved, and a later Advance would set SimTime back from it.
    Sim.SimTime += 6.01;
    const bool bAhead = Pick(EBwTargetingMode::First) == A;
    const float D3 = Sim.ApplyDamage(B, 100.0f, EBwDamageKind::Hit, 0, false);
    Tally.Check(bBefore && bMarked && bPicked && bAhead && BwNear(D1, 125.0, 0.01) && BwNear(D2, 100.0, 0.01) &&
                    BwNear(D3, 100.0, 0.01),
                FString::Printf("a marked enemy is the pick by First and Weakest (%s), takes %.0f of a 100 hit (125; "
                                "unmarked %.0f), and 6 s on it's the one ahead again (%s) taking %.0f",
                                bPicked ? "yes" : "NO", D1, D2, bAhead ? "yes" : "NO", D3));
}

void WaysBehaviours(FBwSelfTestTally& Tally)
{
    using namespace BwSimTargetingCasesPrivate;
    BreachBeacon(Tally);
    {
        FBwSimTestBoard Board;
        const int32 Id = Board.AddEnemy(1000000.0f, 0.0f, 0.0f, 0.0f);
        // The last argument puts on 2 stacks at a time. The total runs 2, 4 and then 6, which the
        // cap cuts to 5, so the third dart adds a single stack.
        Board.Sim.ApplyPoison(Id, 5.0f, 10.0f, 5, 0.1f, 0, 2);
        const int32 S1 = Board.Sim.FindEnemy(Id)->Poison.Stacks;
        Board.Sim.ApplyPoison(Id, 5.0f, 10.0f, 5, 0.1f, 0, 2);
        Board.Sim.ApplyPoison(Id, 5.0f, 10.0f, 5, 0.1f, 0, 2);
        const int32 S2 = Board.Sim.FindEnemy(Id)->Poison.Stacks;
        Tally.Check(S1 == 2 && S2 == 5,
                    FString::Printf("a dart of 2 stacks puts 2 on (%d), and three stop at the cap of 5 (%d)", S1, S2));
    }
    FBwSimTestBoard Board;
    FBwTowerSpec Permafrost = BwMakeTestSpec({EBwTrait::FrostNova, EBwTrait::Slow});
    // With no damage of its own, the health lost must come from the tower's other effects. The 20
    // armour on the enemy lets the test show that the hit still gets through.
    Permafrost.Stats.Damage = 0.0f;
    Permafrost.Stats.FireInterval = 1.0f;
    Permafrost.Stats.Range = 2000.0f;
    Permafrost.Stats.BrittleHit = 3.0f;
    Permafrost.Stats.NovaSeconds = 1000.0f;
    Board.AddTower(Permafrost, FVector(100.0f, 200.0f, 0.0f));
    const int32 P = Board.AddEnemy(1000.0f, 0.0f, 200.0f, 20.0f);
    WaitForHealthBelow(Board, P, 1000.0f);
    const FBwSimEnemy* const Hit = Board.Sim.FindEnemy(P);
    const float Dealt = Hit ? 1000.0f - Hit->Health : -1.0f;
    Tally.Check(Hit && Hit->Health < 1000.0f && BwNear(SunderOf(Board, P), 3.0, 0.01),
                FString::Printf("a Permafrost shot hit for %.2f and sundered %.2f armour (a flat 3 and 3)", Dealt,
                                SunderOf(Board, P)));
    // The health is handed over as a number, so the wait ends when the enemy drops below its level
    // after the first hit, which takes another one. Shots are 1 second apart, well within the 6
    // second limit.
    WaitForHealthBelow(Board, P, Hit ? Hit->Health : 0.0f);
    Tally.Check(Board.Sim.FindEnemy(P) && SunderSources(Board, P) == 1,
                "and the next shot refreshes the same sunder, it does not add one");
}
