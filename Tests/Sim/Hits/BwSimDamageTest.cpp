/*
 * Pins down how one damage call turns an amount into lost health, and what it books, reports and
 * counts on the way. Each test spawns enemies on the fixture's board, sets the state it needs on
 * the enemy record or on Board.State, calls a damage entry, and compares the result with health,
 * shield, tower books or recorded events. Most calls go by id through ApplyDamage; later tests
 * also enter on the record, on a held record or in play, with the deep profile off and on. Cases
 * in a loop share one board, so they spawn a fresh enemy each and put switches back.
 */
#include "Sim/State/BwSimState.h"

#include "BwSimDamageFixture.h"
#include "FrameProfile/BwFrameProfile.h"
#include "Sim/Hits/BwSimDamage.h"
#include "Sim/Hits/BwSimHits.h"

#include <gtest/gtest.h>

#include <limits>
#include <numeric>

using namespace BwSimDamageFixturePrivate;
using BwSimDamageTest = BwSimDamageFixture;

namespace
{
// The entry asked in place as the enemy phase asks it, for a run of one call: timed as the deep profile is, and the
// call it left to its caller to count (OutUncounted) added to the count as the run ends.
bool ApplyDamageInPlayAlone(FBwSimState& State, FBwSimEnemy& Enemy, const float Amount, const EBwDamageKind Kind,
                            FBwSimTower* const Tower, int64& OutUncounted)
{
    // Starts from zero so that the value handed back covers this one call and nothing the caller
    // had there before.
    OutUncounted = 0;
    // Timing is a template argument, so the runtime switch has to pick between two instantiations.
    // The choice must agree with IsOn, because it also decides who counts the call.
    const bool bWentOn = BwFrameProfile::IsOn()
                             ? BwApplyDamageInPlay<true>(State, Enemy, Amount, Kind, Tower, false, OutUncounted)
                             : BwApplyDamageInPlay<false>(State, Enemy, Amount, Kind, Tower, false, OutUncounted);
    // Under the deep profile the timed entry has counted itself and OutUncounted is 0, so this
    // adds nothing. Otherwise it adds the 1 left over, and the counter moves by one call either
    // way.
    BwFrameProfile::AddCount(EBwFrameCounter::DamageCalls, OutUncounted);
    return bWentOn;
}
} // namespace

// The expected damage is the amount less armour net of sunder, but at least the floor fraction of
// the amount. Only a crit from a piercing tower skips the armour step altogether.
TEST_F(BwSimDamageTest, ArmourStandsUnlessPiercedAndNegativeArmourAddsDamage)
{
    struct FCase
    {
        const char* Name;
        float Armor;
        float TowerSunder;
        bool bPiercingTower;
        bool bCrit;
        float Amount;
        float Expected;
        // The code expected in the damage report: 1 for a crit, 2 for a hit that armour reduced, 0
        // for neither. A crit that armour also reduced still reports 1, so the crit takes
        // precedence.
        int32 ReportCode;
    };
    // With a floor of 0.2, 12 damage against 10 armour would leave 2, so the floor of 2.4 applies;
    // against 3 armour the 9 left stands. Armour 2 with 5 sundered is -3, and 10 - (-3) gives 13,
    // which reports 0 because nothing was held back.
    const FCase Cases[] = {
        {"armour down to the floor", 10.0f, 0.0f, false, false, 12.0f, 2.4f, 2},
        {"armour above the floor", 3.0f, 0.0f, false, false, 12.0f, 9.0f, 2},
        {"a piercing crit ignores all armour", 10.0f, 0.0f, true, true, 12.0f, 12.0f, 1},
        {"a crit without pierce is still armoured", 10.0f, 0.0f, false, true, 12.0f, 2.4f, 1},
        {"sunders beyond the armour add damage", 2.0f, 5.0f, false, false, 10.0f, 13.0f, 0},
        {"no armour", 0.0f, 0.0f, false, false, 10.0f, 10.0f, 0},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Board.Events.Clear();
        FBwEnemyStats EnemyStats = Stats();
        EnemyStats.Armor = Case.Armor;
        EnemyStats.MinDamageFraction = 0.2f;
        const int32 EnemyId = Spawn(EnemyStats);
        // Sunder is state of the living enemy, not part of its stats, so it can be set only once
        // the enemy has spawned.
        Board.GetEnemy(EnemyId).TowerSunder = Case.TowerSunder;
        const int32 TowerId = Case.bPiercingTower ? AddTower({EBwTrait::ArmorPierce}) : AddTower({EBwTrait::Splash});

        const float Dealt = Board.State.ApplyDamage(EnemyId, Case.Amount, EBwDamageKind::Hit, TowerId, Case.bCrit);

        EXPECT_NEAR(Dealt, Case.Expected, 1e-4f);
        EXPECT_NEAR(Board.GetEnemy(EnemyId).Health, 100.0f - Case.Expected, 1e-4f);
        const auto Reports = BwDamageReports(Board, EnemyId);
        // An assert rather than an expect, since the next line reads the first report and would
        // run past the end of an empty list.
        ASSERT_EQ(Reports.size(), 1u);
        EXPECT_EQ(Reports[0].second, Case.ReportCode);
    }
}

