/*
 * Checks where the combo panel docks beside open windows: first the free span, then the layout
 * made to fit it. BwFindComboDockSpan takes the windows in pixels and returns the two ends of a
 * gap, while BwComboDockLayout takes them as shares of the screen and returns the panel's width,
 * its card's width and the margins. The tables share their main windows, so the span of 640 to
 * 1920 beside the tower card also explains that card's layout.
 */
#include "MenuScreens/BwComboDock.h"

#include <gtest/gtest.h>

namespace
{
// A window from x Left to Right (in pixels of a 1080-high screen), in use.
FBox2D Window(const double Left, const double Right)
{
    return FBox2D(FVector2D(Left, 100.0), FVector2D(Right, 600.0));
}

TEST(BwComboDockTest, TheSpanIsTheWidestGapTheKeptWindowsLeave)
{
    struct FCase
    {
        const char* Name;
        float Width;
        TArray<FBox2D> Boxes;
        double Left;
        double Right;
    };
    // It lies where the tower card does in the cases below, so only bIsValid keeps it from
    // counting.
    FBox2D Unused = Window(24.0, 624.0);
    Unused.bIsValid = false;
    const FCase Cases[] = {
        {"no window", 1920.0f, {}, 0.0, 1920.0},
        {"a window not in use", 1920.0f, {Unused}, 0.0, 1920.0},
        {"the tower card at the left", 1920.0f, {Window(24.0, 624.0)}, 640.0, 1920.0},
        {"a second window at the right", 1920.0f, {Window(24.0, 624.0), Window(1500.0, 1896.0)}, 640.0, 1484.0},
        {"a second window leaving too little is ignored",
         1366.0f,
         {Window(24.0, 624.0), Window(1000.0, 1342.0)},
         640.0,
         1366.0},
        {"a card at the right", 1920.0f, {Window(1296.0, 1896.0)}, 0.0, 1280.0},
        {"the first window needs only 0.6 of the width", 1280.0f, {Window(24.0, 624.0)}, 640.0, 1280.0},
        {"a window neither side of which is wide enough", 1280.0f, {Window(300.0, 1000.0)}, 0.0, 1280.0},
        {"equal gaps: the left one", 1600.0f, {Window(716.0, 884.0)}, 0.0, 700.0},
        {"a window touching the left edge", 1920.0f, {Window(0.0, 400.0)}, 416.0, 1920.0},
    };
    for (const FCase& Case : Cases)
    {
        // A gap ends 16 short of a window. A window is kept if it leaves 756.8, or for the first
        // in the list 0.6 of that, about 454. At 1280 the card that leaves 640 is kept, but the
        // window from 300 to 1000 leaves 284 and 264 and is ignored. At 1366 the second window
        // would leave 344, so the span runs on to the edge.
        const FBwComboDockSpan Span = BwFindComboDockSpan(Case.Width, Case.Boxes, 16.0f, 756.8f);
        EXPECT_DOUBLE_EQ(Span.Left, Case.Left) << Case.Name;
        EXPECT_DOUBLE_EQ(Span.Right, Case.Right) << Case.Name;
    }
}

TEST(BwComboDockTest, TheLayoutFitsThePanelAndItsCardIntoTheSpan)
{
    struct FCase
    {
        const char* Name;
        double Width;
        TArray<FBox2D> Windows;
        // False passes a null pointer, which is a different input from an empty list.
        bool bWindows;
        float PanelWidth;
        float CardWidth;
        FMargin Margin;
    };
    // Windows as shares of a 1920 x 1080 screen.
    const auto Share = [](const double Left, const double Right)
    { return FBox2D(FVector2D(Left / 1920.0, 0.1), FVector2D(Right / 1920.0, 0.6)); };
    const FCase Cases[] = {
        {"the main menu", 1920.0, {}, false, 1560.0f, 460.0f, FMargin(16.0f)},
        {"the tower card open",
         1920.0,
         {Share(24.0, 624.0)},
         true,
         1248.0f,
         368.0f,
         FMargin(656.0f, 16.0f, 16.0f, 16.0f)},
        {"a second window: the panel at its narrowest",
         1920.0,
         {Share(24.0, 624.0), Share(1500.0, 1896.0)},
         true,
         880.0f,
         300.0f,
         FMargin(656.0f, 16.0f, 452.0f, 16.0f)},
        {"not laid out yet", 0.0, {Share(24.0, 624.0)}, true, 880.0f, 300.0f, FMargin(16.0f)},
    };
    for (const FCase& Case : Cases)
    {
        // The panel is the span less 16 on each side, held between 880 and 1560: a span of 1280
        // gives 1248, and one of 844 would give 812, so 880. The card shrinks in step, 460 x 1248
        // / 1560 = 368, but not below 300. The right margin is 1920 - 1484 + 16 = 452. A width of
        // 0 gives the smallest sizes and ignores the windows.
        const FBwComboDockLayout Layout =
            BwComboDockLayout(Case.Width, 1080.0, Case.bWindows ? &Case.Windows : nullptr);
        EXPECT_NEAR(Layout.PanelWidth, Case.PanelWidth, 0.01f) << Case.Name;
        EXPECT_NEAR(Layout.CardWidth, Case.CardWidth, 0.01f) << Case.Name;
        EXPECT_NEAR(Layout.Margin.Left, Case.Margin.Left, 0.01f) << Case.Name;
        EXPECT_NEAR(Layout.Margin.Top, Case.Margin.Top, 0.01f) << Case.Name;
        EXPECT_NEAR(Layout.Margin.Right, Case.Margin.Right, 0.01f) << Case.Name;
        EXPECT_NEAR(Layout.Margin.Bottom, Case.Margin.Bottom, 0.01f) << Case.Name;
    }
}
} // namespace
