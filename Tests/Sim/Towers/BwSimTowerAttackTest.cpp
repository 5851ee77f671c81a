/*
 * Checks what one call of RunTowerAttack does for towers that fire no projectile: support towers
 * that strengthen others, and an eater with a frost nova. A test puts towers on a simulated board,
 * sets rules, clock or countdown by hand, calls the attack, and reads the outcome from the
 * returned bool, the tower's record and the lines in the board's event log. No turn loop runs
 * around these calls, so attack counts and time move on only when the test moves them. Most tests
 * try the same tower again after one change, so the order of steps is part of the check.
 */
#include "BwSimTestBoard.h"
#include "Rules/BwGameRules.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Towers/BwSimTowers.h"

#include <gtest/gtest.h>

// Not in an anonymous namespace: a unity build warns about tests derived from one.
class BwSimTowerAttackTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so towers, rules and clock never carry over
    // from one test to the next.
    FBwSimTestBoard Board;

    // Looks the record up again on each call. The id must belong to a tower on the board, because
    // the result is dereferenced without a check.
    FBwSimTower& Tower(const int32 TowerId) { return *Board.State.FindTower(TowerId); }
    int32 AddFighter(const FVector& Location)
    {
        return Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}), Location);
    }
};

TEST_F(BwSimTowerAttackTest, ASupportTowerActsWhileItsAuraOrReachTouchesAnotherTower)
{
    // The ranges are 1000, so a neighbour at 900 is touched and one at 1100 is not. A global aura
    // ignores the distance, and a reach of 0 gives nothing even at 900.
    struct FCase
    {
        const char* Name;
        FBwTowerSpec Spec;
        FVector Other;
        bool bActs;
    };
    const FCase Cases[] = {
        {"aura in range", BwMakeTestAuraSpec(0.3f, 1000.0f), {900, 0, 0}, true},
        {"aura out of range", BwMakeTestAuraSpec(0.3f, 1000.0f), {1100, 0, 0}, false},
        {"global aura", BwMakeTestAuraSpec(0.3f, 1000.0f, true), {50000, 0, 0}, true},
        {"reach in range", BwMakeTestReachSpec(0.3f, 1000.0f), {900, 0, 0}, true},
        {"reach without a bonus", BwMakeTestReachSpec(0.0f, 1000.0f), {900, 0, 0}, false},
    };
    for (const FCase& Case : Cases)
    {
        // A board per case keeps the neighbours and the event count of one case out of the next.
        FBwSimTestBoard CaseBoard;
        const int32 Support = CaseBoard.AddTower(Case.Spec, FVector::ZeroVector);
        FBwSimTower& Record = *CaseBoard.State.FindTower(Support);
        // Alone it must not act, since a tower is no receiver of its own aura or reach.
        EXPECT_FALSE(RunTowerAttack(CaseBoard.State, Record)) << Case.Name << ": alone";
        CaseBoard.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}), Case.Other);
        EXPECT_EQ(RunTowerAttack(CaseBoard.State, Record), Case.bActs) << Case.Name;
        EXPECT_EQ(CaseBoard.Events.Count("OnTowerFired"), Case.bActs ? 1 : 0) << Case.Name;
        // A support tower's attack is reported by the return value and the event; bActed stays
        // false even when it acted.
        EXPECT_FALSE(Record.bActed) << Case.Name;
    }
}

TEST_F(BwSimTowerAttackTest, ASupportTowerAsksAgainWhenATowerMovesAndWhomItsOverchargeChooses)
{
    FBwSimState& State = Board.State;
    const int32 Support = Board.AddTower(BwMakeTestAuraSpec(0.3f, 1000.0f), FVector::ZeroVector);
    const int32 Fighter = AddFighter({900, 0, 0});
    EXPECT_TRUE(RunTowerAttack(State, Tower(Support)));
    // From 900 to 1100 with a range of 1000: an answer remembered from the last call would still
    // say true.
    State.MoveTower(Fighter, {1100, 0, 0});
    EXPECT_FALSE(RunTowerAttack(State, Tower(Support))) << "moved out of range";
    State.MoveTower(Support, {200, 0, 0});
    EXPECT_TRUE(RunTowerAttack(State, Tower(Support))) << "the support moved after it";

    // In range is not enough: an Overcharge aura gives nothing to a tower that does not fight.
    FBwSimTestBoard OverchargeBoard;
    // With a single place to give, whoever is chosen decides the whole answer.
    OverchargeBoard.Rules->Modifiers.OverchargeTowers = 1;
    FBwTraining Overcharged;
    Overcharged.AttackModifiers = {EBwAttackModifier::Overcharge};
    FBwSimState& Charged = OverchargeBoard.State;
    const int32 Giver = Charged.AddTower(BwMakeTestAuraSpec(0.3f, 1000.0f), {0, 0, 0}, 1, Overcharged, 500);
    // Its 900 spent would win that one place if worth alone decided. It does not fight, so it is
    // no candidate and the giver has nobody to act for.
    Charged.AddTower(BwMakeTestReachSpec(0.0f, 10.0f), {100, 0, 0}, 1, FBwTraining(), 900);
    FBwSimTower& GiverRecord = *Charged.FindTower(Giver);
    ASSERT_TRUE(GiverRecord.Training.HasAttackModifier(GiverRecord.Spec, EBwAttackModifier::Overcharge));
    EXPECT_FALSE(RunTowerAttack(Charged, GiverRecord)) << "beside a support tower only";
    OverchargeBoard.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}), {300, 0, 0});
    EXPECT_TRUE(RunTowerAttack(Charged, GiverRecord)) << "beside a fighter";
}

