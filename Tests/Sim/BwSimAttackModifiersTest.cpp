/*
 * Checks how attack modifiers change a tower's work: the ring of blasts of a cluster shell, cold
 * stacks, the orbit of a boomerang and the martyr blast. Each test places one tower whose training
 * carries the modifier, puts enemies that do not move around it and calls the state's methods
 * directly, so a test moves time by setting State.SimTime itself. Figures that matter to a case
 * are written into the board's rules before the call. The outcome is read from returned shares,
 * from fields of the tower or enemy, or from the health an enemy has lost.
 */
#include "Sim/State/BwSimState.h"

#include "BwSimTestBoard.h"
#include "Rules/BwGameRules.h"
#include "Sim/Hits/BwShotHit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace BwSimAttackModifiersTestPrivate
{
// A tower at the origin carrying one attack modifier, and enemies standing still around it.
class BwSimAttackModifiersTest : public ::testing::Test
{
protected:
    int32 AddTower(const EBwTrait Trait, const EBwAttackModifier Modifier)
    {
        FBwTraining Training;
        Training.AttackModifiers = {Modifier};
        return Board.State.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {Trait}), FVector::ZeroVector, 1,
                                    Training, 0);
    }
    int32 Spawn(const double X, const double Y = 0.0, const float Health = 10000.0f)
    {
        return BwSpawnTestEnemyAt(Board, FVector(X, Y, 0.0), BwMakeTestEnemyStats(Health, 0.0f));
    }
    FBwSimTower& Tower(const int32 TowerId) { return BwGetTestTower(Board, TowerId); }
    // Damage is read as lost health, so it adds up over a test; to measure a single blow, subtract
    // what was lost before it.
    float Taken(const int32 EnemyId)
    {
        return Board.GetEnemy(EnemyId).Stats.MaxHealth - Board.GetEnemy(EnemyId).Health;
    }

    FBwSimTestBoard Board;
    FBwModifierRules& Modifiers() { return Board.Rules->Modifiers; }
};
} // namespace BwSimAttackModifiersTestPrivate

using namespace BwSimAttackModifiersTestPrivate;

TEST_F(BwSimAttackModifiersTest, AClusterShellsRingOfBlastsTurnsFromShotToShot)
{
    const int32 TowerId = AddTower(EBwTrait::Splash, EBwAttackModifier::ClusterShell);
    // Blasts of radius 20 round a splash of 100, the outer ones 100 out.
    Modifiers().ClusterRadiusShare = 0.2f;
    Modifiers().ClusterSpread = 1.0f;
    const FVector Impact(1000.0, 0.0, 0.0);
    struct FCase
    {
        int32 Blasts;
        int32 AttackCount;
        double Angle;
        double Out;
        float Share;
    };
    // The miss at 0.7 before the first attack shows that the ring really turns. That spot is 2 ×
    // 100 × sin(0.35), about 69, away from the blast at 0, well beyond the radius of 20.
    const FCase Cases[] = {
        // The centre blast alone: one of n blasts; one blast asked for still makes two.
        {4, 0, 0.0, 0.0, 0.25f},
        {1, 0, 0.0, 0.0, 0.5f},
        // The first outer blast lies at 0 radians, then 0.7 further round with each attack.
        {4, 0, 0.0, 100.0, 0.25f},
        {4, 0, 0.7, 100.0, 0.0f},
        {4, 1, 0.7, 100.0, 0.25f},
        {4, 2, 1.4, 100.0, 0.25f},
        {4, 1, 0.7 + 2.0 * 3.14159265358979 / 3.0, 100.0, 0.25f},
        {2, 1, 0.7, 100.0, 0.5f},
    };
    for (const FCase& Case : Cases)
    {
        Modifiers().ClusterBlasts = Case.Blasts;
        Tower(TowerId).AttackCount = Case.AttackCount;
        const int32 EnemyId =
            Spawn(Impact.X + Case.Out * std::cos(Case.Angle), Impact.Y + Case.Out * std::sin(Case.Angle));
        TArray<FBwClusterShare> Shares;

        Board.State.ClusterShell(Tower(TowerId), Impact, 100.0f, Shares);

        float Share = 0.0f;
        for (const FBwClusterShare& Entry : Shares)
        {
            Share += Entry.EnemyId == EnemyId ? Entry.Share : 0.0f;
        }
        EXPECT_FLOAT_EQ(Share, Case.Share)
            << Case.Blasts << " blasts, attack " << Case.AttackCount << " at " << Case.Angle;
        // The enemy has to go before the next case; the size check after the loop counts on an
        // empty field too.
        Board.State.RemoveEnemyById(EnemyId);
    }

    // Wide blasts close together all reach the impact point: a share of 1.
    Modifiers().ClusterBlasts = 4;
    // Now each blast has the full splash radius of 100 and the outer ones lie just 10 out, so all
    // four cover the centre. Their 4 × 0.25 arrive as a single entry, not as four.
    Modifiers().ClusterRadiusShare = 1.0f;
    Modifiers().ClusterSpread = 0.1f;
    const int32 Centre = Spawn(Impact.X, Impact.Y);
    TArray<FBwClusterShare> Shares;
    Board.State.ClusterShell(Tower(TowerId), Impact, 100.0f, Shares);
    ASSERT_EQ(Shares.size(), 1u);
    EXPECT_EQ(Shares[0].EnemyId, Centre);
    EXPECT_FLOAT_EQ(Shares[0].Share, 1.0f);
}

