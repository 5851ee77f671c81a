#include "Sim/State/BwSimTower.h"

#include <gtest/gtest.h>

namespace BwSimTowerTestPrivate
{
FBwSimTower At(const double X, const double Y)
{
    FBwSimTower Tower;
    Tower.Location = FVector(X, Y, 0.0);
    return Tower;
}
} // namespace BwSimTowerTestPrivate

TEST(BwCompareTowersByLocation, ByYThenXAndAMissingTowerStandsAtTheOrigin)
{
    using BwSimTowerTestPrivate::At;
    const FBwSimTower South = At(900.0, -50.0);
    const FBwSimTower West = At(-10.0, 20.0);
    const FBwSimTower East = At(40.0, 20.0);
    const FBwSimTower Origin = At(0.0, 0.0);
    const FBwSimTower BelowOrigin = At(5.0, -1.0);
    const struct
    {
        const FBwSimTower* A;
        const FBwSimTower* B;
        bool bBefore;
    } Cases[] = {
        {&South, &West, true},         // a lower y comes first, whatever the x
        {&West, &South, false},        //
        {&West, &East, true},          // the same y: a lower x first
        {&East, &West, false},         //
        {&East, &East, false},         // never before itself
        {nullptr, &West, true},        // nobody counts as standing at (0, 0)
        {&BelowOrigin, nullptr, true}, //
        {nullptr, &Origin, false},     // the same place as the origin: neither first
        {&Origin, nullptr, false},     //
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwCompareTowersByLocation(Case.A, Case.B), Case.bBefore)
            << *(Case.A ? Case.A->Location.ToString() : FString("none")) << " vs "
            << *(Case.B ? Case.B->Location.ToString() : FString("none"));
    }
}