// Without a crit, a piercing tower lowers the armour by its own pierce value instead of ignoring
// it, so both the crit rule and this one have to hold for the same trait.
TEST_F(BwSimDamageTest, APiercingTowerTakesOffItsArmourPierceOnOrdinaryHits)
{
    FBwEnemyStats EnemyStats = Stats();
    EnemyStats.Armor = 15.0f;
    const int32 EnemyId = Spawn(EnemyStats);
    const int32 TowerId = AddTower({EBwTrait::ArmorPierce});
    // Read from the tower's computed stats, so the expectation follows the rules data instead of
    // repeating a number from it.
    const float Pierce = BwGetTestTower(Board, TowerId).GetStats(Board.Rules.Get()).ArmorPierce;
    // The two bounds keep the case meaningful: at 0 nothing would be pierced, and at 15 or more no
    // armour would be left to tell this from ignoring it all.
    ASSERT_GT(Pierce, 0.0f);
    ASSERT_LT(Pierce, 15.0f);

    const float Dealt = Board.State.ApplyDamage(EnemyId, 20.0f, EBwDamageKind::Hit, TowerId, false);

    EXPECT_NEAR(Dealt, 20.0f - (15.0f - Pierce), 1e-4f);
}

// The share is split off before armour, and each part then meets the armour of the enemy that
// takes it. The returned amount is the sum of what both lost.
TEST_F(BwSimDamageTest, AGuardianTakesItsShareOfHitsOnlyWithItsOwnArmour)
{
    FBwEnemyStats GuardianStats = Stats(1000.0f);
    GuardianStats.Guard.Share = 0.5f;
    GuardianStats.Armor = 10.0f;
    const int32 GuardianId = Spawn(GuardianStats, FVector(1200.0, 0.0, 0.0));
    const int32 WardId = Spawn(Stats(1000.0f));
    // The link is set directly on the ward's record, so the test does not depend on how a guardian
    // gets chosen.
    Board.GetEnemy(WardId).GuardianId = GuardianId;

    const float Dealt = Board.State.ApplyDamage(WardId, 100.0f, EBwDamageKind::Hit, 0, false);

    // Of 100 damage half goes to each: the guardian's 50 loses 10 to its armour and costs it 40,
    // the ward loses the full 50, and 40 + 50 is the 90 returned.
    EXPECT_FLOAT_EQ(Board.GetEnemy(GuardianId).Health, 1000.0f - 40.0f);
    EXPECT_FLOAT_EQ(Board.GetEnemy(WardId).Health, 1000.0f - 50.0f);
    EXPECT_FLOAT_EQ(Dealt, 90.0f);

    // Burns and poisons are not shared, and a gooed ward is not guarded.
    Board.State.ApplyDamage(WardId, 30.0f, EBwDamageKind::Burn, 0, false);
    // The guardian stays at 960 while the ward goes from 950 to 920, the whole 30 of the burn.
    EXPECT_FLOAT_EQ(Board.GetEnemy(GuardianId).Health, 960.0f);
    EXPECT_FLOAT_EQ(Board.GetEnemy(WardId).Health, 920.0f);
    Board.State.ApplyGoo(WardId, 5.0f);
    Board.State.ApplyDamage(WardId, 100.0f, EBwDamageKind::Hit, 0, false);
    // With the goo on, the ward carries all 100 itself, from 920 to 820, although its GuardianId
    // is still set.
    EXPECT_FLOAT_EQ(Board.GetEnemy(GuardianId).Health, 960.0f);
    EXPECT_FLOAT_EQ(Board.GetEnemy(WardId).Health, 820.0f);
}

