/*
 * Drives the Slate application with simulated mouse, wheel and key input and checks which widget
 * reacts and whether the input is left to the game. Tests that send input first show a widget tree
 * and paint it, so the widgets have their places before anything is aimed at them. The result of a
 * click, key or wheel call tells whether a widget took it: false means it goes on to the game. Two
 * further tests cover the painted colours and the layout scale.
 */
#include "Application/SlateApplication.h"
#include "Styling/CoreStyle.h"
#include "UITestSupport.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SBoxPanel.h"
#include "Widgets/Layout/SOverlay.h"
#include "Widgets/Text/STextBlock.h"

namespace BwSlateApplicationTest
{
using namespace BwUITest;

class SlateApplicationTest : public FUITest
{
protected:
    // A button of a fixed size that counts its clicks.
    TSharedRef<SButton> MakeButton(int32& Clicks, const char* Label, const float Width = 200.0f)
    {
        // The handler keeps a reference to the caller's counter, so that counter must outlive the
        // button. The inner box sets the size of the content, which lets tests aim at fixed
        // points.
        return SNew(SButton)
            .Text(FText::FromString(Label))
            .OnClicked_Lambda(
                [&Clicks]
                {
                    ++Clicks;
                    return FReply::Handled();
                })[SNew(SBox).WidthOverride(Width).HeightOverride(40.0f)];
    }
};

// A widget that notes the mouse entering and leaving.
class SHoverProbe : public SLeafWidget
{
public:
    BW_BEGIN_ARGS(SHoverProbe)
    BW_END_ARGS()

    void Construct(const FArguments&) {}
    void OnMouseEnter(const FGeometry&, const FPointerEvent&) override { ++Enters; }
    void OnMouseLeave(const FPointerEvent&) override { ++Leaves; }

    int32 Enters = 0;
    int32 Leaves = 0;

protected:
    // The fixed size lets the hover test work out where the probe lies inside its padded border.
    FVector2D ComputeDesiredSize(float) const override { return FVector2D(100.0, 100.0); }
    int32 OnPaint(const FPaintArgs&, const FGeometry&, const FSlateRect&, FSlateWindowElementList&, const int32 LayerId,
                  const FWidgetStyle&, bool) const override
    {
        // Draws nothing, so the layer is handed back unchanged.
        return LayerId;
    }
};

TEST_F(SlateApplicationTest, AClickOnAButtonIsTakenAndOneBesideItGoesToTheGame)
{
    int32 Clicks = 0;
    const TSharedRef<SButton> Button = MakeButton(Clicks, "Go");
    // The padding puts the button's corner at (100, 100), away from the screen's edge, and leaves
    // the far point below well outside it.
    Show(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top).Padding(100.0f)[Button]);
    Paint();
    EXPECT_TRUE(Click(CentreOf(*Button)));
    EXPECT_EQ(Clicks, 1);
    // Beside the button there is only the box, which takes no clicks: the game gets them.
    EXPECT_FALSE(Click(FVector2D(1000.0, 900.0)));
    EXPECT_EQ(Clicks, 1);
}

TEST_F(SlateApplicationTest, VisibilityDecidesWhatTheMouseFinds)
{
    struct FCase
    {
        EVisibility Parent;
        bool bClicked;
        bool bTaken;
    };
    // The button sits in a border that takes every press (a backdrop).
    const FCase Cases[] = {
        {EVisibility::Visible, true, true},
        {EVisibility::SelfHitTestInvisible, true, true},
        {EVisibility::HitTestInvisible, false, false},
        {EVisibility::Hidden, false, false},
        {EVisibility::Collapsed, false, false},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(static_cast<int32>(Case.Parent));
        int32 Clicks = 0;
        const TSharedRef<SButton> Button = MakeButton(Clicks, "Go");
        // The backdrop would take any press that reaches it, so an untaken click proves that the
        // border itself was passed over as well as the button. SelfHitTestInvisible takes only the
        // border out of the search and leaves its child clickable, while HitTestInvisible takes
        // out both.
        const TSharedRef<SBorder> Backdrop =
            SNew(SBorder)
                .Visibility(Case.Parent)
                .BorderImage(FCoreStyle::Get().GetBrush("NoBorder"))
                .OnMouseButtonDown_Lambda([](const FGeometry&, const FPointerEvent&) { return FReply::Handled(); })
                .HAlign(HAlign_Left)
                .VAlign(VAlign_Top)
                .Padding(100.0f)[Button];
        Show(Backdrop);
        Paint();
        // Inside the button, which starts at (100, 100) and is at least 200 by 40 units.
        const FVector2D Where(200.0, 120.0);
        EXPECT_EQ(Click(Where), Case.bTaken);
        EXPECT_EQ(Clicks, Case.bClicked ? 1 : 0);
        // Clears the old tree and paints once more, so the next case can't hit a button left from
        // this one.
        Viewport->RemoveAllViewportWidgets();
        Paint();
    }
}

