// The glow ring over a menu button: its three rings only while the attribute says so, on the layers after the
// button's, steady with calm flashes, and never a change to the button's place or size. A menu button's click.
#include "MenuScreens/BwMenuControls.h"

#include "BwHeardSounds.h"
#include "MenuScreens/BwMenuStyle.h"
#include "Profile/BwPlayerSettings.h"
#include "UITestSupport.h"
#include "Widgets/Layout/SBox.h"

#include <gtest/gtest.h>

#include <cmath>

namespace BwMenuControlsTestPrivate
{
// Shows a box with or without the ring and reads the painted elements back. ShowBox paints at
// once, so a test sets bCalmFlashes before calling it.
class BwMenuControlsTest : public BwUITest::FUITest
{
protected:
    void TearDown() override
    {
        BwUITest::FUITest::TearDown();
        // Tests write bCalmFlashes into the settings that Get() shares, so these are unloaded
        // after the base teardown, at the end of each test.
        FBwPlayerSettings::Unload();
    }
    // A 200 x 50 box in the top-left corner, with the ring over it when Glowing is given.
    void ShowBox(const TOptional<TAttribute<bool>>& Glowing)
    {
        Content = SNew(SBox).WidthOverride(200.0f).HeightOverride(50.0f);
        const TSharedRef<SWidget> Shown =
            Glowing ? BwWrapWithGlowRing(TSharedRef<SWidget>(Content), *Glowing) : TSharedRef<SWidget>(Content);
        // Without a ring this is Content itself, so a test can compare the sizes of the two.
        Wrapped = Shown;
        // Tests call ShowBox in loops: boxes left from earlier rounds would have their rings
        // counted too.
        Viewport->RemoveAllViewportWidgets();
        // Aligned left and top, the box keeps its 200 x 50 with its corner at the origin. The
        // default alignment would stretch it over the viewport, and the ring positions expected
        // below would no longer hold.
        Show(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[Shown]);
        Paint();
    }
    // The ring's boxes: rounded outlines with a see-through fill.
    TArray<const FSlateDrawElement*> Rings() const
    {
        // The pointers lead into Elements, in drawing order, so use them before the next paint.
        TArray<const FSlateDrawElement*> Found;
        for (const FSlateDrawElement& Element : Elements.GetElements())
        {
            if (Element.Type == ESlateDrawElementType::Box && Element.OutlineWidth > 0.0f)
            {
                Found.push_back(&Element);
            }
        }
        return Found;
    }
    TSharedPtr<SBox> Content;
    TSharedPtr<SWidget> Wrapped;
};

} // namespace BwMenuControlsTestPrivate

using BwMenuControlsTestPrivate::BwMenuControlsTest;

TEST_F(BwMenuControlsTest, TheRingShowsOnlyWhileItsAttributeIsTrue)
{
    bool bGlowing = false;
    const struct
    {
        const char* What;
        TOptional<TAttribute<bool>> Glowing;
        // Matters only to the two getter cases, which refer to bGlowing; the others carry their
        // value in the attribute.
        bool bValue;
        int32 Rings;
    } Cases[] = {
        {"no ring at all", {}, false, 0},
        {"an attribute never set", TAttribute<bool>(), false, 0},
        {"false", TAttribute<bool>(false), false, 0},
        {"true", TAttribute<bool>(true), false, 3},
        {"a getter that says no", TAttribute<bool>::CreateLambda([&bGlowing] { return bGlowing; }), false, 0},
        {"a getter that says yes", TAttribute<bool>::CreateLambda([&bGlowing] { return bGlowing; }), true, 3},
    };
    for (const auto& Case : Cases)
    {
        bGlowing = Case.bValue;
        ShowBox(Case.Glowing);
        EXPECT_EQ(static_cast<int32>(Rings().size()), Case.Rings) << Case.What;
    }
}

