/*
 * Checks the bursts a tower can set off: detonations, nova fusions, chain novas and plaguefire. A
 * test places towers and enemies on a board, writes burn, poison and bleed straight into the enemy
 * records, and calls the burst on Board.State. It then compares damage reports, enemy fields,
 * event lines, log lines or raised triggers with values worked out by hand. One test steps the
 * board to let a fuse run out; the others leave the clock at its start or write SimTime
 * themselves. Status end times are absolute, so SimTime has to be right before a status is
 * applied.
 */
#include "Sim/BwSimState.h"

#include "BwAllocationCount.h"
#include "BwLog.h"
#include "BwSimTestBoard.h"
#include "LogCapture.h"
#include "Rules/BwFusionRules.h"
#include "Rules/BwGameRules.h"
#include "Sim/BwFusionKinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

namespace BwSimNovasTestPrivate
{
// Raises the game's log to Verbose while it lives, so that the bursts' lines can be read.
class FVerboseGameLog
{
public:
    // The initializer stores the old level before the body raises it; the other way round, Verbose
    // itself would be saved and then restored for later tests.
    FVerboseGameLog() : Saved(LogBwCore.GetVerbosity()) { LogBwCore.SetVerbosity(ELogVerbosity::Verbose); }
    ~FVerboseGameLog() { LogBwCore.SetVerbosity(Saved); }
    // A copy would restore the level when it dies, while the first object still needs Verbose, so
    // copying is ruled out.
    FVerboseGameLog(const FVerboseGameLog&) = delete;
    FVerboseGameLog& operator=(const FVerboseGameLog&) = delete;

private:
    ELogVerbosity Saved;
};

// Towers of the traits given and enemies standing where the test puts them; the bursts are called directly.
class BwSimNovasTest : public ::testing::Test
{
protected:
    int32 AddTower(std::initializer_list<EBwTrait> Traits, const FVector& Location = FVector::ZeroVector,
                   const TArray<EBwAttackModifier>& Modifiers = {})
    {
        return AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, Traits), Location, Modifiers);
    }
    // Both overloads end here. A test that needs its own range, bonus or trait tier edits the spec
    // first and passes it in.
    int32 AddTower(const FBwTowerSpec& Spec, const FVector& Location = FVector::ZeroVector,
                   const TArray<EBwAttackModifier>& Modifiers = {})
    {
        FBwTraining Training;
        Training.AttackModifiers = Modifiers;
        return Board.State.AddTower(Spec, Location, 1, Training, 0);
    }
    // A million health by default keeps the enemy alive through the bursts, so the reported damage
    // can be compared with the full calculated amount.
    int32 Spawn(const double X, const double Y = 0.0, const float Health = 1.0e6f)
    {
        return BwSpawnTestEnemyAt(Board, FVector(X, Y, 0.0), BwMakeTestEnemyStats(Health, 0.0f));
    }
    FBwSimTower& Tower(const int32 TowerId) { return BwGetTestTower(Board, TowerId); }
    const FBwTowerStats& Stats(const int32 TowerId) { return Tower(TowerId).GetStats(Board.Rules.Get()); }
    FBwSimEnemy& Enemy(const int32 EnemyId) { return Board.GetEnemy(EnemyId); }
    // The sum of the damage reported for the enemy, and how many reports there were.
    float Damage(const int32 EnemyId) const
    {
        float Sum = 0.0f;
        // A report is a pair: first holds the amount, second the damage kind, which the tests
        // below compare with 1 for a crit and 3 for burn.
        for (const auto& Report : BwDamageReports(Board, EnemyId))
        {
            Sum += Report.first;
        }
        return Sum;
    }
    int32 Hits(const int32 EnemyId) const { return static_cast<int32>(BwDamageReports(Board, EnemyId).size()); }
    // Writes the fields directly instead of going through a tower's hit. The amplification and
    // tick values are nonzero so that a test can tell a cleared field from one that was never set.
    // BurnTowerId is left alone, which lets the plaguefire test see who spread a burn.
    void Burn(const int32 EnemyId, const int32 Stacks, const float PerSecond, const double Seconds)
    {
        FBwSimEnemy& Record = Enemy(EnemyId);
        Record.BurnStacks = Stacks;
        Record.BurnDamagePerSecond = PerSecond;
        Record.BurnAmpPerStack = 0.1f;
        Record.BurnTicks = 2;
        Record.BurnEndTime = Board.State.SimTime + Seconds;
    }
    // Works like Burn, and also sets the next contagion half a second ahead, so that a full
    // detonation has a nonzero time to clear.
    void Poison(const int32 EnemyId, const int32 Stacks, const float PerSecond, const double Seconds)
    {
        FBwSimEnemy& Record = Enemy(EnemyId);
        Record.PoisonStacks = Stacks;
        Record.PoisonDamagePerSecond = PerSecond;
        Record.PoisonAmpPerStack = 0.1f;
        Record.PoisonTicks = 2;
        Record.PoisonEndTime = Board.State.SimTime + Seconds;
        Record.NextContagionTime = Board.State.SimTime + 0.5;
    }
    // PerMetre is a share of health, not an amount: 0.01 takes one hundredth for a metre of road.
    void Bleed(const int32 EnemyId, const float PerMetre, const double Seconds, const int32 TowerId = 0)
    {
        FBwSimEnemy& Record = Enemy(EnemyId);
        Record.BleedPerMetre = PerMetre;
        Record.BleedEndTime = Board.State.SimTime + Seconds;
        Record.BleedTowerId = TowerId;
    }
    // The tower's trigger rows: every kind listed fuses with Crit, so that raising it opens a cascade.
    void WatchTriggers(const int32 TowerId, std::initializer_list<int32> Kinds)
    {
        FBwSimTower& Record = Tower(TowerId);
        FBwFusionRows Rows{};
        for (const int32 Kind : Kinds)
        {
            Rows[static_cast<size_t>(Kind)] = 1u << BwFusionKind::Crit;
        }
        Record.FusionsCache = Rows;
        Record.FusionsSpecRevision = Record.SpecRevision;
        Record.FusionsRules = Board.Rules.Get();
    }
    // The kinds of the triggers the tower raised, in order.
    TArray<int32> RaisedKinds(const int32 TowerId) const
    {
        TArray<int32> Kinds;
        for (const FBwCascade& Cascade : Board.State.Cascades)
        {
            if (Cascade.TowerId == TowerId)
            {
                for (const FBwCascadeTrigger& Trigger : Cascade.Triggers)
                {
                    Kinds.push_back(Trigger.Kind);
                }
            }
        }
        return Kinds;
    }

    FBwSimTestBoard Board;
};
} // namespace BwSimNovasTestPrivate