TEST_F(SlateApplicationTest, TheHigherZOrderIsAskedFirst)
{
    int32 Under = 0;
    int32 Over = 0;
    // Both buttons start in the top left corner, but the lower one is wider. At x = 50 they
    // overlap and the higher one must win; at x = 250 only the lower one is there, and the upper
    // layer's empty box must let the click through.
    Show(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[MakeButton(Under, "Under", 300.0f)], 0);
    Show(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[MakeButton(Over, "Over", 100.0f)], 50);
    Paint();
    Click(FVector2D(50.0, 20.0));
    Click(FVector2D(250.0, 20.0));
    EXPECT_EQ(Over, 1);
    EXPECT_EQ(Under, 1);
}

TEST_F(SlateApplicationTest, APressHeldOutsideTheButtonIsNoClickAndLetsGoOfTheMouse)
{
    int32 Clicks = 0;
    const TSharedRef<SButton> Button = MakeButton(Clicks, "Go");
    Show(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[Button]);
    Paint();
    // The press alone counts nothing; it gives the button the capture, and the click is decided on
    // release.
    EXPECT_TRUE(PressButton(CentreOf(*Button)));
    EXPECT_TRUE(Button->HasMouseCapture());
    EXPECT_TRUE(Button->IsPressed());
    // The captor takes the mouse wherever it goes.
    EXPECT_TRUE(MoveMouse(FVector2D(900.0, 900.0)));
    // The release still goes to the button as captor, so it counts as taken, but it lands outside
    // and must not count as a click. It also has to end the capture, or later mouse input would
    // keep going to this button.
    EXPECT_TRUE(ReleaseButton(FVector2D(900.0, 900.0)));
    EXPECT_EQ(Clicks, 0);
    EXPECT_FALSE(Button->HasMouseCapture());
    EXPECT_FALSE(Button->IsPressed());
}

TEST_F(SlateApplicationTest, HoverEntersAndLeavesEveryWidgetUnderTheMouse)
{
    TSharedPtr<SHoverProbe> Inner;
    // With 50 units of padding around a probe of 100 by 100, the border covers 0 to 200 and the
    // probe 50 to 150 on both axes. So (10, 10) touches only the border, (100, 100) both, and
    // (1000, 1000) neither.
    const TSharedRef<SBorder> Outer =
        SNew(SBorder).HAlign(HAlign_Left).VAlign(VAlign_Top).Padding(50.0f)[SAssignNew(Inner, SHoverProbe)];
    Show(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[Outer]);
    Paint();
    MoveMouse(FVector2D(10.0, 10.0));
    EXPECT_TRUE(Outer->IsHovered());
    EXPECT_FALSE(Inner->IsHovered());
    MoveMouse(FVector2D(100.0, 100.0));
    // Moving onto the child doesn't end the parent's hover, because the parent is still under the
    // mouse.
    EXPECT_TRUE(Outer->IsHovered());
    EXPECT_TRUE(Inner->IsHovered());
    EXPECT_EQ(Inner->Enters, 1);
    MoveMouse(FVector2D(1000.0, 1000.0));
    EXPECT_FALSE(Outer->IsHovered());
    EXPECT_EQ(Inner->Leaves, 1);
}

TEST_F(SlateApplicationTest, KeysMoveTheFocusAndEnterOrSpacePressTheFocusedButton)
{
    int32 First = 0;
    int32 Second = 0;
    int32 Third = 0;
    const TSharedRef<SButton> A = MakeButton(First, "First");
    const TSharedRef<SButton> B = MakeButton(Second, "Second");
    const TSharedRef<SButton> C = MakeButton(Third, "Third");
    Show(SNew(SBox)
             .HAlign(HAlign_Left)
             .VAlign(VAlign_Top)[SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[A] +
                                 SVerticalBox::Slot().AutoHeight().Padding(0, 10, 0, 0)[B] +
                                 SVerticalBox::Slot().AutoHeight().Padding(0, 10, 0, 0)[C]]);
    Paint();
    // Nothing has the focus: the keys are the game's.
    EXPECT_FALSE(TapKey(EKeys::Tab));
    // Focus is set by hand because the keys only move it from a widget that already has it.
    ASSERT_TRUE(FSlateApplication::Get().SetKeyboardFocus(A));
    struct FStep
    {
        FKey Key;
        bool bShift;
        const SButton* Expected;
    };
    // Each step starts from the focus the last one left, so their order matters. Tab wraps around,
    // from C to A and with Shift from A back to C. The arrows don't wrap: the second Up at A stays
    // on A, and the key still counts as taken. The last step ends on B, which the presses below
    // rely on.
    const FStep Steps[] = {
        {EKeys::Tab, false, &*B}, {EKeys::Tab, false, &*C}, {EKeys::Tab, false, &*A}, {EKeys::Tab, true, &*C},
        {EKeys::Up, false, &*B},  {EKeys::Up, false, &*A},  {EKeys::Up, false, &*A},  {EKeys::Down, false, &*B},
    };
    for (const FStep& Step : Steps)
    {
        if (Step.bShift)
        {
            // Shift is held around the tap and let go afterwards, so it can't turn the next Tab
            // around.
            PressKey(EKeys::LeftShift);
        }
        EXPECT_TRUE(TapKey(Step.Key));
        if (Step.bShift)
        {
            ReleaseKey(EKeys::LeftShift);
        }
        EXPECT_EQ(FSlateApplication::Get().GetKeyboardFocusedWidget().get(), Step.Expected);
        Paint();
    }
    EXPECT_EQ(FSlateApplication::Get().GetLastFocusCause(), EFocusCause::Navigation);
    EXPECT_TRUE(TapKey(EKeys::Enter));
    EXPECT_TRUE(TapKey(EKeys::SpaceBar));
    // One press from Enter and one from the space bar, both on B, where the steps ended.
    EXPECT_EQ(Second, 2);
    EXPECT_EQ(First + Third, 0);
    // Keys nobody takes go on to the game.
    EXPECT_FALSE(TapKey(EKeys::Escape));
}

