#include "Widgets/Input/SSlider.h"
#include "UITestSupport.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Notifications/SProgressBar.h"

namespace BwSliderTest
{
using namespace BwUITest;

class SSliderTest : public FUITest
{
};

TEST_F(SSliderTest, DraggingCapturesTheMouseAndSnapsToTheStep)
{
    TArray<float> Values;
    int32 CaptureEnds = 0;
    // The thumb is 14 wide, so the value runs over 7 to 207 of the 214 units.
    const TSharedRef<SSlider> Slider =
        SNew(SSlider)
            .StepSize(0.25f)
            .OnValueChanged_Lambda([&Values](const float Value) { Values.push_back(Value); })
            .OnMouseCaptureEnd_Lambda([&CaptureEnds] { ++CaptureEnds; });
    Show(SNew(SBox)
             .HAlign(HAlign_Left)
             .VAlign(VAlign_Top)[SNew(SBox).WidthOverride(214.0f).HeightOverride(20.0f)[Slider]]);
    Paint();
    EXPECT_TRUE(PressButton(FVector2D(7.0 + 200.0 * 0.6, 10.0)));
    EXPECT_TRUE(Slider->HasMouseCapture());
    // 0.6 is nearest the step 0.5; a move within the same step says nothing.
    MoveMouse(FVector2D(7.0 + 200.0 * 0.55, 10.0));
    MoveMouse(FVector2D(900.0, 10.0));
    ReleaseButton(FVector2D(900.0, 10.0));
    EXPECT_EQ(Values, (TArray<float>{0.5f, 1.0f}));
    EXPECT_FLOAT_EQ(Slider->GetValue(), 1.0f);
    EXPECT_EQ(CaptureEnds, 1);
    EXPECT_FALSE(Slider->HasMouseCapture());
    // The keys step it while it has the focus.
    ASSERT_TRUE(FSlateApplication::Get().SetKeyboardFocus(Slider));
    TapKey(EKeys::Left);
    EXPECT_FLOAT_EQ(Slider->GetValue(), 0.75f);
}

TEST_F(SSliderTest, AProgressBarFillsItsShareOrMovesWhenItHasNone)
{
    TOptional<float> Share = 0.5f;
    const TSharedRef<SProgressBar> Bar = SNew(SProgressBar).Percent_Lambda([&Share] { return Share; });
    Show(
        SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[SNew(SBox).WidthOverride(200.0f).HeightOverride(10.0f)[Bar]]);
    const FSlateWindowElementList& Half = Paint();
    ASSERT_EQ(Half.Num(), 2);
    EXPECT_DOUBLE_EQ(Half[1].Size.X, 100.0);
    Share.reset();
    const double First = Paint()[1].Position.X;
    AdvanceClock(0.3);
    const double Later = Paint()[1].Position.X;
    // A fifth of the period moves the part by a fifth of (bar + part).
    EXPECT_NEAR(Later - First, (200.0 + 50.0) * 0.2, 1e-6);
}
} // namespace BwSliderTest
