/*
 * Drives boomerang throws and piercing shots through a simulated board and checks whom they
 * strike, for how much and in what order. A test builds a tower from a spec, spawns enemies at
 * positions relative to the tower at the origin, sends one hit with Shoot and reads back health,
 * strains, orbit state and logged events. One test steps the board instead, so that the tower
 * attacks by itself. Reports start again when the event log is cleared, so a test that shoots
 * twice at one enemy clears the log in between.
 */
#include "Sim/Hits/BwSimThrowPasses.h"

#include "BwSimThrowFixture.h"

#include <gtest/gtest.h>

using namespace BwSimThrowFixturePrivate;
using BwSimThrowPassesTest = BwSimThrowFixture;

// The path length is the target's distance clamped between half the range and the full range. The
// orbit modifier is there because it leaves the path on the tower's record, where the test can
// read it.
TEST_F(BwSimThrowPassesTest, AThrowFliesToItsTargetButAtLeastHalfTheRangeAndAtMostTheRange)
{
    const int32 TowerId =
        AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Boomerang}), {EBwAttackModifier::Orbit});
    const float Range = Board.State.GetTowerRange(Tower(TowerId));
    struct FCase
    {
        double X;
        double Y;
        float Length;
        FVector Direction;
    };
    // Distances of 0.2, 0.5, 0.7 and 1.5 ranges: the first is raised to 0.5, the last cut to 1.0,
    // and the middle two stay as they are. The second is a 3-4-5 triangle, so its direction is
    // exactly (0.6, 0.8).
    const FCase Cases[] = {
        {0.2 * Range, 0.0, 0.5f * Range, FVector(1.0, 0.0, 0.0)},
        {0.3 * Range, 0.4 * Range, 0.5f * Range, FVector(0.6, 0.8, 0.0)},
        {0.7 * Range, 0.0, 0.7f * Range, FVector(1.0, 0.0, 0.0)},
        {1.5 * Range, 0.0, Range, FVector(1.0, 0.0, 0.0)},
    };
    for (const FCase& Case : Cases)
    {
        Shoot(TowerId, Spawn(Case.X, Case.Y), 1.0f);
        const FBwThrowPath& Path = Tower(TowerId).OrbitPath;
        EXPECT_NEAR(Path.Length, Case.Length, 1e-2f) << Case.X;
        EXPECT_NEAR(Path.Direction.X, Case.Direction.X, 1e-6) << Case.X;
        EXPECT_NEAR(Path.Direction.Y, Case.Direction.Y, 1e-6) << Case.X;
        // Side is the direction turned a quarter turn: for (0.6, 0.8) its X is -0.8.
        EXPECT_NEAR(Path.Side.X, -Case.Direction.Y, 1e-6) << Case.X;
        // The width is capped at the length, so a short throw never makes a loop wider than it is
        // long.
        EXPECT_FLOAT_EQ(Path.Width, FMath::Min(Path.Length, Stats(TowerId).ThrowWidth));
        EXPECT_EQ(Path.Origin, FVector::ZeroVector);
    }
    // One boomerang event for each of the four cases, and no ordinary fired event beside it.
    EXPECT_EQ(Board.Events.Count("OnTowerBoomerang 1 points 1 flags 0"), 4);
    EXPECT_EQ(Board.Events.Count("OnTowerFired"), 0);
}

TEST_F(BwSimThrowPassesTest, ExtraThrowHitsStrikeTheLoopsEnemiesAfterTheChain)
{
    // Left and Right sit 250 to either side, half the throw width, and halfway to the target;
    // Beside is next to the target. The loop goes out on the positive Y side, so it meets Left,
    // then Beside, and Right only on its way back. Three throw hits are the target plus two
    // extras, which are used up before Right.
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Boomerang});
    Spec.Stats.ThrowWidth = 500.0f;
    const int32 Single = AddTower(Spec);
    Spec.Stats.ThrowHits = 3;
    const int32 Triple = AddTower(Spec);
    ASSERT_EQ(Stats(Triple).ThrowHits, 3);
    ASSERT_EQ(Stats(Single).ThrowHits, 1);
    const int32 Target = Spawn(600.0);
    const int32 Left = Spawn(300.0, 250.0);
    const int32 Right = Spawn(300.0, -250.0);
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
    EXPECT_EQ(Reports(Right), 0);
    // The target lies on the loop too, but an enemy the chain has already struck takes no extra
    // hit.
    EXPECT_EQ(Reports(Target), 1);
    EXPECT_EQ(Board.Events.Count("OnTowerBoomerang 2 points 3 flags 0"), 1);
}

