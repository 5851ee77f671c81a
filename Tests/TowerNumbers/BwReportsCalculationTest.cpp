/*
 * Drives the reports calculation, which runs a FBwTowerCurves bench in slices: each Advance call
 * takes a time budget, runs steps until it is spent and returns true once there is nothing left to
 * do. A budget of 0 gives exactly one step per call, and the tests use that to watch progress, to
 * compare a sliced run with one made in a single call, and to take the rules away halfway. The
 * phase texts and the axis steps are checked without running the bench.
 */
#include "TowerNumbers/BwReportsCalculation.h"

#include "BwTowerNumbersTestSupport.h"
#include "TowerNumbers/BwCurveTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace BwReportsCalculationTestPrivate
{
using namespace BwTowerNumbersTest;

// Rules is made by its initializer, before SetUp adds the towers to it.
class BwReportsCalculationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // PhaseTexts counts on exactly these two kinds; a third would change its eight pairs.
        for (const char* const Name : {"Marksman", "Blaze"})
        {
            Kinds.push_back(MakeTowerDefinition(MakeSpec(FString(Name) == "Blaze" ? EBwTrait::Burn : EBwTrait::Crit)));
            Kinds.back()->Spec.DisplayName = FText::FromString(Name);
            Rules->Towers.push_back(Kinds.back().Get());
        }
    }

    TStrongObjectPtr<UBwGameRules> Rules = MakeRules();
    // Strong references of the test's own, so the tower definitions stay alive as long as the
    // fixture does.
    TArray<TStrongObjectPtr<UBwTowerDefinition>> Kinds;
};

// The reports screen refreshes when this figure changes: it must move with every step, also where a step moves
// the bench to its next part and the place within the part starts again.
TEST_F(BwReportsCalculationTest, TheProgressFigureWeighsStepsPartAndPlace)
{
    FBwReportsCalculation Calculation(Rules.Get());
    // The figure is StepsDone × 100000 + State × 1000 + Index: 3 steps, Pairs (3) and place 12
    // give 300000 + 3000 + 12. The last row is beyond the int32 range, so the sum has to be made
    // in 64 bits.
    const struct
    {
        int32 StepsDone;
        EBwCurvesState State;
        int32 Index;
        int64 Figure;
    } Cases[] = {
        {0, EBwCurvesState::Standard, 0, 0},
        {0, EBwCurvesState::Standard, 1, 1},
        {3, EBwCurvesState::Pairs, 12, 303012},
        {4, EBwCurvesState::Power, 0, 404000},
        {25000, EBwCurvesState::Webs, 999, 2500006999},
    };
    for (const auto& Case : Cases)
    {
        Calculation.Curves.StepsDone = Case.StepsDone;
        Calculation.Curves.State = Case.State;
        Calculation.Curves.Index = Case.Index;
        EXPECT_EQ(Calculation.GetProgressFigure(), Case.Figure) << Case.StepsDone;
    }
    // Over a real run every step gives a new figure.
    FBwReportsCalculation Running(Rules.Get());
    int64 Last = Running.GetProgressFigure();
    // The cap keeps the test short; IsDone matters because a finished run takes no more steps and
    // its figure would stand still.
    for (int32 Call = 0; Call < 40 && !Running.IsDone(); ++Call)
    {
        Running.Advance(0.0);
        EXPECT_NE(Running.GetProgressFigure(), Last) << Call;
        Last = Running.GetProgressFigure();
    }
}

TEST_F(BwReportsCalculationTest, ABudgetSpentByOneStepStillRunsThatStepAndNoMore)
{
    FBwReportsCalculation Calculation(Rules.Get());
    // A bare bench on the same rules, stepped by hand, shows where exactly one step per call
    // should have led.
    FBwTowerCurves Twin(Rules.Get());
    // A budget of nothing has elapsed after every step: each call is one step, as the bench's own.
    for (int32 Call = 0; Call < 30; ++Call)
    {
        // False means there is more to do, so the bench has to be longer than these thirty steps.
        EXPECT_FALSE(Calculation.Advance(0.0));
        Twin.Step();
        ASSERT_EQ(Calculation.Curves.State, Twin.State) << Call;
        ASSERT_EQ(Calculation.Curves.Index, Twin.Index) << Call;
        ASSERT_EQ(Calculation.Curves.StepsDone, Twin.StepsDone) << Call;
    }
    EXPECT_GT(Calculation.TotalSeconds, 0.0);
    EXPECT_EQ(Calculation.ShownSeconds, Calculation.TotalSeconds);
    EXPECT_FALSE(Calculation.bDone);
}

