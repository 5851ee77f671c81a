/*
 * Runs towers through their attack turns and checks when they fire, what a hit or pulse leaves on
 * the enemies and which counters and events follow. Some tests step the whole board, others give
 * one tower a turn of its own or call the pulse, crit or orbit step directly, so that nothing else
 * interferes. Timing is steered by writing the cooldown, back-off, nova and orbit fields of the
 * tower before a turn. The last two tests compare two runs of one fight and count the hits of an
 * orbit on the modifier fixture.
 */
#include "Sim/State/BwSimState.h"

#include "BwSimModifierFixture.h"
#include "FrameProfile/BwFrameProfile.h"
#include "Sim/Towers/BwSimTowers.h"
#include "Towers/BwSimAttackFixture.h"

#include <gtest/gtest.h>

using namespace BwSimAttackFixturePrivate;
using BwSimAttackTurnsTest = BwSimAttackFixture;
using namespace BwSimModifierFixturePrivate;
using BwSimAttackTurnsModifierTest = BwSimModifierFixture;

TEST_F(BwSimAttackTurnsTest, ATowerAttacksHitsPutsItsStatusesOnAndKills)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Burn, EBwTrait::Slow});
    const int32 TowerId = AddTower(Spec);
    const int32 EnemyId = Spawn(600.0, 25.0f);

    const FString Killed = FString::Printf("OnEnemyKilled %d", EnemyId);
    // The loop ends with the step that kills, or after two seconds. Stopping at once matters, as
    // the dead enemy's record is gone one step later.
    for (int32 Step = 0; Step < 2 * 60 && Board.Events.Count(Killed) == 0; ++Step)
    {
        Board.Step(1);
    }

    // This refers to the record inside the state, so it must not be read after the Step further
    // down, which removes that record.
    const FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
    EXPECT_TRUE(Enemy.bDead);
    EXPECT_EQ(Enemy.KillerTowerId, TowerId);
    EXPECT_EQ(Tower(TowerId).Kills, 1);
    EXPECT_GE(Tower(TowerId).Slows, 1);
    EXPECT_TRUE(Tower(TowerId).bActed);
    EXPECT_GE(Board.Events.Count("OnTowerFired 1"), 1);
    EXPECT_EQ(Board.Events.Count(FString::Printf("OnEnemyKilled %d", EnemyId)), 1);
    EXPECT_EQ(Board.Events.Count(FString::Printf("OnEnemyRemoved %d", EnemyId)), 1);
    // The burn ticked in between the shots.
    EXPECT_GE(Board.Events.Count(FString::Printf("OnEnemyDamaged %d tower %d", EnemyId, TowerId)), 3);
    // A killed enemy leaves the walking list within the same step, while its record stays until
    // the next one.
    EXPECT_TRUE(Board.State.WalkingIds.empty());
    Board.Step(1);
    EXPECT_EQ(Board.State.FindEnemy(EnemyId), nullptr);
}