TEST_F(BwSimThrowPassesTest, TheFirstThrowOfAnAttackWithOrbitStaysOut)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Boomerang});
    const int32 Orbiter = AddTower(Spec, {EBwAttackModifier::Orbit});
    const int32 Plain = AddTower(Spec);
    const int32 Target = Spawn(500.0);
    const FBwModifierRules& Modifiers = Board.Rules->Modifiers;
    // A start time other than zero shows that the orbit's times are counted from the moment of the
    // throw.
    Board.State.SimTime = 10.0;

    Shoot(Orbiter, Target, 20.0f);
    Shoot(Plain, Target, 20.0f);

    // A reference, so the checks after the second shot read the tower's current state and not a
    // copy from before it.
    const FBwSimTower& Record = Tower(Orbiter);
    EXPECT_DOUBLE_EQ(Record.OrbitUntil, 10.0 + Modifiers.OrbitSeconds);
    EXPECT_DOUBLE_EQ(Record.NextOrbitHit, 10.0 + Modifiers.OrbitHitSeconds);
    EXPECT_FLOAT_EQ(Record.OrbitDamage, 20.0f * Strength(Orbiter, EBwTrait::Boomerang));
    // -1 marks a tower that has no orbit; this one has the same spec but lacks the modifier.
    EXPECT_EQ(Tower(Plain).OrbitUntil, -1.0);

    // A later shot of the same attack does not restart it.
    Board.State.SimTime = 11.0;
    // The last argument marks this as not the first shot of its attack. Both the time and the
    // damage differ from the first shot's, so a restart would show in either check: the end would
    // move on by 1 second and the damage would follow 50 instead of 20.
    Shoot(Orbiter, Target, 50.0f, false);
    EXPECT_DOUBLE_EQ(Record.OrbitUntil, 10.0 + Modifiers.OrbitSeconds);
    EXPECT_FLOAT_EQ(Record.OrbitDamage, 20.0f * Strength(Orbiter, EBwTrait::Boomerang));
}

TEST_F(BwSimThrowPassesTest, AnOrbitingThrowStrikesItsLoopAndHoldsTheTowersNextAttack)
{
    const int32 TowerId =
        AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Boomerang}), {EBwAttackModifier::Orbit});
    // Whole seconds keep the count simple: hits fall due 1, 2 and 3 seconds after the throw, the
    // last just as the orbit ends.
    Board.Rules->Modifiers.OrbitSeconds = 3.0f;
    Board.Rules->Modifiers.OrbitHitSeconds = 1.0f;
    const int32 EnemyId = Spawn(500.0);
    const FBwSimTower& Record = Tower(TowerId);
    // The tower has to find its target and attack by itself here, so the enemy must be within its
    // reach.
    while (Record.AttackCount == 0)
    {
        Board.Step();
    }
    const double Thrown = Board.State.SimTime;
    EXPECT_DOUBLE_EQ(Record.OrbitUntil, Thrown + 3.0);

    // The tower throws again in the turn in which the orbit ends, and the new throw orbits in turn.
    while (Record.AttackCount == 1)
    {
        Board.Step();
    }
    EXPECT_GE(Board.State.SimTime, Thrown + 3.0);
    // Time moves in whole steps, so the second throw may come slightly after the orbit's end, but
    // by less than two steps.
    EXPECT_LT(Board.State.SimTime, Thrown + 3.0 + 2.0 * FBwSimTestBoard::StepSeconds);
    EXPECT_GE(Record.OrbitUntil, Board.State.SimTime);
    // Two throws and the ticks one and two seconds after the first; the one due as its orbit ends does not land.
    EXPECT_EQ(Reports(EnemyId), 4);
}