// Stacks are limited by time, not by the number of hits. No board step runs here, so the hit
// itself has to notice from SlowEndTime that the slow is over.
TEST_F(BwSimAttackModifiersTest, ColdStacksGrowOncePerStackTimeAndStartOverAfterTheSlowEnds)
{
    const int32 TowerId = AddTower(EBwTrait::Slow, EBwAttackModifier::ColdStacks);
    const int32 EnemyId = Spawn(500.0);
    FBwSimState& State = Board.State;
    const FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
    const auto Hit = [&]
    { State.HitEnemy(Tower(TowerId), EnemyId, 0.0f, false, false, EBwTrait::Slow, EBwDamageKind::Hit, nullptr); };

    // Five hits within one stack time: one stack.
    for (int32 Index = 0; Index < 5; ++Index)
    {
        State.SimTime = 0.05 * Index;
        Hit();
    }
    EXPECT_EQ(Enemy.ColdStacks, 1);
    ASSERT_TRUE(Enemy.bSlowed);
    State.SimTime = Modifiers().ColdStackSeconds;
    Hit();
    EXPECT_EQ(Enemy.ColdStacks, 2);

    // The slow ran out before the next hit: back to one stack.
    State.SimTime = Enemy.SlowEndTime + 0.01;
    Hit();
    EXPECT_EQ(Enemy.ColdStacks, 1);
}

// The expected values follow strength × (1 + 0.5 × (stacks − 1)), cut to the cap of 0.5 but not
// below the strength passed in. Two stacks at 0.2 give 0.3; three at 0.3 would give 0.6 and stop
// at 0.5; 0.6 is above the cap already and stays.
TEST_F(BwSimAttackModifiersTest, AColdStackSlowIsNeverWeakerThanItsOwnStrengthNorStrongerThanTheCap)
{
    const int32 TowerId = AddTower(EBwTrait::Slow, EBwAttackModifier::ColdStacks);
    const float Held = Tower(TowerId).Training.GetAttackModifierStrength(
        Tower(TowerId).Spec, EBwAttackModifier::ColdStacks, Board.Rules.Get());
    ASSERT_FLOAT_EQ(Held, 1.0f);
    Modifiers().ColdMaxSlow = 0.5f;
    Modifiers().ColdDepthStep = 0.5f;
    struct FCase
    {
        int32 Stacks;
        float Strength;
        float Expected;
    };
    const FCase Cases[] = {
        {3, 0.6f, 0.6f},
        {3, 0.3f, 0.5f},
        {1, 0.3f, 0.3f},
        {2, 0.2f, 0.3f},
    };
    FBwSimState& State = Board.State;
    for (const FCase& Case : Cases)
    {
        const int32 EnemyId = Spawn(500.0);
        FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
        // Slowed, with the stacks it has and the next one due now.
        Enemy.bSlowed = true;
        // The slow must still be running, or the stacks would start over.
        Enemy.SlowEndTime = State.SimTime + 10.0;
        // One stack fewer than the case names, since the call adds the one that is due.
        Enemy.ColdStacks = Case.Stacks - 1;
        Enemy.ColdEndTime = State.SimTime;
        EXPECT_FLOAT_EQ(State.ApplyColdStacks(Tower(TowerId), EnemyId, Case.Strength), Case.Expected)
            << Case.Stacks << " stacks at " << Case.Strength;
        EXPECT_EQ(Enemy.ColdStacks, Case.Stacks);
    }

    // Without rules the strength comes back as it was.
    const int32 EnemyId = Spawn(500.0);
    State.Rules = nullptr;
    EXPECT_FLOAT_EQ(State.ApplyColdStacks(Tower(TowerId), EnemyId, 0.2f), 0.2f);
    EXPECT_EQ(Board.GetEnemy(EnemyId).ColdStacks, 0);
}