TEST_F(BwSimDamageTest, AShieldAbsorbsFirstAndABigHitTakesBoth)
{
    struct FCase
    {
        float Damage;
        float Dealt;
        float Health;
        float Shield;
    };
    // With 20 health behind a shield of 30, a hit of 10 stays in the shield, and 40 empties it and
    // takes 10 health. A hit of 60 kills, but returns 50, since overkill is not counted as dealt.
    const FCase Cases[] = {{10.0f, 10.0f, 20.0f, 20.0f}, {40.0f, 40.0f, 10.0f, 0.0f}, {60.0f, 50.0f, 0.0f, 0.0f}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Damage);
        FBwEnemyStats EnemyStats = Stats(20.0f);
        EnemyStats.ShieldMax = 30.0f;
        EnemyStats.ShieldRefillSeconds = 3.0f;
        const int32 EnemyId = Spawn(EnemyStats);
        Board.State.SimTime = 5.0;

        EXPECT_FLOAT_EQ(Board.State.ApplyDamage(EnemyId, Case.Damage, EBwDamageKind::Hit, 0, false), Case.Dealt);
        const FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
        EXPECT_FLOAT_EQ(Enemy.Health, Case.Health);
        EXPECT_FLOAT_EQ(Enemy.Shield, Case.Shield);
        // The refill is due ShieldRefillSeconds after the hit, 5 + 3 = 8. The time is set by a
        // partly absorbed hit and by the killing one alike.
        EXPECT_EQ(Enemy.ShieldRefillTime, 8.0);
        EXPECT_EQ(Enemy.bDead, Case.Health <= 0.0f);
    }
}

// Confetti goes straight to health: 20 falls to 15 with the shield still at 30. It must not set
// the refill time, or this damage would delay the shield's recovery.
TEST_F(BwSimDamageTest, ConfettiBypassesTheShieldUnreportedAndLeavesItsRefillAlone)
{
    FBwEnemyStats EnemyStats = Stats(20.0f);
    EnemyStats.ShieldMax = 30.0f;
    EnemyStats.ShieldRefillSeconds = 3.0f;
    const int32 EnemyId = Spawn(EnemyStats);
    Board.Events.Clear();
    Board.State.SimTime = 5.0;

    EXPECT_FLOAT_EQ(Board.State.ApplyDamage(EnemyId, 5.0f, EBwDamageKind::Confetti, 0, false), 5.0f);

    const FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
    EXPECT_FLOAT_EQ(Enemy.Health, 15.0f);
    EXPECT_FLOAT_EQ(Enemy.Shield, 30.0f);
    // Still the value from the spawn; a hit at this moment would have moved it to 8.
    EXPECT_EQ(Enemy.ShieldRefillTime, 0.0);
    EXPECT_EQ(Board.Events.Count("OnEnemyDamaged"), 0);
}

