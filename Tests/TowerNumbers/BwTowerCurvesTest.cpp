/*
 * Exercises a stepwise measurement of what a roster's towers achieve for their gold.
 * FBwTowerCurves plans its steps from the rules when it is built, then fills Table as Step is
 * called until State is Done; BwRunTowerCurvesToEnd gives the finished table in one call. Some
 * tests run it whole, others call single measurements such as MeasureTower or GetLiftedTower on a
 * fresh object. Plan, benchmark and wave mix are there right after construction, so the rules have
 * to be filled before that.
 */
#include "TowerNumbers/BwTowerCurves.h"

#include "BwTowerNumbersTestSupport.h"
#include "Rules/BwEnemyDefinition.h"
#include "TowerNumbers/BwEffectiveDamage.h"
#include "TowerNumbers/BwTowerStatLayers.h"

#include <gtest/gtest.h>

namespace BwTowerCurvesTestPrivate
{
using namespace BwTowerNumbersTest;
using T = EBwTrait;

// Gives each test its own rules and tower kinds. Kinds holds strong references, so the definitions
// stay alive while Rules->Towers and the tests use the pointers to them.
class BwTowerCurvesTest : public ::testing::Test
{
protected:
    // Name matters, because a run finds its benchmark and standard kinds by display name. The new
    // tower is Kinds.back() until the next call, which lets a test still change it.
    UBwTowerDefinition* AddTower(const char* const Name, const FBwTowerSpec& Spec)
    {
        Kinds.push_back(MakeTowerDefinition(Spec));
        Kinds.back()->Spec.DisplayName = FText::FromString(Name);
        Rules->Towers.push_back(Kinds.back().Get());
        return Kinds.back().Get();
    }

    // The guard ends a run that never reaches Done, so a broken run fails in the caller's checks
    // instead of hanging. Progress has to stay below 1 until Done, so that 1 can be read as
    // finished.
    static void StepToEnd(FBwTowerCurves& Curves)
    {
        for (int32 Guard = 0; Guard < 100000 && Curves.State != EBwCurvesState::Done; ++Guard)
        {
            Curves.Step();
            if (Curves.State != EBwCurvesState::Done)
            {
                EXPECT_LT(BwCurvesProgress(Curves), 1.0f);
            }
        }
    }

