/*
 * Tests boss affixes and damage resistances on a simulated board. Each case builds its own board,
 * spawns enemies whose stats switch the behaviour on, acts on them through Board.Sim, and hands
 * the outcome to the tally with the measured number in the message. BossAffixes runs the three
 * boss cases, where an enemy without the affix, or one in another state, serves as the comparison.
 * AdvancedInvaders measures resistances by the health left after hits of known size. The helpers
 * in the private namespace keep no state, so the cases can run in any order.
 */
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSimCaseChecks.h"
#include "SelfTests/BwSimCases.h"
#include "SelfTests/BwSimTestBoard.h"
#include "Sim/State/BwSimEnemy.h"

namespace BwSimAffixCasesPrivate
{
// The board's EnemyCount goes up with each spawn, so no two enemies spawned here share that
// number. Without a distance, the enemy starts at 0.
int32 Spawn(FBwSimTestBoard& Board, const FBwEnemyStats& Stats, const float Distance = 0.0f)
{
    return Board.Sim.SpawnEnemy(Board.EnemyDefinition.Get(), Stats, Distance, Board.EnemyCount++, nullptr, 0);
}

FBwEnemyStats BossStats()
{
    FBwEnemyStats Stats;
    Stats.MaxHealth = 100000.0f;
    Stats.Speed = 300.0f;
    Stats.bBoss = true;
    return Stats;
}

// Gives -1 for an enemy that is no longer on the board, so a message can still be printed without
// touching a null pointer.
float ProgressOf(const FBwSimTestBoard& Board, const int32 EnemyId)
{
    const FBwSimEnemy* const Enemy = Board.Sim.FindEnemy(EnemyId);
    return Enemy ? Enemy->Distance : -1.0f;
}

void Hit(FBwSimTestBoard& Board, const int32 EnemyId, const float Amount, const EBwDamageKind Kind)
{
    Board.Sim.ApplyDamage(EnemyId, Amount, Kind, 0, false);
}

// Both bosses take the same slow, timed slow and chill; R differs from P only in its two
// resistances of 1. At a speed of 300, an unslowed second is 300 cm, which is what R has to cover.
void Resilient(FBwSelfTestTally& Tally)
{
    FBwSimTestBoard Board;
    const int32 P = Spawn(Board, BossStats());
    FBwEnemyStats Shrugs = BossStats();
    Shrugs.SlowResistance = 1.0f;
    Shrugs.FreezeResistance = 1.0f;
    const int32 R = Spawn(Board, Shrugs);
    for (const int32 Id : {P, R})
    {
        Board.Sim.ApplySlow(Id, 0.5f, 10.0f, false);
        Board.Sim.AddTimedSlow(Id, 0.4f, 10.0f, false);
        Board.Sim.ApplyNovaChill(Id, 2.0f);
    }
    Board.Advance(1.0f);
    const FBwSimEnemy* const Record = Board.Sim.FindEnemy(R);
    Tally.Check(
        Record && BwNear(Record->Distance, 300.0, 1.0) && !Record->bChilled &&
            BwNear(Record->GetSpeedFactor(), 1.0, 0.001),
        FString::Printf("a Resilient boss walks %.1f cm in a second under a slow, a chill and a freeze (expected "
                        "300)",
                        ProgressOf(Board, R)));
    // The plain boss proves that the three slows bite at all; without it, R's 300 cm would also
    // pass if the calls did nothing.
    Tally.Check(ProgressOf(Board, P) < 200.0f,
                FString::Printf("and a plain one, the same slows on it, only %.1f cm (expected well under 200)",
                                ProgressOf(Board, P)));
}

// Four equal bosses in four states: E1 only wounded, E2 wounded and burning, E3 wounded and
// poisoned, E4 at full health. A rate of 0.1 is a share of the maximum health, so on 1000 health
// it gives 100 a second and takes E1 from 500 to 600.
void Regenerating(FBwSelfTestTally& Tally)
{
    FBwSimTestBoard Board;
    FBwEnemyStats Healer = BossStats();
    Healer.MaxHealth = 1000.0f;
    Healer.RegenPerSecond = 0.1f;
    const int32 E1 = Spawn(Board, Healer);
    const int32 E2 = Spawn(Board, Healer);
    const int32 E3 = Spawn(Board, Healer);
    const int32 E4 = Spawn(Board, Healer);
    // Health is written directly, so no damage event comes into the case. E4 is left out on
    // purpose, to watch a boss that has nothing to heal.
    for (const int32 Id : {E1, E2, E3})
    {
        Board.Sim.FindEnemy(Id)->Health = 500.0f;
    }
    Board.Sim.ApplyBurn(E2, 1.0f, 10.0f, 1, 0.0f, 0, 1, true, false);
    Board.Sim.ApplyPoison(E3, 1.0f, 10.0f, 1, 0.0f, 0, 1);
    Board.Advance(1.0f);
    Tally.Check(BwNear(Board.HealthOf(E1), 600.0, 2.0),
                FString::Printf("a Regenerating boss at 500 of 1000 heals a tenth a second: %.1f (expected 600)",
                                Board.HealthOf(E1)));
    // An enemy that is gone counts as under 500 as well. The comparison is strict: with healing
    // held back, even the small burn and poison of 1 a second must show.
    const auto Under = [&Board](const int32 Id)
    { return !Board.Sim.FindEnemy(Id) || Board.Sim.FindEnemy(Id)->Health < 500.0f; };
    Tally.Check(Under(E2) && Under(E3),
                FString::Printf("and heals nothing while it burns (%.1f) or is poisoned (%.1f): both under 500",
                                Board.HealthOf(E2), Board.HealthOf(E3)));
    Tally.Check(Board.Sim.FindEnemy(E4) && Board.HealthOf(E4) == 1000.0f, "one at full health stays at full health");
    // From about 600, E1 needs 4 s more to fill up. Five seconds would carry it to about 1100
    // without a cap, so the exact comparison with 1000 tests the clamp.
    Board.Advance(5.0f);
    Tally.Check(Board.Sim.FindEnemy(E1) && Board.HealthOf(E1) == 1000.0f,
                FString::Printf("and it stops at full health: %.1f (expected 1000)", Board.HealthOf(E1)));
}

// Covers three ways to leave the board: killed without the affix, killed with it, and walking
// through to the end with it. Only the second may release enemies.
void Brood(FBwSelfTestTally& Tally)
{
    FBwSimTestBoard Board;
    FBwEnemyStats Mother = BossStats();
    Mother.MaxHealth = 10.0f;
    Mother.SplitEnemy = Board.EnemyDefinition.Get();
    Mother.SplitCount = 4;
    const int32 K = Spawn(Board, Mother);
    const int32 N = Spawn(Board, BossStats());
    FBwSimTestEvents& Events = Board.Events;
    // Zeroed so that the check after N's death counts only what that death releases. It stays 0 if
    // N passes, so K's 4 can be read from the same counter.
    Events.EnemiesReleased = 0;
    Hit(Board, N, 1000000.0f, EBwDamageKind::Hit);
    Tally.Check(Events.EnemiesReleased == 0, "a boss without the affix bursts into nothing");
    Hit(Board, K, 1000.0f, EBwDamageKind::Hit);
    Tally.Check(
        Events.EnemiesReleased == 4 && Events.LastReleasedDefinition == Board.EnemyDefinition.Get() &&
            !Events.LastReleaseTimed,
        FString::Printf("a Brood boss killed bursts into 4 where it fell: %d (expected 4)", Events.EnemiesReleased));
    // At 300 cm a second it would be at 10290 after the second, so the case relies on the road
    // ending before that. The counter is zeroed again because K's death left it at 4.
    const int32 T = Spawn(Board, Mother, 9990.0f);
    Events.EnemiesReleased = 0;
    Board.Advance(1.0f);
    Tally.Check(BwHolds(Events.GotThrough, T) && Events.EnemiesReleased == 0,
                "one that gets through bursts into nothing");
}

FBwEnemyStats InvaderStats(const float ResistAmount)
{
    FBwEnemyStats Stats;
    Stats.MaxHealth = 1000.0f;
    Stats.Speed = 300.0f;
    Stats.Resists = {EBwDamageType::Fire, EBwDamageType::Summon};
    Stats.ResistAmount = ResistAmount;
    return Stats;
}
} // namespace BwSimAffixCasesPrivate

