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

// A rounded figure is the double nearest its decimal, so the file writes it as that short decimal ("33.3"), not as
// the 17 digits of a value one step beside it (33.300000000000004).
TEST(BwDiagnosticFiguresTest, ARoundedFigureIsExactlyItsDecimal)
{
    const struct
    {
        double Seconds;
        double Ms;
    } Frames[] = {{0.0333, 33.3}, {0.0166, 16.6}, {0.1831, 183.1}, {0.0007, 0.7}, {1.2345, 1234.5}};
    for (const auto& Case : Frames)
    {
        EXPECT_EQ(BwSecondsToMs(Case.Seconds), Case.Ms) << Case.Seconds;
    }
    EXPECT_EQ(BwLostPercent(1.0, 3.0), 33.3);
    EXPECT_EQ(BwLostPercent(2.0, 3.0), 66.7);
    EXPECT_EQ(BwRoundDecimals(311.4719, 2), 311.47);
}

// A float figure (a wave's health multiplier) reads back as the same float and is the double of its short text.
TEST(BwDiagnosticFiguresTest, AFloatIsWrittenAsItsOwnShortestDecimal)
{
    const struct
    {
        float Value;
        double Figure;
    } Cases[] = {{0.3f, 0.3}, {0.35362499952316284f, 0.353625}, {1.5f, 1.5}, {0.0f, 0.0}, {-2.1f, -2.1}};
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwFloatFigure(Case.Value), Case.Figure) << Case.Value;
        EXPECT_EQ(static_cast<float>(BwFloatFigure(Case.Value)), Case.Value) << Case.Value;
    }
}