// The damage type comes from the damage kind, and for a plain hit from the credited trait. A hit
// with no trait behind it has no type to resist and lands in full.
TEST_F(BwSimDamageTest, ResistancesFollowTheKindAndTheTraitOfTheHit)
{
    FBwEnemyStats EnemyStats = Stats(1000.0f);
    EnemyStats.Resists = {EBwDamageType::Lightning, EBwDamageType::Fire};
    EnemyStats.ResistAmount = 0.5f;
    const int32 EnemyId = Spawn(EnemyStats);
    FBwSimState& State = Board.State;

    EXPECT_FLOAT_EQ(State.ApplyDamage(EnemyId, 10.0f, EBwDamageKind::Hit, 0, false), 10.0f);
    State.CreditKindOverride = EBwTrait::Chain;
    // Chain counts as lightning, so half of the 10 is resisted. The same hit credited to Splash
    // below matches neither resisted type.
    EXPECT_FLOAT_EQ(State.ApplyDamage(EnemyId, 10.0f, EBwDamageKind::Hit, 0, false), 5.0f);
    State.CreditKindOverride = EBwTrait::Splash;
    EXPECT_FLOAT_EQ(State.ApplyDamage(EnemyId, 10.0f, EBwDamageKind::Hit, 0, false), 10.0f);
    // The override stays on the state until it is cleared, so it has to go before the burn for the
    // burn's 5 to show the resistance to its own kind.
    State.CreditKindOverride.reset();
    EXPECT_FLOAT_EQ(State.ApplyDamage(EnemyId, 10.0f, EBwDamageKind::Burn, 0, false), 5.0f);
    EXPECT_FLOAT_EQ(State.ApplyDamage(EnemyId, 10.0f, EBwDamageKind::Eat, 0, false), 10.0f);
}

TEST_F(BwSimDamageTest, MarksRendsAndAProgressGuardScaleTheDamage)
{
    const int32 EnemyId = Spawn(Stats(1000.0f));
    FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
    Board.State.SimTime = 1.0;
    Enemy.MarkEndTime = 2.0;
    Enemy.MarkBonus = 0.25f;
    Enemy.RendEndTime = 2.0;
    Enemy.RendBonus = 0.5f;
    // The larger bonus counts, not both.
    EXPECT_FLOAT_EQ(Board.State.ApplyDamage(EnemyId, 10.0f, EBwDamageKind::Hit, 0, false), 15.0f);
    // The end times are exclusive: at exactly 2.0 both effects are over and the hit is back to 10.
    Board.State.SimTime = 2.0;
    EXPECT_FLOAT_EQ(Board.State.ApplyDamage(EnemyId, 10.0f, EBwDamageKind::Hit, 0, false), 10.0f);

    // A guard by progress: a quarter of the way with full damage from half way gives t = 0.5.
    FBwEnemyStats Guarded = Stats(1000.0f);
    Guarded.Guard.FullDamageAtProgress = 0.5f;
    Guarded.Guard.DamageTakenAtStart = 0.1f;
    const int32 GuardedId = Board.SpawnEnemy(Guarded, FBwSimTestBoard::LaneLength * 0.25f);
    // The share taken rises with the square of t: 0.1 + 0.9 * 0.25 = 0.325, so 100 becomes 32.5. A
    // straight line would have given 55.
    EXPECT_NEAR(Board.State.ApplyDamage(GuardedId, 100.0f, EBwDamageKind::Hit, 0, false), 32.5f, 1e-3f);
    // Past the half-way mark the guard no longer reduces anything, so progress of 0.6 takes the
    // full 100.
    Board.GetEnemy(GuardedId).Distance = FBwSimTestBoard::LaneLength * 0.6f;
    EXPECT_FLOAT_EQ(Board.State.ApplyDamage(GuardedId, 100.0f, EBwDamageKind::Hit, 0, false), 100.0f);
}

