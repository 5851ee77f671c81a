/*
 * Pins the arithmetic behind the tower curves, from the bottom up: reading a measure by number,
 * interpolating between two points, sampling a list of points by gold, and dividing a figure by
 * the sampled benchmark or standard. Figures are addressed by scenario, then column, then measure.
 * The small builders fill one cell and leave the others at zero, and several checks depend on
 * those zeros. The last two tests cover the names and labels of scenarios.
 */
#include "TowerNumbers/BwCurveTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace BwCurveTableTestPrivate
{
// Fills scenario 0 of the mix column alone, so other cells sampled from these points must read as
// zeros.
FBwStandardPoint MixPoint(const double Gold, const float Single, const float Group)
{
    FBwStandardPoint Point;
    Point.Gold = Gold;
    Point.Figures.Values[0][BwCurveMixColumn] = {Single, Group, 0.0f, 0.0f};
    return Point;
}

// The three ratios belong to 10,000, 1,000,000 and 100,000,000 gold, as the row test below shows.
FBwSkillLift Lift(const int32 Points, const float Low, const float Mid, const float High)
{
    FBwSkillLift Row;
    Row.Points = Points;
    Row.Ratio = {Low, Mid, High};
    return Row;
}
} // namespace BwCurveTableTestPrivate

// The reports screen reads the measure the player picked: past the three named ones everything is Start, also
// below them, where a clamp would have read Single.
TEST(BwCurveMeasures, GetNamesThreeMeasuresAndGivesStartForAnyOtherValue)
{
    const FBwCurveMeasures Figures{10.0f, 20.0f, 30.0f, 40.0f};
    // The last case is the lowest int32, written as a subtraction because 2147483648 doesn't fit
    // an int.
    const struct
    {
        int32 Measure;
        float Figure;
    } Cases[] = {{0, 10.0f}, {1, 20.0f}, {2, 30.0f}, {3, 40.0f}, {7, 40.0f}, {-1, 40.0f}, {-2147483647 - 1, 40.0f}};
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(Figures.Get(Case.Measure), Case.Figure) << Case.Measure;
    }
    // Get returns a reference, so a write through -1 lands in Start, the same field a read would
    // use.
    FBwCurveMeasures Written;
    Written.Get(1) = 5.0f;
    Written.Get(-1) = 6.0f;
    EXPECT_EQ(Written, (FBwCurveMeasures{0.0f, 5.0f, 0.0f, 6.0f}));
}

TEST(BwCurveTableTest, InterpolateLogLogFollowsTheLineOrFallsBackToAClampedStraightOne)
{
    struct FCase
    {
        const char* Name;
        double X, X0, X1;
        float Y0, Y1;
        float Expected;
    };
    // The first three cases lie on y = x / 10, a straight line on log-log axes: the square root of
    // 1000 is midway between 10 and 100 there, so the value is midway between 1 and 10. A zero has
    // no logarithm, so those cases use a plain line held at its ends: x = 5 between 0 and 10 turns
    // 2 and 4 into 3. Equal x values leave no width to divide by.
    const FCase Cases[] = {
        {"between on log-log axes", std::sqrt(1000.0), 10.0, 100.0, 1.0f, 10.0f, std::sqrt(10.0f)},
        {"extended past the upper end", 1000.0, 10.0, 100.0, 1.0f, 10.0f, 100.0f},
        {"extended below the lower end", 1.0, 10.0, 100.0, 1.0f, 10.0f, 0.1f},
        {"a zero value goes straight", 5.0, 0.0, 10.0, 0.0f, 10.0f, 5.0f},
        {"straight is held at the upper point", 20.0, 0.0, 10.0, 0.0f, 10.0f, 10.0f},
        {"straight is held at the lower point", -5.0, 0.0, 10.0, 0.0f, 10.0f, 0.0f},
        {"a first x of 0 goes straight", 5.0, 0.0, 10.0, 2.0f, 4.0f, 3.0f},
        {"equal x jumps to the upper value", 10.0000001, 10.0, 10.0, 2.0f, 4.0f, 4.0f},
    };
    for (const FCase& Case : Cases)
    {
        // The tolerance grows with values above 1: an expected 100 may be off by 0.01, an expected
        // 0.1 by 0.0001.
        EXPECT_NEAR(BwInterpolateLogLog(Case.X, Case.X0, Case.X1, Case.Y0, Case.Y1), Case.Expected,
                    1e-4f * std::max(1.0f, Case.Expected))
            << Case.Name;
    }
}

