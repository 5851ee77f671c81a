/*
 * Fires single shots from towers on a test board and compares the damage reports of each enemy
 * with shares worked out by hand. The cases cover how a shot spreads by chain and splash, how
 * modifiers and poison change that spread, how damage is booked to traits and which cascade
 * triggers are queued. Enemies are placed at chosen distances, since the spacing decides whom a
 * jump or a blast reaches. Expected values are mostly taken from the tower's own stats, so they
 * follow the tuning unless a test asserts a number first.
 */
#include "Sim/Towers/BwShotContext.h"
#include "Rules/BwTowerKinds.h"
#include "Sim/Fusions/BwCascade.h"
#include "Sim/Towers/BwSimTowers.h"

#include "BwSimShotFixture.h"

#include <gtest/gtest.h>

using namespace BwSimShotFixturePrivate;
using BwShotContextTest = BwSimShotFixture;

TEST_F(BwShotContextTest, AChainFallsOffFromJumpToJump)
{
    const int32 TowerId = AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Chain}));
    // The shares below are written out for exactly 4 jumps and a falloff of 0.8, so a change of
    // tuning stops the test here and not at a puzzling damage value.
    ASSERT_EQ(Stats(TowerId).ChainJumps, 4);
    ASSERT_FLOAT_EQ(Stats(TowerId).ChainDamageFalloff, 0.8f);
    TArray<int32> Enemies;
    // Six enemies, 100 apart, are one more than a hit and four jumps can reach, so the last shows
    // where the chain stops.
    for (int32 Index = 0; Index < 6; ++Index)
    {
        Enemies.push_back(Spawn(700.0 - 100.0 * Index));
    }

    ASSERT_TRUE(FireProjectile(Board.State, Tower(TowerId)));

    const float First = Stats(TowerId).Damage;
    // Each jump multiplies the share before it by 0.8, down to 0.8 to the fourth power, 0.4096, at
    // the fifth enemy.
    const float Shares[] = {1.0f, 0.8f, 0.64f, 0.512f, 0.4096f};
    for (size_t Index = 0; Index < 5; ++Index)
    {
        EXPECT_NEAR(Damage(Enemies[Index]), First * Shares[Index], 1e-3f) << Index;
    }
    EXPECT_TRUE(BwDamageReports(Board, Enemies[5]).empty());
    // The five points are the first target and the four enemies jumped to.
    EXPECT_EQ(Board.Events.Count("OnTowerFired 1 points 5 flags 0"), 1);
    EXPECT_TRUE(Tower(TowerId).bActed);
}

TEST_F(BwShotContextTest, OverloadLandsTheWholeFalloffSeriesOnTheFirstTarget)
{
    const int32 TowerId =
        AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Chain}), {EBwAttackModifier::Overload});
    const int32 Target = Spawn(700.0);
    const int32 Neighbour = Spawn(650.0);

    FireProjectile(Board.State, Tower(TowerId));

    // The factor is the sum of the chain's shares: 1 + 0.8 + 0.64 + 0.512 + 0.4096 = 3.3616. The
    // neighbour 50 away gets none of it, as the jumps no longer leave the target.
    EXPECT_NEAR(Damage(Target), Stats(TowerId).Damage * 3.3616f, 1e-3f);
    EXPECT_TRUE(BwDamageReports(Board, Neighbour).empty());
}

TEST_F(BwShotContextTest, APoisonedTargetCarriesTheChainFurtherAndHastensTheTower)
{
    const int32 TowerId = AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Chain}));
    const float Range = Stats(TowerId).ChainRange;
    TArray<int32> Enemies;
    for (int32 Index = 0; Index < 8; ++Index)
    {
        // Each a little further than a plain jump reaches, within 1.5 of it.
        Enemies.push_back(Spawn(700.0 + Index * Range * 1.4));
    }
    // 1 stack of 0.5 stays below the status curve's knee: an amplification of 1.5.
    Board.GetEnemy(Enemies[0]).Poison.Stacks = 1;
    // The stack, its strength and its end time are written straight into the enemy, so no poison
    // tower is needed. The end time lies far past the shot, which keeps the poison in force.
    Board.GetEnemy(Enemies[0]).Poison.AmpPerStack = 0.5f;
    Board.GetEnemy(Enemies[0]).Poison.EndTime = 100.0;

    FireShot(TowerId, Enemies[0]);

    // The amplification of 1.5 stretches the number of jumps as well as their reach: 4 jumps
    // become 6, which makes seven enemies hit and leaves the eighth untouched.
    for (size_t Index = 0; Index < 7; ++Index)
    {
        EXPECT_EQ(BwDamageReports(Board, Enemies[Index]).size(), 1u) << Index;
    }
    EXPECT_TRUE(BwDamageReports(Board, Enemies[7]).empty());
    EXPECT_FLOAT_EQ(Tower(TowerId).ChainHaste, 1.5f);
}

