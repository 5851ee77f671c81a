/*
 * Checks two bonuses that towers share across the board: a timed surge that strengthens auras and
 * sunder, and the global range bonus from Reach towers. The surge case takes the same reading
 * before, during and after the surge and compares the three. The reach case adds and sells towers
 * one by one and reads the total after each change, so the order of its steps is part of what it
 * checks.
 */
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerSpec.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSimCaseChecks.h"
#include "SelfTests/BwSimCases.h"
#include "SelfTests/BwSimTestBoard.h"
#include "Sim/Effects/BwSimEffects.h"
#include "Sim/State/BwSimEnemy.h"
#include "Sim/State/BwSimTower.h"
#include "Sim/Towers/BwTowerContext.h"

namespace BwSimSurgeCasesPrivate
{
// The shooter's aura bonus and the enemy's sundered armour after one tower-link pass at the present time;
// -1 for a record that is gone.
struct FSurgeLook
{
    float Aura = -1.0f;
    float Sundered = -1.0f;
};

// The aura bonus is asked for directly, before the link pass. The sunder is read from the enemy's
// record, so it is taken after the pass has brought that up to date.
FSurgeLook LookAfterLinks(FBwSimTestBoard& Board, const int32 ShooterId, const int32 EnemyId)
{
    FSurgeLook Look;
    if (const FBwSimTower* const Shooter = Board.Sim.FindTower(ShooterId))
    {
        Look.Aura = Board.Sim.GetAuraBonus(*Shooter);
    }
    StepTowerLinks(Board.Sim, FBwSimTestBoard::StepSeconds);
    if (const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(EnemyId))
    {
        Look.Sundered = Enemy->TowerSunder;
    }
    return Look;
}

// A Reach tower of the range bonus, global or local; its effective bonus out.
int32 AddReach(FBwSimTestBoard& Board, const float RangeBonus, const bool bGlobal, const float X, float& OutEffective)
{
    // OutEffective comes from the tower's own stats under the board's rules, which needn't equal
    // the RangeBonus passed in, so callers compare totals with it. It is -1 when the tower has no
    // record.
    FBwTowerSpec Spec = BwMakeTestSpec({EBwTrait::Reach});
    Spec.Stats.RangeBonus = RangeBonus;
    Spec.Stats.bAuraGlobal = bGlobal;
    const int32 Id = Board.AddTower(Spec, FVector(X, -300.0f, 0.0f));
    const FBwSimTower* const Record = Board.Sim.FindTower(Id);
    OutEffective = Record ? Record->GetStats(Board.Rules.Get()).RangeBonus : -1.0f;
    return Id;
}
} // namespace BwSimSurgeCasesPrivate

