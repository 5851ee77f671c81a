#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

#include <array>

// The power curves' figure grid: scenario (0 "card", 1 "half", 2 "detonated"), column (0..4 the armours 0, 6,
// 12, 20 and 30, 5 the late wave mix) and measure (0 "single", 1 "group", 2 "crowd", 3 "start").
inline constexpr int32 BwCurveScenarioCount = 3;
inline constexpr int32 BwCurveColumnCount = 6;
inline constexpr int32 BwCurveMeasureCount = 4;
inline constexpr int32 BwCurveMixColumn = 5;

// The key a scenario's numbers are stored under in the tower-curves file: 1 "half", 2 "detonated", any other
// value "card".
inline const char* BwCurveScenarioName(const uint8 Scenario)
{
    return Scenario == 1 ? "half" : Scenario == 2 ? "detonated" : "card";
}

// What a figure of FBwCurveMeasures is measured against, as the reports screen's "Against" choice names it: 0
// "One enemy", 1 "A bunch", 2 "A crowd", any other value "Before ramp".
inline const char* BwCurveScenarioLabel(const int32 Scenario)
{
    return Scenario == 0 ? "One enemy" : Scenario == 1 ? "A bunch" : Scenario == 2 ? "A crowd" : "Before ramp";
}

// The four figures of one scenario and column, damage a second against one enemy, a bunch, a crowd, and
// before a ramping tower has warmed up.
struct FBwCurveMeasures
{
    float Single = 0.0f;
    float Group = 0.0f;
    float Crowd = 0.0f;
    float Start = 0.0f;

    // The figure of a measure the player picked: 0 Single, 1 Group, 2 Crowd, any other value Start.
    float Get(const int32 Measure) const { return const_cast<FBwCurveMeasures*>(this)->Get(Measure); }
    float& Get(const int32 Measure)
    {
        switch (Measure)
        {
        case 0:
            return Single;
        case 1:
            return Group;
        case 2:
            return Crowd;
        default:
            return Start;
        }
    }
    bool operator==(const FBwCurveMeasures&) const = default;
};

// Damage a second, for every scenario, column and measure.
struct FBwCurveFigures
{
    FBwCurveMeasures Values[BwCurveScenarioCount][BwCurveColumnCount] = {};
};

// One point of the standard curve: the geometric mean of the standard kinds' figures at a gold budget.
struct FBwStandardPoint
{
    double Gold = 0.0;
    FBwCurveFigures Figures;
};

// How much the skill tree lifts the standard kinds at a number of skill points, at 10,000, 1,000,000 and
// 100,000,000 gold.
struct FBwSkillLift
{
    int32 Points = 0;
    std::array<float, 3> Ratio = {1.0f, 1.0f, 1.0f};
};

// One kind of the wave mix the mix column stands for.
struct FBwCurveMixEntry
{
    FString Name;
    double Units = 0.0;
    float Health = 0.0f;
    float Armor = 0.0f;
    float MinFraction = 0.0f;
};

// What a row measured.
namespace BwCurveRowGroup
{
inline constexpr uint8 Single = 0;
inline constexpr uint8 Pair = 1;
inline constexpr uint8 Signature = 2;
} // namespace BwCurveRowGroup

// One measured tower: a kind at a level, a merged pair, or a signature fusion's tower.
struct FBwCurveRow
{
    uint8 Group = BwCurveRowGroup::Single;
    // A tower's display name; a pair's "Base+Merged"; a signature's fusion name.
    FString Name;
    FString Base;
    FString Merged;
    int32 Level = 1;
    // The gold the measured tower took.
    int64 Gold = 0;
    // It deals damage over time (Burn, Poison or Boomerang).
    bool bDot = false;
    // Measured with its signature's cascade.
    bool bWeb = false;
    float WebPeak = 0.0f;
    FBwCurveFigures Figures;
    // A pair's figures over its parts' (mix, single, group); -1 when not worked out.
    float OverApartMix = -1.0f;
    float OverApartSingle = -1.0f;
    float OverApartGroup = -1.0f;
    // The pair again with both parts lifted to the benchmark.
    bool bLifted = false;
    std::array<float, 2> Lift = {1.0f, 1.0f};
    // The mix column of each scenario of the lifted pair.
    FBwCurveMeasures LiftedMix[BwCurveScenarioCount] = {};
    float LiftedOverApartMix = -1.0f;
};

// One point of a tower's power curve.
struct FBwPowerPoint
{
    double Gold = 0.0;
    float LevelsPast = 0.0f;
    FBwCurveFigures Figures;
};

