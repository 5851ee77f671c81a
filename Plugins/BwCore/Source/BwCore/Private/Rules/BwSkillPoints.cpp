/*
 * Turns lifetime score into skill points and back, and prices and scales the ranks those points
 * buy. Both directions rest on one integral over the rate curve: one rounds it, the other searches
 * it, which works because the total doesn't fall as score rises. The breakpoints are filtered
 * afresh on each call, so nothing is cached and no order of calls is needed.
 */
#include "Rules/BwSkillPoints.h"

#include "Rules/BwMoneyRounding.h"
#include "Rules/BwSkillTypes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace BwSkillPointsPrivate
{
// Scores are searched below this; the int64 maximum stands for "never".
constexpr double MaxSearchScore = 9e18;
// A double holds 53 significant bits, so 80 halvings are enough to close a bracket whose ends are
// a factor of two apart.
constexpr int32 SkillCostHalvings = 80;

struct FRatePoint
{
    double Score = 0.0;
    double Rate = 0.0;
};

// The breakpoints the curve goes through: each must rise above the one before (the first above 0) and have a
// rate above 0.
TArray<FRatePoint> GetUsablePoints(const TArray<FBwSkillPointRate>& Rates)
{
    TArray<FRatePoint> Points;
    double LastScore = 0.0;
    for (const FBwSkillPointRate& Rate : Rates)
    {
        const double Score = static_cast<double>(Rate.Score);
        // A skipped point leaves LastScore alone, so scores 10, 5, 20 keep 10 and 20. GetExponent
        // relies on this filter: two equal scores would make it divide by log(1) = 0.
        if (Score <= LastScore || !(Rate.Rate > 0.0))
        {
            continue;
        }
        Points.push_back({Score, Rate.Rate});
        LastScore = Score;
    }
    return Points;
}

// The exponent k of the power law r0 × (s / s0)^k through two breakpoints.
double GetExponent(const FRatePoint& From, const FRatePoint& To)
{
    return std::log(To.Rate / From.Rate) / std::log(To.Score / From.Score);
}

// The integral from A to B of r0 × (s / s0)^k, exactly.
double IntegratePowerLaw(const FRatePoint& Base, const double Exponent, const double A, const double B)
{
    const double Scale = Base.Rate * Base.Score;
    // At an exponent of -1 the general formula would divide by a Power of 0; there the integral is
    // a logarithm.
    if (std::abs(Exponent + 1.0) < 1e-9)
    {
        return Scale * std::log(B / A);
    }
    const double Power = Exponent + 1.0;
    return Scale / Power * (std::pow(B / Base.Score, Power) - std::pow(A / Base.Score, Power));
}
} // namespace BwSkillPointsPrivate

TArray<FBwSkillPointRate> BwDefaultSkillPointRates()
{
    return {
        {6000000, 0.04},     {18000000, 0.02},      {40000000, 0.0013},         {125000000, 0.00055},
        {540000000, 0.0002}, {4000000000, 0.00005}, {4000000000000, 0.0000005},
    };
}

double BwIntegrateSkillPointRates(const TArray<FBwSkillPointRate>& Rates, const double Score)
{
    using namespace BwSkillPointsPrivate;
    const TArray<FRatePoint> Points = GetUsablePoints(Rates);
    // Written so that a NaN score counts as 0.
    if (Points.empty() || !(Score > 0.0))
    {
        return 0.0;
    }
    const FRatePoint& First = Points.front();
    if (Score <= First.Score)
    {
        return First.Rate * Score;
    }
    double Total = First.Rate * First.Score;
    for (size_t Index = 0; Index + 1 < Points.size(); ++Index)
    {
        const FRatePoint& From = Points[Index];
        const FRatePoint& To = Points[Index + 1];
        const double End = std::min(Score, To.Score);
        Total += IntegratePowerLaw(From, GetExponent(From, To), From.Score, End);
        if (Score <= To.Score)
        {
            return Total;
        }
    }
    const FRatePoint& Last = Points.back();
    // A single breakpoint has no slope to carry on, so exponent 0 keeps its rate constant.
    const double Exponent = Points.size() >= 2 ? GetExponent(Points[Points.size() - 2], Last) : 0.0;
    return Total + IntegratePowerLaw(Last, Exponent, Last.Score, Score);
}