using namespace BwSimNovasTestPrivate;

// ---- Detonations

TEST_F(BwSimNovasTest, AFullDetonationCashesInEveryStatusAndEndsIt)
{
    // With no bonus the burst equals the plain sum of what the statuses still had to deal, so the
    // expected value can be added up directly.
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Detonate});
    Spec.Stats.DetonateBonus = 0.0f;
    Spec.Stats.Range = 300.0f;
    // 200 beside the lane: 2 m of the road ahead of the enemy lie within reach.
    const int32 TowerId = AddTower(Spec, FVector(500.0, 200.0, 0.0));
    // Stats are derived from the spec; this stops the test early if the derivation does not leave
    // the bonus at 0.
    ASSERT_FLOAT_EQ(Stats(TowerId).DetonateBonus, 0.0f);
    const int32 EnemyId = Spawn(500.0);
    Burn(EnemyId, 2, 10.0f, 4.0);
    Poison(EnemyId, 3, 5.0f, 2.0);
    // Tower 7 is a nonzero stand-alone id, so the later check for 0 shows that the bleed's owner
    // was really cleared.
    Bleed(EnemyId, 0.01f, 5.0, 7);

    // The last argument is the share of the remaining status time to cash in; 1 takes it all and
    // ends the statuses.
    Board.State.Detonate(Tower(TowerId), EnemyId, 0, 1.0f);

    const FBwSimEnemy& After = Enemy(EnemyId);
    // Burn 2 × 10 × 4, poison 3 × 5 × 2 and the bleed's 1 - 0.99^2 of the health, at once.
    EXPECT_NEAR(Damage(EnemyId), 80.0f + 30.0f + (1.0f - 0.99f * 0.99f) * 1.0e6f, 0.5f);
    // The three statuses are added up into one report of about 20010, not reported one by one.
    EXPECT_EQ(Hits(EnemyId), 1);
    EXPECT_EQ(After.BurnStacks, 0);
    EXPECT_EQ(After.BurnAmpPerStack, 0.0f);
    EXPECT_EQ(After.BurnTicks, 0);
    EXPECT_EQ(After.BurnEndTime, 0.0);
    EXPECT_EQ(After.PoisonStacks, 0);
    EXPECT_EQ(After.PoisonAmpPerStack, 0.0f);
    EXPECT_EQ(After.PoisonTicks, 0);
    EXPECT_EQ(After.PoisonEndTime, 0.0);
    EXPECT_EQ(After.NextContagionTime, 0.0);
    EXPECT_EQ(After.BleedPerMetre, 0.0f);
    EXPECT_EQ(After.BleedEndTime, 0.0);
    EXPECT_EQ(After.BleedTowerId, 0);
    // The whole burst is booked as detonation damage, and the flag is down again.
    ASSERT_GT(Tower(TowerId).DamageByKind.size(), static_cast<size_t>(EBwTrait::Detonate));
    EXPECT_NEAR(Tower(TowerId).DamageByKind[static_cast<size_t>(EBwTrait::Detonate)], Damage(EnemyId), 0.1f);
    EXPECT_FALSE(Board.State.bDetonating);
}

// The share scales the damage and the time taken off the statuses alike: at 0.5, 110 × 1.2 × 0.5 =
// 66 is dealt now and half of the remaining time is left to run.
TEST_F(BwSimNovasTest, AShareOfADetonationTakesThatShareOfEachStatusTime)
{
    struct FCase
    {
        float Share;
        float Expected;
        bool bEnds;
    };
    // Burn 2 × 10 × 4 = 80 and poison 3 × 5 × 2 = 30 to come; DetonateBonus 0.2 adds a fifth.
    const FCase Cases[] = {{1.0f, 132.0f, true}, {0.5f, 66.0f, false}, {0.25f, 33.0f, false}};
    for (const FCase& Case : Cases)
    {
        // A new board for each case keeps earlier damage reports and shortened statuses out of the
        // next sum.
        FBwSimTestBoard Fresh;
        FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Detonate});
        Spec.Stats.DetonateBonus = 0.2f;
        const int32 TowerId = Fresh.State.AddTower(Spec, FVector::ZeroVector, 1, FBwTraining(), 0);
        ASSERT_FLOAT_EQ(BwGetTestTower(Fresh, TowerId).GetStats(Fresh.Rules.Get()).DetonateBonus, 0.2f);
        const int32 EnemyId = BwSpawnTestEnemyAt(Fresh, FVector(300.0, 0.0, 0.0), BwMakeTestEnemyStats(1.0e6f, 0.0f));
        FBwSimEnemy& Record = Fresh.GetEnemy(EnemyId);
        // The clock starts at 10 rather than 0, so code that took an end time for a remaining time
        // would count 14 seconds of burn instead of 4.
        Fresh.State.SimTime = 10.0;
        Record.BurnStacks = 2;
        Record.BurnDamagePerSecond = 10.0f;
        Record.BurnEndTime = 14.0;
        Record.PoisonStacks = 3;
        Record.PoisonDamagePerSecond = 5.0f;
        Record.PoisonEndTime = 12.0;

        Fresh.State.Detonate(BwGetTestTower(Fresh, TowerId), EnemyId, 2, Case.Share);

        float Dealt = 0.0f;
        for (const auto& Report : BwDamageReports(Fresh, EnemyId))
        {
            Dealt += Report.first;
        }
        EXPECT_NEAR(Dealt, Case.Expected, 1e-3f) << Case.Share;
        // With the full share the statuses are gone, so the checks on the remaining time below
        // apply to partial bursts alone.
        if (Case.bEnds)
        {
            EXPECT_EQ(Record.BurnStacks, 0);
            EXPECT_EQ(Record.PoisonStacks, 0);
            continue;
        }
        // The stacks stay; each status keeps (1 - share) of the time it had left.
        EXPECT_EQ(Record.BurnStacks, 2) << Case.Share;
        EXPECT_EQ(Record.PoisonStacks, 3) << Case.Share;
        // At share 0.5 the burn now ends at 12 and the poison at 11; at 0.25 they end at 13 and
        // 11.5.
        EXPECT_NEAR(Record.BurnEndTime, 10.0 + (1.0 - Case.Share) * 4.0, 1e-6) << Case.Share;
        EXPECT_NEAR(Record.PoisonEndTime, 10.0 + (1.0 - Case.Share) * 2.0, 1e-6) << Case.Share;
    }
}