// The rules ask for a hit every 0.05 s, but the gap is held at 0.1 s. Ten hits then fit into the
// orbit of 1 s, and the next one due is 0.05 + 10 × 0.1 = 1.05.
TEST_F(BwSimAttackModifiersTest, AnOrbitStrikesTheLoopAtMostEveryTenthOfASecond)
{
    const int32 TowerId = AddTower(EBwTrait::Boomerang, EBwAttackModifier::Orbit);
    Modifiers().OrbitSeconds = 1.0f;
    Modifiers().OrbitHitSeconds = 0.05f;
    const int32 EnemyId = Spawn(500.0);
    FBwSimTower& Record = Tower(TowerId);
    FBwSimState& State = Board.State;
    BwFireTestShot(Board, TowerId, EnemyId);
    ASSERT_DOUBLE_EQ(Record.OrbitUntil, 1.0);
    // The throw's own damage is set aside, so that the orbit's hits are compared alone.
    const float Thrown = Taken(EnemyId);

    // Ticks at 0.05, 0.15, ... 0.95, one for each step that reaches the next.
    int32 Steps = 0;
    // StepOrbit marks the end of the orbit with a negative OrbitUntil.
    while (Record.OrbitUntil >= 0.0)
    {
        State.SimTime = FBwSimTestBoard::StepSeconds * ++Steps;
        State.StepOrbit(Record);
    }
    EXPECT_NEAR(Taken(EnemyId) - Thrown, 10.0f * Record.OrbitDamage, 1e-2f);
    EXPECT_NEAR(Record.NextOrbitHit, 1.05, 1e-9);
    // With an orbit damage of 0 the comparison above would hold without a single hit.
    EXPECT_GT(Record.OrbitDamage, 0.0f);
}

// The blast deals the health passed in, limited to MartyrMaxSummons times the tower's
// SummonHealth, times the health share and the modifier's strength. The second case passes the
// health of 100 summons to run into that limit.
TEST_F(BwSimAttackModifiersTest, AMartyrBlastSparesTheFoeAndBringsAtMostAFewSummonsWorth)
{
    const int32 TowerId = AddTower(EBwTrait::Summon, EBwAttackModifier::Martyrs);
    FBwSimTower& Record = Tower(TowerId);
    const float SummonHealth = Record.GetStats(Board.Rules.Get()).SummonHealth;
    const float Held =
        Record.Training.GetAttackModifierStrength(Record.Spec, EBwAttackModifier::Martyrs, Board.Rules.Get());
    ASSERT_GT(Held, 0.0f);
    const float Radius = Modifiers().MartyrRadius;
    const FVector FoeAt(1000.0, 0.0, 0.0);
    const int32 Foe = Spawn(FoeAt.X);
    const int32 Near = Spawn(FoeAt.X + Radius - 10.0);
    const int32 Far = Spawn(FoeAt.X + Radius + 10.0);
    struct FCase
    {
        float Health;
        float Damage;
    };
    const FCase Cases[] = {
        {10.0f, 10.0f * Modifiers().MartyrHealthShare * Held},
        {SummonHealth * 100.0f, SummonHealth * Modifiers().MartyrMaxSummons * Modifiers().MartyrHealthShare * Held},
        {0.0f, 0.0f},
    };
    for (const FCase& Case : Cases)
    {
        // Near keeps its wounds from case to case, so each blast is measured from the health lost
        // so far.
        const float Before = Taken(Near);
        Board.State.MartyrBlast(Record, Foe, FoeAt, Case.Health);
        EXPECT_NEAR(Taken(Near) - Before, Case.Damage, 1e-3f) << Case.Health;
    }
    EXPECT_EQ(Taken(Foe), 0.0f);
    EXPECT_EQ(Taken(Far), 0.0f);
    EXPECT_EQ(BwDamageReports(Board, Near)[0].second, 5);

    // Without rules there is no blast.
    const float Before = Taken(Near);
    Board.State.Rules = nullptr;
    Board.State.MartyrBlast(Record, Foe, FoeAt, 10.0f);
    EXPECT_EQ(Taken(Near), Before);
}
