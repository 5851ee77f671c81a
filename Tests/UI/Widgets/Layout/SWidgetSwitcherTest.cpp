/*
 * Checks how two panels size and place their children: a switcher that shows one child at a time,
 * and a uniform grid. The switcher test drives a single tree through several steps by changing the
 * variable its index getter reads, then paints and clicks. The grid test paints once and compares
 * rectangles.
 */
#include "Widgets/Layout/SWidgetSwitcher.h"
#include "UITestSupport.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SUniformGridPanel.h"

namespace BwWidgetSwitcherTest
{
using namespace BwUITest;

class SWidgetSwitcherTest : public FUITest
{
};

TEST_F(SWidgetSwitcherTest, OnlyTheShownChildTakesRoomDrawsAndTakesClicks)
{
    int32 Index = 0;
    int32 FirstClicks = 0;
    int32 SecondClicks = 0;
    // The inner lambda captures a reference parameter by reference, which binds to the caller's
    // counter and not to the parameter. The delegate therefore stays valid after Counter returns,
    // as long as the counter itself lives.
    auto Counter = [](int32& Clicks)
    {
        return FOnClicked::CreateLambda(
            [&Clicks]
            {
                ++Clicks;
                return FReply::Handled();
            });
    };
    const TSharedRef<SButton> First =
        SNew(SButton).OnClicked(Counter(FirstClicks))[SNew(SBox).WidthOverride(100.0f).HeightOverride(30.0f)];
    const TSharedRef<SButton> Second =
        SNew(SButton).OnClicked(Counter(SecondClicks))[SNew(SBox).WidthOverride(60.0f).HeightOverride(80.0f)];
    const TSharedRef<SWidgetSwitcher> Switcher = SNew(SWidgetSwitcher).WidgetIndex_Lambda([&Index] { return Index; }) +
                                                 SWidgetSwitcher::Slot()[First] + SWidgetSwitcher::Slot()[Second];
    Show(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[Switcher]);
    struct FStep
    {
        int32 Index;
        // For the first button 100 + 2 × (4 + 2) = 112 and 30 + 2 × (2 + 2) = 38. Index 7 names no
        // child, so the switcher asks for no room.
        FVector2D Size;
        // Running totals over the steps, not clicks per step; the last step repeats the totals
        // before it because its click reaches neither button.
        int32 FirstClicks;
        int32 SecondClicks;
    };
    // A button's content padding (4, 2) and its style's padding (2 each side) go round the boxes.
    const FStep Steps[] = {{0, FVector2D(112, 38), 1, 0}, {1, FVector2D(72, 88), 1, 1}, {7, FVector2D(0, 0), 1, 1}};
    for (const FStep& Step : Steps)
    {
        Index = Step.Index;
        // The paint has to come before the click, since it reads the new index and lays out the
        // child that the click should hit.
        Paint();
        EXPECT_EQ(Switcher->GetDesiredSize(), Step.Size);
        Click(FVector2D(20.0, 20.0));
        EXPECT_EQ(FirstClicks, Step.FirstClicks);
        EXPECT_EQ(SecondClicks, Step.SecondClicks);
    }
    EXPECT_EQ(Switcher->GetActiveWidget(), nullptr);
}

TEST_F(SWidgetSwitcherTest, AUniformGridMakesEveryCellAsBigAsTheBiggestChild)
{
    const TSharedRef<SBox> Small = SNew(SBox).WidthOverride(20.0f).HeightOverride(10.0f);
    const TSharedRef<SBox> Big = SNew(SBox).WidthOverride(50.0f).HeightOverride(30.0f);
    const TSharedRef<SBox> Last = SNew(SBox).WidthOverride(20.0f).HeightOverride(10.0f);
    const TSharedRef<SUniformGridPanel> Grid =
        SNew(SUniformGridPanel).SlotPadding(FMargin(3.0f)) + SUniformGridPanel::Slot(0, 0)[Small] +
        SUniformGridPanel::Slot(1, 0)[Big] + SUniformGridPanel::Slot(1, 1).HAlign(HAlign_Left).VAlign(VAlign_Top)[Last];
    Show(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[Grid]);
    Paint();
    // Cells of 56 x 36 with the padding; two columns and two rows.
    EXPECT_EQ(Grid->GetDesiredSize(), FVector2D(112.0, 72.0));
    // The second column starts at 56, so with the padding of 3 this child runs from 59 to 109.
    EXPECT_EQ(Big->GetCachedGeometry().GetLayoutBoundingRect(), FSlateRect(59.0, 3.0, 109.0, 33.0));
    // The second row starts at 36, giving a top of 39. The alignment keeps the child at its own 20
    // x 10 instead of filling the 50 x 30 inside the cell.
    EXPECT_EQ(Last->GetCachedGeometry().GetLayoutBoundingRect(), FSlateRect(59.0, 39.0, 79.0, 49.0));
}
} // namespace BwWidgetSwitcherTest