// The bonus counts in full at first and for less later on, until the multiplier stops at 4. The
// listed points fit full value up to 1.5, half for the next 1.5 and a quarter after that: a bonus
// of 4 gives 1 + 1.5 + 0.75 + 0.25 = 3.5. A negative bonus counts as none.
TEST_F(BwSimNovasTest, DetonateBonusGivesDiminishingReturns)
{
    struct FCase
    {
        float Bonus;
        float Multiplier;
    };
    const FCase Cases[] = {{-1.0f, 1.0f}, {0.5f, 1.5f}, {1.0f, 2.0f}, {1.5f, 2.5f},
                           {2.0f, 2.75f}, {4.0f, 3.5f}, {6.0f, 4.0f}, {10.0f, 4.0f}};
    for (const FCase& Case : Cases)
    {
        FBwSimTestBoard Fresh;
        const int32 TowerId = Fresh.State.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Detonate}),
                                                   FVector::ZeroVector, 1, FBwTraining(), 0);
        FBwSimTower& Record = BwGetTestTower(Fresh, TowerId);
        // Written into the cached stats: the bonus as the burst reads it, past any limits of the stat itself.
        Record.GetStats(Fresh.Rules.Get());
        // The GetStats call has to come first: it brings the cache up to date, so that the burst's
        // own read finds this value instead of computing the stats again over it.
        Record.CachedStats.DetonateBonus = Case.Bonus;
        const int32 EnemyId = BwSpawnTestEnemyAt(Fresh, FVector(300.0, 0.0, 0.0), BwMakeTestEnemyStats(1.0e6f, 0.0f));
        FBwSimEnemy& Enemy = Fresh.GetEnemy(EnemyId);
        // One stack at 10 a second for 10 seconds is 100 to come, so the reported damage is simply
        // 100 times the multiplier.
        Enemy.BurnStacks = 1;
        Enemy.BurnDamagePerSecond = 10.0f;
        Enemy.BurnEndTime = 10.0;

        Fresh.State.Detonate(Record, EnemyId, 0, 1.0f);

        const auto Reports = BwDamageReports(Fresh, EnemyId);
        ASSERT_EQ(Reports.size(), 1u) << Case.Bonus;
        EXPECT_NEAR(Reports[0].first, 100.0f * Case.Multiplier, 1e-3f) << Case.Bonus;
        EXPECT_EQ(Reports[0].second, 3) << "reported as burn damage";
    }
}

// A bleed has no fixed damage to come, as it depends on the distance walked. The burst therefore
// measures the road ahead of the enemy that the tower can reach, in whole pieces of 50, and
// compounds the loss metre by metre.
TEST_F(BwSimNovasTest, ABleedIsCashedInOverTheRoadWithinReach)
{
    struct FCase
    {
        const char* Name;
        float Range;
        float Armor;
        bool bBoss;
        float PerMetre;
        float DetonateBonus;
        // The damage to an enemy of 100000 health: (1 - (1 - s)^m) × 100000 × (1 + bonus), s the share of health
        // each metre takes and m the metres of road within reach.
        float Expected;
    };
    // The tower stands 200 beside the lane at x 500, the enemy at x 500: at range 300 the road within reach runs
    // to x 723.6, four pieces of 50 (2 m); at 250 to x 650 (1.5 m); at 210 to x 564, one piece (0.5 m).
    const FCase Cases[] = {
        // s 0.01, m 2: 0.0199 × 120000.
        {"plain", 300.0f, 0.0f, false, 0.01f, 0.2f, 2388.0f},
        // s 0.01, m 1.5: 0.0149624 × 120000.
        {"shorter reach", 250.0f, 0.0f, false, 0.01f, 0.2f, 1795.4925f},
        // s 0.02, m 2: 0.0396 × 120000.
        {"armour 20 doubles it", 300.0f, 20.0f, false, 0.01f, 0.2f, 4752.0f},
        // s 0.0025, m 2: 0.00499375 × 120000.
        {"a boss counts a quarter", 300.0f, 0.0f, true, 0.01f, 0.2f, 599.25f},
        // s 0.99, m 0.5: 0.9 × 100000.
        {"never above 0.99 a metre", 210.0f, 0.0f, false, 5.0f, 0.0f, 90000.0f},
    };
    // The last case has no bonus because its 0.9 of the health times 1.2 would be more than the
    // enemy has, and the cap of 0.99 a metre could not be read from the damage.
    for (const FCase& Case : Cases)
    {
        FBwSimTestBoard Fresh;
        FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Detonate});
        Spec.Stats.Range = Case.Range;
        Spec.Stats.DetonateBonus = Case.DetonateBonus;
        const int32 TowerId = Fresh.State.AddTower(Spec, FVector(500.0, 200.0, 0.0), 1, FBwTraining(), 0);
        // The number of road pieces follows from the range, so the expected values hold only if
        // the derived range equals the one in the spec.
        ASSERT_FLOAT_EQ(Fresh.State.GetTowerRange(BwGetTestTower(Fresh, TowerId)), Case.Range) << Case.Name;
        FBwEnemyStats EnemyStats = BwMakeTestEnemyStats(100000.0f, 0.0f);
        // Armour raises the bleed's share here and takes nothing off the burst: at armour 20 the
        // whole 4752 is reported.
        EnemyStats.Armor = Case.Armor;
        EnemyStats.bBoss = Case.bBoss;
        const int32 EnemyId = Fresh.SpawnEnemy(EnemyStats, 500.0f);
        FBwSimEnemy& Enemy = Fresh.GetEnemy(EnemyId);
        Enemy.BleedPerMetre = Case.PerMetre;
        Enemy.BleedEndTime = 10.0;

        Fresh.State.Detonate(BwGetTestTower(Fresh, TowerId), EnemyId, 0, 1.0f);

        float Dealt = 0.0f;
        for (const auto& Report : BwDamageReports(Fresh, EnemyId))
        {
            Dealt += Report.first;
        }
        // The tolerance grows with the expected value, since the cases run from about 600 to
        // 90000.
        EXPECT_NEAR(Dealt, Case.Expected, Case.Expected * 1e-4f) << Case.Name;
        EXPECT_EQ(Enemy.BleedPerMetre, 0.0f) << Case.Name;
    }
}

