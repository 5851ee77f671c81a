/*
 * Reads figures off a finished curve table: samples at a gold, ratios against a reference curve,
 * and the skill tree's lift. The standard and the power curves share one sampler, which picks the
 * two points around the gold and interpolates each measure on its own. The ratio functions look up
 * a figure, sample the benchmark or the standard at the same gold, and divide. An index outside
 * the grid or a missing curve turns into zeros on the way, so those ratios end as 0. Nothing here
 * sorts: the points and skill rows have to arrive in ascending order.
 */
#include "TowerNumbers/BwCurveTable.h"

#include <algorithm>
#include <cmath>

namespace BwCurveTablePrivate
{
// The golds the three ratios of a skill row stand at: each a factor of 100 above the one before.
constexpr double LadderLowGold = 10000.0;
constexpr double LadderMidGold = 1000000.0;
// Both halves of the ladder span a factor of 100, so this one divisor turns either into 0 .. 1.
const double LadderStepLog = std::log(100.0);

double Clamp01(const double Value)
{
    // NaN counts as the start.
    return Value > 0.0 ? std::min(Value, 1.0) : 0.0;
}

bool InGrid(const int32 Scenario, const int32 Column)
{
    return Scenario >= 0 && Scenario < BwCurveScenarioCount && Column >= 0 && Column < BwCurveColumnCount;
}

// The sample of points ordered by gold (the standard or a power curve): the segment around the gold, the first
// before the start and the last beyond the end.
template <class FPoint>
FBwCurveMeasures SamplePoints(const TArray<FPoint>& Points, const double Gold, const int32 Scenario, const int32 Column)
{
    // Checked before the casts below, which would turn a negative index into a huge one.
    if (Points.empty() || !InGrid(Scenario, Column))
    {
        return FBwCurveMeasures{};
    }
    const size_t S = static_cast<size_t>(Scenario);
    const size_t C = static_cast<size_t>(Column);
    if (Points.size() == 1)
    {
        return Points[0].Figures.Values[S][C];
    }
    // Upper stays within 1 .. last, so Upper - 1 is valid too. With points at 100, 1,000 and
    // 10,000 gold, 5,000 stops at index 2, 50 stays at 1, and 50,000 stops at 2, which extends the
    // last segment.
    size_t Upper = 1;
    while (Upper < Points.size() - 1 && Gold > Points[Upper].Gold)
    {
        ++Upper;
    }
    const FPoint& Low = Points[Upper - 1];
    const FPoint& High = Points[Upper];
    FBwCurveMeasures Sample{};
    for (int32 Measure = 0; Measure < BwCurveMeasureCount; ++Measure)
    {
        // Each measure picks its own kind of interpolation: one that is 0 at either point goes
        // straight and is held at the ends, while the others may run past them.
        Sample.Get(Measure) = BwInterpolateLogLog(Gold, Low.Gold, High.Gold, Low.Figures.Values[S][C].Get(Measure),
                                                  High.Figures.Values[S][C].Get(Measure));
    }
    return Sample;
}

float Figure(const FBwCurveFigures& Figures, const int32 Scenario, const int32 Column, const int32 Measure)
{
    // Measure is checked here because Get would answer any unknown one with Start.
    if (!InGrid(Scenario, Column) || Measure < 0 || Measure >= BwCurveMeasureCount)
    {
        return 0.0f;
    }
    return Figures.Values[Scenario][Column].Get(Measure);
}

float Ratio(const float Value, const FBwCurveMeasures& Reference, const int32 Measure)
{
    // Written as a negated comparison so that a NaN reference gives 0 as well, not just zero and
    // negative ones.
    if (Measure < 0 || Measure >= BwCurveMeasureCount || !(Reference.Get(Measure) > 0.0f))
    {
        return 0.0f;
    }
    return Value / Reference.Get(Measure);
}

bool EqualIgnoringAsciiCase(const FString& A, const FString& B)
{
    return A.Equals(B, ESearchCase::IgnoreCase);
}
} // namespace BwCurveTablePrivate

