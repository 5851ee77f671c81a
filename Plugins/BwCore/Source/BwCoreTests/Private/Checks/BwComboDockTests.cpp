/*
 * Checks which stretch of the screen's width the combo list gets beside the windows that are open.
 * Each case gives the screen width and the windows' boxes and compares the left and right ends of
 * the span that comes back.
 */
#include "AutomationTest.h"
#include "MenuScreens/BwComboDock.h"

#include <cmath>

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwComboDockTest, "Brambleward.Combos.Dock",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwComboDockTestsPrivate
{
// The gap kept between the list and a window: a card ending at 624 lets the list start at 624 + 16
// = 640.
constexpr float Margin = 16.0f;
constexpr float ListWidth = 760.0f;

FBox2D Window(const double Left, const double Top, const double Right, const double Bottom)
{
    return FBox2D(FVector2D(Left, Top), FVector2D(Right, Bottom));
}
} // namespace BwComboDockTestsPrivate

bool FBwComboDockTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwComboDockTestsPrivate;
    // Stands 24 off the left edge, a strip too narrow for the list, so the list goes to its right.
    const FBox2D Card = Window(24, 0, 624, 1080);
    const auto Near = [this](const char* What, const double Actual, const double Expected)
    { TestTrue(What, std::abs(Actual - Expected) <= 0.0001); };

    FBwComboDockSpan Span = BwFindComboDockSpan(1920.0f, {}, Margin, ListWidth);
    Near("no windows: from the left edge", Span.Left, 0.0);
    Near("no windows: to the right edge", Span.Right, 1920.0);
    Span = BwFindComboDockSpan(1920.0f, {Card}, Margin, ListWidth);
    Near("card: the list starts past it", Span.Left, 640.0);
    Near("card: and runs to the edge", Span.Right, 1920.0);
    // The list ends a margin short of the second window: 1500 - 16 = 1484.
    Span = BwFindComboDockSpan(1920.0f, {Card, Window(1500, 0, 1896, 1080)}, Margin, ListWidth);
    Near("card and tower window: from the card", Span.Left, 640.0);
    Near("card and tower window: to the tower window", Span.Right, 1484.0);
    // Between the two windows only 984 - 640 = 344 would be left, too little for the list, so it
    // runs on over the second one to the screen's edge.
    Span = BwFindComboDockSpan(1366.0f, {Card, Window(1000, 0, 1342, 1080)}, Margin, ListWidth);
    Near("small screen: still past the card", Span.Left, 640.0);
    Near("small screen: the other window is covered", Span.Right, 1366.0);
    // With the free room on the left, the span ends at 1296 - 16 = 1280.
    Span = BwFindComboDockSpan(1920.0f, {Window(1296, 0, 1896, 1080)}, Margin, ListWidth);
    Near("card at the right: from the left edge", Span.Left, 0.0);
    Near("card at the right: to the card", Span.Right, 1280.0);
    Span = BwFindComboDockSpan(1280.0f, {Card}, Margin, ListWidth);
    Near("1280 wide: past the card", Span.Left, 640.0);
    // The span here is 1280 - 640 = 640, below ListWidth but still above the least width asked
    // for.
    TestTrue("1280 wide: a list that can still be read", Span.Right - Span.Left >= 456.000018119812);
    return !HasAnyErrors();
}