TEST_F(BwShotContextTest, AnEnemyBothChainedAndSplashedTakesTheLargerContributionOnceWithBothShares)
{
    const int32 TowerId = AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Chain, EBwTrait::Splash}));
    const int32 Target = Spawn(700.0);
    const int32 Second = Spawn(600.0);

    FireShot(TowerId, Target);

    // Both enemies are reached in both ways, at full damage and at the falloff, with the roles
    // swapped. Each takes only the larger value, Full, rather than the sum.
    const float Full = Stats(TowerId).Damage;
    const float Falloff = Stats(TowerId).ChainDamageFalloff;
    // The second enemy is splashed by the first hit (full damage) and chained after it (the falloff).
    EXPECT_NEAR(Damage(Second), Full, 1e-3f);
    EXPECT_NEAR(Damage(Target), Full, 1e-3f);
    // The damage taken is split in proportion to the two contributions. With a falloff of 0.8 one
    // enemy books 1 / 1.8 of Full to splash and the other 0.8 / 1.8, so splash ends with Full, and
    // chain likewise.
    EXPECT_NEAR(Booked(TowerId, EBwTrait::Splash), Full / (1.0f + Falloff) + Full * Falloff / (1.0f + Falloff), 1e-3f);
    EXPECT_NEAR(Booked(TowerId, EBwTrait::Chain), Full * Falloff / (1.0f + Falloff) + Full / (1.0f + Falloff), 1e-3f);
}

TEST_F(BwShotContextTest, FocusFireGrowsOnOneTargetAndStartsAgainOnAnother)
{
    const int32 TowerId =
        AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit}), {EBwAttackModifier::FocusFire});
    ASSERT_FLOAT_EQ(Board.Rules->Modifiers.FocusStep, 0.1f);
    const int32 Target = Spawn(700.0);
    const int32 Other = Spawn(600.0);
    const float Base = Stats(TowerId).Damage;

    // The first shot only sets the focus target and adds no stack. Four shots therefore deal 1.0,
    // 1.1, 1.2 and 1.3 times the base and leave 3 stacks.
    for (int32 Shot = 0; Shot < 4; ++Shot)
    {
        FireShot(TowerId, Target);
    }
    const auto Reports = BwDamageReports(Board, Target);
    ASSERT_EQ(Reports.size(), 4u);
    EXPECT_NEAR(Reports[3].first, Base * 1.3f, 1e-3f);
    EXPECT_EQ(Tower(TowerId).FocusStacks, 3);

    FireShot(TowerId, Other);
    // The stacks are dropped before the damage is worked out, so the first shot at the new target
    // already deals the plain base.
    EXPECT_NEAR(Damage(Other), Base, 1e-3f);
    EXPECT_EQ(Tower(TowerId).FocusStacks, 0);
    EXPECT_EQ(Tower(TowerId).FocusTargetId, Other);
}