// One tower receives every kind of booking here, each with a different amount, so a sum that lands
// under the wrong trait shows up in the checks.
TEST_F(BwSimDamageTest, TheDamageIsBookedToTheTowerByKindOrByTheAttacksShares)
{
    const int32 EnemyId = Spawn(Stats(1000.0f));
    const int32 TowerId = AddTower({EBwTrait::Chain, EBwTrait::Burn});
    FBwSimState& State = Board.State;
    const auto Booked = [&](const EBwTrait Trait)
    {
        const TArray<float>& ByKind = BwGetTestTower(Board, TowerId).DamageByKind;
        const size_t Index = static_cast<size_t>(Trait);
        // The list may be shorter than the trait's index, so a trait beyond its end reads as
        // nothing booked instead of out of range.
        return Index < ByKind.size() ? ByKind[Index] : 0.0f;
    };

    State.ApplyDamage(EnemyId, 10.0f, EBwDamageKind::Hit, TowerId, false);
    State.ApplyDamage(EnemyId, 4.0f, EBwDamageKind::Burn, TowerId, false);
    State.ApplyDamage(EnemyId, 3.0f, EBwDamageKind::Strain, TowerId, false);
    // While shares are present they replace the tower's own trait for a hit: the 8 is split into 6
    // for Splash and 2 for Crit, and Chain stays at 10.
    State.DamageKindShares.Add({static_cast<uint8>(EBwTrait::Splash), 0.75f});
    State.DamageKindShares.Add({static_cast<uint8>(EBwTrait::Crit), 0.25f});
    State.ApplyDamage(EnemyId, 8.0f, EBwDamageKind::Hit, TowerId, false);
    // Shares apply to every later hit until reset, so they are emptied before the next call.
    State.DamageKindShares.Reset();
    // The flag moves poison damage to Detonate, which is why the Poison entry is expected to stay
    // at 0.
    State.bDetonating = true;
    State.ApplyDamage(EnemyId, 5.0f, EBwDamageKind::Poison, TowerId, false);
    State.bDetonating = false;

    EXPECT_FLOAT_EQ(Booked(EBwTrait::Chain), 10.0f);
    EXPECT_FLOAT_EQ(Booked(EBwTrait::Burn), 4.0f);
    // Strain has no entry of its own; its 3 is booked under Pierce.
    EXPECT_FLOAT_EQ(Booked(EBwTrait::Pierce), 3.0f);
    EXPECT_FLOAT_EQ(Booked(EBwTrait::Splash), 6.0f);
    EXPECT_FLOAT_EQ(Booked(EBwTrait::Crit), 2.0f);
    EXPECT_FLOAT_EQ(Booked(EBwTrait::Detonate), 5.0f);
    EXPECT_FLOAT_EQ(Booked(EBwTrait::Poison), 0.0f);
}

// The revival restores a share of full health, 0.4 * 100 = 40, and the rest of the 500 is lost. It
// counts as no kill, so the tower's kill and the event come from the second blow alone.
TEST_F(BwSimDamageTest, SecondWindBringsAnEnemyBackOnceThenItDies)
{
    FBwEnemyStats EnemyStats = Stats(100.0f);
    EnemyStats.SecondWindShare = 0.4f;
    const int32 EnemyId = Spawn(EnemyStats);
    const int32 TowerId = AddTower({EBwTrait::Splash});

    Board.State.ApplyDamage(EnemyId, 500.0f, EBwDamageKind::Hit, TowerId, false);
    EXPECT_FALSE(Board.GetEnemy(EnemyId).bDead);
    EXPECT_FLOAT_EQ(Board.GetEnemy(EnemyId).Health, 40.0f);
    EXPECT_EQ(Board.Events.Count("OnEnemyKilled"), 0);

    Board.State.ApplyDamage(EnemyId, 500.0f, EBwDamageKind::Hit, TowerId, true);
    const FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
    EXPECT_TRUE(Enemy.bDead);
    EXPECT_TRUE(Enemy.bKilledByCrit);
    EXPECT_EQ(Enemy.KillerTowerId, TowerId);
    EXPECT_EQ(BwGetTestTower(Board, TowerId).Kills, 1);
    EXPECT_EQ(Board.Events.Count("OnEnemyKilled"), 1);
}

// An immortal board refuses before any side effect: no health lost, no amount returned and no
// event, for direct hits and burns alike.
TEST_F(BwSimDamageTest, ImmortalEnemiesTakeNothingAndNobodyHearsOfIt)
{
    const int32 EnemyId = Spawn(Stats(10.0f));
    Board.State.bImmortalEnemies = true;
    Board.Events.Clear();

    EXPECT_EQ(Board.State.ApplyDamage(EnemyId, 50.0f, EBwDamageKind::Hit, 0, false), 0.0f);
    EXPECT_EQ(Board.State.ApplyDamage(EnemyId, 50.0f, EBwDamageKind::Burn, 0, false), 0.0f);
    EXPECT_FLOAT_EQ(Board.GetEnemy(EnemyId).Health, 10.0f);
    EXPECT_FALSE(Board.GetEnemy(EnemyId).bDead);
    EXPECT_TRUE(Board.Events.Lines.empty());
}

