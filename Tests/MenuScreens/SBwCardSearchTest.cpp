/*
 * Drives the card search box through real focus, typing, painting and clock steps, and checks its
 * layout, its keys and when it ends. The box lives in a holder and is placed with a rectangle in
 * canvas pixels. Placing it again moves or deactivates the same box, text kept, and restarts the
 * time after which an unplaced search ends.
 */
#include "MenuScreens/SBwCardSearch.h"

#include "Application/SlateApplication.h"
#include "MenuScreens/BwViewportWidget.h"
#include "UITestSupport.h"
#include "Widgets/Input/SEditableTextBox.h"

#include <gtest/gtest.h>

namespace
{
// The card search placed as the HUD places it, on a canvas as wide as the viewport unless told.
class SBwCardSearchTest : public BwUITest::FUITest
{
protected:
    void TearDown() override
    {
        FBwViewportWidget::RemoveAfterNotify(Holder);
        FUITest::TearDown();
    }
    // The cast relies on this holder being filled only by the Show call here, which makes a card
    // search.
    SBwCardSearch& Place(const FBox2D& Rect, const bool bActive = true, const FVector2D& Canvas = FVector2D(1920, 1080))
    {
        FBwViewportWidget::Show(Holder, Viewport, Rect, Canvas, bActive);
        Paint();
        Paint();
        return *static_cast<SBwCardSearch*>(Holder->Widget.get());
    }
    // Focus is set after placing because the box must exist before it can take the keys. An empty
    // text gives a focused, empty box.
    SBwCardSearch& Typed(const char* Text)
    {
        SBwCardSearch& Search = Place(FBox2D(FVector2D(40, 100), FVector2D(440, 130)));
        FSlateApplication::Get().SetKeyboardFocus(Search.GetSearchBox(), EFocusCause::SetDirectly);
        Type(Text);
        return Search;
    }

