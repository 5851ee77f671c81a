/*
 * Checks attacks that travel: boomerang throws that fly a loop, throws that stay out and orbit,
 * piercing lines with their ricochet, and the strains a survivor is left with. The loop's geometry
 * is tested alone first, then the board's search along it, then whole shots. Most tests fire by
 * hand at a chosen target, which leaves cooldowns and targeting out; the orbit timing test steps
 * the board instead. Results are read from health, from the tower and enemy records and from the
 * event log. Expected numbers follow from the shot's damage, which Shoot fixes whatever the
 * tower's own damage is.
 */
#include "Sim/State/BwSimState.h"

#include "BwSimTestBoard.h"
#include "Rules/BwGameRules.h"
#include "Sim/Effects/BwThrowPath.h"

#include <gtest/gtest.h>

namespace BwSimThrowsTestPrivate
{
// A loop 1000 out and 500 wide from the origin along +X.
FBwThrowPath MakeLoop(const float Length = 1000.0f, const float Width = 500.0f)
{
    // Origin, direction and side keep their defaults. The cases rest on these being the zero
    // point, +X and a left side towards +Y.
    FBwThrowPath Path;
    Path.Length = Length;
    Path.Width = Width;
    return Path;
}

// A tower at the origin, enemies standing still in front of it, shots fired one at a time at a chosen target.
class BwSimThrowsTest : public ::testing::Test
{
protected:
    int32 AddTower(FBwTowerSpec Spec, const TArray<EBwAttackModifier>& Modifiers = {})
    {
        FBwTraining Training;
        Training.AttackModifiers = Modifiers;
        return Board.State.AddTower(Spec, FVector::ZeroVector, 1, Training, 0);
    }
    int32 Spawn(const double X, const double Y = 0.0, const float Health = 10000.0f, const bool bBoss = false)
    {
        FBwEnemyStats Stats = BwMakeTestEnemyStats(Health, 0.0f);
        Stats.bBoss = bBoss;
        return BwSpawnTestEnemyAt(Board, FVector(X, Y, 0.0), Stats);
    }
    FBwSimTower& Tower(const int32 TowerId) { return BwGetTestTower(Board, TowerId); }
    const FBwTowerStats& Stats(const int32 TowerId) { return Tower(TowerId).GetStats(Board.Rules.Get()); }
    float Strength(const int32 TowerId, const EBwTrait Trait)
    {
        return Tower(TowerId).Spec.GetTraitStrength(Trait, Board.Rules.Get());
    }
    // One shot without crit, scaled so that its base damage is Damage; returns the scale.
    float Shoot(const int32 TowerId, const int32 TargetId, const float Damage, const bool bFirstShot = true)
    {
        // A tower with 25 base damage asked for 100 gets a scale of 4. Callers need the scale
        // because strains grow with it and not with the damage asked for.
        const float Scale = Damage / Stats(TowerId).Damage;
        BwFireTestShot(Board, TowerId, TargetId, Scale, bFirstShot);
        return Scale;
    }
    float Health(const int32 EnemyId) { return Board.GetEnemy(EnemyId).Health; }
    // Counts what is in the event log, so after Board.Events.Clear() it starts again from zero.
    int32 Reports(const int32 EnemyId) { return static_cast<int32>(BwDamageReports(Board, EnemyId).size()); }

    FBwSimTestBoard Board;
};
} // namespace BwSimThrowsTestPrivate

using namespace BwSimThrowsTestPrivate;

