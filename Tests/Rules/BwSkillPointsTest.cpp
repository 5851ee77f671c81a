/*
 * Pins down the skill point arithmetic: points are the area under a curve of points per score,
 * which one function integrates, one rounds to whole points and one runs backwards from points to
 * score. The small hand-made curves have integrals in closed form, so their expected values can be
 * checked by hand. The default curve is compared entry by entry and then used in both directions.
 * The last two tests need no curve and cover the price of ranks and a node's scale at a rank.
 */
#include "Rules/BwSkillPoints.h"

#include "Rules/BwSkillTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
FBwSkillPointRate MakeSkillPointRate(const int64 Score, const double Rate)
{
    FBwSkillPointRate Point;
    Point.Score = Score;
    Point.Rate = Rate;
    return Point;
}

FBwSkillNode MakeRankedNode(const TArray<float>& RankScales, const float ScalePerRankPast)
{
    FBwSkillNode Node;
    Node.RankScales = RankScales;
    Node.ScalePerRankPast = ScalePerRankPast;
    return Node;
}

// The score given back when a curve can't reach the wanted points.
constexpr int64 SkillPointsTestMax = std::numeric_limits<int64>::max();
} // namespace

TEST(BwSkillPoints, IntegratesTheRateCurve)
{
    const TArray<FBwSkillPointRate> Single = {MakeSkillPointRate(1000, 0.01)};
    // Rate 1 at 100 falling to 0.25 at 400 is the power law 100 / s: the logarithmic form.
    const TArray<FBwSkillPointRate> Inverse = {MakeSkillPointRate(100, 1.0), MakeSkillPointRate(400, 0.25)};
    // Rate 1 at 1 rising to 2 at 4 is the power law s^0.5.
    const TArray<FBwSkillPointRate> Root = {MakeSkillPointRate(1, 1.0), MakeSkillPointRate(4, 2.0)};
    // Breakpoints that don't rise, or whose rate isn't above 0, are skipped.
    const TArray<FBwSkillPointRate> WithSkipped = {MakeSkillPointRate(1000, 0.01), MakeSkillPointRate(800, 0.5),
                                                   MakeSkillPointRate(2000, 0.0), MakeSkillPointRate(3000, -1.0)};
    // Up to the first breakpoint the rate is flat, so Inverse gives 50 at score 50 and 100 at
    // score 100. From there to 400 the area under 100 / s adds 100 * ln 4. Root gives 1 and then
    // (2 / 3) * (4^1.5 - 1) = 14 / 3. A lone breakpoint keeps its rate beyond its score, and a
    // score that is negative or NaN earns 0.
    const struct
    {
        const TArray<FBwSkillPointRate>* Rates;
        double Score;
        double Expected;
    } Cases[] = {
        {&Single, 500.0, 5.0},
        {&Single, 1500.0, 15.0},
        {&Single, -20.0, 0.0},
        {&Single, std::nan(""), 0.0},
        {&WithSkipped, 1500.0, 15.0},
        {&Inverse, 50.0, 50.0},
        {&Inverse, 400.0, 100.0 + 100.0 * std::log(4.0)},
        // Past the last breakpoint the last power law goes on.
        {&Inverse, 1600.0, 100.0 + 200.0 * std::log(4.0)},
        {&Root, 4.0, 1.0 + 14.0 / 3.0},
        {&Root, 9.0, 1.0 + (2.0 / 3.0) * (27.0 - 1.0)},
    };
    for (const auto& Case : Cases)
    {
        // The tolerance grows with the expected value, and the added 1 keeps it above 0 in the
        // rows that expect 0.
        EXPECT_NEAR(BwIntegrateSkillPointRates(*Case.Rates, Case.Score), Case.Expected, 1e-9 * (1.0 + Case.Expected))
            << "score " << Case.Score;
    }
    EXPECT_EQ(BwIntegrateSkillPointRates({}, 1e6), 0.0);
}

TEST(BwSkillPoints, DefaultCurveHasSevenBreakpoints)
{
    const TArray<FBwSkillPointRate> Rates = BwDefaultSkillPointRates();
    const struct
    {
        int64 Score;
        double Rate;
    } Expected[] = {{6000000, 0.04},     {18000000, 0.02},      {40000000, 0.0013},        {125000000, 0.00055},
                    {540000000, 0.0002}, {4000000000, 0.00005}, {4000000000000, 0.0000005}};
    // Stops the test on a wrong count, since the loop runs over Rates and could read past the end
    // of Expected.
    ASSERT_EQ(Rates.size(), std::size(Expected));
    for (size_t Index = 0; Index < Rates.size(); ++Index)
    {
        EXPECT_EQ(Rates[Index].Score, Expected[Index].Score) << Index;
        EXPECT_EQ(Rates[Index].Rate, Expected[Index].Rate) << Index;
    }
}

TEST(BwSkillPoints, PointsForScoreRoundHalvesUp)
{
    const TArray<FBwSkillPointRate> Single = {MakeSkillPointRate(1000, 0.01)};
    EXPECT_EQ(BwGetSkillPointsForScore(Single, 50), 1);
    EXPECT_EQ(BwGetSkillPointsForScore(Single, 49), 0);
    EXPECT_EQ(BwGetSkillPointsForScore(Single, -500), 0);
    const TArray<FBwSkillPointRate> Defaults = BwDefaultSkillPointRates();
    EXPECT_EQ(BwGetSkillPointsForScore(Defaults, 6000000), 240000);
    EXPECT_EQ(BwGetSkillPointsForScore(Defaults, -1), BwGetSkillPointsForScore(Defaults, 0));
}

