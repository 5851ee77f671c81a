// The roundings diagnostic files write their figures with, pinned by values worked by hand.
#include "Diagnostics/BwDiagnosticFigures.h"

#include <gtest/gtest.h>

TEST(BwDiagnosticFiguresTest, TheLostShareIsAPercentToATenthAndNothingSentLosesNothing)
{
    const struct
    {
        double Lost;
        double Sent;
        double Percent;
    } Cases[] = {
        {0.0, 0.0, 0.0},  {3.0, 0.0, 0.0},  {1.0, 0.5, 0.0},  {1.0, 8.0, 12.5},
        {1.0, 3.0, 33.3}, {2.0, 3.0, 66.7}, {0.0, 40.0, 0.0}, {40.0, 40.0, 100.0},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_NEAR(BwLostPercent(Case.Lost, Case.Sent), Case.Percent, 1e-9) << Case.Lost << " of " << Case.Sent;
    }
}

TEST(BwDiagnosticFiguresTest, FiguresRoundHalvesUp)
{
    EXPECT_NEAR(BwRoundDecimals(2.25, 1), 2.3, 1e-9);
    EXPECT_NEAR(BwRoundDecimals(-2.25, 1), -2.2, 1e-9);
    EXPECT_NEAR(BwSecondsToMs(0.01666), 16.7, 1e-9);
    EXPECT_NEAR(BwSecondsToMs(0.00005), 0.1, 1e-9);
    EXPECT_EQ(BwWholeMiB(1572864.0), 2.0);
    EXPECT_EQ(BwWholeMiB(1048575.0), 1.0);
}