// Fractions run along the flight, from 0 at the tower over 0.5 at the far end back to the tower;
// -1 means that the loop never comes near enough.
TEST(BwThrowPathTest, APointIsPassedWhereTheLoopFirstComesWithinItsRadius)
{
    struct FCase
    {
        FVector Point;
        float Radius;
        float Fraction;
    };
    // The middle of the loop at 500 is 250 from either side, so a radius of 100 does not reach it,
    // and 1200 lies 200 past the far end. A radius below zero matches nothing, even a point on the
    // path.
    const FCase Cases[] = {
        {FVector(0.0, 0.0, 0.0), 10.0f, 0.0f},
        // Heights are ignored.
        {FVector(0.0, 0.0, 900.0), 10.0f, 0.0f},
        // Out to the left at a quarter, the far end at half way, back on the right at three quarters.
        {FVector(500.0, 250.0, 0.0), 0.01f, 0.25f},
        {FVector(1000.0, 0.0, 0.0), 0.01f, 0.5f},
        {FVector(500.0, -250.0, 0.0), 0.01f, 0.75f},
        {FVector(500.0, 0.0, 0.0), 100.0f, -1.0f},
        {FVector(1200.0, 0.0, 0.0), 100.0f, -1.0f},
        {FVector(0.0, 0.0, 0.0), -1.0f, -1.0f},
    };
    const FBwThrowPath Path = MakeLoop();
    for (const FCase& Case : Cases)
    {
        EXPECT_NEAR(Path.FindPassFraction(Case.Point, Case.Radius), Case.Fraction, 1e-4f)
            << Case.Point.X << ", " << Case.Point.Y;
    }
    // Within reach of the far end from 150 degrees on: the eleventh leg's start.
    EXPECT_NEAR(MakeLoop().FindPassFraction(FVector(1000.0, 0.0, 0.0), 200.0f), 10.0f / 24.0f, 0.02f);
    // A loop that never leaves the tower touches only what stands by it.
    EXPECT_EQ(MakeLoop(0.0f, 0.0f).FindPassFraction(FVector(30.0, 0.0, 0.0), 40.0f), 0.0f);
    // With no length and no width the loop is a single point at the tower, so just the distance
    // decides: 30 is within the radius of 40, 50 is not.
    EXPECT_EQ(MakeLoop(0.0f, 0.0f).FindPassFraction(FVector(50.0, 0.0, 0.0), 40.0f), -1.0f);
}

TEST_F(BwSimThrowsTest, TheLoopStrikesInTheOrderItReachesEnemiesAndEqualOnesByTheirIds)
{
    const int32 Far = Spawn(1000.0);
    const int32 LeftA = Spawn(500.0, 250.0);
    const int32 LeftB = Spawn(500.0, 250.0);
    const int32 Right = Spawn(500.0, -250.0);
    const int32 Dead = Spawn(500.0, 250.0);
    Spawn(500.0, 0.0);
    // Stands where LeftA and LeftB do, so it would turn up between them and Far if removed enemies
    // were still found.
    Board.State.RemoveEnemyById(Dead);
    const FBwThrowPath Path = MakeLoop();
    // The stale entry shows that the search replaces what the list held instead of adding to it.
    TArray<int32> Struck = {99};

    Board.State.FindEnemiesOnThrowPath(Path, nullptr, 10, Struck);
    // The left pair is passed at a quarter, Far at half way and Right at three quarters. Far was
    // spawned first, so an order by id alone would put it in front.
    EXPECT_EQ(Struck, (TArray<int32>{LeftA, LeftB, Far, Right}));

    const TArray<int32> Excluded = {LeftA, Far};
    // Excluded enemies do not use up the limit: two of the four are skipped, and both of the
    // others still fit into a limit of 2.
    Board.State.FindEnemiesOnThrowPath(Path, &Excluded, 2, Struck);
    EXPECT_EQ(Struck, (TArray<int32>{LeftB, Right}));

    Board.State.FindEnemiesOnThrowPath(Path, nullptr, 0, Struck);
    EXPECT_TRUE(Struck.empty());
}

TEST_F(BwSimThrowsTest, AThrowFliesToItsTargetButAtLeastHalfTheRangeAndAtMostTheRange)
{
    const int32 TowerId =
        AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Boomerang}), {EBwAttackModifier::Orbit});
    // The cases are shares of the range, so they hold whatever range the rules give. The second
    // target is at 0.3 and 0.4 of it, which is a distance of exactly half.
    const float Range = Board.State.GetTowerRange(Tower(TowerId));
    struct FCase
    {
        double X;
        double Y;
        float Length;
        FVector Direction;
    };
    const FCase Cases[] = {
        {0.2 * Range, 0.0, 0.5f * Range, FVector(1.0, 0.0, 0.0)},
        {0.3 * Range, 0.4 * Range, 0.5f * Range, FVector(0.6, 0.8, 0.0)},
        {0.7 * Range, 0.0, 0.7f * Range, FVector(1.0, 0.0, 0.0)},
        {1.5 * Range, 0.0, Range, FVector(1.0, 0.0, 0.0)},
    };
    for (const FCase& Case : Cases)
    {
        Shoot(TowerId, Spawn(Case.X, Case.Y), 1.0f);
        // The tower has the Orbit modifier so that the path stays in its record after the shot,
        // where it can be read. Each new case is a first shot and replaces the path of the last.
        const FBwThrowPath& Path = Tower(TowerId).OrbitPath;
        EXPECT_NEAR(Path.Length, Case.Length, 1e-2f) << Case.X;
        EXPECT_NEAR(Path.Direction.X, Case.Direction.X, 1e-6) << Case.X;
        EXPECT_NEAR(Path.Direction.Y, Case.Direction.Y, 1e-6) << Case.X;
        // Side is the direction turned a quarter to the left: (0.6, 0.8) gives (-0.8, 0.6).
        EXPECT_NEAR(Path.Side.X, -Case.Direction.Y, 1e-6) << Case.X;
        // The loop is never wider than it is long, so a short throw narrows it.
        EXPECT_FLOAT_EQ(Path.Width, FMath::Min(Path.Length, Stats(TowerId).ThrowWidth));
        EXPECT_EQ(Path.Origin, FVector::ZeroVector);
    }
    EXPECT_EQ(Board.Events.Count("OnTowerBoomerang 1 points 1 flags 0"), 4);
    EXPECT_EQ(Board.Events.Count("OnTowerFired"), 0);
}