TEST_F(BwSimDamageTest, DeadSwallowedAndMissingEnemiesTakeNoDamageButAChewedOneDoes)
{
    const int32 Dead = Spawn(Stats());
    Board.State.ApplyDamage(Dead, 500.0f, EBwDamageKind::Hit, 0, false);
    const int32 Swallowed = Spawn(Stats());
    // Held with no holder tower means swallowed and out of reach; the same flag with a
    // HolderTowerId, as set for the chewed enemy below, leaves it open to damage.
    Board.GetEnemy(Swallowed).bHeld = true;
    const int32 Chewed = Spawn(Stats());
    Board.GetEnemy(Chewed).bHeld = true;
    Board.GetEnemy(Chewed).HolderTowerId = AddTower({EBwTrait::Eat});

    EXPECT_EQ(Board.State.ApplyDamage(Dead, 5.0f, EBwDamageKind::Hit, 0, false), 0.0f);
    EXPECT_EQ(Board.State.ApplyDamage(Swallowed, 5.0f, EBwDamageKind::Hit, 0, false), 0.0f);
    EXPECT_EQ(Board.State.ApplyDamage(999, 5.0f, EBwDamageKind::Hit, 0, false), 0.0f);
    // A negative amount is refused too, so damage cannot heal. Tried on the chewed enemy, which
    // does take damage, so the refusal comes from the amount.
    EXPECT_EQ(Board.State.ApplyDamage(Chewed, -5.0f, EBwDamageKind::Hit, 0, false), 0.0f);
    EXPECT_FLOAT_EQ(Board.State.ApplyDamage(Chewed, 5.0f, EBwDamageKind::Eat, 0, false), 5.0f);
}