TEST(BwCurveTableTest, SampleCurveTableReadsTheStandardBySegment)
{
    using namespace BwCurveTableTestPrivate;
    // A table without points gives zeros instead of reading a missing entry.
    FBwCurveTable Table;
    EXPECT_EQ(BwSampleCurveTable(Table, 1000.0, 0, BwCurveMixColumn), FBwCurveMeasures{});

    // One point defines no slope, so its figures hold at any gold.
    Table.Standard.push_back(MixPoint(1000.0, 8.0f, 3.0f));
    EXPECT_EQ(BwSampleCurveTable(Table, 1e9, 0, BwCurveMixColumn), (FBwCurveMeasures{8.0f, 3.0f, 0.0f, 0.0f}));

    // The first segment grows tenfold per tenfold gold, the second doubles. So 100 gold gives 8 /
    // 10 = 0.8, and a million gives 160 * 2 = 320.
    Table.Standard.push_back(MixPoint(10000.0, 80.0f, 3.0f));
    Table.Standard.push_back(MixPoint(100000.0, 160.0f, 3.0f));
    // Below the first point the first segment's line goes on; beyond the last the last one's.
    EXPECT_NEAR(BwSampleCurveTable(Table, 100.0, 0, BwCurveMixColumn).Single, 0.8f, 1e-4f);
    EXPECT_NEAR(BwSampleCurveTable(Table, 1e6, 0, BwCurveMixColumn).Single, 320.0f, 1e-2f);
    // The square root of 1e9, about 31,623, is the log midpoint of the second segment, hence 80
    // times the root of 2.
    EXPECT_NEAR(BwSampleCurveTable(Table, std::sqrt(1e9), 0, BwCurveMixColumn).Single, 80.0f * std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(BwSampleCurveTable(Table, 5000.0, 0, BwCurveMixColumn).Group, 3.0f, 1e-5f);
    // Other scenarios and columns of these points are empty, and cells outside the grid are zeros.
    EXPECT_EQ(BwSampleCurveTable(Table, 5000.0, 1, BwCurveMixColumn), FBwCurveMeasures{});
    EXPECT_EQ(BwSampleCurveTable(Table, 5000.0, 3, 0), FBwCurveMeasures{});
    EXPECT_EQ(BwSampleCurveTable(Table, 5000.0, 0, -1), FBwCurveMeasures{});
}

TEST(BwCurveTableTest, LadderRowValueAtMovesBetweenItsThreeGolds)
{
    using namespace BwCurveTableTestPrivate;
    // Between the golds the ratio is linear in the logarithm of gold: 100,000 is halfway from
    // 10,000 to 1,000,000, so 1 and 2 give 1.5. Outside them the end ratio is held, which also
    // covers 0 gold, where a logarithm would fail.
    const FBwSkillLift Row = Lift(0, 1.0f, 2.0f, 4.0f);
    const std::pair<double, float> Cases[] = {
        {0.0, 1.0f},       {5000.0, 1.0f},     {10000.0, 1.0f},     {100000.0, 1.5f},
        {1000000.0, 2.0f}, {10000000.0, 3.0f}, {100000000.0, 4.0f}, {1e12, 4.0f},
    };
    for (const auto& [Gold, Expected] : Cases)
    {
        EXPECT_NEAR(BwLadderRowValueAt(Gold, Row), Expected, 1e-5f) << Gold;
    }
}

TEST(BwCurveTableTest, LadderValueAtInterpolatesOnLogPointsAndHoldsAtTheEnds)
{
    using namespace BwCurveTableTestPrivate;
    // An empty ladder gives 1, which changes nothing when used as a factor.
    FBwCurveTable Table;
    EXPECT_EQ(BwLadderValueAt(Table, 25, 1e6), 1.0f);

    // Each row here has the same ratio at all three golds, so the results depend on the points
    // alone.
    Table.Skills.push_back(Lift(9, 2.0f, 2.0f, 2.0f));
    EXPECT_EQ(BwLadderValueAt(Table, 500, 1e6), 2.0f) << "one row";

    Table.Skills.push_back(Lift(99, 3.0f, 3.0f, 3.0f));
    Table.Skills.push_back(Lift(999, 5.0f, 5.0f, 5.0f));
    // The scale uses points plus one, which keeps 0 points valid. For 315 points, log(316 / 100) /
    // log(1000 / 100) is about 0.5, and 3 and 5 give 4.
    const std::pair<int32, float> Cases[] = {
        {0, 2.0f},                // at or below the first row
        {9, 2.0f},   {31, 2.5f},  // log(32 / 10) / log(100 / 10) = 0.505...
        {99, 3.0f},  {315, 4.0f}, // halfway between 100 and 1000 on a log scale
        {999, 5.0f}, {100000, 5.0f},
    };
    for (const auto& [Points, Expected] : Cases)
    {
        EXPECT_NEAR(BwLadderValueAt(Table, Points, 1e6), Expected, 0.02f) << Points;
    }
}

namespace BwCurveTableTestPrivate
{
// Only the single measure of scenario 0, column 0 is set; the zero group measure later serves as
// the zero reference.
FBwPowerPoint MakePowerPoint(const double Gold, const float Single)
{
    FBwPowerPoint Point;
    Point.Gold = Gold;
    Point.Figures.Values[0][0].Single = Single;
    return Point;
}

// A benchmark curve of two points, 10 a second at 100 gold and 40 at 400, and a standard of one point.
FBwCurveTable MakeTable()
{
    FBwCurveTable Table;
    Table.Benchmark = "Blaze";
    // Finish each entry before adding the next: emplace_back may move the array's elements and
    // leave this reference dangling.
    FBwPowerCurve& Other = Table.Power.emplace_back();
    Other.Kind = "Marksman";
    Other.Points = {MakePowerPoint(100.0, 99.0)};
    FBwPowerCurve& Blaze = Table.Power.emplace_back();
    // Spelled in lower case on purpose, since the lookup of the benchmark must ignore case. The
    // other curve comes first, so taking the first one would show up as 99.
    Blaze.Kind = "blaze";
    Blaze.Points = {MakePowerPoint(100.0, 10.0), MakePowerPoint(400.0, 40.0)};
    FBwStandardPoint& Standard = Table.Standard.emplace_back();
    Standard.Gold = 100.0;
    Standard.Figures.Values[0][0].Single = 5.0f;
    return Table;
}
} // namespace BwCurveTableTestPrivate

TEST(BwCurveTableTest, TheBenchmarkCurveAndTheRatiosAgainstIt)
{
    using namespace BwCurveTableTestPrivate;
    const FBwCurveTable Table = MakeTable();
    ASSERT_NE(Table.FindBenchmarkCurve(), nullptr);
    EXPECT_EQ(Table.FindBenchmarkCurve()->Kind, FString("blaze"));
    // Past the last point the segment's log-log line carries on.
    EXPECT_NEAR(BwCurveTableValueAt(Table, 1600.0, 0, 0).Single, 160.0f, 1e-3f);
    EXPECT_NEAR(BwCurveTableValueAt(Table, 200.0, 0, 0).Single, 20.0f, 1e-4f);
    EXPECT_NEAR(BwSamplePowerCurve(Table.Power[0], 5000.0, 0, 0).Single, 99.0f, 1e-6f);

    // At 200 gold the benchmark gives 20 and the standard 5, so a figure of 30 is 1.5 times the
    // one and 6 times the other.
    const FBwPowerPoint Point = MakePowerPoint(200.0, 30.0f);
    EXPECT_NEAR(BwCurveTableMeasure(Table, Point, 0, 0, 0), 1.5f, 1e-5f);
    EXPECT_NEAR(BwCurveTableRelativeMeasure(Table, Point, 0, 0, 0), 6.0f, 1e-5f);
    FBwCurveRow Row;
    Row.Gold = 200;
    Row.Figures = Point.Figures;
    EXPECT_NEAR(BwCurveTableMeasureAt(Table, Row, 0, 0, 0), 1.5f, 1e-5f);
    EXPECT_NEAR(BwCurveTableSample(Table, Row, 0, 0, 0), 6.0f, 1e-5f);
    // A reference of 0 gives 0, never a division by 0.
    EXPECT_EQ(BwCurveTableMeasureAt(Table, Row, 0, 0, 1), 0.0f);

    // A benchmark name without a curve gives a null curve, zero figures and a zero ratio.
    FBwCurveTable Without = Table;
    Without.Benchmark = "Frost";
    EXPECT_EQ(Without.FindBenchmarkCurve(), nullptr);
    EXPECT_EQ(BwCurveTableValueAt(Without, 200.0, 0, 0), FBwCurveMeasures{});
    EXPECT_EQ(BwCurveTableMeasureAt(Without, Row, 0, 0, 0), 0.0f);
}

TEST(BwCurveTableTest, TheMeasuresOfALiftedPair)
{
    using namespace BwCurveTableTestPrivate;
    FBwCurveTable Table = MakeTable();
    // MakeTable fills only scenario 0, so the benchmark needs figures in the scenario and column
    // that lifted rows are compared in.
    Table.Power[1].Points[0].Figures.Values[1][BwCurveMixColumn].Single = 10.0f;
    Table.Power[1].Points[1].Figures.Values[1][BwCurveMixColumn].Single = 40.0f;
    FBwCurveRow Row;
    Row.Gold = 100;
    Row.Figures.Values[1][BwCurveMixColumn].Single = 25.0f;
    Row.LiftedMix[1].Single = 50.0f;
    // The lifted figures are already filled in, yet both measures stay 0 until bLifted is set.
    EXPECT_EQ(BwLiftedMergeVsBenchmark(Table, Row, 1, 0), 0.0f);
    EXPECT_EQ(BwMergeLiftGain(Table, Row, 1, 0), 0.0f);
    Row.bLifted = true;
    // Against the benchmark's 10 at 100 gold, the lifted 50 gives 5; against the row's own
    // unlifted 25 it gives 2.
    EXPECT_NEAR(BwLiftedMergeVsBenchmark(Table, Row, 1, 0), 5.0f, 1e-5f);
    EXPECT_NEAR(BwMergeLiftGain(Table, Row, 1, 0), 2.0f, 1e-6f);
    // An unlifted figure of 0 gives a gain of 0, not a division by it.
    Row.Figures.Values[1][BwCurveMixColumn].Single = 0.0f;
    EXPECT_EQ(BwMergeLiftGain(Table, Row, 1, 0), 0.0f);
}

TEST(BwCurveScenarioName, TheCurvesFileKeysOfTheThreeScenariosAndCardForAnyOther)
{
    const std::pair<uint8, const char*> Cases[] = {
        {0, "card"}, {1, "half"}, {2, "detonated"}, {7, "card"}, {255, "card"}};
    for (const auto& [Scenario, Name] : Cases)
    {
        // The cast makes a failure print the number; a uint8 would print as a character.
        EXPECT_STREQ(BwCurveScenarioName(Scenario), Name) << static_cast<int32>(Scenario);
    }
}

TEST(BwCurveScenarioLabel, TheAgainstChoicesLabelsAndBeforeRampForAnyOther)
{
    // Index 3 shares its label with values out of range, negative ones included.
    const std::pair<int32, const char*> Cases[] = {{0, "One enemy"},   {1, "A bunch"},     {2, "A crowd"},
                                                   {3, "Before ramp"}, {9, "Before ramp"}, {-1, "Before ramp"}};
    for (const auto& [Scenario, Label] : Cases)
    {
        EXPECT_STREQ(BwCurveScenarioLabel(Scenario), Label) << Scenario;
    }
}