void Surge(FBwSelfTestTally& Tally)
{
    using namespace BwSimSurgeCasesPrivate;
    FBwSimTestBoard Board;
    FBwTowerSpec Beacon = BwMakeSunderBeacon(4.0f, 0.5f);
    Beacon.Stats.FireRateBonus = 0.3f;
    // Two equal beacons stand on opposite sides of the enemy's position at X 2000, with the
    // shooter close by at 2100.
    Board.AddTower(Beacon, FVector(2000.0f, -300.0f, 0.0f));
    Board.AddTower(Beacon, FVector(2000.0f, 300.0f, 0.0f));
    const int32 Shooter = Board.AddTestTower(2100.0f, 10.0f, 1.0f, 800.0f);
    const int32 Enemy = Board.AddEnemy(1000000.0f, 0.0f, 2000.0f, 0.0f);
    const FSurgeLook Before = LookAfterLinks(Board, Shooter, Enemy);
    Board.Sim.StartSurge(8.0f, 2.0f);
    const bool bSurgeAhead =
        Board.Sim.SurgeUntil > Board.Sim.SimTime && BwNear(Board.Sim.SurgeUntil, Board.Sim.SimTime + 8.0, 0.001);
    const FSurgeLook During = LookAfterLinks(Board, Shooter, Enemy);
    // Moves the clock by hand just past the 8 s without stepping the board, so the towers and the
    // enemy stay as they were and only the surge's end can change the reading.
    Board.Sim.SimTime += 8.01;
    const bool bOver = Board.Sim.SimTime >= Board.Sim.SurgeUntil;
    const FSurgeLook After = LookAfterLinks(Board, Shooter, Enemy);
    // The first readings must be above 0, since twice nothing is still nothing and a missing bonus
    // would pass as doubled.
    Tally.Check(
        Before.Aura > 0.0f && Before.Sundered > 0.0f && bSurgeAhead && BwNear(During.Aura, 2.0 * Before.Aura, 0.001) &&
            BwNear(During.Sundered, 2.0 * Before.Sundered, 0.001) && bOver && BwNear(After.Aura, Before.Aura, 0.001) &&
            BwNear(After.Sundered, Before.Sundered, 0.001),
        FString::Printf("a 2x surge doubles the aura on a tower (%.2f -> %.2f) and its beam's sunder (%.1f -> "
                        "%.1f) for 8 s, then both are back (%.2f, %.1f)",
                        Before.Aura, During.Aura, Before.Sundered, During.Sundered, After.Aura, After.Sundered));
}

void GlobalReach(FBwSelfTestTally& Tally)
{
    using namespace BwSimSurgeCasesPrivate;
    FBwSimTestBoard Board;
    // Asks the sim for its tower context on every call, so each reading reflects the towers
    // present at that moment.
    const auto Bonus = [&Board] { return Board.Sim.GetTowerContext().GetGlobalReachBonus(); };
    const float None = Bonus();
    float LocalBonus = 0.0f;
    // Neither this local Reach nor the global aura below may count: the total has to stay at
    // exactly 0 with both on the board.
    AddReach(Board, 0.4f, false, 1500.0f, LocalBonus);
    FBwTowerSpec Aura = BwMakeTestSpec({EBwTrait::Aura});
    Aura.Stats.FireRateBonus = 0.5f;
    Aura.Stats.bAuraGlobal = true;
    Board.AddTower(Aura, FVector(1700.0f, -300.0f, 0.0f));
    const float Local = Bonus();
    float E = 0.0f;
    const int32 First = AddReach(Board, 0.3f, true, 1900.0f, E);
    const float One = Bonus();
    float L = 0.0f;
    const int32 Second = AddReach(Board, 0.2f, true, 2100.0f, L);
    const float Two = Bonus();
    const float Falloff = Board.Rules->AuraStackFalloff;
    // The stronger bonus counts in full and the weaker one is scaled by the falloff. With
    // effective bonuses of 0.3 and 0.2 and a falloff of 0.5, for example, that is 0.4.
    const float Stacked = E + L * Falloff;
    Board.Sim.StartSurge(8.0f, 2.0f);
    // The surge must leave the reach total alone, unlike the auras and sunder above.
    const float Surged = Bonus();
    // Selling the stronger tower should leave the second one counting in full, no longer scaled by
    // the falloff.
    Board.Sim.RemoveTower(First);
    const float OneSold = Bonus();
    Board.Sim.RemoveTower(Second);
    const float BothSold = Bonus();
    Tally.Check(L > 0.0f && L < E && None == 0.0f && Local == 0.0f && BwNear(One, E, 0.001) &&
                    BwNear(Two, Stacked, 0.001) && BwNear(Surged, Two, 0.001) && BwNear(OneSold, L, 0.001) &&
                    BothSold == 0.0f,
                FString::Printf("the global Reach line: none %.2f, a local Reach and a global aura %.2f, one global "
                                "Reach %.3f (of %.3f), two %.3f (%.3f at the falloff), surged %.3f, one sold %.3f (of "
                                "%.3f), both sold %.2f",
                                None, Local, One, E, Two, Stacked, Surged, OneSold, L, BothSold));
}