// Of 100 damage the first enemy absorbs its 60 and dies, 40 goes on, and the second drops from 50
// to 10. A survivor ends the pierce, so Behind is untouched although it stands on the line.
TEST_F(BwSimThrowPassesTest, ALinePierceCarriesWhatAKillLeavesAndStrainsTheSurvivor)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Pierce});
    Spec.Stats.MaxHealthDamage = 0.2f;
    const int32 TowerId = AddTower(Spec);
    // The sums below hold only if the whole remainder is carried on, so the strength is pinned to
    // 1 first.
    ASSERT_FLOAT_EQ(Strength(TowerId, EBwTrait::Pierce), 1.0f);
    ASSERT_FLOAT_EQ(Stats(TowerId).MaxHealthDamage, 0.2f);
    const int32 First = Spawn(300.0, 0.0, 60.0f);
    const int32 Second = Spawn(400.0, 20.0, 50.0f);
    const int32 Behind = Spawn(500.0, 0.0, 50.0f);
    // Off the line, and behind the tower.
    const int32 Aside = Spawn(350.0, 300.0, 50.0f);
    const int32 Back = Spawn(-200.0, 0.0, 50.0f);

    const float Scale = Shoot(TowerId, First, 100.0f);

    EXPECT_TRUE(Board.GetEnemy(First).bDead);
    EXPECT_EQ(Reports(First), 1);
    EXPECT_FLOAT_EQ(Health(Second), 10.0f);
    ASSERT_EQ(Board.GetEnemy(Second).Strains.size(), 1u);
    // The strain is a share of full health, not of what the hit left: 0.2 of 50 is 10, times the
    // scale Shoot returns, where 0.2 of the remaining 10 would give 2.
    EXPECT_FLOAT_EQ(Board.GetEnemy(Second).Strains[0].Remaining, 0.2f * 50.0f * Scale);
    EXPECT_EQ(Board.GetEnemy(Second).Strains[0].TowerId, TowerId);
    for (const int32 Untouched : {Behind, Aside, Back})
    {
        EXPECT_EQ(Reports(Untouched), 0) << Untouched;
    }
    EXPECT_EQ(Board.Events.Count("OnTowerPierce 1 points 2 flags 0"), 1);
    EXPECT_EQ(Board.Events.Count("OnTowerFired"), 0);
}

TEST_F(BwSimThrowPassesTest, ALinePierceReachesItsStripsFarCornersAndNoFarther)
{
    const int32 TowerId = AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Pierce}));
    const double Range = Board.State.GetTowerRange(Tower(TowerId));
    const double HalfWidth = 0.5 * Stats(TowerId).PierceWidth;
    struct FCase
    {
        const char* Where;
        // How far past the strip's reach and half width, each grown by the enemy's radius.
        double AlongPast;
        double AcrossPast;
        double Side;
        bool bStruck;
    };
    // The corners lie beyond the tower's range: the line's search reaches past it.
    const FCase Cases[] = {
        {"inside the far corner", -1.0, -1.0, 1.0, true},
        {"inside the other far corner", -1.0, -1.0, -1.0, true},
        {"past the far end", 1.0, -1.0, 1.0, false},
        {"beside the far end", -1.0, 1.0, 1.0, false},
    };
    for (const FCase& Case : Cases)
    {
        const int32 First = Spawn(300.0, 0.0, 1.0f);
        const double Radius = Board.GetEnemy(First).GetRadius();
        // Each case puts the enemy one unit inside or outside a limit. Both limits include the
        // enemy's radius, so being touched at its edge is enough to be struck.
        const int32 Far = Spawn(Range + Radius + Case.AlongPast, Case.Side * (HalfWidth + Radius + Case.AcrossPast));
        ASSERT_GT(FVector::Dist2D(Board.GetEnemy(Far).Location, FVector::ZeroVector), Range) << Case.Where;

        Shoot(TowerId, First, 1000.0f);

        EXPECT_TRUE(Board.GetEnemy(First).bDead) << Case.Where;
        EXPECT_EQ(Reports(Far), Case.bStruck ? 1 : 0) << Case.Where;
        // Far survives its hit, so if it stayed it could stop the next case's pierce before the
        // new Far is reached.
        Board.State.RemoveEnemyById(First);
        Board.State.RemoveEnemyById(Far);
        Board.State.PurgeRemovedEnemies();
    }
}

TEST_F(BwSimThrowPassesTest, ALinePierceGoesOnToTheLowerIdOfTwoAsFarAlongWhoeverIsListedAsHeld)
{
    const int32 TowerId = AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Pierce}));
    // The first enemy and one of the pair use two hits. A count above 2 leaves one to spare, so
    // the other is missed because the survivor stops the line and not because the count ran out.
    ASSERT_GT(Stats(TowerId).PierceCount, 2);
    // A listed enemy that no tower holds is let go but still listed: the line then takes the held list too, and
    // finds the same.
    for (const bool bListed : {false, true})
    {
        const int32 First = Spawn(300.0, 0.0, 1.0f);
        // As far along as each other, on either side of the line and so in different cells; the lower id survives
        // and stops the pierce.
        const int32 Lower = Spawn(400.0, -20.0);
        const int32 Higher = Spawn(400.0, 20.0);
        if (bListed)
        {
            Board.State.HeldIds.push_back(Higher);
        }

        Shoot(TowerId, First, 100.0f);

        EXPECT_TRUE(Board.GetEnemy(First).bDead) << bListed;
        EXPECT_EQ(Reports(Lower), 1) << bListed;
        EXPECT_EQ(Reports(Higher), 0) << bListed;
        // The list was filled by hand, so it is emptied by hand before the enemies it names are
        // removed.
        Board.State.HeldIds.clear();
        for (const int32 EnemyId : {First, Lower, Higher})
        {
            Board.State.RemoveEnemyById(EnemyId);
        }
        Board.State.PurgeRemovedEnemies();
        Board.Events.Clear();
    }
}