float BwInterpolateLogLog(const double X, const double X0, const double X1, const float Y0, const float Y1)
{
    // Every logarithm below needs a positive argument, and X0 < X1 keeps the divisor above 0.
    if (Y0 > 0.0f && Y1 > 0.0f && X0 > 0.0 && X0 < X1)
    {
        // From (100, 10) to (10,000, 40), X = 1,000 lies half way along and gives 20; X = 100,000
        // lies at 1.5 and gives 80. The floor of 1e-9 keeps the logarithm finite for an X of 0 or
        // less.
        const double Along = std::log(std::max(X, 1e-9) / X0) / std::log(X1 / X0);
        return static_cast<float>(
            std::exp(std::log(static_cast<double>(Y0)) + Along * std::log(Y1 / static_cast<double>(Y0))));
    }
    // From (100, 0) to (200, 40), X = 150 gives 20 and X = 300 stays at 40. The floor under the
    // divisor avoids a division by zero when both points share one X.
    const double T = BwCurveTablePrivate::Clamp01((X - X0) / std::max(X1 - X0, 1e-9));
    return static_cast<float>(Y0 + (static_cast<double>(Y1) - Y0) * T);
}

FBwCurveMeasures BwSampleCurveTable(const FBwCurveTable& Table, const double Gold, const int32 Scenario,
                                    const int32 Column)
{
    return BwCurveTablePrivate::SamplePoints(Table.Standard, Gold, Scenario, Column);
}

FBwCurveMeasures BwSamplePowerCurve(const FBwPowerCurve& Curve, const double Gold, const int32 Scenario,
                                    const int32 Column)
{
    return BwCurveTablePrivate::SamplePoints(Curve.Points, Gold, Scenario, Column);
}

// The pointer leads into Power, so it holds only while that array is left unchanged. With several
// curves of the same kind the first one wins.
const FBwPowerCurve* FBwCurveTable::FindBenchmarkCurve() const
{
    for (const FBwPowerCurve& Curve : Power)
    {
        if (BwCurveTablePrivate::EqualIgnoringAsciiCase(Curve.Kind, Benchmark))
        {
            return &Curve;
        }
    }
    return nullptr;
}

FBwCurveMeasures BwCurveTableValueAt(const FBwCurveTable& Table, const double Gold, const int32 Scenario,
                                     const int32 Column)
{
    const FBwPowerCurve* const Benchmark = Table.FindBenchmarkCurve();
    return Benchmark ? BwSamplePowerCurve(*Benchmark, Gold, Scenario, Column) : FBwCurveMeasures{};
}

float BwCurveTableMeasure(const FBwCurveTable& Table, const FBwPowerPoint& Point, const int32 Scenario,
                          const int32 Column, const int32 Measure)
{
    using namespace BwCurveTablePrivate;
    // Without a benchmark curve the reference is all zeros, which Ratio answers with 0.
    return Ratio(Figure(Point.Figures, Scenario, Column, Measure),
                 BwCurveTableValueAt(Table, Point.Gold, Scenario, Column), Measure);
}

float BwCurveTableMeasureAt(const FBwCurveTable& Table, const FBwCurveRow& Row, const int32 Scenario,
                            const int32 Column, const int32 Measure)
{
    using namespace BwCurveTablePrivate;
    return Ratio(Figure(Row.Figures, Scenario, Column, Measure),
                 BwCurveTableValueAt(Table, static_cast<double>(Row.Gold), Scenario, Column), Measure);
}

float BwCurveTableRelativeMeasure(const FBwCurveTable& Table, const FBwPowerPoint& Point, const int32 Scenario,
                                  const int32 Column, const int32 Measure)
{
    using namespace BwCurveTablePrivate;
    return Ratio(Figure(Point.Figures, Scenario, Column, Measure),
                 BwSampleCurveTable(Table, Point.Gold, Scenario, Column), Measure);
}

float BwCurveTableSample(const FBwCurveTable& Table, const FBwCurveRow& Row, const int32 Scenario, const int32 Column,
                         const int32 Measure)
{
    using namespace BwCurveTablePrivate;
    return Ratio(Figure(Row.Figures, Scenario, Column, Measure),
                 BwSampleCurveTable(Table, static_cast<double>(Row.Gold), Scenario, Column), Measure);
}