TEST_F(BwSimAttackTurnsTest, AKillInTheWorldsSimulationReachesTheMatchFlow)
{
    FTestWorld World;
    UBwSimSubsystem* const Subsystem = World->GetSubsystem<UBwSimSubsystem>();
    ASSERT_NE(Subsystem, nullptr);
    FBwSimState& Sim = Subsystem->Sim;
    // The state under test belongs to the subsystem. It gets its rules, event receiver and lane by
    // hand, with the rules borrowed from the fixture's board.
    Sim.Rules = Board.Rules.Get();
    Sim.Events = Subsystem;
    Sim.Lanes.push_back(MakeShared<FBwStraightTestRoute>(FBwSimTestBoard::LaneLength));
    TArray<int32> Killed;
    // The chain under test runs from the simulation's kill event through the subsystem to this
    // delegate. The lambda holds a reference to the local list, so the list has to outlive the
    // steps.
    Subsystem->EnemyKilled.AddLambda([&Killed](const FBwSimEnemy& Enemy) { Killed.push_back(Enemy.Id); });
    const int32 TowerId = Sim.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}),
                                       FVector::ZeroVector, 1, FBwTraining(), 0);
    const int32 EnemyId = Subsystem->SpawnEnemy(nullptr, Board.Definition.Get(), BwMakeTestEnemyStats(5.0f, 0.0f),
                                                600.0f, 1, true, nullptr, 0);

    // Counting from 1 makes the first step end at one step's time and not at zero. With 5 health
    // the enemy should fall well within the second allowed.
    for (int32 Step = 1; Step <= 60 && Killed.empty(); ++Step)
    {
        Sim.PurgeRemovedEnemies();
        Sim.Step(FBwSimTestBoard::StepSeconds, Step * FBwSimTestBoard::StepSeconds);
    }

    ASSERT_EQ(Killed.size(), 1u);
    EXPECT_EQ(Killed[0], EnemyId);
    EXPECT_EQ(Sim.FindTower(TowerId)->Kills, 1);
    // The state points back at the subsystem that owns it, so the link is cut before the garbage
    // collection runs.
    Sim.Events = nullptr;
    CollectGarbage();
}

TEST_F(BwSimAttackTurnsTest, ATowerOwedSixAttacksInOneStepMakesFourAndLosesTheRest)
{
    const int32 TowerId = AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}));
    Spawn(600.0);
    const float Interval = Stats(TowerId).FireInterval;
    // Attacks are due at -5, -4, -3, -2, -1 and 0 intervals, which makes six.
    Tower(TowerId).AttackCooldown = -5.0f * Interval;

    Turn(TowerId);

    EXPECT_EQ(Tower(TowerId).AttackCount, 4);
    // Four attacks bring the cooldown up to about -1 interval. It is then set to exactly 0, so the
    // two attacks left over are not carried into the next turn.
    EXPECT_EQ(Tower(TowerId).AttackCooldown, 0.0f);
    EXPECT_EQ(Board.Events.Count("OnTowerFired"), 4);
}

TEST_F(BwSimAttackTurnsTest, EveryTurnCountsTheAuraListItReuses)
{
    // Placed towers first attack a quarter second later: until then a turn looks up its aura list and nothing else.
    const int32 Shooter = AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}));
    AddTower(BwMakeTestTowerSpec(EBwDelivery::Pulse, {EBwTrait::Slow}), {300, 0, 0});
    // The ledger is not part of the board and its counter runs on, so only differences between two
    // readings mean anything.
    const auto Reused = []() { return BwGetLagLedger().Counters[static_cast<size_t>(EBwFrameCounter::BuffHits)]; };
    // The first step fills both lists.
    Board.Step(1);
    const int64 Before = Reused();

    Board.Step(1);
    EXPECT_EQ(Reused(), Before + 2);
    // This turn steps the shooter alone, so the count rises by one and not by two.
    Turn(Shooter);
    EXPECT_EQ(Reused(), Before + 3);
}

// A step counts a reuse for each tower with traits whose list still holds: none for a list it fills, whether on its
// first step or after a tower is added, and none for a tower without traits, which looks none up.
TEST_F(BwSimAttackTurnsTest, AStepCountsNoReuseForAListItFillsNorForATowerWithoutTraits)
{
    AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}));
    AddTower(BwMakeTestTowerSpec(EBwDelivery::Pulse, {EBwTrait::Slow}), {300, 0, 0});
    // This tower has no traits and looks up no list, so it is missing from every count below.
    AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {}), {0, 300, 0});
    const auto Reused = []() { return BwGetLagLedger().Counters[static_cast<size_t>(EBwFrameCounter::BuffHits)]; };
    struct FStepCase
    {
        const char* Name;
        bool bAddTowerFirst;
        int64 Reuses;
    };
    const FStepCase Steps[] = {
        {"first step: every list filled", false, 0},
        {"second step: both lists reused", false, 2},
        {"a tower added: every list filled again", true, 0},
        {"and then reused", false, 3},
    };
    // The rows share one board and depend on their order: each starts from the lists that the row
    // before left behind.
    for (const FStepCase& Step : Steps)
    {
        if (Step.bAddTowerFirst)
        {
            // A new tower makes the lists of the older towers invalid too, so this step reuses
            // none. The step after it reuses three, one for each tower with traits.
            AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}), {300, 300, 0});
        }
        const int64 Before = Reused();

        Board.Step(1);

        EXPECT_EQ(Reused() - Before, Step.Reuses) << Step.Name;
    }
}

