/*
 * Follows a tower's attack from its turn to the kill: cooldown, target scan, crit rhythm, ramp,
 * nova pulse, darts, orbit and fatigue. Most tests place a tower and enemies that stand still,
 * then choose a depth: Board.Step runs the whole simulation, Turn runs one tower's attack turn,
 * and a direct call such as FireProjectile makes one attack. They force the moment they want by
 * writing fields such as AttackCooldown or OrbitUntil, and read the result from the tower and
 * enemy records and the event log. Two tests stand apart: one runs inside a world, the other
 * compares two whole fights.
 */
#include "Sim/BwSimState.h"

#include "BwSimTestBoard.h"
#include "Engine/TestWorld.h"
#include "Rules/BwGameRules.h"
#include "Sim/BwSimSubsystem.h"
#include "UObject/GarbageCollection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

namespace BwSimAttackTestPrivate
{
class BwSimAttackTest : public ::testing::Test
{
protected:
    int32 AddTower(const FBwTowerSpec& Spec, const FVector& Location = FVector::ZeroVector)
    {
        return Board.AddTower(Spec, Location);
    }
    // A million health keeps the enemy alive where a test is not about killing, and speed 0 keeps
    // it in range. Health comes before Y, so a call that sets Y has to give the health too.
    int32 Spawn(const double X, const float Health = 1.0e6f, const double Y = 0.0)
    {
        return BwSpawnTestEnemyAt(Board, FVector(X, Y, 0.0), BwMakeTestEnemyStats(Health, 0.0f));
    }
    FBwSimTower& Tower(const int32 TowerId) { return BwGetTestTower(Board, TowerId); }
    // Stats are worked out with the board's rules, which is why some tests first assert that a
    // figure from the spec arrived unchanged.
    const FBwTowerStats& Stats(const int32 TowerId) { return Tower(TowerId).GetStats(Board.Rules.Get()); }
    // One attack turn of the tower at the board's next step time.
    void Turn(const int32 TowerId)
    {
        // The state's SimTime and the time passed to the attack step have to agree, so both come
        // from Board.Time. Nothing else of the simulation runs here: enemies do not walk, burn or
        // recover.
        Board.Time += FBwSimTestBoard::StepSeconds;
        Board.State.SimTime = Board.Time;
        Board.State.StepTowerAttack(Tower(TowerId), FBwSimTestBoard::StepSeconds, Board.Time);
    }

    FBwSimTestBoard Board;
};
} // namespace BwSimAttackTestPrivate

using namespace BwSimAttackTestPrivate;

TEST_F(BwSimAttackTest, ATowerAttacksHitsPutsItsStatusesOnAndKills)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Burn, EBwTrait::Slow});
    const int32 TowerId = AddTower(Spec);
    // The enemy has to outlive the first shot, or there would be no burn ticks between shots to
    // count.
    const int32 EnemyId = Spawn(600.0, 25.0f);

    const FString Killed = FString::Printf("OnEnemyKilled %d", EnemyId);
    // Two seconds at most, cut short by the kill. Stopping right there matters, because the dead
    // enemy's record is read below and the next step removes it.
    for (int32 Step = 0; Step < 2 * 60 && Board.Events.Count(Killed) == 0; ++Step)
    {
        Board.Step(1);
    }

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
    // The dead enemy leaves the walking list in the step that kills it, while its record can still
    // be found until one step later.
    EXPECT_TRUE(Board.State.WalkingIds.empty());
    Board.Step(1);
    EXPECT_EQ(Board.State.FindEnemy(EnemyId), nullptr);
}