// All entries must agree on health, booking, report and count, whether they name the source by id
// or by pointer.
TEST_F(BwSimDamageTest, EachEntryBooksToTheTowerItNamesTimedOrNot)
{
    enum class EEntry
    {
        ById,
        OnTheRecord,
        OnAHeldRecord,
        InPlay
    };
    enum class ESource
    {
        TheTower,
        None,
        AnIdWithoutATower
    };
    struct FCase
    {
        const char* Name;
        EEntry Entry;
        ESource Source;
    };
    // An id without a tower is tried only on the two entries that take an id; the others take a
    // pointer, where the same situation is simply null.
    const FCase Cases[] = {
        {"by id from the tower", EEntry::ById, ESource::TheTower},
        {"by id from no tower", EEntry::ById, ESource::None},
        {"by id from a tower id without a tower", EEntry::ById, ESource::AnIdWithoutATower},
        {"on the record from the tower", EEntry::OnTheRecord, ESource::TheTower},
        {"on the record from no tower", EEntry::OnTheRecord, ESource::None},
        {"on a held record from the tower", EEntry::OnAHeldRecord, ESource::TheTower},
        {"on a held record from no tower", EEntry::OnAHeldRecord, ESource::None},
        {"on a held record from a tower id without a tower", EEntry::OnAHeldRecord, ESource::AnIdWithoutATower},
        {"in play from the tower", EEntry::InPlay, ESource::TheTower},
        {"in play from no tower", EEntry::InPlay, ESource::None},
    };
    const bool bWasDeep = BwFrameProfile::IsOn();
    constexpr size_t Calls = static_cast<size_t>(EBwFrameCounter::DamageCalls);
    constexpr size_t Phase = static_cast<size_t>(EBwFramePhase::DeepDamage);
    const int32 TowerId = AddTower({EBwTrait::Splash});
    const auto Booked = [this, TowerId]()
    {
        const TArray<float>& ByKind = Board.State.FindTower(TowerId)->DamageByKind;
        return std::accumulate(ByKind.begin(), ByKind.end(), 0.0f);
    };
    for (const bool bDeep : {false, true})
    {
        for (const FCase& Case : Cases)
        {
            SCOPED_TRACE(testing::Message() << Case.Name << (bDeep ? ", deep profile on" : ", deep profile off"));
            const int32 EnemyId = Spawn(Stats());
            FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
            const int32 SourceId = Case.Source == ESource::TheTower ? TowerId : Case.Source == ESource::None ? 0 : 999;
            FBwSimTower* const Tower = Case.Source == ESource::TheTower ? Board.State.FindTower(TowerId) : nullptr;
            // The tower is shared by all cases and its books keep growing, so each case checks the
            // difference.
            const float BookedBefore = Booked();
            Board.Events.Clear();
            BwFrameProfile::SetOn(bDeep);
            // Copied by value, so the counting done by the call cannot change the starting
            // figures.
            const FBwLagLedger Before = BwGetLagLedger();
            float Dealt = 0.0f;
            int64 Uncounted = 0;
            switch (Case.Entry)
            {
            case EEntry::ById:
                Dealt = Board.State.ApplyDamage(EnemyId, 10.0f, EBwDamageKind::Burn, SourceId, false);
                break;
            case EEntry::OnTheRecord:
                Dealt = Board.State.ApplyDamageTo(Enemy, 10.0f, EBwDamageKind::Burn, Tower, false);
                break;
            case EEntry::OnAHeldRecord:
                Dealt = ApplyDamageToHeld(Board.State, Enemy, 10.0f, EBwDamageKind::Burn, SourceId, false);
                break;
            case EEntry::InPlay:
                // It tells whether the damage went on to the hit, not what it dealt.
                EXPECT_TRUE(ApplyDamageInPlayAlone(Board.State, Enemy, 10.0f, EBwDamageKind::Burn, Tower, Uncounted));
                // The timed entry counts its own call; otherwise the caller counts it.
                EXPECT_EQ(Uncounted, bDeep ? 0 : 1);
                // The enemy is fresh and at full health, so the health it lacks is what the call
                // dealt: 100 - 90 = 10.
                Dealt = Enemy.Stats.MaxHealth - Enemy.Health;
                break;
            }
            const FBwLagLedger After = BwGetLagLedger();
            BwFrameProfile::SetOn(bWasDeep);

            EXPECT_FLOAT_EQ(Dealt, 10.0f);
            EXPECT_FLOAT_EQ(Board.GetEnemy(EnemyId).Health, 90.0f);
            EXPECT_FLOAT_EQ(Booked() - BookedBefore, Case.Source == ESource::TheTower ? 10.0f : 0.0f);
            // A source id with no tower behind it is reported as 0, the same as no tower at all.
            const int32 Reported = Case.Source == ESource::TheTower ? TowerId : 0;
            EXPECT_EQ(Board.Events.Count(FString::Printf("OnEnemyDamaged %d tower %d ", EnemyId, Reported)), 1);
            EXPECT_EQ(After.Counters[Calls] - Before.Counters[Calls], 1);
            // The phase gets a sample only under the deep profile, while the call counter moves by
            // one in both modes.
            EXPECT_EQ(After.PhaseSamples[Phase] - Before.PhaseSamples[Phase], bDeep ? 1 : 0);
        }
    }
}