TEST_F(BwSimAttackTurnsTest, TheScanBackOffIsTheStatesOwnSetting)
{
    // The value differs from the 0.2 seconds that the next test sees without setting anything, so
    // a fixed back-off would fail here.
    Board.State.Settings.ScanBackoffSeconds = 0.5f;
    const int32 TowerId = AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}));
    // A cooldown below zero makes the tower due. With no enemy on the board its search fails and
    // the back-off starts.
    Tower(TowerId).AttackCooldown = -0.5f;
    Turn(TowerId);
    EXPECT_NEAR(Tower(TowerId).ScanBackoffUntil, Board.Time + 0.5, 1e-6);
}

TEST_F(BwSimAttackTurnsTest, ATowerThatFindsNothingWaitsOutTheScanBackOff)
{
    const int32 TowerId = AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}));
    Tower(TowerId).AttackCooldown = -0.5f;

    Turn(TowerId);
    // The time owed is dropped when nothing is found, so a tower that waited long does not fire a
    // burst at the first enemy to come along.
    EXPECT_EQ(Tower(TowerId).AttackCooldown, 0.0f);
    EXPECT_NEAR(Tower(TowerId).ScanBackoffUntil, Board.Time + 0.2, 1e-6);

    // An enemy in range now is not seen before the back-off is over.
    Spawn(600.0);
    const double Until = Tower(TowerId).ScanBackoffUntil;
    // Runs only the turns that end before the back-off does. The small margin keeps a turn that
    // lands on the end, give or take rounding, out of the loop.
    while (Board.Time + FBwSimTestBoard::StepSeconds < Until - 1e-9)
    {
        Turn(TowerId);
        EXPECT_EQ(Tower(TowerId).AttackCount, 0) << Board.Time;
    }
    // Rounding can put the first of these turns just before the end of the back-off, but the
    // second is past it. One attack in both is right either way, as the next is not due within a
    // step.
    Turn(TowerId);
    Turn(TowerId);
    EXPECT_EQ(Tower(TowerId).AttackCount, 1);
}

TEST_F(BwSimAttackTurnsTest, TheCritRhythmFollowsTheIntervalOverTheRate)
{
    struct FCase
    {
        int32 Interval;
        float Rate;
        const char* Crits;
    };
    // One character per attack from the first: x for a crit.
    const FCase Cases[] = {{4, 1.0f, "...x...x"}, {4, 2.0f, ".x.x.x.x"}, {3, 1.0f, "..x..x.."}, {1, 1.0f, "xxxxxxxx"}};
    for (const FCase& Case : Cases)
    {
        FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit});
        Spec.Stats.CritInterval = Case.Interval;
        Spec.Stats.CritRate = Case.Rate;
        const int32 TowerId = AddTower(Spec);
        // Makes sure that the interval and rate written into the spec reach the stats unchanged;
        // otherwise the patterns would be tested against other numbers.
        ASSERT_EQ(Stats(TowerId).CritInterval, Case.Interval);
        ASSERT_FLOAT_EQ(Stats(TowerId).CritRate, Case.Rate);
        FString Seen;
        for (int32 Attack = 0; Attack < 8; ++Attack)
        {
            // The field holds the attacks already made, so the question is about the next one.
            // With an interval of 4 the crit shows at a count of 3, the fourth attack.
            Tower(TowerId).AttackCount = Attack;
            Seen += IsCritAttack(Board.State, Tower(TowerId)) ? "x" : ".";
        }
        EXPECT_EQ(Seen, FString(Case.Crits)) << Case.Interval << " / " << Case.Rate;
    }
    // A tower without the Crit trait never crits.
    const int32 Plain = AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}));
    Tower(Plain).AttackCount = 2;
    EXPECT_FALSE(IsCritAttack(Board.State, Tower(Plain)));
}

