#include "TowerNumbers/BwCurveTable.h"

#include <algorithm>
#include <cmath>

namespace BwCurveTablePrivate
{
// The golds the three ratios of a skill row stand at: each a factor of 100 above the one before.
constexpr double LadderLowGold = 10000.0;
constexpr double LadderMidGold = 1000000.0;
const double LadderStepLog = std::log(100.0);

double Clamp01(const double Value)
{
    // NaN counts as the start.
    return Value > 0.0 ? std::min(Value, 1.0) : 0.0;
}
} // namespace BwCurveTablePrivate

float BwInterpolateLogLog(const double X, const double X0, const double X1, const float Y0, const float Y1)
{
    if (Y0 > 0.0f && Y1 > 0.0f && X0 > 0.0 && X0 < X1)
    {
        const double Along = std::log(std::max(X, 1e-9) / X0) / std::log(X1 / X0);
        return static_cast<float>(
            std::exp(std::log(static_cast<double>(Y0)) + Along * std::log(Y1 / static_cast<double>(Y0))));
    }
    const double T = BwCurveTablePrivate::Clamp01((X - X0) / std::max(X1 - X0, 1e-9));
    return static_cast<float>(Y0 + (static_cast<double>(Y1) - Y0) * T);
}

FBwCurveSample BwSampleCurveTable(const FBwCurveTable& Table, const double Gold, const int32 Scenario,
                                  const int32 Column)
{
    const TArray<FBwStandardPoint>& Points = Table.Standard;
    if (Points.empty() || Scenario < 0 || Scenario >= BwCurveScenarioCount || Column < 0 ||
        Column >= BwCurveColumnCount)
    {
        return FBwCurveSample{};
    }
    const size_t S = static_cast<size_t>(Scenario);
    const size_t C = static_cast<size_t>(Column);
    if (Points.size() == 1)
    {
        return Points[0].Figures.Values[S][C];
    }
    size_t Upper = 1;
    while (Upper < Points.size() - 1 && Gold > Points[Upper].Gold)
    {
        ++Upper;
    }
    const FBwStandardPoint& Low = Points[Upper - 1];
    const FBwStandardPoint& High = Points[Upper];
    FBwCurveSample Sample{};
    for (size_t Measure = 0; Measure < Sample.size(); ++Measure)
    {
        Sample[Measure] = BwInterpolateLogLog(Gold, Low.Gold, High.Gold, Low.Figures.Values[S][C][Measure],
                                              High.Figures.Values[S][C][Measure]);
    }
    return Sample;
}

float BwLadderRowValueAt(const double X, const FBwSkillLift& Row)
{
    using namespace BwCurveTablePrivate;
    const double Gold = std::max(X, 1.0);
    const bool bLowHalf = Gold <= LadderMidGold;
    const double From = bLowHalf ? Row.Ratio[0] : Row.Ratio[1];
    const double To = bLowHalf ? Row.Ratio[1] : Row.Ratio[2];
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
    if (Rows.size() == 1 || Rows[0].Points >= Points)
    {
        return BwLadderRowValueAt(X, Rows[0]);
    }
    size_t Upper = 1;
    while (Upper < Rows.size() - 1 && Rows[Upper].Points < Points)
    {
        ++Upper;
    }
    const FBwSkillLift& Low = Rows[Upper - 1];
    const FBwSkillLift& High = Rows[Upper];
    const double Base = static_cast<double>(Low.Points) + 1.0;
    // Two rows at the same points leave nothing to interpolate: past them counts as the upper row.
    const double Span = std::log((static_cast<double>(High.Points) + 1.0) / Base);
    const double T =
        Span > 0.0 ? BwCurveTablePrivate::Clamp01(std::log((static_cast<double>(Points) + 1.0) / Base) / Span) : 1.0;
    const double From = BwLadderRowValueAt(X, Low);
    return static_cast<float>(From + (BwLadderRowValueAt(X, High) - From) * T);
}