// A tower kind's figures over the gold spent on it.
struct FBwPowerCurve
{
    FString Kind;
    bool bDot = false;
    TArray<FBwPowerPoint> Points;
};

// A tower lifted to the benchmark at its price.
struct FBwCurveLift
{
    FString Kind;
    int32 Level = 1;
    int64 Gold = 0;
    float Factor = 1.0f;
};

// The finished power curves of a rules asset (the tower curves bench makes them): every kind by level, merged
// pairs, signature towers, power by gold, the standard curve and the skill tree's lift.
struct FBwCurveTable
{
    // The benchmark's power curve (Kind equal to Benchmark ignoring ASCII case), or null.
    const FBwPowerCurve* FindBenchmarkCurve() const;

    TArray<FBwCurveRow> Rows;
    TArray<FBwPowerCurve> Power;
    // By ascending gold.
    TArray<FBwStandardPoint> Standard;
    // By ascending skill points.
    TArray<FBwSkillLift> Skills;
    TArray<FBwCurveMixEntry> Mix;
    // The standard kinds found, in the standard's order.
    TArray<FString> StandardKinds;
    // "Blaze" when the benchmark tower was found.
    FString Benchmark;
    TArray<FBwCurveLift> Lifts;
    // Signature towers measured with their cascade so far, and those planned.
    int32 WebsPlayed = 0;
    int32 WebsTotal = 0;
    // Wall-clock seconds spent stepping, kept by whoever steps.
    double Seconds = 0.0;
    bool bComplete = false;
};

// The levels of the signature entries, for the report tabs.
inline constexpr int32 BwReportLevelsWide[] = {3, 6, 10, 15, 25};

// The value at X on the line through (X0, Y0) and (X1, Y1): on log-log axes when both values and X0 are above 0
// and X0 < X1 (extended past the ends), else straight and held within the two points.
float BwInterpolateLogLog(double X, double X0, double X1, float Y0, float Y1);

// The standard's four measures of a scenario and column at a gold: between the two points around it, the first
// two before the start, the last two beyond the end. Zeros without points (or for a scenario or column that is
// not in the grid), the only point's with one.
FBwCurveMeasures BwSampleCurveTable(const FBwCurveTable& Table, double Gold, int32 Scenario, int32 Column);

// A power curve's four measures at a gold, by the same rule.
FBwCurveMeasures BwSamplePowerCurve(const FBwPowerCurve& Curve, double Gold, int32 Scenario, int32 Column);

// The benchmark curve's sample at a gold; zeros without a benchmark curve.
FBwCurveMeasures BwCurveTableValueAt(const FBwCurveTable& Table, double Gold, int32 Scenario, int32 Column);

// A figure over the benchmark's (Measure, MeasureAt) or the standard's (RelativeMeasure, Sample) at the same gold;
// 0 when that reference is not above 0.
float BwCurveTableMeasure(const FBwCurveTable& Table, const FBwPowerPoint& Point, int32 Scenario, int32 Column,
                          int32 Measure);
float BwCurveTableMeasureAt(const FBwCurveTable& Table, const FBwCurveRow& Row, int32 Scenario, int32 Column,
                            int32 Measure);
float BwCurveTableRelativeMeasure(const FBwCurveTable& Table, const FBwPowerPoint& Point, int32 Scenario, int32 Column,
                                  int32 Measure);
float BwCurveTableSample(const FBwCurveTable& Table, const FBwCurveRow& Row, int32 Scenario, int32 Column,
                         int32 Measure);

// A lifted pair's mix figure over the benchmark's at its gold; 0 for a row that wasn't lifted or without a
// benchmark that deals damage there.
float BwLiftedMergeVsBenchmark(const FBwCurveTable& Table, const FBwCurveRow& Row, int32 Scenario, int32 Measure);

// What lifting both parts gains over the pair's own mix figure; 0 for a row that wasn't lifted or has none.
float BwMergeLiftGain(const FBwCurveTable& Table, const FBwCurveRow& Row, int32 Scenario, int32 Measure);

// A skill row's lift at gold X (at least 1): on a log scale from the first ratio to the second up to 1,000,000,
// from the second to the third above it, flat outside 10,000 .. 100,000,000.
float BwLadderRowValueAt(double X, const FBwSkillLift& Row);

// The skill tree's lift for a number of points at gold X: 1 without rows, the first row's at or below its
// points, else between the two rows around the points on a log(points + 1) scale, held at the last row.
float BwLadderValueAt(const FBwCurveTable& Table, int32 Points, double X);