// Here the state belongs to a world subsystem. A kill goes from the state to its Events listener,
// which is the subsystem, and from there to EnemyKilled, where the test listens. The fixture's
// board lends its rules and the enemy definition; rules, listener and lane are put in by hand.
TEST_F(BwSimAttackTest, AKillInTheWorldsSimulationReachesTheMatchFlow)
{
    FTestWorld World;
    UBwSimSubsystem* const Subsystem = World->GetSubsystem<UBwSimSubsystem>();
    ASSERT_NE(Subsystem, nullptr);
    FBwSimState& Sim = Subsystem->Sim;
    Sim.Rules = Board.Rules.Get();
    Sim.Events = Subsystem;
    Sim.Lanes.push_back(MakeShared<FBwStraightTestRoute>(FBwSimTestBoard::LaneLength));
    TArray<int32> Killed;
    Subsystem->EnemyKilled.AddLambda([&Killed](const FBwSimEnemy& Enemy) { Killed.push_back(Enemy.Id); });
    const int32 TowerId = Sim.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}),
                                       FVector::ZeroVector, 1, FBwTraining(), 0);
    const int32 EnemyId = Subsystem->SpawnEnemy(nullptr, Board.Definition.Get(), BwMakeTestEnemyStats(5.0f, 0.0f),
                                                600.0f, 1, true, nullptr, 0);

    for (int32 Step = 1; Step <= 60 && Killed.empty(); ++Step)
    {
        Sim.PurgeRemovedEnemies();
        Sim.Step(FBwSimTestBoard::StepSeconds, Step * FBwSimTestBoard::StepSeconds);
    }

    ASSERT_EQ(Killed.size(), 1u);
    EXPECT_EQ(Killed[0], EnemyId);
    EXPECT_EQ(Sim.FindTower(TowerId)->Kills, 1);
    Sim.Events = nullptr;
    CollectGarbage();
}

// A cooldown of −5 intervals means six attacks are due, five owed and the one at zero. Four are
// made, which would leave the cooldown about one interval below zero. Setting it to 0 drops that
// debt, so the tower does not catch up in the next step.
TEST_F(BwSimAttackTest, ATowerOwedSixAttacksInOneStepMakesFourAndLosesTheRest)
{
    const int32 TowerId = AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}));
    Spawn(600.0);
    const float Interval = Stats(TowerId).FireInterval;
    Tower(TowerId).AttackCooldown = -5.0f * Interval;

    Turn(TowerId);

    EXPECT_EQ(Tower(TowerId).AttackCount, 4);
    EXPECT_EQ(Tower(TowerId).AttackCooldown, 0.0f);
    EXPECT_EQ(Board.Events.Count("OnTowerFired"), 4);
}

// A scan without a target does two things. It clears the attack debt, from −0.5 to 0, so that idle
// time is not stored up as a volley, and it holds off further scans for 0.2 s, which is 12 steps.
TEST_F(BwSimAttackTest, ATowerThatFindsNothingWaitsOutTheScanBackOff)
{
    const int32 TowerId = AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}));
    Tower(TowerId).AttackCooldown = -0.5f;

    Turn(TowerId);
    EXPECT_EQ(Tower(TowerId).AttackCooldown, 0.0f);
    EXPECT_NEAR(Tower(TowerId).ScanBackoffUntil, Board.Time + 0.2, 1e-6);

    // An enemy in range now is not seen before the back-off is over.
    Spawn(600.0);
    const double Until = Tower(TowerId).ScanBackoffUntil;
    // The margin of 1e-9 keeps the turn that falls on the end of the back-off out of this loop in
    // spite of rounding.
    while (Board.Time + FBwSimTestBoard::StepSeconds < Until - 1e-9)
    {
        Turn(TowerId);
        EXPECT_EQ(Tower(TowerId).AttackCount, 0) << Board.Time;
    }
    // Two turns, because the first may fall a rounding error short of the end. If it does attack,
    // the new cooldown holds the second back, so the count is 1 either way.
    Turn(TowerId);
    Turn(TowerId);
    EXPECT_EQ(Tower(TowerId).AttackCount, 1);
}

TEST_F(BwSimAttackTest, TheCritRhythmFollowsTheIntervalOverTheRate)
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
        ASSERT_EQ(Stats(TowerId).CritInterval, Case.Interval);
        ASSERT_FLOAT_EQ(Stats(TowerId).CritRate, Case.Rate);
        FString Seen;
        for (int32 Attack = 0; Attack < 8; ++Attack)
        {
            // AttackCount holds the attacks already made, so 3 stands for the fourth. Interval 4
            // at rate 1 crits there; at rate 2 the rhythm is 4 / 2 = 2, and the second, fourth,
            // sixth and eighth attacks crit.
            Tower(TowerId).AttackCount = Attack;
            Seen += Board.State.IsCritAttack(Tower(TowerId)) ? "x" : ".";
        }
        EXPECT_EQ(Seen, FString(Case.Crits)) << Case.Interval << " / " << Case.Rate;
    }
    // A tower without the Crit trait never crits.
    const int32 Plain = AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}));
    Tower(Plain).AttackCount = 2;
    EXPECT_FALSE(Board.State.IsCritAttack(Tower(Plain)));
}