TEST_F(BwSimAttackTurnsTest, ARampIsLostAfterItsResetDelayAndACritAddsExtraSteps)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Ramp, EBwTrait::Crit});
    // With an interval of 2 the first attack is plain and the second crits.
    Spec.Stats.CritInterval = 2;
    const int32 TowerId = AddTower(Spec);
    Spawn(600.0);
    const float PerShot = Stats(TowerId).RampPerShot;
    const int32 Extra = Board.Rules->CritVariants.RampExtraSteps;

    // Clearing the cooldown makes the tower fire on this very turn, without waiting for its
    // interval.
    Tower(TowerId).AttackCooldown = 0.0f;
    Turn(TowerId);
    EXPECT_NEAR(Tower(TowerId).RampBonus, PerShot, 1e-6f);
    Tower(TowerId).AttackCooldown = 0.0f;
    Turn(TowerId);
    // Two shots give one step each and the crit adds its extra ones on top, hence 2 + Extra steps
    // in all.
    EXPECT_NEAR(Tower(TowerId).RampBonus, PerShot * (2 + Extra), 1e-6f);

    // The clock jumps past the reset delay while no shot is made. The long cooldown then keeps the
    // tower from firing in the checking turn, where a shot would start a new ramp and hide the
    // reset.
    Board.Time += Stats(TowerId).RampResetDelay + 0.1;
    Tower(TowerId).AttackCooldown = 100.0f;
    Turn(TowerId);
    EXPECT_EQ(Tower(TowerId).RampBonus, 0.0f);
}

TEST_F(BwSimAttackTurnsTest, TheTamedFireFloorSlowsAFastTowerAndStretchesItsDamage)
{
    Board.Rules->Tamed.bOn = true;
    Board.Rules->Tamed.FireFloorSeconds = 0.5f;
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Pulse, {EBwTrait::Splash});
    Spec.Stats.FireInterval = 0.2f;
    const int32 TowerId = AddTower(Spec);
    // The interval in the stats stays at 0.2 under the floor. The slowing is held apart, in the
    // stretch on the tower.
    ASSERT_FLOAT_EQ(Stats(TowerId).FireInterval, 0.2f);
    ASSERT_FLOAT_EQ(Board.State.GetTowerSpeedFactor(Tower(TowerId)), 1.0f);
    const int32 EnemyId = Spawn(300.0);

    // A little over two seconds: pulses at about 0.25, 0.75, 1.25 and 1.75 seconds, with the fifth
    // not due before 2.25.
    Board.Step(2 * 60 + 1);

    // The stretch is the floor over the interval, 0.5 / 0.2 = 2.5. Damage grows by the same
    // factor, so the tower deals as much per second as without the floor.
    EXPECT_FLOAT_EQ(Tower(TowerId).FireFloorStretch, 2.5f);
    const auto Reports = BwDamageReports(Board, EnemyId);
    // A quarter second after placing, then every half second.
    EXPECT_EQ(Reports.size(), 4u);
    for (const auto& Report : Reports)
    {
        EXPECT_NEAR(Report.first, 2.5f * Stats(TowerId).Damage, 1e-3f);
    }
}