// Two limits of the bleed's part: with no road in reach there is no damage, and a partial burst
// shortens the bleed without weakening it.
TEST_F(BwSimNovasTest, ABleedBeyondTheReachAddsNothingAndAHalfBurstLeavesItRunning)
{
    const int32 TowerId = AddTower({EBwTrait::Detonate}, FVector(500.0, 200.0, 0.0));
    const float Range = Board.State.GetTowerRange(Tower(TowerId));
    // Past the tower: none of its road lies within reach.
    const int32 Beyond = Board.SpawnEnemy(BwMakeTestEnemyStats(100000.0f, 0.0f), 500.0f + Range + 100.0f);
    Bleed(Beyond, 0.01f, 10.0);
    Board.State.Detonate(Tower(TowerId), Beyond, 0, 1.0f);
    // A burst worth nothing sends no report at all, rather than one of 0.
    EXPECT_EQ(Hits(Beyond), 0);

    const int32 Within = Board.SpawnEnemy(BwMakeTestEnemyStats(100000.0f, 0.0f), 500.0f);
    Bleed(Within, 0.01f, 10.0);
    // Half of the 10 seconds is cashed in, so the bleed goes on at the same rate and ends at 5.
    Board.State.Detonate(Tower(TowerId), Within, 2, 0.5f);
    EXPECT_EQ(Hits(Within), 1);
    EXPECT_EQ(Enemy(Within).BleedPerMetre, 0.01f);
    EXPECT_NEAR(Enemy(Within).BleedEndTime, 5.0, 1e-6);
}

// Coating and the detonation trigger do not depend on damage; the damage report and the log line
// do. An enemy without statuses gets the first two and neither of the others.
TEST_F(BwSimNovasTest, ADetonationOfACleanEnemyOnlyCoatsItAndRaisesItsTrigger)
{
    const FVerboseGameLog Verbose;
    const FLogCapture Log;
    const int32 TowerId = AddTower({EBwTrait::Detonate});
    // Burn is watched too, so that a burn trigger wrongly raised for the enemy without a burn
    // would show up in the list.
    WatchTriggers(TowerId, {BwFusionKind::Detonate, BwFusionKind::Burn});
    const int32 EnemyId = Spawn(300.0);

    Board.State.Detonate(Tower(TowerId), EnemyId, 0, 1.0f);

    EXPECT_EQ(Hits(EnemyId), 0);
    // The zero means something because Verbose lines are let through; the same capture finds the
    // line of the second burst further down.
    EXPECT_EQ(Log.Count(ELogVerbosity::Verbose, "detonation"), 0);
    EXPECT_TRUE(Enemy(EnemyId).bGooed);
    EXPECT_NEAR(Enemy(EnemyId).GooEndTime, Stats(TowerId).GooSeconds, 1e-6);
    EXPECT_EQ(RaisedKinds(TowerId), TArray<int32>{BwFusionKind::Detonate});

    // A burning one also raises the burn's trigger, and the burst is logged.
    const int32 Burning = Spawn(400.0);
    // One stack at 10 a second for 2 seconds is 20, and the logged 24.0 includes a bonus of 0.2.
    Burn(Burning, 1, 10.0f, 2.0);
    Board.State.Detonate(Tower(TowerId), Burning, 0, 1.0f);
    EXPECT_EQ(RaisedKinds(TowerId),
              (TArray<int32>{BwFusionKind::Detonate, BwFusionKind::Detonate, BwFusionKind::Burn}));
    EXPECT_EQ(Log.Count(ELogVerbosity::Verbose, "Tower #1's detonation burst enemy #2 for 24.0."), 1);
}