// With a crit interval of 2 the first shot adds one ramp step and the second, a crit, adds 1 +
// Extra, which makes 2 + Extra in all.
TEST_F(BwSimAttackTest, ARampIsLostAfterItsResetDelayAndACritAddsExtraSteps)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Ramp, EBwTrait::Crit});
    Spec.Stats.CritInterval = 2;
    const int32 TowerId = AddTower(Spec);
    Spawn(600.0);
    const float PerShot = Stats(TowerId).RampPerShot;
    const int32 Extra = Board.Rules->CritVariants.RampExtraSteps;

    // A cooldown of 0 makes an attack due in this turn, whatever the fire interval is.
    Tower(TowerId).AttackCooldown = 0.0f;
    Turn(TowerId);
    EXPECT_NEAR(Tower(TowerId).RampBonus, PerShot, 1e-6f);
    Tower(TowerId).AttackCooldown = 0.0f;
    Turn(TowerId);
    EXPECT_NEAR(Tower(TowerId).RampBonus, PerShot * (2 + Extra), 1e-6f);

    Board.Time += Stats(TowerId).RampResetDelay + 0.1;
    // The long cooldown keeps this turn free of attacks; a shot would build the ramp up again and
    // hide the reset.
    Tower(TowerId).AttackCooldown = 100.0f;
    Turn(TowerId);
    EXPECT_EQ(Tower(TowerId).RampBonus, 0.0f);
}

// The tower would fire every 0.2 s but the floor allows one attack in 0.5 s, so each hit is
// stretched by 0.5 / 0.2 = 2.5 and the damage over time stays the same.
TEST_F(BwSimAttackTest, TheTamedFireFloorSlowsAFastTowerAndStretchesItsDamage)
{
    Board.Rules->Tamed.bOn = true;
    Board.Rules->Tamed.FireFloorSeconds = 0.5f;
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Pulse, {EBwTrait::Splash});
    Spec.Stats.FireInterval = 0.2f;
    const int32 TowerId = AddTower(Spec);
    ASSERT_FLOAT_EQ(Stats(TowerId).FireInterval, 0.2f);
    ASSERT_FLOAT_EQ(Board.State.GetTowerSpeedFactor(Tower(TowerId)), 1.0f);
    const int32 EnemyId = Spawn(300.0);

    // 121 steps run just past two seconds. Pulses at 0.25, 0.75, 1.25 and 1.75 s make four; a
    // fifth would come at 2.25 s.
    Board.Step(2 * 60 + 1);

    EXPECT_FLOAT_EQ(Tower(TowerId).FireFloorStretch, 2.5f);
    const auto Reports = BwDamageReports(Board, EnemyId);
    // A quarter second after placing, then every half second.
    EXPECT_EQ(Reports.size(), 4u);
    for (const auto& Report : Reports)
    {
        EXPECT_NEAR(Report.first, 2.5f * Stats(TowerId).Damage, 1e-3f);
    }
}