    TSharedPtr<FBwViewportWidget> Holder;
};

TEST_F(SBwCardSearchTest, TheFieldsFontFollowsItsHeightBetweenTenAndForty)
{
    struct FCase
    {
        double Height;
        float Size;
    };
    // The size is 0.42 of the height, held between 10 and 40: 30 gives 12.6, 10 would give 4.2 and
    // becomes 10, and 200 would give 84 and becomes 40.
    const FCase Cases[] = {{30.0, 12.6f}, {10.0, 10.0f}, {200.0, 40.0f}};
    for (const FCase& Case : Cases)
    {
        const SBwCardSearch& Search = Place(FBox2D(FVector2D(0, 0), FVector2D(400, Case.Height)));
        EXPECT_FLOAT_EQ(Search.GetScale(), 1.0f);
        EXPECT_NEAR(Search.GetFieldFont().Size, Case.Size, 1e-4f) << Case.Height;
    }
}

TEST_F(SBwCardSearchTest, CanvasPixelsBecomeLayoutUnits)
{
    // A viewport 1280 wide whose shorter side is 1080 pixels: a layout unit is a pixel.
    SetViewportSize(1280, 1080);
    // The scale is 1280 / 2560 = 0.5, so the 400 by 60 rectangle becomes 200 by 30 and its corner
    // (100, 60) becomes a padding of 50 and 30.
    const SBwCardSearch& Search = Place(FBox2D(FVector2D(100, 60), FVector2D(500, 120)), true, FVector2D(2560, 2160));
    EXPECT_FLOAT_EQ(Search.GetScale(), 0.5f);
    EXPECT_FLOAT_EQ(Search.GetFieldWidth().Get(), 200.0f);
    EXPECT_FLOAT_EQ(Search.GetFieldHeight().Get(), 30.0f);
    EXPECT_FLOAT_EQ(Search.GetFieldPadding().Left, 50.0f);
    EXPECT_FLOAT_EQ(Search.GetFieldPadding().Top, 30.0f);
    // A canvas of no width keeps pixels as they are.
    EXPECT_FLOAT_EQ(Place(FBox2D(FVector2D(0, 0), FVector2D(10, 10)), true, FVector2D(1, 1)).GetScale(), 1.0f);
}

TEST_F(SBwCardSearchTest, EscapeEmptiesTheSearchThenGivesTheKeysBack)
{
    SBwCardSearch& Search = Typed("aura");
    EXPECT_EQ(Search.GetText(), "aura");
    // The first Escape has text to clear and keeps the focus; the second finds the box empty and
    // gives the focus up.
    EXPECT_TRUE(TapKey(EKeys::Escape));
    EXPECT_EQ(Search.GetText(), "");
    EXPECT_TRUE(Search.HasSearchFocus());
    EXPECT_TRUE(TapKey(EKeys::Escape));
    EXPECT_FALSE(Search.HasSearchFocus());
    EXPECT_FALSE(TapKey(EKeys::Escape)) << "without the keys the box leaves Escape to the game";
}

TEST_F(SBwCardSearchTest, EnterKeepsTheSearchAndGivesTheKeysBack)
{
    SBwCardSearch& Search = Typed("speed");
    EXPECT_TRUE(TapKey(EKeys::Enter));
    EXPECT_EQ(Search.GetText(), "speed");
    EXPECT_FALSE(Search.HasSearchFocus());
}

TEST_F(SBwCardSearchTest, NoKeyTypedIntoTheBoxReachesTheGame)
{
    SBwCardSearch& Search = Typed("");
    // Letters are the box's; keys it passes on (function keys, arrows) stop at the search, presses and releases.
    for (const FKey& Key : {EKeys::S, EKeys::One, EKeys::F1, EKeys::Up, EKeys::PageDown})
    {
        // Both halves count: a release passed on without its press would still reach the game.
        EXPECT_TRUE(PressKey(Key)) << *Key.ToString();
        EXPECT_TRUE(ReleaseKey(Key)) << *Key.ToString();
    }
    EXPECT_TRUE(Search.HasSearchFocus());
}

TEST_F(SBwCardSearchTest, TheClearButtonShowsOnlyWithTextAndEmptiesIt)
{
    SBwCardSearch& Search = Typed("");
    EXPECT_EQ(Search.GetClearVisibility(), EVisibility::Collapsed);
    Type("b");
    EXPECT_EQ(Search.GetClearVisibility(), EVisibility::Visible);
    // Unlike the first Escape, the button empties the box and gives up the focus in one step.
    Search.OnClearClicked();
    EXPECT_EQ(Search.GetText(), "");
    EXPECT_FALSE(Search.HasSearchFocus());
}

TEST_F(SBwCardSearchTest, ASearchNotPlacedForMoreThanOneAndAHalfSecondsEnds)
{
    SBwCardSearch& Search = Typed("range");
    // Time runs from the last placing, and painting doesn't restart it: 1.4 s is still within the
    // limit, and 0.2 s more makes 1.6 s, past 1.5.
    AdvanceClock(1.4);
    Paint();
    EXPECT_TRUE(Search.IsActive());
    EXPECT_EQ(Search.GetText(), "range");
    AdvanceClock(0.2);
    Paint();
    EXPECT_FALSE(Search.IsActive());
    EXPECT_EQ(Search.GetText(), "");
    EXPECT_FALSE(Search.HasSearchFocus());
    EXPECT_EQ(Search.GetFieldVisibility(), EVisibility::Collapsed);
}

TEST_F(SBwCardSearchTest, InactiveTheBoxKeepsItsTextButCollapsesAndLetsTheKeysGo)
{
    Typed("aura");
    // Same holder and rectangle, so this is the box typed into above, now placed inactive.
    SBwCardSearch& Search = Place(FBox2D(FVector2D(40, 100), FVector2D(440, 130)), false);
    EXPECT_EQ(Search.GetText(), "aura");
    EXPECT_EQ(Search.GetFieldVisibility(), EVisibility::Collapsed);
    EXPECT_FALSE(Search.HasSearchFocus());
    // Reset on an inactive, empty box changes nothing, focus included.
    Search.ClearText();
    // Focus is put back by hand so that a Reset which did more than nothing would be seen to take
    // it away.
    FSlateApplication::Get().SetKeyboardFocus(Search.GetSearchBox(), EFocusCause::SetDirectly);
    Search.Reset();
    EXPECT_TRUE(Search.HasSearchFocus());
    // The free functions take the holder itself, and a null one simply has no focus.
    BwClearCardSearch(Holder);
    EXPECT_EQ(BwGetCardSearchText(Holder), "");
    EXPECT_FALSE(BwCardSearchHasFocus(nullptr));
}
} // namespace