// Each enemy has 1 health, so a kill costs 1 of the 100 damage and plenty is left when the pierce
// ends. Only the count can stop it: indices 0 to Count - 1 die and the two spare enemies live.
TEST_F(BwSimThrowPassesTest, APierceThatKillsEverythingStopsAfterItsCount)
{
    const int32 TowerId = AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Pierce}));
    const int32 Count = Stats(TowerId).PierceCount;
    ASSERT_GT(Count, 1);
    TArray<int32> Enemies;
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

TEST_F(BwSimThrowPassesTest, ABossThatSurvivesAPierceTakesAQuarterOfTheStrain)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Pierce});
    Spec.Stats.MaxHealthDamage = 0.2f;
    const int32 TowerId = AddTower(Spec);
    // The boss must outlive the 100 damage to be strained. A fifth of its 500 health is 100, and a
    // quarter of that leaves 25 times the scale.
    const int32 Boss = Spawn(300.0, 0.0, 500.0f, true);

    const float Scale = Shoot(TowerId, Boss, 100.0f);

    ASSERT_EQ(Board.GetEnemy(Boss).Strains.size(), 1u);
    EXPECT_FLOAT_EQ(Board.GetEnemy(Boss).Strains[0].Remaining, 0.2f * 500.0f * Scale * 0.25f);
}

TEST_F(BwSimThrowPassesTest, TheLineLeavesOutATargetWhoseBestHitCameFromASplash)
{
    const int32 Splasher = AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash, EBwTrait::Pierce}));
    const float Radius = Stats(Splasher).SplashRadius;
    const int32 Target = Spawn(300.0, 0.0, 1000.0f);
    // 100 units past the splash radius, so whatever hits this enemy comes from the line.
    const int32 Beyond = Spawn(300.0 + Radius + 100.0, 0.0, 1000.0f);

    Shoot(Splasher, Target, 100.0f);

    EXPECT_EQ(Reports(Target), 1);
    // The target stands on the line as well but loses 100 only once. Beyond also loses the full
    // 100, so the splashed target, though it survives, neither stops the line nor takes damage
    // from it.
    EXPECT_FLOAT_EQ(Health(Target), 900.0f);
    EXPECT_FLOAT_EQ(Health(Beyond), 900.0f);

    // A plain piercing tower's line takes over its target's hit: still one hit.
    const int32 Piercer = AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Pierce}));
    Board.Events.Clear();
    Shoot(Piercer, Target, 100.0f);
    EXPECT_EQ(Reports(Target), 1);
    EXPECT_FLOAT_EQ(Health(Target), 800.0f);
}

TEST_F(BwSimThrowPassesTest, ARicochetRunsBackOverThePiercedWhileItHasDamageLeft)
{
    const int32 TowerId =
        AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Pierce}), {EBwAttackModifier::Ricochet});
    const float Share = Board.Rules->Modifiers.RicochetShare;
    // The run back carries half of the throw's full 100, which is 50, and not half of the 40 left
    // after the first kill. The survivor goes from 100 to 60 to 10, or from 90 to 50 to exactly 0,
    // which counts as dead.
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
        const FVector FirstAt = Case.Line * 200.0;
        const FVector SurvivorAt = Case.Line * 250.0;
        const int32 First = Spawn(FirstAt.X, FirstAt.Y, 60.0f);
        const int32 Survivor = Spawn(SurvivorAt.X, SurvivorAt.Y, Case.SurvivorHealth);
        Board.Events.Clear();

        Shoot(TowerId, First, 100.0f);

        EXPECT_TRUE(Board.GetEnemy(First).bDead);
        // The run back passes over an enemy that is already dead without striking it again.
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

TEST_F(BwSimThrowPassesTest, APierceThroughTheChainRunsItsDamageThroughTheChainInTurn)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Pierce, EBwTrait::Chain});
    Spec.Stats.MaxHealthDamage = 0.1f;
    const int32 TowerId = AddTower(Spec);
    // The enemies stand 100 apart, so each hop is within chain range and the third is spared
    // because the damage is spent, not because it is too far away.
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
    // With a chain the pierce is logged as one ordinary fired event whose two points are the two
    // enemies struck. Count matches on part of the text, so the shorter search on the next line
    // shows that there is no other fired event.
    EXPECT_EQ(Board.Events.Count("OnTowerFired 1 points 2 flags 0"), 1);
    EXPECT_EQ(Board.Events.Count("OnTowerFired"), 1);
}