TEST_F(BwSimThrowsTest, ExtraThrowHitsStrikeTheLoopsEnemiesAfterTheChain)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Boomerang});
    Spec.Stats.ThrowWidth = 500.0f;
    const int32 Single = AddTower(Spec);
    // The hit of the chain is one of the three, which leaves two for the loop.
    Spec.Stats.ThrowHits = 3;
    const int32 Triple = AddTower(Spec);
    // Makes sure that the numbers set in the spec reach the final stats, since the expectations
    // below count on them.
    ASSERT_EQ(Stats(Triple).ThrowHits, 3);
    ASSERT_EQ(Stats(Single).ThrowHits, 1);
    const int32 Target = Spawn(600.0);
    const int32 Left = Spawn(300.0, 250.0);
    const int32 Right = Spawn(300.0, -250.0);
    // Beside is a little to the left of the target, so the outward flight passes it after Left,
    // while Right is not reached before the way back.
    const int32 Beside = Spawn(600.0, 100.0);

    // With one throw hit the loop strikes nobody but its chain.
    Shoot(Single, Target, 10.0f);
    EXPECT_EQ(Reports(Target), 1);
    EXPECT_EQ(Reports(Left) + Reports(Right) + Reports(Beside), 0);
    EXPECT_EQ(Board.Events.Count("OnTowerBoomerang 1 points 1"), 1);

    // Two more: the first two the loop reaches, at the throw's damage times the boomerang's strength.
    Board.Events.Clear();
    Shoot(Triple, Target, 10.0f);
    const float Extra = 10.0f * Strength(Triple, EBwTrait::Boomerang);
    EXPECT_NEAR(10000.0f - Health(Left), Extra, 1e-3f);
    EXPECT_NEAR(10000.0f - Health(Beside), Extra, 1e-3f);
    // Third in line for two extra hits.
    EXPECT_EQ(Reports(Right), 0);
    // The chain has already struck the target, so the loop leaves it out although it passes by.
    EXPECT_EQ(Reports(Target), 1);
    // The event names the tower first, here the second one added, and then the number of points:
    // the target and the two extra enemies.
    EXPECT_EQ(Board.Events.Count("OnTowerBoomerang 2 points 3 flags 0"), 1);
}

TEST_F(BwSimThrowsTest, TheFirstThrowOfAnAttackWithOrbitStaysOut)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Boomerang});
    const int32 Orbiter = AddTower(Spec, {EBwAttackModifier::Orbit});
    const int32 Plain = AddTower(Spec);
    const int32 Target = Spawn(500.0);
    const FBwModifierRules& Modifiers = Board.Rules->Modifiers;
    // A start other than zero shows that the times are set from the current time and are not mere
    // durations.
    Board.State.SimTime = 10.0;

    Shoot(Orbiter, Target, 20.0f);
    Shoot(Plain, Target, 20.0f);

    const FBwSimTower& Record = Tower(Orbiter);
    EXPECT_DOUBLE_EQ(Record.OrbitUntil, 10.0 + Modifiers.OrbitSeconds);
    EXPECT_DOUBLE_EQ(Record.NextOrbitHit, 10.0 + Modifiers.OrbitHitSeconds);
    // An orbit hit deals the throw's damage times the boomerang's strength, the same product as an
    // extra throw hit.
    EXPECT_FLOAT_EQ(Record.OrbitDamage, 20.0f * Strength(Orbiter, EBwTrait::Boomerang));
    // The value of a tower that has never orbited; it lies before any time the match can have.
    EXPECT_EQ(Tower(Plain).OrbitUntil, -1.0);

    // A later shot of the same attack does not restart it.
    Board.State.SimTime = 11.0;
    // Time and damage both differ from the first shot, so a restart would show in either field: an
    // end one second later, or 50 in place of 20.
    Shoot(Orbiter, Target, 50.0f, false);
    EXPECT_DOUBLE_EQ(Record.OrbitUntil, 10.0 + Modifiers.OrbitSeconds);
    EXPECT_FLOAT_EQ(Record.OrbitDamage, 20.0f * Strength(Orbiter, EBwTrait::Boomerang));
}