TEST_F(BwShotContextTest, ASplashIsAClusterShellWhateverElseTheTrainingHolds)
{
    // Four blasts by default: the target at the impact stands in the middle one only.
    ASSERT_EQ(Board.Rules->Modifiers.ClusterBlasts, 4);
    struct FCase
    {
        const char* Name;
        TArray<EBwAttackModifier> Modifiers;
        float TargetShare;
    };
    // The last row puts the cluster shell second, which shows that the whole list of modifiers is
    // searched and not just its first entry. One blast of four gives the share of 0.25.
    const FCase Cases[] = {
        {"no modifier", {}, 1.0f},
        {"another modifier only", {EBwAttackModifier::Overload}, 1.0f},
        {"the cluster shell", {EBwAttackModifier::ClusterShell}, 0.25f},
        {"the cluster shell after another", {EBwAttackModifier::Overload, EBwAttackModifier::ClusterShell}, 0.25f},
    };
    double Y = 0.0;
    for (const FCase& Case : Cases)
    {
        const int32 TowerId =
            AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}), Case.Modifiers);
        // The id is checked before it is used to look up the tower's stats.
        ASSERT_NE(TowerId, 0) << Case.Name;
        // Each case's target far from the others', out of every splash.
        Y += 5000.0;
        const int32 Target = Spawn(700.0, 10000.0f, Y);

        FireShot(TowerId, Target);

        EXPECT_NEAR(Damage(Target), Stats(TowerId).Damage * Case.TargetShare, 1e-3f) << Case.Name;
    }
}

TEST_F(BwShotContextTest, ACriticalShotsSplashReachesFurther)
{
    const float Scatter = BwGetCritVariants(Board.Rules.Get()).SplashScatter;
    // The bystander stands at 1.4 splash radii. A scatter above 0.5 keeps it inside the critical
    // splash, so a lower tuning fails here first.
    ASSERT_GT(Scatter, 0.5f);
    struct FCase
    {
        const char* Name;
        bool bCrit;
        size_t BystanderHits;
    };
    const FCase Cases[] = {{"a plain shot", false, 0u}, {"a critical shot", true, 1u}};
    const int32 TowerId = AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}));
    const double Radius = Stats(TowerId).SplashRadius;
    double Y = 0.0;
    for (const FCase& Case : Cases)
    {
        Y += 5000.0;
        const int32 Target = Spawn(700.0, 10000.0f, Y);
        // Beyond the splash, within the scattered one.
        const int32 Bystander = Spawn(700.0 + Radius * 1.4, 10000.0f, Y);

        // The crit is handed in with the shot. The tower has no Crit trait, so its own rhythm
        // would never give one.
        FireShot(TowerId, Target, true, 1.0f, Case.bCrit);

        EXPECT_EQ(BwDamageReports(Board, Target).size(), 1u) << Case.Name;
        EXPECT_EQ(BwDamageReports(Board, Bystander).size(), Case.BystanderHits) << Case.Name;
    }
}

TEST_F(BwShotContextTest, AChainWithoutSplashRaisesTheChainTriggerForEachJumpedToLinkOnly)
{
    const int32 TowerId = AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Chain}));
    // The tower's chain row wired to a crit effect, so that its triggers are queued.
    FBwSimTower& Record = Tower(TowerId);
    // A row is picked by the kind that triggers, and each bit set in it stands for a kind of
    // effect that follows. Here chain leads to crit and all other rows stay empty.
    FBwFusionRows Rows{};
    Rows[static_cast<size_t>(BwFusionKind::Chain)] = static_cast<uint16>(1u << BwFusionKind::Crit);
    // The revision and the rules are stored with the rows, so that the cache counts as current and
    // the handmade rows are used.
    Record.FusionsCache = Rows;
    Record.FusionsSpecRevision = Record.SpecRevision;
    Record.FusionsRules = Board.Rules.Get();
    const int32 Enemies[] = {Spawn(700.0), Spawn(600.0), Spawn(500.0)};

    FireShot(TowerId, Enemies[0]);

    ASSERT_EQ(Board.State.Cascades.size(), 1u);
    const TArray<FBwCascadeTrigger>& Triggers = Board.State.Cascades[0].Triggers;
    // Three enemies are hit but only the two jumps raise a trigger; the first target raises none.
    // That is why the triggers are compared from the second enemy on, in the order of the jumps.
    ASSERT_EQ(Triggers.size(), 2u);
    for (size_t Index = 0; Index < Triggers.size(); ++Index)
    {
        EXPECT_EQ(Triggers[Index].Kind, BwFusionKind::Chain) << Index;
        EXPECT_EQ(Triggers[Index].EnemyId, Enemies[Index + 1]) << Index;
    }
    for (const int32 EnemyId : Enemies)
    {
        EXPECT_EQ(BwDamageReports(Board, EnemyId).size(), 1u) << EnemyId;
    }
}