void BossAffixes(FBwSelfTestTally& Tally)
{
    using namespace BwSimAffixCasesPrivate;
    Resilient(Tally);
    Regenerating(Tally);
    Brood(Tally);
}

// One board serves all the measurements, but each one spawns a fresh enemy, so damage from one
// never shows in the next.
void AdvancedInvaders(FBwSelfTestTally& Tally)
{
    using namespace BwSimAffixCasesPrivate;
    FBwSimTestBoard Board;
    // Returns the health left out of 1000, not the damage done. Each kind in the list lands once
    // for 100, in order, so two unresisted kinds leave 800.
    const auto Taken = [&Board](const std::initializer_list<EBwDamageKind> Kinds, const float ResistAmount,
                                const bool bResistNothing = false)
    {
        FBwEnemyStats Stats = InvaderStats(ResistAmount);
        if (bResistNothing)
        {
            Stats.Resists.clear();
        }
        const int32 Id = Spawn(Board, Stats);
        for (const EBwDamageKind Kind : Kinds)
        {
            Hit(Board, Id, 100.0f, Kind);
        }
        return Board.HealthOf(Id);
    };
    // Resisting by 0.5 lets 50 of the 100 through, which leaves 950; the message subtracts from
    // 1000 to show the damage.
    const float Burnt = Taken({EBwDamageKind::Burn}, 0.5f);
    Tally.Check(BwNear(Burnt, 950.0, 0.01),
                FString::Printf("resisting fire by half, a burn's 100 does %.1f (expected 50)", 1000.0f - Burnt));
    const float Clashed = Taken({EBwDamageKind::Summon}, 0.5f);
    Tally.Check(BwNear(Clashed, 950.0, 0.01),
                FString::Printf("and a summon's clash of 100 does %.1f (expected 50)", 1000.0f - Clashed));
    const float Plain = Taken({EBwDamageKind::Hit, EBwDamageKind::Poison}, 0.5f);
    Tally.Check(BwNear(Plain, 800.0, 0.01),
                FString::Printf("a plain hit and a poison tick, not resisted, do all of their 200: %.1f (expected 800 "
                                "left)",
                                Plain));
    Tally.Check(BwNear(Taken({EBwDamageKind::Eat}, 0.5f), 900.0, 0.01),
                "a Gourmand's chew is no kind of damage anyone resists");
    // The resist amount is still 0.5 here and only the list of types is empty, so the amount alone
    // must not reduce anything.
    Tally.Check(BwNear(Taken({EBwDamageKind::Burn}, 0.5f, true), 900.0, 0.01),
                "an enemy that resists nothing takes a burn in full");
    Tally.Check(Taken({EBwDamageKind::Burn}, 0.95f) < 1000.0f, "at 95% a burn still does something");
}
