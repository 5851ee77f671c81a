#include "Widgets/Layout/SScrollBox.h"
#include "UITestSupport.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SBoxPanel.h"

namespace BwScrollBoxTest
{
using namespace BwUITest;

class SScrollBoxTest : public FUITest
{
protected:
    // Ten rows of 50 units (buttons, so the keyboard can walk them) in a view 200 high.
    void Build(const int32 Rows = 10)
    {
        Scroll = SNew(SScrollBox).ScrollBarThickness(FVector2D(10.0, 10.0)).ScrollBarPadding(FMargin(0.0f));
        for (int32 Index = 0; Index < Rows; ++Index)
        {
            const TSharedRef<SButton> Row =
                SNew(SButton).ContentPadding(FMargin(0.0f))[SNew(SBox).HeightOverride(46.0f)];
            Scroll->AddSlot()[Row];
            RowButtons.push_back(Row);
        }
        Show(SNew(SBox)
                 .HAlign(HAlign_Left)
                 .VAlign(VAlign_Top)[SNew(SBox).WidthOverride(300.0f).HeightOverride(200.0f)[Scroll]]);
        Paint();
    }

    TSharedPtr<SScrollBox> Scroll;
    TArray<TSharedRef<SButton>> RowButtons;
};

TEST_F(SScrollBoxTest, TheWheelScrollsWithinTheContentAndIsTakenOnlyWhenItCan)
{
    Build();
    EXPECT_FLOAT_EQ(Scroll->GetMaxScrollOffset(), 300.0f);
    EXPECT_TRUE(Wheel(FVector2D(100.0, 100.0), -1.0f));
    Paint();
    EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), 48.0f);
    EXPECT_TRUE(Wheel(FVector2D(100.0, 100.0), -10.0f));
    Paint();
    EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), 300.0f);
    // The last row sits at the view's bottom.
    EXPECT_DOUBLE_EQ(RowButtons.back()->GetCachedGeometry().GetAbsolutePosition().Y, 150.0);
    Scroll->ScrollToStart();
    Paint();
    EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), 0.0f);

    Viewport->RemoveAllViewportWidgets();
    RowButtons.clear();
    Build(3);
    EXPECT_FALSE(Wheel(FVector2D(100.0, 100.0), -1.0f));
}

TEST_F(SScrollBoxTest, ABarShowsOnlyWhenTheContentIsTallerAndNarrowsIt)
{
    Build();
    EXPECT_DOUBLE_EQ(RowButtons.front()->GetCachedGeometry().GetLocalSize().X, 290.0);
    Viewport->RemoveAllViewportWidgets();
    RowButtons.clear();
    Build(3);
    EXPECT_DOUBLE_EQ(RowButtons.front()->GetCachedGeometry().GetLocalSize().X, 300.0);
}

TEST_F(SScrollBoxTest, ADescendantIsBroughtIntoViewAndTheKeyboardFocusBringsItsWidget)
{
    Build();
    Scroll->ScrollDescendantIntoView(RowButtons[8]);
    Paint();
    // Row 8 spans 400 to 450; with 8 units kept below it the view ends at 458.
    EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), 258.0f);
    Scroll->ScrollDescendantIntoView(RowButtons[1], EDescendantScrollDestination::TopOrLeft);
    Paint();
    EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), 42.0f);

    Scroll->ScrollToStart();
    Paint();
    ASSERT_TRUE(FSlateApplication::Get().SetKeyboardFocus(RowButtons[3]));
    TapKey(EKeys::Tab);
    TapKey(EKeys::Tab);
    Paint();
    EXPECT_TRUE(RowButtons[5]->HasKeyboardFocus());
    // Row 5 ends at 300: the view moves to show it, 8 units under it.
    EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), 108.0f);
}

// A widget deep in the content, asked for while the screen is built (before anything was laid out), is brought to
// the top once it has been painted, with no room kept above it when none is asked for; a wheel turn then drops
// the request.
TEST_F(SScrollBoxTest, ADescendantAskedForBeforeTheFirstPaintIsBroughtToTheTop)
{
    const TSharedRef<SVerticalBox> Rows = SNew(SVerticalBox);
    TArray<TSharedRef<SWidget>> Cells;
    for (int32 Index = 0; Index < 10; ++Index)
    {
        const TSharedRef<SWidget> Cell = SNew(SBox).HeightOverride(50.0f);
        Rows->AddSlot().AutoHeight()[Cell];
        Cells.push_back(Cell);
    }
    Scroll = SNew(SScrollBox).ScrollBarThickness(FVector2D(10.0, 10.0)).ScrollBarPadding(FMargin(0.0f));
    Scroll->AddSlot()[Rows];
    Scroll->ScrollDescendantIntoView(Cells[6], EDescendantScrollDestination::TopOrLeft, 0.0f);
    Show(SNew(SBox)
             .HAlign(HAlign_Left)
             .VAlign(VAlign_Top)[SNew(SBox).WidthOverride(300.0f).HeightOverride(200.0f)[Scroll]]);
    Paint();
    Paint();
    EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), 300.0f);
    EXPECT_DOUBLE_EQ(Cells[6]->GetCachedGeometry().GetAbsolutePosition().Y, 0.0);
    EXPECT_TRUE(Wheel(FVector2D(100.0, 100.0), 1.0f));
    Paint();
    Paint();
    EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), 252.0f);
}

TEST_F(SScrollBoxTest, WhatIsScrolledOutOfTheViewIsNotFoundByTheMouse)
{
    int32 Clicks = 0;
    Scroll = SNew(SScrollBox);
    const TSharedRef<SButton> Below = SNew(SButton).OnClicked_Lambda(
        [&Clicks]
        {
            ++Clicks;
            return FReply::Handled();
        })[SNew(SBox).HeightOverride(50.0f)];
    Scroll->AddSlot()[SNew(SBox).HeightOverride(300.0f)];
    Scroll->AddSlot()[Below];
    Show(SNew(SBox)
             .HAlign(HAlign_Left)
             .VAlign(VAlign_Top)[SNew(SBox).WidthOverride(300.0f).HeightOverride(200.0f)[Scroll]]);
    Paint();
    // The button lies at 300 to 350, under the view's bottom edge at 200.
    EXPECT_FALSE(Click(FVector2D(100.0, 320.0)));
    EXPECT_EQ(Clicks, 0);
}
} // namespace BwScrollBoxTest