    TStrongObjectPtr<UBwGameRules> Rules = MakeRules();
    TArray<TStrongObjectPtr<UBwTowerDefinition>> Kinds;
};

TEST_F(BwTowerCurvesTest, ARunMeasuresTheRosterInItsPlannedSteps)
{
    FBwTowerSpec Marksman = MakeSpec(T::Crit);
    // Tier 1 costs 100, so all three tiers of the Marksman come to 100 + 1500 + 3000 = 4600 gold.
    Marksman.Upgrades = {MakeUpgrade(1500), MakeUpgrade(3000)};
    AddTower("Marksman", Marksman);
    AddTower("blaze", MakeSpec(T::Burn));
    // Not a fighter, but it brings Poison to Plaguefire.
    AddTower("Plague", MakeSpec(T::Poison, EBwDelivery::None));
    FBwTowerCurves Curves(Rules.Get());
    // 81 budgets, 37 steps for each of 2 fighters, 2 for each of Plaguefire's 5 entries, 4 x 3 x 2 pairs, 10 moves.
    EXPECT_EQ(Curves.StepsPlanned, 81 + 74 + 2 * 335 + 24 + 10);
    // Names match in any case: the tower added as "blaze" serves as the benchmark Blaze. Plague is
    // not a standard kind.
    EXPECT_EQ(Curves.BenchmarkTower, Kinds[1].Get());
    EXPECT_EQ(Curves.Table.Benchmark, FString("Blaze"));
    EXPECT_EQ(Curves.Table.StandardKinds, (TArray<FString>{"Marksman", "Blaze"}));
    StepToEnd(Curves);
    EXPECT_EQ(BwCurvesProgress(Curves), 1.0f);
    // Every fusion but Plaguefire lacks a tower: dropped, and the plan shrank with it.
    EXPECT_EQ(Curves.Table.WebsTotal, 5);
    EXPECT_EQ(Curves.Table.WebsPlayed, 5);
    // The 670 steps planned for fusion entries shrink to 10, so the plan falls from 859 to 199.
    // StepsDone must meet the smaller plan.
    EXPECT_EQ(Curves.StepsPlanned, 81 + 74 + 10 + 24 + 10);
    EXPECT_EQ(Curves.StepsDone, Curves.StepsPlanned);

    const FBwCurveTable& Table = Curves.Table;
    // Row.Group is used as an index here, so another group would need a larger array.
    int32 Counts[3] = {};
    for (const FBwCurveRow& Row : Table.Rows)
    {
        ++Counts[Row.Group];
        if (Row.Group == BwCurveRowGroup::Pair)
        {
            EXPECT_TRUE(Row.bLifted) << *Row.Name;
            EXPECT_GE(Row.Lift[0], 1.0f);
            EXPECT_GE(Row.Lift[1], 1.0f);
        }
        if (Row.Group == BwCurveRowGroup::Signature)
        {
            EXPECT_EQ(Row.Name, FString("Plaguefire"));
            EXPECT_TRUE(Row.bWeb);
        }
    }
    EXPECT_EQ(Counts[BwCurveRowGroup::Single], 44);
    EXPECT_EQ(Counts[BwCurveRowGroup::Pair], 24);
    EXPECT_EQ(Counts[BwCurveRowGroup::Signature], 5);
    EXPECT_EQ(Table.Rows[0].Name, FString("Marksman"));
    EXPECT_EQ(Table.Rows[0].Gold, 100);
    EXPECT_EQ(Table.Standard.size(), 81u);
    EXPECT_EQ(Table.Skills.size(), 10u);
    ASSERT_EQ(Table.Power.size(), 2u);
    // No power point below a kind's total cost (4600 for the Marksman).
    EXPECT_EQ(Table.Power[0].Points.size(), 13u);
    // 5000 is the first budget of the power curve that covers the 4600.
    EXPECT_EQ(Table.Power[0].Points[0].Gold, 5000.0);
    EXPECT_TRUE(Table.Power[1].bDot);
    for (const FBwCurveLift& Lift : Table.Lifts)
    {
        // The others are lifted to the benchmark, so it has no entry itself.
        EXPECT_NE(Lift.Kind, FString("blaze"));
        EXPECT_GE(Lift.Factor, 1.0f);
    }
}

TEST_F(BwTowerCurvesTest, WithoutStandardKindsTheStandardIsZeroAndSkillsLiftNothing)
{
    // Sniper is not a standard kind, so this roster has neither a benchmark nor a standard, and
    // the run must still complete.
    AddTower("Sniper", MakeSpec(T::Crit));
    const FBwCurveTable Table = BwRunTowerCurvesToEnd(Rules.Get());
    EXPECT_TRUE(Table.bComplete);
    EXPECT_TRUE(Table.Benchmark.IsEmpty());
    for (const FBwStandardPoint& Point : Table.Standard)
    {
        EXPECT_EQ(Point.Figures.Values[0][0].Single, 0.0f);
    }
    for (const FBwSkillLift& Lift : Table.Skills)
    {
        // With a standard of 0 there is nothing to form a ratio from, so all three must come out
        // as 1, which means no change.
        EXPECT_EQ(Lift.Ratio, (std::array<float, 3>{1.0f, 1.0f, 1.0f}));
    }
    for (const FBwCurveRow& Row : Table.Rows)
    {
        EXPECT_FALSE(Row.bLifted);
    }
    // Null rules are accepted and give a table that isn't complete.
    EXPECT_FALSE(BwRunTowerCurvesToEnd(nullptr).bComplete);
}

TEST_F(BwTowerCurvesTest, MeasuringATower)
{
    const UBwTowerDefinition* const Marksman = AddTower("Marksman", MakeSpec(T::Crit));
    FBwTowerCurves Curves(Rules.Get());
    const FBwLevelledTower Tower = BwMakeLevelledTower(*Marksman, 4, Rules.Get());
    EXPECT_EQ(Tower.Level, 4);
    EXPECT_EQ(Tower.Cost, Marksman->Spec.GetCostToTier(4, Rules.Get()));
    EXPECT_EQ(Tower.Stats.Damage, BwGetTowerStats(Marksman->Spec, 4, 1, Rules.Get()).Damage);

    FBwCurveFigures Figures;
    // Starts as true so that the check below proves MeasureTower writes it.
    bool bDot = true;
    Curves.MeasureTower(Tower.Spec, Tower.Stats, nullptr, Figures, bDot, false);
    EXPECT_FALSE(bDot);
    const FBwTowerDps Plain = BwEstimateTowerDps(Tower.Spec, Tower.Stats, {0.0f, 0.2f, 0.0f, 1.0f}, 1.0f, Rules.Get());
    // The second index is the column: 0 is armour 0 and BwCurveMixColumn is the wave mix. This
    // tower deals no damage over time, and its sets of figures agree in the columns compared.
    EXPECT_EQ(Figures.Values[0][0], (FBwCurveMeasures{Plain.Single, Plain.Group, Plain.Crowd, Plain.Start}));
    EXPECT_EQ(Figures.Values[1][3], Figures.Values[0][3]);
    EXPECT_EQ(Figures.Values[2][BwCurveMixColumn], Figures.Values[0][BwCurveMixColumn]);

    // The cascade at armour 30 is the one at 20; at 0 the one at 0; the start grows with the single.
    std::array<FBwTowerDps, 2> Cascade;
    // The cascade is worth 4 at armour 0 and 2 at armour 20 and runs straight between them. Column
    // 2 is armour 12, so it adds 4 - 2 x 12 / 20 = 2.8.
    Cascade[0].Single = 4.0f;
    Cascade[1].Single = 2.0f;
    FBwCurveFigures Webbed;
    Curves.MeasureTower(Tower.Spec, Tower.Stats, &Cascade, Webbed, bDot, true);
    EXPECT_FLOAT_EQ(Webbed.Values[0][0].Single, Figures.Values[0][0].Single + 4.0f);
    EXPECT_FLOAT_EQ(Webbed.Values[0][4].Single, Figures.Values[0][4].Single + 2.0f);
    EXPECT_FLOAT_EQ(Webbed.Values[0][2].Single, Figures.Values[0][2].Single + 2.8f);

    // Below its cost a budget buys a share of one tower at tier 1.
    float LevelsPast = 1.0f;
    FBwCurveFigures Share;
    // 50 gold is half of the 100 that tier 1 costs, so the figures are half of tier 1's.
    // LevelsPast was set to 1 to show that the call resets it to 0.
    Curves.MeasureAtGold(*Marksman, 50.0, Share, LevelsPast, true);
    FBwCurveFigures TierOne;
    Curves.MeasureTower(Marksman->Spec, BwGetTowerStats(Marksman->Spec, 1, 1, Rules.Get()), nullptr, TierOne, bDot,
                        true);
    EXPECT_EQ(LevelsPast, 0.0f);
    EXPECT_FLOAT_EQ(Share.Values[0][0].Single, TierOne.Values[0][0].Single * 0.5f);
    // 1000 gold goes well beyond the price of tier 1, and LevelsPast has to show it.
    Curves.MeasureAtGold(*Marksman, 1000.0, Share, LevelsPast, true);
    EXPECT_GT(LevelsPast, 0.0f);
}

TEST_F(BwTowerCurvesTest, LiftingToTheBenchmark)
{
    const UBwTowerDefinition* const Blaze = AddTower("Blaze", MakeSpec(T::Burn));
    const UBwTowerDefinition* const Weak = AddTower("Weak", MakeSpec(T::Crit));
    // Has to come before the next AddTower, while Kinds.back() is still Weak. Damage of 1 instead
    // of the default 10 puts it below the benchmark.
    Kinds.back()->Spec.Stats.Damage = 1.0f;
    const UBwTowerDefinition* const Bank = AddTower("Bank", MakeSpec(T::Income, EBwDelivery::None));
    FBwTowerCurves Curves(Rules.Get());
    // The benchmark needs no lift to itself and Bank doesn't attack: both keep a factor of 1 and
    // leave no entry in Lifts.
    EXPECT_EQ(Curves.GetLiftedTower(*Blaze, 3).Factor, 1.0f);
    EXPECT_EQ(Curves.GetLiftedTower(*Bank, 3).Factor, 1.0f);
    EXPECT_TRUE(Curves.Table.Lifts.empty());
    const FBwLiftedTower Lifted = Curves.GetLiftedTower(*Weak, 3);
    EXPECT_GT(Lifted.Factor, 1.0f);
    // However weak a kind is, its factor has to stay within 50.
    EXPECT_LE(Lifted.Factor, 50.0f);
    ASSERT_EQ(Curves.Table.Lifts.size(), 1u);
    EXPECT_EQ(Curves.Table.Lifts[0].Kind, FString("Weak"));
    // The factor multiplies the damage of the levelled tower. The definition keeps its own damage,
    // which the right-hand side reads again after the lift.
    EXPECT_FLOAT_EQ(Lifted.Tower.Stats.Damage, BwMakeLevelledTower(*Weak, 3, Rules.Get()).Stats.Damage * Lifted.Factor);
    // Once lifted, the kind is kept: no second lift entry.
    Curves.GetLiftedTower(*Weak, 3);
    EXPECT_EQ(Curves.Table.Lifts.size(), 1u);
}

TEST_F(BwTowerCurvesTest, TheWaveMixAndItsPoints)
{
    TStrongObjectPtr<UBwEnemyDefinition> Grunt(NewObject<UBwEnemyDefinition>());
    Grunt->DisplayName = FText::FromString("Grunt");
    TStrongObjectPtr<UBwEnemyDefinition> Knight(NewObject<UBwEnemyDefinition>());
    Knight->DisplayName = FText::FromString("Knight");
    Knight->Armor = 12.0f;
    Knight->SplitsInto = Grunt.Get();
    Knight->SplitCount = 2;
    FBwEndlessEnemy First;
    First.Enemy = Grunt.Get();
    First.Weight = 3.0f;
    FBwEndlessEnemy Second;
    Second.Enemy = Knight.Get();
    Second.Weight = 1.0f;
    Second.MaxInGroup = 5;
    FBwEndlessEnemy Late;
    Late.Enemy = Knight.Get();
    // Comes in too late for the mix. If it counted, the weights would no longer add up to 4 and
    // the shares below would change.
    Late.FirstWave = 31;
    Rules->Endless.Enemies = {First, Second, Late};
    FBwTowerCurves Curves(Rules.Get());
    // 29 a group (30 + 57 over 3 groups): Grunts 3 x 3/4 x 29, Knights 3 x 1/4 x 5 and two Grunts each.
    ASSERT_EQ(Curves.Table.Mix.size(), 2u);
    EXPECT_EQ(Curves.Table.Mix[0].Name, FString("Grunt"));
    EXPECT_NEAR(Curves.Table.Mix[0].Units, 65.25 + 7.5, 1e-9);
    EXPECT_NEAR(Curves.Table.Mix[1].Units, 3.75, 1e-9);
    // The armour columns' points come first; the Knight's armour 12 is one of them.
    EXPECT_EQ(Curves.Points.size(), 5u);
    // These are indices into Points, one for each kind in Mix. The Grunt's armour 0 is the first
    // column and the Knight shares column 2, so no sixth point is added.
    EXPECT_EQ(Curves.MixPoints, (TArray<int32>{0, 2}));
}
} // namespace BwTowerCurvesTestPrivate