TEST_F(BwSimThrowsTest, AnOrbitingThrowStrikesItsLoopAndHoldsTheTowersNextAttack)
{
    const int32 TowerId =
        AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Boomerang}), {EBwAttackModifier::Orbit});
    // Round numbers set before the first step put the hits at one and two seconds and the end of
    // the orbit at three.
    Board.Rules->Modifiers.OrbitSeconds = 3.0f;
    Board.Rules->Modifiers.OrbitHitSeconds = 1.0f;
    const int32 EnemyId = Spawn(500.0);
    const FBwSimTower& Record = Tower(TowerId);
    while (Record.AttackCount == 0)
    {
        Board.Step();
    }
    // The loop above stops right after the step that threw, so this is the time of the throw.
    const double Thrown = Board.State.SimTime;
    EXPECT_DOUBLE_EQ(Record.OrbitUntil, Thrown + 3.0);

    // The tower throws again in the turn in which the orbit ends, and the new throw orbits in turn.
    while (Record.AttackCount == 1)
    {
        Board.Step();
    }
    EXPECT_GE(Board.State.SimTime, Thrown + 3.0);
    // The upper bound shows that the orbit alone holds the attack back: the next throw comes
    // within two steps of its end.
    EXPECT_LT(Board.State.SimTime, Thrown + 3.0 + 2.0 * FBwSimTestBoard::StepSeconds);
    EXPECT_GE(Record.OrbitUntil, Board.State.SimTime);
    // Two throws and the ticks one and two seconds after the first; the one due as its orbit ends does not land.
    EXPECT_EQ(Reports(EnemyId), 4);
}

TEST_F(BwSimThrowsTest, ALinePierceCarriesWhatAKillLeavesAndStrainsTheSurvivor)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Pierce});
    Spec.Stats.MaxHealthDamage = 0.2f;
    const int32 TowerId = AddTower(Spec);
    // At strength 1 the line loses nothing but the health it takes from those it kills, which
    // keeps the sums below simple.
    ASSERT_FLOAT_EQ(Strength(TowerId, EBwTrait::Pierce), 1.0f);
    ASSERT_FLOAT_EQ(Stats(TowerId).MaxHealthDamage, 0.2f);
    const int32 First = Spawn(300.0, 0.0, 60.0f);
    // It stands 20 beside the line and is still struck, so the line has some width.
    const int32 Second = Spawn(400.0, 20.0, 50.0f);
    const int32 Behind = Spawn(500.0, 0.0, 50.0f);
    // Off the line, and behind the tower.
    const int32 Aside = Spawn(350.0, 300.0, 50.0f);
    const int32 Back = Spawn(-200.0, 0.0, 50.0f);

    const float Scale = Shoot(TowerId, First, 100.0f);

    EXPECT_TRUE(Board.GetEnemy(First).bDead);
    EXPECT_EQ(Reports(First), 1);
    // The first takes 60 of the 100 and dies, the remaining 40 go into the second, and 50 - 40
    // leaves 10.
    EXPECT_FLOAT_EQ(Health(Second), 10.0f);
    ASSERT_EQ(Board.GetEnemy(Second).Strains.size(), 1u);
    // A fifth of the full health of 50, times the scale of the shot. The health left after the hit
    // does not enter into it.
    EXPECT_FLOAT_EQ(Board.GetEnemy(Second).Strains[0].Remaining, 0.2f * 50.0f * Scale);
    EXPECT_EQ(Board.GetEnemy(Second).Strains[0].TowerId, TowerId);
    // Behind is on the line too, but the second enemy survived and used up all the damage that was
    // left.
    for (const int32 Untouched : {Behind, Aside, Back})
    {
        EXPECT_EQ(Reports(Untouched), 0) << Untouched;
    }
    EXPECT_EQ(Board.Events.Count("OnTowerPierce 1 points 2 flags 0"), 1);
    EXPECT_EQ(Board.Events.Count("OnTowerFired"), 0);
}