TEST_F(BwSimTowerAttackTest, ACriticalAuraTowerPulsesItsAura)
{
    FBwTowerSpec Spec = BwMakeTestAuraSpec(0.3f, 1000.0f);
    // Borrows a ready-made Crit entry and appends it, so the aura spec's own traits keep their
    // places in the list.
    Spec.Traits.push_back(BwMakeTestTowerSpec(EBwDelivery::None, {EBwTrait::Crit}).Traits[0]);
    Spec.Stats.CritInterval = 2;
    const int32 Support = Board.AddTower(Spec, FVector::ZeroVector);
    AddFighter({500, 0, 0});
    Board.State.SimTime = 3.0;

    // The first attack of a rhythm of two is no crit.
    const int64 Version = Board.State.TowerVersion;
    ASSERT_TRUE(RunTowerAttack(Board.State, Tower(Support)));
    EXPECT_EQ(Board.Events.Lines.back(), "OnTowerFired 1 points 1 flags 0");
    EXPECT_EQ(Board.State.TowerVersion, Version);

    // Moved on by hand, so that the next attack is the second of the two and crits.
    ++Tower(Support).AttackCount;
    ASSERT_TRUE(RunTowerAttack(Board.State, Tower(Support)));
    EXPECT_EQ(Board.Events.Lines.back(), "OnTowerFired 1 points 1 flags 1");
    // The pulse's end is a point on the simulation clock, 3.0 plus the rules' duration, and not a
    // time left to count down.
    EXPECT_EQ(Tower(Support).AuraPulseUntil, 3.0 + Board.Rules->CritVariants.AuraPulseSeconds);
    // Receivers keep their aura sources cached under this version. Without the rise they would go
    // on using the strength from before the pulse.
    EXPECT_GT(Board.State.TowerVersion, Version);
}

TEST_F(BwSimTowerAttackTest, AnEaterSetsOffItsFrostNovaWhenAnEnemyIsNear)
{
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::None, {EBwTrait::Eat, EBwTrait::FrostNova});
    Spec.Stats.NovaRadius = 600.0f;
    Spec.Stats.NovaSeconds = 9.0f;
    const int32 Eater = Board.AddTower(Spec, FVector::ZeroVector);
    // Zero means ready. Neither this refusal nor the one with the rule off may spend it, because
    // it is not set again before the attack that has to succeed.
    Tower(Eater).NovaCountdown = 0.0f;
    EXPECT_FALSE(RunTowerAttack(Board.State, Tower(Eater)));

    const int32 Near = Board.SpawnEnemy(BwMakeTestEnemyStats(1000.0f), 500.0f);
    Board.Rules->Merge.bEaterNova = false;
    EXPECT_FALSE(RunTowerAttack(Board.State, Tower(Eater)));
    Board.Rules->Merge.bEaterNova = true;
    ASSERT_TRUE(RunTowerAttack(Board.State, Tower(Eater)));
    // Unlike a support tower's attack, the nova does mark the record as having acted.
    EXPECT_TRUE(Tower(Eater).bActed);
    EXPECT_EQ(Board.Events.Count("OnTowerFired 1 points 1 flags 2"), 1);
    // The countdown starts again at the spec's NovaSeconds, which makes the very next call fail.
    EXPECT_FLOAT_EQ(Tower(Eater).NovaCountdown, 9.0f);
    EXPECT_GT(Board.Events.DamageByEnemy[Near], 0.0f);
    // Not ready again until the countdown has run.
    EXPECT_FALSE(RunTowerAttack(Board.State, Tower(Eater)));
}