int64 BwGetSkillPointsForScore(const TArray<FBwSkillPointRate>& Rates, const int64 Score)
{
    const double Points = BwIntegrateSkillPointRates(Rates, static_cast<double>(std::max<int64>(Score, 0)));
    return BwRoundToInt64(Points);
}

int64 BwGetScoreForSkillPoints(const TArray<FBwSkillPointRate>& Rates, const int64 Points)
{
    using namespace BwSkillPointsPrivate;
    if (Points < 1)
    {
        return 0;
    }
    const double Wanted = static_cast<double>(Points);
    double Low = 0.0;
    double High = 1.0;
    // Doubling brackets the target: the curve is below Wanted at Low and, if reached, at or above
    // it at High. For 1 point on the default curve it stops with 16 and 32, and the halving closes
    // in on 25.
    while (High < MaxSearchScore && BwIntegrateSkillPointRates(Rates, High) < Wanted)
    {
        Low = High;
        High *= 2.0;
    }
    // A curve whose last exponent is below -1 levels off, so some totals are out of reach.
    if (BwIntegrateSkillPointRates(Rates, High) < Wanted)
    {
        return std::numeric_limits<int64>::max();
    }
    for (int32 Step = 0; Step < SkillCostHalvings; ++Step)
    {
        const double Mid = High * 0.5 + Low * 0.5;
        if (BwIntegrateSkillPointRates(Rates, Mid) < Wanted)
        {
            Low = Mid;
        }
        else
        {
            High = Mid;
        }
    }
    // Capped before the cast because High can be as large as 2^63, one more than an int64 holds.
    return static_cast<int64>(std::ceil(std::min(High, MaxSearchScore)));
}

int32 BwGetSkillRankCost(const float Growth, const int32 BasePrice, const int32 Rank)
{
    if (Rank <= 1)
    {
        return 0;
    }
    // Written so that a NaN growth counts as 1.
    const double G = Growth > 1.0f ? static_cast<double>(Growth) : 1.0;
    const double N = static_cast<double>(Rank) - 1.0;
    // The geometric sum 1 + G + G^2 + ... of N terms, whose closed form is 0 / 0 at G = 1. Growth
    // 2, price 10 and rank 4 give N = 3, a sum of 7 and a cost of 70 (10 + 20 + 40).
    const double Sum = std::abs(G - 1.0) > 1e-8 ? (std::pow(G, N) - 1.0) / (G - 1.0) : N;
    const double Cost = std::floor(static_cast<double>(std::max(BasePrice, 1)) * Sum + 0.5);
    constexpr double MaxCost = std::numeric_limits<int32>::max();
    return Cost >= MaxCost ? std::numeric_limits<int32>::max() : static_cast<int32>(Cost);
}

int32 BwGetSkillNodeMaxRank(const FBwSkillNode& Node)
{
    if (Node.ScalePerRankPast > 0.0f)
    {
        return 1000000;
    }
    return std::max(static_cast<int32>(Node.RankScales.size()), 1);
}

float BwGetSkillNodeRankScale(const FBwSkillNode& Node, const int32 Rank)
{
    if (Node.RankScales.empty())
    {
        return 1.0f;
    }
    const int32 Listed = static_cast<int32>(Node.RankScales.size());
    const int32 Index = std::max(1, std::min(Rank, Listed)) - 1;
    // Zero without ScalePerRankPast, as the highest rank is then the table's length. Scales {1,
    // 1.5, 2} with 0.25 per rank past give 2 + 2 × 0.25 = 2.5 at rank 5.
    const int32 RanksPast = std::max(0, std::min(Rank, BwGetSkillNodeMaxRank(Node)) - Listed);
    return Node.RankScales[static_cast<size_t>(Index)] + Node.ScalePerRankPast * static_cast<float>(RanksPast);
}

int32 BwSkillRankIn(const TArray<FBwSkillRank>& Ranks, const FName Node)
{
    const auto Found =
        std::find_if(Ranks.begin(), Ranks.end(), [Node](const FBwSkillRank& Rank) { return Rank.Node == Node; });
    return Found == Ranks.end() ? 1 : Found->Rank;
}