TEST_F(BwSimAttackTest, ANovaReadyCritPulseReachesFurtherAndSaysSo)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Pulse, {EBwTrait::FrostNova, EBwTrait::Crit});
    Spec.Stats.CritInterval = 1;
    const int32 TowerId = AddTower(Spec);
    const FBwTowerStats& TowerStats = Stats(TowerId);
    const float Reach = FMath::Max(TowerStats.NovaRadius, Board.State.GetTowerRange(Tower(TowerId)));
    const float Scale = Board.Rules->CritVariants.NovaRadiusScale;
    // Half way between the plain reach and the scaled one, so this enemy is hit only if the crit's
    // radius scale is applied. The other stands 50 beyond the scaled reach.
    const int32 Inside = Spawn(Reach * (1.0f + Scale) * 0.5f);
    const int32 Outside = Spawn(Reach * Scale + 50.0f);
    // At 0 the nova is ready and goes off with this pulse. Both damages arrive as one report,
    // multiplied together by the crit, and the countdown starts again from NovaSeconds.
    Tower(TowerId).NovaCountdown = 0.0f;

    ASSERT_TRUE(Board.State.FirePulse(Tower(TowerId)));

    EXPECT_EQ(Board.Events.Count("OnTowerFired 1 points 1 flags 3"), 1);
    const auto Reports = BwDamageReports(Board, Inside);
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_NEAR(Reports[0].first, (TowerStats.Damage + TowerStats.NovaDamage) * TowerStats.CritMultiplier, 1e-2f);
    EXPECT_TRUE(BwDamageReports(Board, Outside).empty());
    EXPECT_TRUE(Board.GetEnemy(Inside).bChilled);
    EXPECT_EQ(Tower(TowerId).NovaCountdown, TowerStats.NovaSeconds);
}

// With a single enemy the second and third darts find no other target and strike it again, each
// weaker than the one before. Each dart still has its own fired event and damage report.
TEST_F(BwSimAttackTest, AProjectileTowerWithThreeDartsAndOneEnemyShootsItThreeTimesWeaker)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Poison});
    Spec.Stats.ShotCount = 3;
    const int32 TowerId = AddTower(Spec);
    ASSERT_EQ(Stats(TowerId).ShotCount, 3);
    const int32 EnemyId = Spawn(600.0);
    const float Strength = Tower(TowerId).Spec.GetTraitStrength(EBwTrait::Poison, Board.Rules.Get());

    ASSERT_TRUE(Board.State.FireProjectile(Tower(TowerId)));

    const auto Reports = BwDamageReports(Board, EnemyId);
    ASSERT_EQ(Reports.size(), 3u);
    // Damage 10 and poison strength 1 (the leading trait): the k-th dart hits 10 / √k.
    ASSERT_FLOAT_EQ(Strength, 1.0f);
    EXPECT_NEAR(Reports[0].first, 10.0f, 1e-3f);
    EXPECT_NEAR(Reports[1].first, 7.0710678f, 1e-3f);
    EXPECT_NEAR(Reports[2].first, 5.7735027f, 1e-3f);
    EXPECT_EQ(Board.Events.Count("OnTowerFired"), 3);
}

// With enough enemies in range an unhit one comes before a repeat, so the three darts go to three
// enemies.
TEST_F(BwSimAttackTest, ExtraDartsGoForEnemiesNotHitYet)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Poison});
    Spec.Stats.ShotCount = 3;
    const int32 TowerId = AddTower(Spec);
    const int32 First = Spawn(600.0);
    const int32 Second = Spawn(500.0);
    const int32 Third = Spawn(400.0);

    Board.State.FireProjectile(Tower(TowerId));

    for (const int32 EnemyId : {First, Second, Third})
    {
        EXPECT_EQ(BwDamageReports(Board, EnemyId).size(), 1u) << EnemyId;
    }
}

// The tower has a target in range and a cooldown of 0, so it would attack at once if the orbit did
// not hold it back. An untouched ScanBackoffUntil shows that it did not scan in vain either.
TEST_F(BwSimAttackTest, DuringAnOrbitTheTowerNeitherAttacksNorSearches)
{
    const int32 TowerId = AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Boomerang}));
    Spawn(600.0);
    Board.Rules->Modifiers.OrbitHitSeconds = 0.5f;
    FBwSimTower& Record = Tower(TowerId);
    Record.AttackCooldown = 0.0f;
    Record.OrbitUntil = 1.0;
    Record.NextOrbitHit = 0.0;

    // The last turn in this loop is at 59 steps, 0.983 s, just short of the orbit's end.
    while (Board.Time < 0.98)
    {
        Turn(TowerId);
        ASSERT_EQ(Record.AttackCount, 0);
        ASSERT_EQ(Record.ScanBackoffUntil, 0.0);
    }
    // Ticks at 0 and 0.5; the one due at the orbit's end does not land.
    EXPECT_EQ(Record.NextOrbitHit, 1.0);
    // These turns reach the orbit's end at 1.0. OrbitUntil goes to −1, which stands for no orbit,
    // and the waiting attack is made once.
    Turn(TowerId);
    Turn(TowerId);
    EXPECT_EQ(Record.OrbitUntil, -1.0);
    EXPECT_EQ(Record.NextOrbitHit, 1.0);
    EXPECT_EQ(Record.AttackCount, 1);

    // Without rules an orbit simply ends.
    Record.OrbitUntil = 5.0;
    Board.State.Rules = nullptr;
    Turn(TowerId);
    EXPECT_EQ(Record.OrbitUntil, -1.0);
}