TEST_F(BwSimAttackTurnsTest, OnlyATamedFloorAboveZeroHoldsBackATowerThatFires)
{
    struct FCase
    {
        bool bTamed;
        float FloorSeconds;
        EBwDelivery Delivery;
        float Stretch;
    };
    // The stretch never falls below 1: a floor of 0.1 over an interval of 0.2 would give 0.5, yet
    // the tower is not sped up. A tower with no delivery keeps 1 even under a floor that holds the
    // others back.
    const FCase Cases[] = {
        {true, 0.5f, EBwDelivery::Pulse, 2.5f},  {true, 0.5f, EBwDelivery::Projectile, 2.5f},
        {false, 0.5f, EBwDelivery::Pulse, 1.0f}, {true, 0.0f, EBwDelivery::Pulse, 1.0f},
        {true, -0.5f, EBwDelivery::Pulse, 1.0f}, {true, 0.1f, EBwDelivery::Pulse, 1.0f},
        {true, 0.5f, EBwDelivery::None, 1.0f},
    };
    for (const FCase& Case : Cases)
    {
        Board.Rules->Tamed.bOn = Case.bTamed;
        Board.Rules->Tamed.FireFloorSeconds = Case.FloorSeconds;
        FBwTowerSpec Spec = BwMakeTestTowerSpec(Case.Delivery, {EBwTrait::Splash});
        Spec.Stats.FireInterval = 0.2f;
        const int32 TowerId = AddTower(Spec);
        // The tower is far from due, which shows that the stretch is set on every turn and not
        // just when an attack is made.
        Tower(TowerId).AttackCooldown = 10.0f;
        Turn(TowerId);
        EXPECT_FLOAT_EQ(Tower(TowerId).FireFloorStretch, Case.Stretch)
            << "tamed " << Case.bTamed << ", floor " << Case.FloorSeconds << ", delivery "
            << static_cast<int32>(Case.Delivery);
    }
}

TEST_F(BwSimAttackTurnsTest, ANovaReadyCritPulseReachesFurtherAndSaysSo)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Pulse, {EBwTrait::FrostNova, EBwTrait::Crit});
    // Every attack crits at an interval of 1, so the first pulse already does.
    Spec.Stats.CritInterval = 1;
    const int32 TowerId = AddTower(Spec);
    const FBwTowerStats& TowerStats = Stats(TowerId);
    // A ready nova pulses as far as the larger of its own radius and the tower's range, and the
    // crit scales that reach.
    const float Reach = FMath::Max(TowerStats.NovaRadius, Board.State.GetTowerRange(Tower(TowerId)));
    const float Scale = Board.Rules->CritVariants.NovaRadiusScale;
    // This spot is halfway between the plain and the scaled reach, so only the crit's longer pulse
    // gets there. With a scale of 1.5 it would be 1.25 times the reach. The other enemy stands 50
    // beyond the scaled edge.
    const int32 Inside = Spawn(Reach * (1.0f + Scale) * 0.5f);
    const int32 Outside = Spawn(Reach * Scale + 50.0f);
    // A countdown of 0 means that the nova is ready; the pulse uses it up and sets the countdown
    // back to its full length.
    Tower(TowerId).NovaCountdown = 0.0f;

    ASSERT_TRUE(FirePulse(Board.State, Tower(TowerId)));

    EXPECT_EQ(Board.Events.Count("OnTowerFired 1 points 1 flags 3"), 1);
    const auto Reports = BwDamageReports(Board, Inside);
    ASSERT_EQ(Reports.size(), 1u);
    // The nova's damage is added before the crit multiplies, so both parts grow.
    EXPECT_NEAR(Reports[0].first, (TowerStats.Damage + TowerStats.NovaDamage) * TowerStats.CritMultiplier, 1e-2f);
    EXPECT_TRUE(BwDamageReports(Board, Outside).empty());
    EXPECT_TRUE(Board.GetEnemy(Inside).bChilled);
    EXPECT_EQ(Tower(TowerId).NovaCountdown, TowerStats.NovaSeconds);
}