// The coat's length is scaled by the strength of the detonate trait, and a new coat can lengthen
// the one in place but not cut it short.
TEST_F(BwSimNovasTest, ALongerCoatStaysAndAMergedDetonatorCoatsForItsShare)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::ArmorPierce, EBwTrait::Detonate});
    // Traits[1] is the detonate trait; the lower tier has to be set before the tower is added, as
    // the tower is built from this spec.
    Spec.Traits[1].Tier = EBwTraitTier::Tertiary;
    const int32 TowerId = AddTower(Spec);
    const float Strength = Tower(TowerId).Spec.GetTraitStrength(EBwTrait::Detonate, Board.Rules.Get());
    // A strength of exactly 1 would make the scaled coat equal to the full one, and the check
    // below would prove nothing.
    ASSERT_GT(Strength, 0.0f);
    ASSERT_LT(Strength, 1.0f);
    const int32 Short = Spawn(300.0);
    const int32 Long = Spawn(350.0);
    // This coat already runs to 100, well past what the detonation would give, so the end time
    // must stay exactly as it is.
    Enemy(Long).bGooed = true;
    Enemy(Long).GooEndTime = 100.0;

    Board.State.Detonate(Tower(TowerId), Short, 0, 1.0f);
    Board.State.Detonate(Tower(TowerId), Long, 0, 1.0f);

    EXPECT_NEAR(Enemy(Short).GooEndTime, Strength * Stats(TowerId).GooSeconds, 1e-5);
    EXPECT_EQ(Enemy(Long).GooEndTime, 100.0);
}

// With a time fuse the first hit lights the fuse and coats the enemy but deals nothing. The damage
// comes with a second call, whose third argument of 1 marks the fuse's own burst and keeps it from
// lighting another.
TEST_F(BwSimNovasTest, ATimeFuseIsLitOnceAndItsBurstNeitherCoatsNorRelights)
{
    const int32 TowerId = AddTower({EBwTrait::Detonate}, FVector::ZeroVector, {EBwAttackModifier::TimeFuse});
    ASSERT_TRUE(Tower(TowerId).Training.HasAttackModifier(Tower(TowerId).Spec, EBwAttackModifier::TimeFuse));
    const int32 EnemyId = Spawn(300.0);
    Burn(EnemyId, 1, 10.0f, 10.0);
    // The clock stands at 0, so the fuse's length is also the absolute time at which it goes off.
    const double FuseAt = Board.Rules->Modifiers.FuseSeconds;

    Board.State.Detonate(Tower(TowerId), EnemyId, 0, 1.0f);
    EXPECT_EQ(Hits(EnemyId), 0);
    EXPECT_NEAR(Enemy(EnemyId).FuseTime, FuseAt, 1e-9);
    EXPECT_EQ(Enemy(EnemyId).FuseTowerId, TowerId);
    EXPECT_TRUE(Enemy(EnemyId).bGooed);

    // A second hit before it goes off adds nothing and moves nothing.
    Board.State.SimTime = 1.0;
    // The fuse keeps its first time; if each hit moved it, a fast tower could put the burst off
    // again and again.
    Board.State.Detonate(Tower(TowerId), EnemyId, 0, 1.0f);
    EXPECT_EQ(Hits(EnemyId), 0);
    EXPECT_NEAR(Enemy(EnemyId).FuseTime, FuseAt, 1e-9);
    EXPECT_EQ(Enemy(EnemyId).BurnEndTime, 10.0);

    // The fuse going off, as the enemy step sets it off: the fuse is spent first.
    Board.State.SimTime = FuseAt;
    // The test does the enemy step's part here. The coat is taken off as well, so that one applied
    // by the fuse's burst would be noticed.
    Enemy(EnemyId).FuseTime = 0.0;
    Enemy(EnemyId).FuseTowerId = 0;
    Enemy(EnemyId).bGooed = false;
    Board.State.Detonate(Tower(TowerId), EnemyId, 1, 1.0f);

    const float Bonus = 1.0f + Stats(TowerId).DetonateBonus;
    const float Fuse = 1.0f + Board.Rules->Modifiers.FuseBurstBonus;
    // The statuses are valued when the fuse goes off, not when it was lit, so just 10 - FuseAt
    // seconds of burn are left. The two bonuses multiply instead of adding up.
    EXPECT_NEAR(Damage(EnemyId), 10.0f * static_cast<float>(10.0 - FuseAt) * Bonus * Fuse, 1e-3f);
    EXPECT_FALSE(Enemy(EnemyId).bGooed);
    EXPECT_EQ(Enemy(EnemyId).FuseTime, 0.0);
    EXPECT_EQ(Enemy(EnemyId).BurnStacks, 0);
}

// The same fuse, this time set off by stepping the board, which shows that the step spends the
// fuse and calls the burst by itself.
TEST_F(BwSimNovasTest, ATimeFuseGoesOffInTheEnemyStep)
{
    const int32 TowerId = AddTower({EBwTrait::Detonate}, FVector::ZeroVector, {EBwAttackModifier::TimeFuse});
    const int32 EnemyId = Spawn(300.0);
    Poison(EnemyId, 1, 1.0f, 100.0);
    Board.State.Detonate(Tower(TowerId), EnemyId, 0, 1.0f);
    ASSERT_GT(Enemy(EnemyId).FuseTime, 0.0);
    // No attacks: the tower waits far longer than the fuse.
    Tower(TowerId).AttackCooldown = 1000.0f;

    // Rounds the fuse up to whole steps at 60 a second and adds two, so that rounding in the clock
    // cannot leave the test a step short.
    const int32 Steps = static_cast<int32>(std::ceil(Board.Rules->Modifiers.FuseSeconds * 60.0f)) + 2;
    Board.Step(Steps);

    EXPECT_EQ(Enemy(EnemyId).FuseTime, 0.0);
    EXPECT_EQ(Enemy(EnemyId).PoisonStacks, 0);
    // The array may be too short to hold this kind, so its size is checked before it is indexed.
    ASSERT_GT(Tower(TowerId).DamageByKind.size(), static_cast<size_t>(EBwTrait::Detonate));
    // The poison had 100 seconds at 1 a second, and most of it must be left when the fuse ends.
    // Reading the detonate entry keeps ordinary poison ticks out of the figure.
    EXPECT_GT(Tower(TowerId).DamageByKind[static_cast<size_t>(EBwTrait::Detonate)], 90.0f);
}