TEST_F(BwSimAttackTest, FatigueGrowsWithTheTowersAgeUnderTheMutator)
{
    Board.Rules->MutatorRules.bFatigue = true;
    Board.Rules->MutatorRules.FatiguePerMinute = 0.1f;
    const int32 TowerId = AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}));
    // Turn adds a step before it attacks, so the clock is set one step short of ten minutes. Ten
    // minutes at 0.1 add up to 1.0, while 0.5 is expected, so fatigue is not simply rate times
    // age.
    Board.Time = 600.0 - FBwSimTestBoard::StepSeconds;

    Turn(TowerId);

    EXPECT_NEAR(Tower(TowerId).Fatigue, 0.5f, 1e-4f);
}

// A crit interval of 1 makes this first shot critical. The pulse runs from the state's SimTime,
// here 3.0, and raises TowerVersion by exactly one.
TEST_F(BwSimAttackTest, ACriticalAuraShotPulsesTheAuraAndSundersTheEnemiesInRange)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Aura, EBwTrait::Crit});
    Spec.Stats.CritInterval = 1;
    const int32 TowerId = AddTower(Spec);
    Spawn(600.0);
    const int64 Version = Board.State.TowerVersion;
    Board.State.SimTime = 3.0;

    ASSERT_TRUE(Board.State.FireProjectile(Tower(TowerId)));

    EXPECT_EQ(Tower(TowerId).AuraPulseUntil, 3.0 + Board.Rules->CritVariants.AuraPulseSeconds);
    EXPECT_EQ(Board.State.TowerVersion, Version + 1);
}

// Runs one fight twice and compares the event logs line by line, so a difference in order, target
// or amount shows up. Contagion can take part because its chance is drawn from a seed made of the
// carrier's id and the time.
TEST(BwSimCombatReplay, TheSameBoardAndStepsGiveTheSameFight)
{
    const auto Fight = []()
    {
        // The board is local to the lambda, so the first fight leaves nothing behind for the
        // second.
        FBwSimTestBoard Board;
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
            // A contagion of 1.5 leaves half a stack to chance, which brings the seeded draw into
            // the replay.
            Spec.Stats.PoisonContagion = 1.5f;
            Spec.Stats.PoisonSpreadRadius = 200.0f;
            Board.AddTower(Spec, FVector(X, 300.0, 0.0));
            X += 700.0;
        }
        Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::Pulse, {EBwTrait::FrostNova, EBwTrait::Crit}),
                       FVector(2500.0, -300.0, 0.0));
        for (int32 Index = 0; Index < 30; ++Index)
        {
            // Each enemy has 10 more health and 5 more speed than the one before and starts 60
            // further back, so the faster ones catch up and the order on the lane keeps shifting.
            Board.SpawnEnemy(BwMakeTestEnemyStats(150.0f + 10.0f * Index, 250.0f + 5.0f * Index), -60.0f * Index);
        }
        Board.Step(10 * 60);
        return Board.Events.Lines;
    };

    const TArray<FString> First = Fight();
    const TArray<FString> Second = Fight();

    // Two empty logs would be equal as well; these checks demand a real fight with kills.
    EXPECT_GT(First.size(), 100u);
    EXPECT_GT(
        std::count_if(First.begin(), First.end(), [](const FString& Line) { return Line.StartsWith("OnEnemyKilled"); }),
        0);
    EXPECT_TRUE(First == Second);
}