float BwLiftedMergeVsBenchmark(const FBwCurveTable& Table, const FBwCurveRow& Row, const int32 Scenario,
                               const int32 Measure)
{
    using namespace BwCurveTablePrivate;
    const FBwPowerCurve* const Benchmark = Table.FindBenchmarkCurve();
    // LiftedMix is indexed directly below, without Figure's checks, so scenario and measure have
    // to be checked here.
    if (!Row.bLifted || !Benchmark || !InGrid(Scenario, BwCurveMixColumn) || Measure < 0 ||
        Measure >= BwCurveMeasureCount)
    {
        return 0.0f;
    }
    const FBwCurveMeasures Reference =
        BwSamplePowerCurve(*Benchmark, static_cast<double>(Row.Gold), Scenario, BwCurveMixColumn);
    return Ratio(Row.LiftedMix[Scenario].Get(Measure), Reference, Measure);
}

float BwMergeLiftGain(const FBwCurveTable&, const FBwCurveRow& Row, const int32 Scenario, const int32 Measure)
{
    using namespace BwCurveTablePrivate;
    // Figure gives 0 for a scenario or measure out of range, so the test of Own also guards the
    // LiftedMix index below.
    const float Own = Figure(Row.Figures, Scenario, BwCurveMixColumn, Measure);
    if (!Row.bLifted || !(Own > 0.0f))
    {
        return 0.0f;
    }
    return Row.LiftedMix[Scenario].Get(Measure) / Own;
}

float BwLadderRowValueAt(const double X, const FBwSkillLift& Row)
{
    using namespace BwCurveTablePrivate;
    const double Gold = std::max(X, 1.0);
    // Exactly 1,000,000 belongs to the low half and gives the middle ratio; the upper half starts
    // from that same ratio, so there is no jump.
    const bool bLowHalf = Gold <= LadderMidGold;
    const double From = bLowHalf ? Row.Ratio[0] : Row.Ratio[1];
    const double To = bLowHalf ? Row.Ratio[1] : Row.Ratio[2];
    // With ratios 1.2, 1.6 and 2.0, 100,000 gold is half way up the low half on the log scale and
    // gives 1.4. The clamp makes the lift flat below 10,000 and above 100,000,000.
    const double T = Clamp01(std::log(Gold / (bLowHalf ? LadderLowGold : LadderMidGold)) / LadderStepLog);
    return static_cast<float>(From + (To - From) * T);
}

float BwLadderValueAt(const FBwCurveTable& Table, const int32 Points, const double X)
{
    const TArray<FBwSkillLift>& Rows = Table.Skills;
    if (Rows.empty())
    {
        return 1.0f;
    }
    // After this there are at least two rows and the first lies below Points, so a segment can be
    // chosen.
    if (Rows.size() == 1 || Rows[0].Points >= Points)
    {
        return BwLadderRowValueAt(X, Rows[0]);
    }
    size_t Upper = 1;
    // Stops at the first row that reaches Points, or at the last row when none does.
    while (Upper < Rows.size() - 1 && Rows[Upper].Points < Points)
    {
        ++Upper;
    }
    const FBwSkillLift& Low = Rows[Upper - 1];
    const FBwSkillLift& High = Rows[Upper];
    // The added 1 lets a row at 0 points have a logarithm. Between rows at 0 and 99 points, 9
    // points give log(10) / log(100) = 0.5, half way between the two lifts.
    const double Base = static_cast<double>(Low.Points) + 1.0;
    // Two rows at the same points leave nothing to interpolate: past them counts as the upper row.
    const double Span = std::log((static_cast<double>(High.Points) + 1.0) / Base);
    const double T =
        Span > 0.0 ? BwCurveTablePrivate::Clamp01(std::log((static_cast<double>(Points) + 1.0) / Base) / Span) : 1.0;
    // Gold is settled within each row first, then the points blend the two results.
    const double From = BwLadderRowValueAt(X, Low);
    return static_cast<float>(From + (BwLadderRowValueAt(X, High) - From) * T);
}