TEST_F(SlateApplicationTest, AClickFocusesTheButtonAndFocusGoesWhenItLeavesTheScreen)
{
    int32 Clicks = 0;
    const TSharedRef<SButton> Button = MakeButton(Clicks, "Go");
    const TSharedRef<SBox> Holder = SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[Button];
    Show(Holder);
    Paint();
    Click(CentreOf(*Button));
    EXPECT_TRUE(Button->HasKeyboardFocus());
    EXPECT_EQ(FSlateApplication::Get().GetLastFocusCause(), EFocusCause::Mouse);
    // The holder is collapsed, not the button itself, so losing the focus has to follow from a
    // hidden parent.
    Holder->SetVisibility(EVisibility::Collapsed);
    // The focus is checked only after this paint, with the collapsed tree already laid out.
    Paint();
    EXPECT_EQ(FSlateApplication::Get().GetKeyboardFocusedWidget(), nullptr);
}

TEST_F(SlateApplicationTest, AWheelNobodyTakesGoesToTheGame)
{
    Show(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[SNew(STextBlock).Text(FText::FromString("Words"))]);
    Paint();
    // Plain text has no use for the wheel, so nothing on the way up takes it.
    EXPECT_FALSE(Wheel(FVector2D(5.0, 5.0), 1.0f));
}

TEST_F(SlateApplicationTest, OpacityCarriesDownTheTree)
{
    const TSharedRef<SBox> Faded = SNew(SBox)
                                       .HAlign(HAlign_Left)
                                       .VAlign(VAlign_Top)[SNew(SBorder).BorderBackgroundColor(FLinearColor(
                                           1.0f, 0.0f, 0.0f, 0.8f))[SNew(SBox).WidthOverride(10).HeightOverride(10)]];
    Faded->SetRenderOpacity(0.5f);
    Show(Faded);
    const FSlateWindowElementList& List = Paint();
    // Only the border draws; the boxes add no elements. The assert also ends the test before
    // List[0] is read from an empty list.
    ASSERT_EQ(List.Num(), 1);
    // The box's opacity multiplies the border's own alpha, 0.5 x 0.8 = 0.4, and leaves the red
    // channel at 1.
    EXPECT_FLOAT_EQ(List[0].Color.A, 0.4f);
    EXPECT_FLOAT_EQ(List[0].Color.R, 1.0f);
}

TEST_F(SlateApplicationTest, LayoutUnitsFollowTheViewportAndTheInterfaceScale)
{
    struct FCase
    {
        int32 Width;
        int32 Height;
        float InterfaceScale;
        float Expected;
    };
    // The rows fit the shorter side divided by 1080, times the interface scale: 720 / 1080 =
    // 0.666667, which becomes 1 at 1.5 and 0.5 at 0.75. The upright 720 x 1280 row shows that it's
    // the shorter side that counts, not the height.
    const FCase Cases[] = {{1920, 1080, 1.0f, 1.0f},
                           {1280, 720, 1.0f, 0.666667f},
                           {1280, 720, 1.5f, 1.0f},
                           {1280, 720, 0.75f, 0.5f},
                           {720, 1280, 1.0f, 0.666667f}};
    for (const FCase& Case : Cases)
    {
        // The scale belongs to the shared application object, so it is set again for each row; the
        // last row leaves it at 1.
        FSlateApplication::Get().SetApplicationScale(Case.InterfaceScale);
        EXPECT_NEAR(FSlateApplication::Get().GetLayoutScale(FVector2D(Case.Width, Case.Height)), Case.Expected, 1e-5);
    }
}
} // namespace BwSlateApplicationTest