TEST_F(BwMenuControlsTest, ThreeRingsGrowOutwardOnTheLayersAfterTheContent)
{
    FBwPlayerSettings::Get().bCalmFlashes = true;
    ShowBox(TAttribute<bool>(true));
    const TArray<const FSlateDrawElement*> Found = Rings();
    ASSERT_EQ(Found.size(), 3u);
    const float Radius = FBwMenuStyle::GetCornerRadius() * 0.8f;
    // Grow, outline width and outline alpha (at the calm pulse of 0.75) of each ring, inner to outer.
    const float Grow[] = {0.0f, 3.0f, 7.0f};
    const float Width[] = {2.0f, 3.0f, 4.0f};
    // The rings take 1, 0.35 and 0.14 of the pulse: 0.75 x 0.35 = 0.2625 and 0.75 x 0.14 = 0.105.
    const float Alpha[] = {0.75f, 0.2625f, 0.105f};
    for (int32 Index = 0; Index < 3; ++Index)
    {
        const FSlateDrawElement& Ring = *Found[Index];
        // Growth applies to each side: the middle ring grows by 3, so it starts at -3 and measures
        // 206 x 56. Its corner radius grows by the same 3, which keeps the curves concentric.
        EXPECT_NEAR(Ring.Position.X, -Grow[Index], 1e-3) << Index;
        EXPECT_NEAR(Ring.Size.X, 200.0f + 2.0f * Grow[Index], 1e-3) << Index;
        EXPECT_NEAR(Ring.Size.Y, 50.0f + 2.0f * Grow[Index], 1e-3) << Index;
        EXPECT_FLOAT_EQ(Ring.OutlineWidth, Width[Index]) << Index;
        EXPECT_NEAR(Ring.OutlineColor.A, Alpha[Index], 1e-4) << Index;
        EXPECT_NEAR(Ring.CornerRadii.X, Radius + Grow[Index], 1e-3) << Index;
        if (Index > 0)
        {
            EXPECT_EQ(Ring.Layer, Found[Index - 1]->Layer + 1) << Index;
        }
    }
    // The fill stays see-through: the button shows under its ring.
    for (const FSlateDrawElement* const Ring : Found)
    {
        EXPECT_EQ(Ring->Color.A, 0.0f);
    }
}

TEST_F(BwMenuControlsTest, WithCalmFlashesTheRingHoldsStillAsTheClockRuns)
{
    const struct
    {
        bool bCalm;
        bool bSteady;
    } Cases[] = {{true, true}, {false, false}};
    for (const auto& Case : Cases)
    {
        FBwPlayerSettings::Get().bCalmFlashes = Case.bCalm;
        ShowBox(TAttribute<bool>(true));
        ASSERT_FALSE(Rings().empty());
        // Copied as a number, because the alpha is read again from a new paint after the clock has
        // moved.
        const float Before = Rings()[0]->OutlineColor.A;
        // Half a pulse (about 2.4 s long) later.
        AdvanceClock(1.2);
        Paint();
        ASSERT_FALSE(Rings().empty());
        // The wait has to differ from a whole pulse, which would bring a moving ring back to the
        // same alpha and make it pass for steady.
        EXPECT_EQ(std::abs(Rings()[0]->OutlineColor.A - Before) < 1e-4f, Case.bSteady) << Case.bCalm;
    }
}

TEST_F(BwMenuControlsTest, TheRingTakesNoRoomOfItsOwn)
{
    ShowBox({});
    // Size and centre are taken before the second ShowBox, which replaces Content with a new box.
    // The outer ring reaches 7 beyond each side, yet the wrapped widget still has to ask for 200 x
    // 50, not 214 x 64.
    const FVector2D Alone = Content->GetDesiredSize();
    const FVector2D Centre = CentreOf(*Content);
    ShowBox(TAttribute<bool>(true));
    EXPECT_EQ(Wrapped->GetDesiredSize(), Alone);
    EXPECT_EQ(CentreOf(*Content), Centre);
}

TEST_F(BwMenuControlsTest, AMenuButtonClicksThenActsAndTakesTheClickEvenWithoutAnAction)
{
    // Made before the first button, since Take can count only sounds logged while this object is
    // capturing.
    FHeardSounds Heard;
    int32 Acted = 0;
    for (const bool bBound : {true, false})
    {
        SCOPED_TRACE(bBound ? "with an action" : "without one");
        // The second round hands over an unbound delegate: the click still has to be taken and the
        // sound played, with nothing to call.
        const FSimpleDelegate Action =
            bBound ? FSimpleDelegate::CreateLambda([&Acted] { ++Acted; }) : FSimpleDelegate();
        Viewport->RemoveAllViewportWidgets();
        Show(
            SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[BwMakeMenuButton(FText::FromString("Play"), 14, Action)]);
        Paint();
        EXPECT_TRUE(Click(FVector2D(12.0, 12.0)));
        EXPECT_EQ(Heard.Take("Interface.Click"), 1);
        // Acted runs over both rounds: the first raises it to 1 and the second, with nothing
        // bound, leaves it there. Take counts from its last call, so it gives 1 in each round.
        EXPECT_EQ(Acted, 1);
    }
}