// Covers three targets a detonation must pass over: a dead enemy, a held one, and the id 999,
// which belongs to nobody. Their statuses stay as they were.
TEST_F(BwSimNovasTest, ADeadOrSwallowedEnemyIsNeitherCoatedNorBurst)
{
    const int32 TowerId = AddTower({EBwTrait::Detonate});
    const int32 Dead = Spawn(300.0);
    Burn(Dead, 1, 10.0f, 5.0);
    Enemy(Dead).bDead = true;
    const int32 Swallowed = Spawn(350.0);
    Burn(Swallowed, 1, 10.0f, 5.0);
    Enemy(Swallowed).bHeld = true;

    Board.State.Detonate(Tower(TowerId), Dead, 0, 1.0f);
    Board.State.Detonate(Tower(TowerId), Swallowed, 0, 1.0f);
    Board.State.Detonate(Tower(TowerId), 999, 0, 1.0f);

    EXPECT_FALSE(Enemy(Dead).bGooed);
    EXPECT_FALSE(Enemy(Swallowed).bGooed);
    EXPECT_EQ(Enemy(Dead).BurnStacks, 1);
    EXPECT_EQ(Enemy(Swallowed).BurnStacks, 1);
    EXPECT_TRUE(Board.Events.Lines.empty());
}

// ---- Nova fusions

TEST_F(BwSimNovasTest, ANovaOfTwentyShowsTwelveCentresAndTwelveArcsButHitsEveryone)
{
    const FVerboseGameLog Verbose;
    const FLogCapture Log;
    const int32 TowerId = AddTower({EBwTrait::FrostNova, EBwTrait::Splash, EBwTrait::Chain});
    const FBwTowerStats& TowerStats = Stats(TowerId);
    // The partners stand 50 from the struck enemies, so both reaches must exceed that with room to
    // spare, or the expected hits would never happen.
    ASSERT_GT(TowerStats.SplashRadius * Board.Rules->NovaFusions.ShatterRadiusShare, 60.0f);
    ASSERT_GT(TowerStats.ChainRange, 60.0f);
    TArray<int32> Struck;
    TArray<int32> Beside;
    for (int32 Index = 0; Index < 20; ++Index)
    {
        // Far enough apart that each shatter and arc stays with its own pair.
        Struck.push_back(Spawn(2000.0 * Index + 500.0));
        Beside.push_back(Spawn(2000.0 * Index + 500.0, 50.0));
    }

    // The last argument says whether the nova was a crit; here it was not, so the damage below has
    // no crit multiplier.
    Board.State.NovaFusion(Tower(TowerId), Struck, false);

    const float Shard = TowerStats.Damage * Board.Rules->NovaFusions.ShatterDamageShare;
    const float Arc = TowerStats.ChainDamageFalloff * TowerStats.Damage;
    for (int32 Index = 0; Index < 20; ++Index)
    {
        // The struck enemy lies in its own shatter and takes the shard once. Its neighbour takes
        // that shard and the arc as well, hence two reports.
        EXPECT_EQ(Hits(Struck[Index]), 1) << Index;
        EXPECT_NEAR(Damage(Struck[Index]), Shard, 1e-3f) << Index;
        EXPECT_EQ(Hits(Beside[Index]), 2) << Index;
        EXPECT_NEAR(Damage(Beside[Index]), Shard + Arc, 1e-3f) << Index;
    }
    // The limit of twelve applies to what is shown, not to what is hit. The event lists both ends
    // of an arc, so 12 arcs make 24 points.
    EXPECT_EQ(Board.Events.Count("OnNovaFusion 1 centres 12 arcs 24"), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Verbose, "Tower #1's nova shattered round 12 and arced to 12."), 1);
}

// The arcs share one record of who was reached. From Second, Near is 0.3 of the range away but
// already taken, so the arc goes on to Far at 0.9, which First could not have reached at 1.1.
TEST_F(BwSimNovasTest, TheArcSkipsTheStruckAndNeverReachesOneEnemyTwice)
{
    const int32 TowerId = AddTower({EBwTrait::FrostNova, EBwTrait::Chain});
    const float Range = Stats(TowerId).ChainRange;
    const int32 First = Spawn(1000.0);
    const int32 Second = Spawn(1000.0 + Range * 0.2);
    const int32 Near = Spawn(1000.0 + Range * 0.5);
    const int32 Far = Spawn(1000.0 + Range * 1.1);
    const int32 OutOfReach = Spawn(1000.0 + Range * 2.5);

    Board.State.NovaFusion(Tower(TowerId), {First, Second}, true);

    // The first arc takes the nearest enemy the nova missed; the second must go further.
    const FBwTowerStats& TowerStats = Stats(TowerId);
    const float Arc = TowerStats.ChainDamageFalloff * TowerStats.Damage * TowerStats.CritMultiplier;
    // The struck enemies get nothing: arcs pass them over, and without splash there is no shatter
    // to hit them.
    EXPECT_EQ(Hits(First), 0);
    EXPECT_EQ(Hits(Second), 0);
    EXPECT_EQ(Hits(Near), 1);
    EXPECT_NEAR(Damage(Near), Arc, 1e-3f);
    EXPECT_EQ(BwDamageReports(Board, Near)[0].second, 1) << "a crit";
    EXPECT_EQ(Hits(Far), 1);
    EXPECT_EQ(Hits(OutOfReach), 0);
    // No splash: no shatter centres.
    EXPECT_EQ(Board.Events.Count("OnNovaFusion 1 centres 0 arcs 4"), 1);
}