// The entry asked in place refuses, counted by its caller, what the entry refuses for any enemy (no damage, an
// immortal board) without a call, and says so; under the deep profile the timed entry refuses it, so the caller asks
// again whether the enemy is in play.
TEST_F(BwSimDamageTest, TheEntryInPlayRefusesInPlaceWhatTheEntryRefuses)
{
    struct FCase
    {
        const char* Name;
        float Amount;
        bool bImmortal;
        bool bDeep;
        bool bWentOn;
    };
    // Comparisons such as less-than with a NaN are false, so a plain check for zero or less would
    // let it through; the case holds the entry to refusing it. In the deep rows bWentOn is true
    // although no damage lands.
    const FCase Cases[] = {
        {"no damage", 0.0f, false, false, false},
        {"negative damage", -5.0f, false, false, false},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), false, false, false},
        {"an immortal board", 10.0f, true, false, false},
        {"an immortal board under the deep profile", 10.0f, true, true, true},
        {"no damage under the deep profile", 0.0f, false, true, true},
    };
    const bool bWasDeep = BwFrameProfile::IsOn();
    constexpr size_t Calls = static_cast<size_t>(EBwFrameCounter::DamageCalls);
    constexpr size_t Phase = static_cast<size_t>(EBwFramePhase::DeepDamage);
    const int32 TowerId = AddTower({EBwTrait::Splash});
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const int32 EnemyId = Spawn(Stats());
        FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
        Board.State.bImmortalEnemies = Case.bImmortal;
        Board.Events.Clear();
        BwFrameProfile::SetOn(Case.bDeep);
        const FBwLagLedger Before = BwGetLagLedger();
        int64 Uncounted = 0;
        const bool bWentOn = ApplyDamageInPlayAlone(Board.State, Enemy, Case.Amount, EBwDamageKind::Poison,
                                                    Board.State.FindTower(TowerId), Uncounted);
        const FBwLagLedger After = BwGetLagLedger();
        BwFrameProfile::SetOn(bWasDeep);
        // Reset here so that the next case spawns its enemy on an ordinary board.
        Board.State.bImmortalEnemies = false;

        EXPECT_EQ(bWentOn, Case.bWentOn);
        EXPECT_EQ(Uncounted, Case.bDeep ? 0 : 1);
        // Checked for every row: even where the entry says it went on, the enemy is untouched and
        // no event is sent.
        EXPECT_FLOAT_EQ(Enemy.Health, Enemy.Stats.MaxHealth);
        EXPECT_TRUE(Board.Events.Lines.empty());
        EXPECT_EQ(After.Counters[Calls] - Before.Counters[Calls], 1);
        EXPECT_EQ(After.PhaseSamples[Phase] - Before.PhaseSamples[Phase], Case.bDeep ? 1 : 0);
    }
}

TEST_F(BwSimDamageTest, EveryDamageCallIsCountedAndTimedOnlyUnderTheDeepProfile)
{
    const bool bWasDeep = BwFrameProfile::IsOn();
    constexpr size_t Calls = static_cast<size_t>(EBwFrameCounter::DamageCalls);
    constexpr size_t Phase = static_cast<size_t>(EBwFramePhase::DeepDamage);
    const int32 TowerId = AddTower({EBwTrait::Splash});
    for (const bool bDeep : {false, true})
    {
        SCOPED_TRACE(bDeep ? "deep profile on" : "deep profile off");
        BwFrameProfile::SetOn(bDeep);
        const int32 EnemyId = Spawn(Stats());
        FBwSimTower* const Tower = Board.State.FindTower(TowerId);
        // Taken after the spawn and the tower lookup, so the differences below cover the four
        // damage calls alone.
        const FBwLagLedger Before = BwGetLagLedger();

        // Two that land, by id and on the record, and two refused (no damage, no such enemy): all four count.
        EXPECT_FLOAT_EQ(Board.State.ApplyDamage(EnemyId, 10.0f, EBwDamageKind::Hit, TowerId, false), 10.0f);
        EXPECT_FLOAT_EQ(Board.State.ApplyDamageTo(Board.GetEnemy(EnemyId), 5.0f, EBwDamageKind::Burn, Tower, false),
                        5.0f);
        EXPECT_EQ(Board.State.ApplyDamage(EnemyId, 0.0f, EBwDamageKind::Hit, TowerId, false), 0.0f);
        EXPECT_EQ(Board.State.ApplyDamage(999, 10.0f, EBwDamageKind::Hit, TowerId, false), 0.0f);
        BwFrameProfile::SetOn(bWasDeep);

        const FBwLagLedger& After = BwGetLagLedger();
        EXPECT_EQ(After.Counters[Calls] - Before.Counters[Calls], 4);
        // Refused calls are timed as well as counted, hence four samples and not two.
        EXPECT_EQ(After.PhaseSamples[Phase] - Before.PhaseSamples[Phase], bDeep ? 4 : 0);
        // Only the two landed calls show in the health: 100 - 10 - 5 = 85.
        EXPECT_FLOAT_EQ(Board.GetEnemy(EnemyId).Health, 85.0f);
    }
}