TEST_F(BwReportsCalculationTest, TheFiguresDoNotDependOnTheSlices)
{
    FBwReportsCalculation Whole(Rules.Get());
    // A budget this large never runs out, so one call does the whole run.
    EXPECT_TRUE(Whole.Advance(1e9));
    EXPECT_TRUE(Whole.bDone);
    EXPECT_TRUE(Whole.GetData().bComplete);

    FBwReportsCalculation Sliced(Rules.Get());
    // Starts at 1 because the call that finishes ends the loop without being counted in its body.
    int32 Calls = 1;
    while (!Sliced.Advance(0.0))
    {
        ++Calls;
    }
    // Makes sure the run really was cut into many slices; otherwise the comparison below would
    // prove little.
    EXPECT_GT(Calls, 100);
    const FBwCurveTable& A = Whole.GetData();
    const FBwCurveTable& B = Sliced.GetData();
    // Has to stop the test on a mismatch, as the loop below indexes B's rows by A's count.
    ASSERT_EQ(A.Rows.size(), B.Rows.size());
    for (size_t Row = 0; Row < A.Rows.size(); ++Row)
    {
        EXPECT_EQ(A.Rows[Row].Name, B.Rows[Row].Name);
        // Compared exactly, without a tolerance: slicing may change when a step runs, but not what
        // it calculates.
        EXPECT_EQ(A.Rows[Row].Figures.Values[0][BwCurveMixColumn], B.Rows[Row].Figures.Values[0][BwCurveMixColumn]);
    }
    ASSERT_EQ(A.Power.size(), B.Power.size());
    EXPECT_EQ(A.Skills.size(), B.Skills.size());
    EXPECT_EQ(A.WebsPlayed, B.WebsPlayed);
    // Finished: no more steps, however often it is called.
    const int32 Steps = Sliced.Curves.StepsDone;
    EXPECT_TRUE(Sliced.Advance(1.0));
    EXPECT_EQ(Sliced.Curves.StepsDone, Steps);
}

TEST_F(BwReportsCalculationTest, RulesUnloadedMidwayEndItWithoutAnotherStep)
{
    // A rules object of its own, because it gets marked as garbage below and the fixture's must
    // stay valid.
    TStrongObjectPtr<UBwGameRules> Unloaded = MakeRules();
    Unloaded->Towers = Rules->Towers;
    FBwReportsCalculation Calculation(Unloaded.Get());
    EXPECT_FALSE(Calculation.Advance(0.0));
    const int32 Steps = Calculation.Curves.StepsDone;
    const int32 Index = Calculation.Curves.Index;
    // The object then fails Unreal's validity checks although Unloaded still points to it, as if
    // the rules had gone between two calls.
    Unloaded->MarkAsGarbage();
    EXPECT_TRUE(Calculation.Advance(1.0));
    // Only the state jumps to Done; steps and place stay where the last real step left them.
    EXPECT_EQ(Calculation.Curves.State, EBwCurvesState::Done);
    EXPECT_EQ(Calculation.Curves.StepsDone, Steps);
    EXPECT_EQ(Calculation.Curves.Index, Index);
    // What it has is shown, but it never claims a finished table.
    EXPECT_FALSE(Calculation.GetData().bComplete);
    EXPECT_TRUE(Calculation.IsDone());

    // Without rules from the start, the first call already reports the end, again without a
    // complete table.
    FBwReportsCalculation Without(nullptr);
    EXPECT_TRUE(Without.Advance(1.0));
    EXPECT_FALSE(Without.GetData().bComplete);
}

TEST_F(BwReportsCalculationTest, PhaseTexts)
{
    FBwTowerCurves Curves(Rules.Get());
    // Two kinds merged both ways at four levels: eight pairs.
    ASSERT_EQ(Curves.MergePairs.size(), 8u);
    struct FCase
    {
        EBwCurvesState State;
        int32 Index;
        int32 WebsPlayed;
        const char* Text;
    };
    // Merges count by Index, but webs by WebsPlayed, so the Webs row gives the two different
    // values. Standard and Levels have an Index other than 0 to show that their texts ignore it.
    const FCase Cases[] = {
        {EBwCurvesState::Standard, 3, 0, "The standard"},
        {EBwCurvesState::Skills, 0, 0, "Skill points"},
        {EBwCurvesState::Levels, 5, 0, "Every tower by level"},
        {EBwCurvesState::Pairs, 4, 0, "Merges, 4 of 8"},
        {EBwCurvesState::Power, 0, 0, "Power per gold"},
        {EBwCurvesState::Signatures, 0, 0, "Signatures"},
        {EBwCurvesState::Webs, 1, 2, "Playing signature webs, 2 of 5"},
        {EBwCurvesState::Done, 0, 0, "Done"},
    };
    for (const FCase& Case : Cases)
    {
        Curves.State = Case.State;
        Curves.Index = Case.Index;
        Curves.Table.WebsPlayed = Case.WebsPlayed;
        Curves.Table.WebsTotal = 5;
        EXPECT_EQ(Curves.GetPhaseText(), FString(Case.Text));
    }
    // A state number without a text of its own also reads Done.
    Curves.State = static_cast<EBwCurvesState>(9);
    EXPECT_EQ(Curves.GetPhaseText(), FString("Done"));
}

TEST(BwReportStepsTest, TheAxesStepsAreTheListedOnes)
{
    const std::span<const int32> Points = BwCurveSkillPointSteps();
    // Copied into a vector because std::span has no equality operator.
    EXPECT_EQ(std::vector<int32>(Points.begin(), Points.end()),
              (std::vector<int32>{0, 10, 25, 50, 100, 250, 500, 1000, 2000, 4000}));
    // The steps go 1, 2, 5 in each decade up to 1e7, then by whole decades to 1e9.
    const std::span<const double> Scores = BwReportScoreSteps();
    EXPECT_EQ(std::vector<double>(Scores.begin(), Scores.end()),
              (std::vector<double>{1e3, 2e3, 5e3, 1e4, 2e4, 5e4, 1e5, 2e5, 5e5, 1e6, 2e6, 5e6, 1e7, 1e8, 1e9}));
}
} // namespace BwReportsCalculationTestPrivate