TEST_F(BwSimThrowsTest, APierceThatKillsEverythingStopsAfterItsCount)
{
    const int32 TowerId = AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Pierce}));
    const int32 Count = Stats(TowerId).PierceCount;
    ASSERT_GT(Count, 1);
    TArray<int32> Enemies;
    // Two more than the tower may pierce. Each has 1 health, so the damage lasts and it is the
    // count that ends the line.
    for (int32 Index = 0; Index < Count + 2; ++Index)
    {
        Enemies.push_back(Spawn(200.0 + 50.0 * Index, 0.0, 1.0f));
    }

    Shoot(TowerId, Enemies[0], 100.0f);

    for (int32 Index = 0; Index < Count + 2; ++Index)
    {
        EXPECT_EQ(Board.GetEnemy(Enemies[static_cast<size_t>(Index)]).bDead, Index < Count) << Index;
    }
}

TEST_F(BwSimThrowsTest, ABossThatSurvivesAPierceTakesAQuarterOfTheStrain)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Pierce});
    Spec.Stats.MaxHealthDamage = 0.2f;
    const int32 TowerId = AddTower(Spec);
    const int32 Boss = Spawn(300.0, 0.0, 500.0f, true);

    const float Scale = Shoot(TowerId, Boss, 100.0f);

    ASSERT_EQ(Board.GetEnemy(Boss).Strains.size(), 1u);
    // 0.2 of 500 is 100, and a quarter of that is 25, times the scale of the shot.
    EXPECT_FLOAT_EQ(Board.GetEnemy(Boss).Strains[0].Remaining, 0.2f * 500.0f * Scale * 0.25f);
}

TEST_F(BwSimThrowsTest, TheLineLeavesOutATargetWhoseBestHitCameFromASplash)
{
    const int32 Splasher = AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash, EBwTrait::Pierce}));
    const float Radius = Stats(Splasher).SplashRadius;
    const int32 Target = Spawn(300.0, 0.0, 1000.0f);
    // Placed 100 beyond the splash radius around the target, so a hit on it can come from the line
    // alone.
    const int32 Beyond = Spawn(300.0 + Radius + 100.0, 0.0, 1000.0f);

    Shoot(Splasher, Target, 100.0f);

    EXPECT_EQ(Reports(Target), 1);
    EXPECT_FLOAT_EQ(Health(Target), 900.0f);
    // The full 100 arrives here although the target in front survived: the line left the target
    // out, so it spent nothing on it.
    EXPECT_FLOAT_EQ(Health(Beyond), 900.0f);

    // A plain piercing tower's line takes over its target's hit: still one hit.
    const int32 Piercer = AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Pierce}));
    Board.Events.Clear();
    Shoot(Piercer, Target, 100.0f);
    EXPECT_EQ(Reports(Target), 1);
    // 900 less one hit of 100. If the shot and its line both struck the target, it would be at
    // 700.
    EXPECT_FLOAT_EQ(Health(Target), 800.0f);
}

TEST_F(BwSimThrowsTest, ARicochetRunsBackOverThePiercedWhileItHasDamageLeft)
{
    const int32 TowerId =
        AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Pierce}), {EBwAttackModifier::Ricochet});
    const float Share = Board.Rules->Modifiers.RicochetShare;
    // The share applies to the full damage of the shot: half of 100 is 50, not half of the 40 left
    // after the kill.
    ASSERT_FLOAT_EQ(Share, 0.5f);
    struct FCase
    {
        FVector Line;
        float SurvivorHealth;
        float Left;
    };
    // 100 kills the first (60) and deals 40 to the survivor; 50 runs back into it. Each case on a line of its own.
    const FCase Cases[] = {{FVector(1.0, 0.0, 0.0), 100.0f, 10.0f}, {FVector(0.0, 1.0, 0.0), 90.0f, 0.0f}};
    for (const FCase& Case : Cases)
    {
        // The second line is at a right angle to the first, so the survivor of the first case, who
        // still stands there, is not in its way.
        const FVector FirstAt = Case.Line * 200.0;
        const FVector SurvivorAt = Case.Line * 250.0;
        const int32 First = Spawn(FirstAt.X, FirstAt.Y, 60.0f);
        const int32 Survivor = Spawn(SurvivorAt.X, SurvivorAt.Y, Case.SurvivorHealth);
        Board.Events.Clear();

        // On the way out the survivor loses 40, then 50 on the way back: 100 ends at 10, and 90
        // ends at exactly 0, which is death.
        Shoot(TowerId, First, 100.0f);

        EXPECT_TRUE(Board.GetEnemy(First).bDead);
        // The way back passes the dead first enemy without a second report.
        EXPECT_EQ(Reports(First), 1);
        EXPECT_EQ(Reports(Survivor), 2) << Case.SurvivorHealth;
        if (Case.Left > 0.0f)
        {
            EXPECT_FALSE(Board.GetEnemy(Survivor).bDead);
            EXPECT_FLOAT_EQ(Health(Survivor), Case.Left);
        }
        else
        {
            EXPECT_TRUE(Board.GetEnemy(Survivor).bDead);
        }
    }
}