TEST(BwSkillPoints, ScoreForPointsIsTheLowestThatReachesThem)
{
    const TArray<FBwSkillPointRate> Single = {MakeSkillPointRate(1000, 0.01)};
    EXPECT_EQ(BwGetScoreForSkillPoints(Single, 0), 0);
    EXPECT_EQ(BwGetScoreForSkillPoints(Single, -3), 0);
    // The answer goes by the unrounded area: a score of 460 already rounds from 4.6 to 5 points,
    // but it takes 500 to bring the area itself to 5.
    EXPECT_EQ(BwGetScoreForSkillPoints(Single, 5), 500);

    const TArray<FBwSkillPointRate> Defaults = BwDefaultSkillPointRates();
    EXPECT_EQ(BwGetScoreForSkillPoints(Defaults, 240000), 6000000);
    // One point lies on the flat part, which ends at 240000 points, and the others lie past the
    // first breakpoint. The score must reach the points and the score one lower must fall short,
    // which makes it the lowest because the area never shrinks as the score rises.
    for (const int64 Points : {int64(1), int64(250001), int64(1000000), int64(3000000)})
    {
        const int64 Score = BwGetScoreForSkillPoints(Defaults, Points);
        EXPECT_GE(BwIntegrateSkillPointRates(Defaults, static_cast<double>(Score)), static_cast<double>(Points));
        EXPECT_LT(BwIntegrateSkillPointRates(Defaults, static_cast<double>(Score - 1)), static_cast<double>(Points));
    }

    // s^-4 past the first breakpoint: the curve never gets past 1 + 1/3.
    const TArray<FBwSkillPointRate> Converging = {MakeSkillPointRate(1, 1.0), MakeSkillPointRate(2, 0.0625)};
    EXPECT_EQ(BwGetScoreForSkillPoints(Converging, 2), SkillPointsTestMax);
    EXPECT_EQ(BwGetScoreForSkillPoints({}, 1), SkillPointsTestMax);
}

TEST(BwSkillPoints, RankCostGrowsFromRankToRank)
{
    // The cost is the total from rank 1, which is free: rank 3 at growth 1.2 is 10 + 12 = 22. A
    // NaN growth counts as 1 too, and a total too large for int32 stops at 2147483647.
    const struct
    {
        float Growth;
        int32 BasePrice;
        int32 Rank;
        int32 Expected;
    } Cases[] = {
        {1.2f, 10, 1, 0},
        {1.2f, 10, 0, 0},
        {1.2f, 10, 2, 10},
        {1.2f, 10, 3, 22},
        // A growth below 1 counts as 1.
        {0.8f, 10, 3, 20},
        {1.0f, 10, 5, 40},
        // A base price of 0 counts as 1.
        {1.2f, 0, 3, 2},
        {1.2f, -7, 2, 1},
        {1.2f, 2147483647, 100, 2147483647},
        {1.0f, 2147483647, 3, 2147483647},
        {std::nanf(""), 10, 3, 20},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwGetSkillRankCost(Case.Growth, Case.BasePrice, Case.Rank), Case.Expected)
            << "growth " << Case.Growth << ", base " << Case.BasePrice << ", rank " << Case.Rank;
    }
}

TEST(BwSkillPoints, NodeScaleFollowsItsRanks)
{
    // Past the list each rank adds ScalePerRankPast to the last scale: rank 5 with three entries
    // is 1.4 + 2 * 0.1 = 1.6. When that step is 0, the list's length is the highest rank and later
    // ranks keep the last scale. Ranks below 1 read the first entry. An empty list gives 1
    // whatever the step, and has one rank if the step is 0.
    const struct
    {
        TArray<float> RankScales;
        float ScalePerRankPast;
        int32 Rank;
        float ExpectedScale;
        int32 ExpectedMaxRank;
    } Cases[] = {
        {{1.0f, 1.2f, 1.4f}, 0.1f, 5, 1.6f, 1000000},
        {{1.0f, 1.2f, 1.4f}, 0.0f, 5, 1.4f, 3},
        {{1.0f, 1.1f, 1.2f}, 0.05f, 3, 1.2f, 1000000},
        {{1.0f, 1.1f, 1.2f}, 0.05f, 5, 1.3f, 1000000},
        {{1.5f, 2.0f}, 0.0f, 0, 1.5f, 2},
        {{1.5f, 2.0f}, 0.0f, -4, 1.5f, 2},
        {{}, 0.3f, 4, 1.0f, 1000000},
        {{}, 0.0f, 4, 1.0f, 1},
    };
    for (const auto& Case : Cases)
    {
        const FBwSkillNode Node = MakeRankedNode(Case.RankScales, Case.ScalePerRankPast);
        EXPECT_FLOAT_EQ(BwGetSkillNodeRankScale(Node, Case.Rank), Case.ExpectedScale) << "rank " << Case.Rank;
        EXPECT_EQ(BwGetSkillNodeMaxRank(Node), Case.ExpectedMaxRank);
    }
}