TEST_F(BwSimAttackTurnsTest, APulseStrikesEveryEnemyInItsRadiusOnceWithItsOwnStatuses)
{
    struct FCase
    {
        const char* Name;
        EBwTrait Trait;
        bool bCrit;
        bool bNovaReady;
        float BrittleHit;
        // What each enemy in the pulse holds after it, besides the hit.
        bool bChilled;
        bool bSlowed;
        int32 Sunders;
    };
    const FCase Cases[] = {
        // A frost tower that neither freezes, crits nor makes brittle puts no status on.
        {"plain frost", EBwTrait::FrostNova, false, false, 0.0f, false, false, 0},
        {"brittle frost", EBwTrait::FrostNova, false, false, 5.0f, false, false, 1},
        // A crit chills for a share of the freeze.
        {"a crit of frost", EBwTrait::FrostNova, true, false, 0.0f, true, false, 0},
        {"a ready nova", EBwTrait::FrostNova, false, true, 0.0f, true, false, 0},
        {"slow", EBwTrait::Slow, false, false, 0.0f, false, true, 0},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // Each case gets its own board, so enemies, statuses and counters of one case cannot show
        // up in the next.
        FBwSimTestBoard Fresh;
        FBwTowerSpec Spec = Case.bCrit ? BwMakeTestTowerSpec(EBwDelivery::Pulse, {Case.Trait, EBwTrait::Crit})
                                       : BwMakeTestTowerSpec(EBwDelivery::Pulse, {Case.Trait});
        Spec.Stats.BrittleHit = Case.BrittleHit;
        // Set for every case but without effect on a tower that lacks the Crit trait, so only the
        // crit case crits.
        Spec.Stats.CritInterval = 1;
        const int32 TowerId = Fresh.AddTower(Spec, FVector::ZeroVector);
        FBwSimTower& Pulser = BwGetTestTower(Fresh, TowerId);
        const FBwTowerStats& TowerStats = Pulser.GetStats(Fresh.Rules.Get());
        // Ten seconds of countdown keep the nova out of the cases that are not about it.
        Pulser.NovaCountdown = Case.bNovaReady ? 0.0f : 10.0f;
        const float Range = Fresh.State.GetTowerRange(Pulser);
        // Armour as large as a brittle hit's sunder, so that only the brittle hit's added damage shows.
        FBwEnemyStats EnemyStats = BwMakeTestEnemyStats(1.0e6f, 0.0f);
        EnemyStats.Armor = Case.BrittleHit;
        TArray<int32> Inside;
        // The enemies stand at shares of the plain range, so they are hit in every case whether or
        // not the nova widens the pulse.
        for (const float Share : {0.2f, 0.5f, 0.9f})
        {
            Inside.push_back(BwSpawnTestEnemyAt(Fresh, FVector(Range * Share, 0.0, 0.0), EnemyStats));
        }
        // Twice the larger of range and nova radius, and 50 more, puts this enemy out of reach in
        // every case.
        const int32 Outside = BwSpawnTestEnemyAt(
            Fresh, FVector(FMath::Max(Range, TowerStats.NovaRadius) * 2.0f + 50.0f, 0.0, 0.0), EnemyStats);

        ASSERT_TRUE(FirePulse(Fresh.State, Pulser));

        // No case joins a crit with a ready nova or a brittle hit, so the multiplier is applied to
        // the plain damage alone.
        const float Expected = TowerStats.Damage * (Case.bCrit ? TowerStats.CritMultiplier : 1.0f) +
                               (Case.bNovaReady ? TowerStats.NovaDamage : 0.0f) + Case.BrittleHit;
        for (const int32 EnemyId : Inside)
        {
            const auto Reports = BwDamageReports(Fresh, EnemyId);
            ASSERT_EQ(Reports.size(), 1u);
            EXPECT_NEAR(Reports[0].first, Expected, 1e-3f);
            const FBwSimEnemy& Enemy = Fresh.GetEnemy(EnemyId);
            EXPECT_EQ(Enemy.bChilled, Case.bChilled);
            EXPECT_EQ(Enemy.bSlowed, Case.bSlowed);
            EXPECT_EQ(static_cast<int32>(Enemy.TowerSunders.size()), Case.Sunders);
        }
        EXPECT_TRUE(BwDamageReports(Fresh, Outside).empty());
        // One count for each of the three enemies inside. The chill of a crit counts as a freeze
        // just as the nova's does.
        EXPECT_EQ(Pulser.Freezes, Case.bChilled ? 3 : 0);
        EXPECT_EQ(Pulser.Slows, Case.bSlowed ? 3 : 0);
        // The hit leaves no damage slots set behind it.
        EXPECT_TRUE(Fresh.State.DamageKindShares.IsEmpty());
        EXPECT_FALSE(Fresh.State.CreditKindOverride.has_value());
    }
}