TEST_F(BwSimThrowsTest, APierceThroughTheChainRunsItsDamageThroughTheChainInTurn)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Pierce, EBwTrait::Chain});
    Spec.Stats.MaxHealthDamage = 0.1f;
    const int32 TowerId = AddTower(Spec);
    // The enemies stand 100 apart, so each next one is within a jump. The third is spared because
    // the damage is used up, not because it is too far away.
    ASSERT_GE(Stats(TowerId).ChainRange, 150.0f);
    const int32 First = Spawn(300.0, 0.0, 60.0f);
    const int32 Second = Spawn(400.0, 0.0, 50.0f);
    const int32 Third = Spawn(500.0, 0.0, 50.0f);

    const float Scale = Shoot(TowerId, First, 100.0f);

    // No falloff: the first takes 100 and dies, the second the 40 left; the third is not reached.
    EXPECT_TRUE(Board.GetEnemy(First).bDead);
    EXPECT_EQ(Reports(First), 1);
    EXPECT_EQ(Reports(Second), 1);
    EXPECT_FLOAT_EQ(Health(Second), 10.0f);
    ASSERT_EQ(Board.GetEnemy(Second).Strains.size(), 1u);
    EXPECT_FLOAT_EQ(Board.GetEnemy(Second).Strains[0].Remaining, 0.1f * 50.0f * Scale);
    EXPECT_EQ(Reports(Third), 0);
    // With a chain the shot is reported as fired and not as a pierce, with one point for each of
    // the two enemies struck.
    EXPECT_EQ(Board.Events.Count("OnTowerFired 1 points 2 flags 0"), 1);
    EXPECT_EQ(Board.Events.Count("OnTowerFired"), 1);
}

TEST_F(BwSimThrowsTest, AnEnemyCarriesAtMostTwoStrainsAndAThirdReplacesTheWeaker)
{
    const int32 EnemyId = Spawn(300.0);
    FBwSimState& State = Board.State;
    TArray<FBwStrain>& Strains = Board.GetEnemy(EnemyId).Strains;

    State.AddStrain(EnemyId, 10.0f, 1);
    State.AddStrain(EnemyId, 20.0f, 2);
    // An amount of zero adds nothing and takes nobody's place.
    State.AddStrain(EnemyId, 0.0f, 3);
    ASSERT_EQ(Strains.size(), 2u);
    // Weaker still, yet it takes the weaker one's place.
    State.AddStrain(EnemyId, 5.0f, 4);
    ASSERT_EQ(Strains.size(), 2u);
    EXPECT_FLOAT_EQ(Strains[0].Remaining, 5.0f);
    // A new strain runs at its whole amount per second, so it is spent within one second.
    EXPECT_FLOAT_EQ(Strains[0].PerSecond, 5.0f);
    EXPECT_EQ(Strains[0].TowerId, 4);
    EXPECT_EQ(Strains[1].TowerId, 2);
    // Of equals, the first goes.
    Strains[1].Remaining = 5.0f;
    State.AddStrain(EnemyId, 7.0f, 5);
    EXPECT_EQ(Strains[0].TowerId, 5);
    EXPECT_EQ(Strains[1].TowerId, 2);

    // Nothing for an enemy out of play.
    const int32 Held = Spawn(400.0);
    // Held by a tower, the enemy still has its record but takes no strain.
    Board.GetEnemy(Held).bHeld = true;
    Board.GetEnemy(Held).HolderTowerId = 1;
    State.AddStrain(Held, 10.0f, 1);
    // No enemy has this id; the call must simply have no effect.
    State.AddStrain(12345, 10.0f, 1);
    EXPECT_TRUE(Board.GetEnemy(Held).Strains.empty());
}