// Shatters share one record of hits as well. Right stands 0.8 of a radius from Left and is a
// centre itself, so two shatters cover it, yet it is hit once.
TEST_F(BwSimNovasTest, AShatterHitsEachEnemyOnceAndCountsKilledCentres)
{
    const int32 TowerId = AddTower({EBwTrait::FrostNova, EBwTrait::Splash});
    const float Radius = Stats(TowerId).SplashRadius * Board.Rules->NovaFusions.ShatterRadiusShare;
    const int32 Left = Spawn(1000.0);
    const int32 Right = Spawn(1000.0 + Radius * 0.8);
    // Within reach of both centres, hit once.
    const int32 Between = Spawn(1000.0 + Radius * 0.4, 10.0);
    const int32 Outside = Spawn(1000.0 + Radius * 2.0);
    // A struck enemy that died of the nova still shatters.
    Enemy(Left).bDead = true;

    // The id 999 is dropped without harm, so the event shows two centres: the dead Left and the
    // living Right.
    Board.State.NovaFusion(Tower(TowerId), {Left, Right, 999}, false);

    EXPECT_EQ(Hits(Left), 0);
    EXPECT_EQ(Hits(Right), 1);
    EXPECT_EQ(Hits(Between), 1);
    EXPECT_EQ(Hits(Outside), 0);
    EXPECT_EQ(Board.Events.Count("OnNovaFusion 1 centres 2 arcs 0"), 1);
}

// Frost nova needs splash or chain beside it to fuse. The neighbour stands just 20 away, where a
// shatter or an arc would surely find it.
TEST_F(BwSimNovasTest, ANovaOfAPlainFrostTowerDoesNothing)
{
    const FVerboseGameLog Verbose;
    const FLogCapture Log;
    const int32 TowerId = AddTower({EBwTrait::FrostNova});
    const int32 EnemyId = Spawn(500.0);
    const int32 Neighbour = Spawn(520.0);

    Board.State.NovaFusion(Tower(TowerId), {EnemyId}, false);

    EXPECT_EQ(Hits(Neighbour), 0);
    EXPECT_TRUE(Board.Events.Lines.empty());
    EXPECT_EQ(Log.Count(ELogVerbosity::Verbose, "nova"), 0);
}

// ---- Chain nova

TEST_F(BwSimNovasTest, AChainNovaFreezesEveryoneAroundTheStruckOnce)
{
    const FVerboseGameLog Verbose;
    const FLogCapture Log;
    const int32 TowerId = AddTower({EBwTrait::Chain, EBwTrait::FrostNova});
    // With the frost nova's row filled, the triggers raised by the chain nova can be counted
    // below.
    WatchTriggers(TowerId, {BwFusionKind::FrostNova});
    const float Radius = Tower(TowerId).Spec.GetChainNovaRadius(Board.Rules.Get());
    ASSERT_FLOAT_EQ(Radius, Board.Rules->SignatureFusions.ChainNovaRadius);
    const int32 First = Spawn(1000.0);
    const int32 Second = Spawn(1000.0 + Radius * 0.5);
    // Stands near both struck enemies, so two blasts cover it, and it must still be hit and
    // chilled once.
    const int32 Both = Spawn(1000.0 + Radius * 0.25, 20.0);
    const int32 Outside = Spawn(1000.0 + Radius * 2.0);

    Board.State.ChainNova(Tower(TowerId), {First, Second}, false);

    for (const int32 EnemyId : {First, Second, Both})
    {
        EXPECT_EQ(Hits(EnemyId), 1) << EnemyId;
        // The tower's damage 10 × the chain nova's share 1 × its nova strength 1 (a leading trait).
        EXPECT_NEAR(Damage(EnemyId), 10.0f, 1e-3f) << EnemyId;
        EXPECT_TRUE(Enemy(EnemyId).bChilled) << EnemyId;
    }
    EXPECT_EQ(Hits(Outside), 0);
    // One trigger is raised for each enemy reached, three in all, and not one for each of the two
    // blasts.
    EXPECT_EQ(RaisedKinds(TowerId),
              (TArray<int32>{BwFusionKind::FrostNova, BwFusionKind::FrostNova, BwFusionKind::FrostNova}));
    // The event carries the two points where the nova went off; the log line gives both the two
    // points and the three enemies reached.
    EXPECT_EQ(Board.Events.Count(FString::Printf("OnFusion 1 fusion 0 points 2 %g", Radius)), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Verbose, "Tower #1's chain nova went off on 2 and reached 3."), 1);
}

TEST_F(BwSimNovasTest, ACriticalChainNovaHitsHarderAndAnEmptyOneIsSilent)
{
    const int32 TowerId = AddTower({EBwTrait::Chain, EBwTrait::FrostNova});
    const int32 EnemyId = Spawn(1000.0);

    // With nobody struck the call must return without an event, even when it is a crit.
    Board.State.ChainNova(Tower(TowerId), {}, true);
    EXPECT_TRUE(Board.Events.Lines.empty());

    Board.State.ChainNova(Tower(TowerId), {EnemyId}, true);
    // 10 × the crit multiplier 2.5.
    EXPECT_NEAR(Damage(EnemyId), 25.0f, 1e-3f);
}

// ---- Plaguefire

TEST_F(BwSimNovasTest, PlaguefireSpreadsTheBurnAndBurstsThePoisonItLeaves)
{
    const FVerboseGameLog Verbose;
    const FLogCapture Log;
    // The three traits together give the tower its plaguefire radius, on which the positions below
    // are based.
    const int32 TowerId = AddTower({EBwTrait::Crit, EBwTrait::Burn, EBwTrait::Poison});
    const float Radius = Tower(TowerId).Spec.GetPlaguefireRadius(Board.Rules.Get());
    ASSERT_GT(Radius, 100.0f);
    const int32 Struck = Spawn(1000.0);
    const int32 Near = Spawn(1000.0 + Radius * 0.5);
    const int32 Far = Spawn(1000.0 + Radius * 1.5);
    Burn(Struck, 3, 10.0f, 5.0);
    Poison(Struck, 4, 5.0f, 5.0);

    // Plaguefire reads the poison without spending it, unlike a detonation: stacks and end times
    // stay, and the burst is an advance on damage that still runs.
    Board.State.Plaguefire(Tower(TowerId), Struck);

    // The poison of the next 2 seconds at once: 2 × 4 stacks × 5 a second.
    EXPECT_NEAR(Damage(Struck), 40.0f, 1e-3f);
    EXPECT_EQ(BwDamageReports(Board, Struck)[0].second, 3) << "burn damage";
    EXPECT_EQ(Enemy(Struck).PoisonStacks, 4);
    EXPECT_EQ(Enemy(Struck).PoisonEndTime, 5.0);
    EXPECT_EQ(Enemy(Struck).BurnStacks, 3);
    // A neighbour within the radius gets one stack, not the three of the struck enemy, and the
    // burn is credited to this tower.
    EXPECT_EQ(Enemy(Near).BurnStacks, 1);
    EXPECT_EQ(Enemy(Near).BurnTowerId, TowerId);
    EXPECT_EQ(Enemy(Far).BurnStacks, 0);
    EXPECT_EQ(Board.Events.Count(FString::Printf("OnFusion 1 fusion 4 points 1 %g", Radius)), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Verbose, "Tower #1's plaguefire burst enemy #1 for 40.0."), 1);
}

