/*
 * Checks which counts of a repeating event are hits for a period, whether two times lie ten
 * seconds apart, and whether a scope object restores the status curve override. The first two are
 * plain calls on values. The last changes global state, so it saves that state first and puts it
 * back at the end.
 */
#include "Sim/State/BwLookups.h"

#include "Containers/Containers.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(BwLookups, EveryNthFollowsItsPeriod)
{
    struct FCase
    {
        float Period;
        TArray<int64> Hits;
    };
    // A fractional period hits on the first count at or past each multiple: 2.5 has the multiples
    // 2.5, 5, 7.5 and 10, hence 3, 5, 8 and 10.
    const FCase Cases[] = {
        {1.0f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {3.0f, {3, 6, 9}},
        {2.5f, {3, 5, 8, 10}},
        // A period below 1 counts as 1.
        {0.5f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {0.0f, {}},
        {-2.0f, {}},
    };
    for (const FCase& Case : Cases)
    {
        TArray<int64> Hits;
        for (int64 Count = -1; Count <= 10; ++Count)
        {
            if (BwIsEveryNth(Count, Case.Period))
            {
                Hits.push_back(Count);
            }
        }
        EXPECT_EQ(Hits, Case.Hits) << Case.Period;
    }
    EXPECT_FALSE(BwIsEveryNth(5, std::nanf("")));
}

TEST(BwLookups, EveryNthTakesAQuotientAHairBelowAWholeNumberAsThatNumber)
{
    // 33 / 3.30000019 is 9.9999994: within the tolerance of 10, so the 33rd event is the 10th hit.
    const float Period = std::nextafter(3.3f, 4.0f);
    EXPECT_TRUE(BwIsEveryNth(33, Period));
    // Rounding 9.9999994 down to 9 would move the tenth hit here from 33.
    EXPECT_FALSE(BwIsEveryNth(34, Period));
    EXPECT_FALSE(BwIsEveryNth(32, Period));
}

TEST(BwLookups, TenSecondsLater)
{
    EXPECT_TRUE(BwAtLeastTenSecondsLater(20.0, 10.0));
    EXPECT_FALSE(BwAtLeastTenSecondsLater(19.99, 10.0));
    EXPECT_FALSE(BwAtLeastTenSecondsLater(10.0, 20.0));
}

TEST(BwLookups, TheSwitchScopePutsTheStatusCurveTrialBack)
{
    const FBwStatusCurveOverride Original = BwGetStatusCurveOverride();
    for (const bool bSetBefore : {false, true})
    {
        const FBwStatusCurveOverride Before{FBwStatusCurve{2.0f, 0.25f}, bSetBefore};
        BwSetStatusCurveOverride(Before);
        {
            const FBwGlobalSwitchScope Scope;
            // Curve and flag both differ from Before, so restoring only one of them fails.
            BwSetStatusCurveOverride(FBwStatusCurveOverride{FBwStatusCurve{5.0f, 0.9f}, !bSetBefore});
        }
        const FBwStatusCurveOverride After = BwGetStatusCurveOverride();
        EXPECT_EQ(After.bSet, bSetBefore);
        EXPECT_EQ(After.Curve.Knee, 2.0f);
        EXPECT_EQ(After.Curve.Bend, 0.25f);
    }
    BwSetStatusCurveOverride(Original);
}