TEST_F(BwSimAttackTurnsTest, DuringAnOrbitTheTowerNeitherAttacksNorSearches)
{
    const int32 TowerId = AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Boomerang}));
    Spawn(600.0);
    Board.Rules->Modifiers.OrbitHitSeconds = 0.5f;
    FBwSimTower& Record = Tower(TowerId);
    Record.AttackCooldown = 0.0f;
    // The orbit is written straight into the record, as if begun earlier: it lasts until 1.0 and
    // its first hit is due at once.
    Record.OrbitUntil = 1.0;
    Record.NextOrbitHit = 0.0;

    // The bound lies between the last two steps before 1.0, so summed rounding cannot let the turn
    // at the orbit's end slip into the loop.
    while (Board.Time < 0.98)
    {
        Turn(TowerId);
        ASSERT_EQ(Record.AttackCount, 0);
        // A search without a find would set the back-off. With an enemy in range a search would
        // also lead to an attack, so both fields at zero show that neither took place.
        ASSERT_EQ(Record.ScanBackoffUntil, 0.0);
    }
    // Ticks at 0 and 0.5; the one due at the orbit's end does not land.
    EXPECT_EQ(Record.NextOrbitHit, 1.0);
    // Two turns again allow for rounding at the boundary: the first may fall just short of 1.0,
    // the second is past it. After that the orbit is marked as over with -1 and the tower attacks
    // once.
    Turn(TowerId);
    Turn(TowerId);
    EXPECT_EQ(Record.OrbitUntil, -1.0);
    EXPECT_EQ(Record.NextOrbitHit, 1.0);
    EXPECT_EQ(Record.AttackCount, 1);

    // Without rules an orbit simply ends.
    Record.OrbitUntil = 5.0;
    // The end time of 5.0 is still far off, so it is the missing rules and not the clock that end
    // this orbit.
    Board.State.Rules = nullptr;
    Turn(TowerId);
    EXPECT_EQ(Record.OrbitUntil, -1.0);
}

TEST_F(BwSimAttackTurnsTest, FatigueGrowsWithTheTowersAgeUnderTheMutator)
{
    Board.Rules->MutatorRules.bFatigue = true;
    Board.Rules->MutatorRules.FatiguePerMinute = 0.1f;
    const int32 TowerId = AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}));
    // The turn adds the last step, so the tower, placed at time 0, is ten minutes old when its
    // fatigue is worked out.
    Board.Time = 600.0 - FBwSimTestBoard::StepSeconds;

    Turn(TowerId);

    // Ten minutes at 0.1 come to 1.0, but the fatigue is 0.5, so it is not the plain product of
    // age and rate.
    EXPECT_NEAR(Tower(TowerId).Fatigue, 0.5f, 1e-4f);
}