// The three enemies cover a missing poison, a missing burn, and both present but run out. None of
// them may burst or spread.
TEST_F(BwSimNovasTest, PlaguefireNeedsBothABurnAndAPoisonStillRunning)
{
    const int32 TowerId = AddTower({EBwTrait::Crit, EBwTrait::Burn, EBwTrait::Poison});
    const int32 BurnOnly = Spawn(1000.0);
    Burn(BurnOnly, 1, 10.0f, 10.0);
    const int32 PoisonOnly = Spawn(2000.0);
    Poison(PoisonOnly, 1, 10.0f, 10.0);
    const int32 Expired = Spawn(3000.0);
    Burn(Expired, 1, 10.0f, 5.0);
    Poison(Expired, 1, 10.0f, 5.0);
    // Set after the statuses, so that Expired's burn and poison end at exactly this moment: an end
    // time equal to the clock counts as over.
    Board.State.SimTime = 5.0;
    // Stands 50 from BurnOnly, close enough to catch a burn if that one spread by mistake.
    const int32 Neighbour = Spawn(1050.0);

    for (const int32 EnemyId : {BurnOnly, PoisonOnly, Expired})
    {
        Board.State.Plaguefire(Tower(TowerId), EnemyId);
    }

    EXPECT_TRUE(Board.Events.Lines.empty());
    EXPECT_EQ(Enemy(Neighbour).BurnStacks, 0);
}

// ---- Steady state

TEST_F(BwSimNovasTest, TheBurstsAllocateNothingOnceSettled)
{
    // The recording listener writes lines, and cascades keep records of their own: both stay out of the count.
    Board.State.Events = nullptr;
    Board.State.bCreditTowers = false;
    FBwTowerSpec Spec = BwMakeTestTowerSpec(
        EBwDelivery::Projectile, {EBwTrait::FrostNova, EBwTrait::Splash, EBwTrait::Chain, EBwTrait::Detonate});
    // Copies a complete trait entry and changes just its kind, so the added traits keep the other
    // settings of the first one.
    Spec.Traits.push_back(Spec.Traits[0]);
    Spec.Traits.back().Trait = EBwTrait::Crit;
    Spec.Traits.push_back(Spec.Traits[0]);
    Spec.Traits.back().Trait = EBwTrait::Burn;
    const int32 TowerId = AddTower(Spec, FVector(0.0, 100.0, 0.0));
    TArray<int32> Crowd;
    for (int32 Index = 0; Index < 30; ++Index)
    {
        // Three rows 15 apart and 40 between neighbours keep the crowd dense enough for the bursts
        // to overlap. The large health lets it live through both runs.
        Crowd.push_back(Spawn(200.0 + 40.0 * Index, 15.0 * (Index % 3), 1.0e7f));
    }
    const TArray<int32> Struck(Crowd.begin(), Crowd.begin() + 10);
    // One run of twenty rounds. The statuses are written anew in every round, because detonations
    // spend or shorten them and the clock goes back to 0 when the second run starts.
    auto Churn = [&]()
    {
        for (int32 Round = 0; Round < 20; ++Round)
        {
            Board.State.SimTime = Round;
            for (const int32 EnemyId : Crowd)
            {
                Burn(EnemyId, 2, 10.0f, 5.0);
                Poison(EnemyId, 2, 5.0f, 5.0);
                Bleed(EnemyId, 0.01f, 5.0);
            }
            Board.State.NovaFusion(Tower(TowerId), Struck, Round % 2 == 0);
            Board.State.ChainNova(Tower(TowerId), Struck, false);
            Board.State.Plaguefire(Tower(TowerId), Crowd[Round]);
            Board.State.Detonate(Tower(TowerId), Crowd[Round], 0, 1.0f);
            // Uses the next enemy, so that a full and a half burst land on different targets in a
            // round; the highest index is 20 of 30.
            Board.State.Detonate(Tower(TowerId), Crowd[Round + 1], 2, 0.5f);
        }
    };
    // The first run lets the working buffers grow to the size they need. The second repeats the
    // same calls, so an allocation counted there comes from the bursts themselves and not from
    // warming up.
    Churn();
    const int64 Before = BwAllocationCount();
    Churn();
    EXPECT_EQ(BwAllocationCount() - Before, 0);
    // Everything went off: the bursts hit, the spread burns and the detonations spent their statuses.
    for (const int32 EnemyId : {Crowd[0], Crowd[12], Crowd[20]})
    {
        // Guards against a count of zero that merely means nothing happened. Crowd[20] is
        // detonated directly just once in a run, by the half burst of the last round.
        EXPECT_LT(Enemy(EnemyId).Health, 1.0e7f) << EnemyId;
    }
    ASSERT_GT(Tower(TowerId).DamageByKind.size(), static_cast<size_t>(EBwTrait::Detonate));
    EXPECT_GT(Tower(TowerId).DamageByKind[static_cast<size_t>(EBwTrait::Detonate)], 0.0f);
}
