#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"

#include <array>

// The power curves' figure grid: scenario (0 "card", 1 "half", 2 "detonated"), column (0..4 the armours 0, 6,
// 12, 20 and 30, 5 the late wave mix) and measure (0 "single", 1 "group", 2 "crowd", 3 "start").
inline constexpr int32 BwCurveScenarioCount = 3;
inline constexpr int32 BwCurveColumnCount = 6;
inline constexpr int32 BwCurveMeasureCount = 4;
inline constexpr int32 BwCurveMixColumn = 5;

// The four measures of one scenario and column: single, group, crowd, start.
using FBwCurveSample = std::array<float, BwCurveMeasureCount>;

// Damage a second, for every scenario, column and measure.
struct FBwCurveFigures
{
    FBwCurveSample Values[BwCurveScenarioCount][BwCurveColumnCount] = {};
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

// The finished power curves of a rules asset, as the readers of the standard and the skill ladder need them.
struct FBwCurveTable
{
    // By ascending gold.
    TArray<FBwStandardPoint> Standard;
    // By ascending skill points.
    TArray<FBwSkillLift> Skills;
};

// The value at X on the line through (X0, Y0) and (X1, Y1): on log-log axes when both values and X0 are above 0
// and X0 < X1 (extended past the ends), else straight and held within the two points.
float BwInterpolateLogLog(double X, double X0, double X1, float Y0, float Y1);

// The standard's four measures of a scenario and column at a gold: between the two points around it, the first
// two before the start, the last two beyond the end. Zeros without points (or for a scenario or column that is
// not in the grid), the only point's with one.
FBwCurveSample BwSampleCurveTable(const FBwCurveTable& Table, double Gold, int32 Scenario, int32 Column);

// A skill row's lift at gold X (at least 1): on a log scale from the first ratio to the second up to 1,000,000,
// from the second to the third above it, flat outside 10,000 .. 100,000,000.
float BwLadderRowValueAt(double X, const FBwSkillLift& Row);

// The skill tree's lift for a number of points at gold X: 1 without rows, the first row's at or below its
// points, else between the two rows around the points on a log(points + 1) scale, held at the last row.
float BwLadderValueAt(const FBwCurveTable& Table, int32 Points, double X);
