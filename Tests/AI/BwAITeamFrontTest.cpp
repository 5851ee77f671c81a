/*
 * Checks the two helpers that place a wave on its road. BwSpreadAIFront turns the health at each
 * road point into shares of the most and merges them into the front it is handed;
 * BwNearestRoadPoint gives the index of the road point closest to a place.
 */
#include "AI/BwAITeam.h"

#include <gtest/gtest.h>

TEST(BwAITeamFront, TheFrontKeepsTheMostHealthAtOrBeyondEachPointAndFadesTheOldOne)
{
    struct FCase
    {
        const char* What;
        TArray<float> Values;
        int32 HalfWindow;
        TArray<float> Before;
        TArray<float> After;
    };
    // Window sums of {0, 4, 0, 0, 2} with one point each side: 4, 4, 4, 2, 2, the most at or beyond each point
    // the same, so shares of 1, 1, 1, 0.5, 0.5.
    const FCase Cases[] = {
        {"a fresh front", {0.0f, 4.0f, 0.0f, 0.0f, 2.0f}, 1, {}, {1.0f, 1.0f, 1.0f, 0.5f, 0.5f}},
        {"an old front fades by 0.6",
         {0.0f, 4.0f, 0.0f, 0.0f, 2.0f},
         1,
         {1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
         {1.0f, 1.0f, 1.0f, 0.6f, 0.6f}},
        {"health far along lifts the whole road",
         {1.0f, 0.0f, 0.0f, 0.0f, 3.0f},
         1,
         {},
         {1.0f, 1.0f, 1.0f, 1.0f, 1.0f}},
        {"no health leaves the front", {0.0f, 0.0f, 0.0f}, 1, {0.2f, 0.1f, 0.0f}, {0.2f, 0.1f, 0.0f}},
    };
    for (const FCase& Case : Cases)
    {
        // The old front goes in and the new one comes out of the same array. In the second case
        // the last two points end at 1.0 * 0.6 = 0.6, since their fresh share of 0.5 is lower.
        TArray<float> Front = Case.Before;
        BwSpreadAIFront(Case.Values, Case.HalfWindow, 0.6f, Front);
        ASSERT_EQ(Front.size(), Case.After.size()) << Case.What;
        for (size_t Point = 0; Point < Front.size(); ++Point)
        {
            EXPECT_FLOAT_EQ(Front[Point], Case.After[Point]) << Case.What << " at " << Point;
        }
    }
}

TEST(BwAITeamFront, TheNearestRoadPointLooksAtEveryFourthThenTheThreeEitherSide)
{
    TArray<FVector> Road;
    for (int32 Point = 0; Point < 10; ++Point)
    {
        Road.emplace_back(100.0 * Point, 0.0, 0.0);
    }
    struct FCase
    {
        double X;
        double Y;
        int32 Point;
    };
    // For 530 the coarse look at points 0, 4 and 8 keeps 4, and points 1 to 7 then give 5. 250
    // lies as far from 2 as from 3, and the lower index wins.
    const FCase Cases[] = {{530.0, 0.0, 5}, {-50.0, 0.0, 0}, {890.0, 300.0, 9}, {250.0, 0.0, 2}};
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(BwNearestRoadPoint(Road, FVector(Case.X, Case.Y, 999.0)), Case.Point) << Case.X;
    }
    // An empty road also gives 0, so the index alone doesn't prove there is a point.
    EXPECT_EQ(BwNearestRoadPoint({}, FVector::ZeroVector), 0);
}