TEST(BwSimCombatReplay, TheSameBoardAndStepsGiveTheSameFight)
{
    // The board is built inside the lambda, so the two fights share no towers, enemies or events.
    // What is returned is the log of events, whose order counts as well.
    const auto Fight = []()
    {
        FBwSimTestBoard Board;
        // Burn and poison come from different towers here, and this rule lets them act on each
        // other, which brings one more interaction into the comparison.
        Board.Rules->bBurnPoisonCombust = true;
        const std::initializer_list<EBwTrait> Kinds[] = {{EBwTrait::Chain, EBwTrait::Crit},
                                                         {EBwTrait::Splash, EBwTrait::Burn},
                                                         {EBwTrait::Poison, EBwTrait::Slow},
                                                         {EBwTrait::Sunder, EBwTrait::Chain},
                                                         {EBwTrait::Crit, EBwTrait::Splash, EBwTrait::FrostNova}};
        double X = 600.0;
        for (const std::initializer_list<EBwTrait>& Traits : Kinds)
        {
            FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, Traits);
            // Contagion and a spread radius are set on every tower, so that poison can pass
            // between enemies during the fight.
            Spec.Stats.PoisonContagion = 1.5f;
            Spec.Stats.PoisonSpreadRadius = 200.0f;
            Board.AddTower(Spec, FVector(X, 300.0, 0.0));
            X += 700.0;
        }
        Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::Pulse, {EBwTrait::FrostNova, EBwTrait::Crit}),
                       FVector(2500.0, -300.0, 0.0));
        for (int32 Index = 0; Index < 30; ++Index)
        {
            // Health runs from 150 to 440, and each enemy starts 60 behind the one before, so
            // kills and changes of target are spread over the fight.
            Board.SpawnEnemy(BwMakeTestEnemyStats(150.0f + 10.0f * Index, 250.0f + 5.0f * Index), -60.0f * Index);
        }
        Board.Step(10 * 60);
        return Board.Events.Lines;
    };

    const TArray<FString> First = Fight();
    const TArray<FString> Second = Fight();

    // Two empty logs would be equal too. A long log with at least one kill in it shows that there
    // was a fight to compare.
    EXPECT_GT(First.size(), 100u);
    EXPECT_GT(
        std::count_if(First.begin(), First.end(), [](const FString& Line) { return Line.StartsWith("OnEnemyKilled"); }),
        0);
    EXPECT_TRUE(First == Second);
}

TEST_F(BwSimAttackTurnsModifierTest, AnOrbitStrikesTheLoopAtMostEveryTenthOfASecond)
{
    const int32 TowerId = AddTower(EBwTrait::Boomerang, EBwAttackModifier::Orbit);
    // These are set after the tower is placed but before the shot that starts the orbit.
    Modifiers().OrbitSeconds = 1.0f;
    // Half of the least spacing, so the limit of a tenth of a second has to take over. The first
    // hit still comes after 0.05 seconds; only the gaps between hits are widened.
    Modifiers().OrbitHitSeconds = 0.05f;
    const int32 EnemyId = Spawn(500.0);
    FBwSimTower& Record = Tower(TowerId);
    FBwSimState& State = Board.State;
    BwFireTestShot(Board, TowerId, EnemyId);
    ASSERT_DOUBLE_EQ(Record.OrbitUntil, 1.0);
    // The thrown shot itself has already hurt the enemy, so its damage is kept aside and taken off
    // the total below.
    const float Thrown = Taken(EnemyId);

    // Ticks at 0.05, 0.15, ... 0.95, one for each step that reaches the next.
    int32 Steps = 0;
    // The orbit's end time turns negative once the orbit is over, and that ends the loop.
    while (Record.OrbitUntil >= 0.0)
    {
        // The time is worked out from the number of steps rather than added up, so rounding does
        // not build up over the orbit.
        State.SimTime = FBwSimTestBoard::StepSeconds * ++Steps;
        StepOrbit(State, Record);
    }
    // From 0.05 to 0.95 in steps of 0.1 makes ten hits. At 0.05 seconds apart there would be about
    // twice as many.
    EXPECT_NEAR(Taken(EnemyId) - Thrown, 10.0f * Record.OrbitDamage, 1e-2f);
    // The next hit would be due at 1.05, past the end at 1.0, so it never lands.
    EXPECT_NEAR(Record.NextOrbitHit, 1.05, 1e-9);
    // With an orbit damage of 0 the count of ten would hold without a single hit, so the damage
    // has to be above zero.
    EXPECT_GT(Record.OrbitDamage, 0.0f);
}
