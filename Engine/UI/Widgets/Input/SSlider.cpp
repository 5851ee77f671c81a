/*
 * Maps a mouse position or an arrow key to a value from 0 to 1 and draws a thumb there. A press
 * starts a drag and captures the mouse, moves commit values while it lasts, and the loss of the
 * capture ends it. Mouse and keys both go through CommitValue, which decides whether to store the
 * value and tells the listener. ValueAt and OnPaint use the same half-thumb inset, so the thumb's
 * centre follows the mouse.
 */
#include "Widgets/Input/SSlider.h"

#include "Rendering/DrawElements.h"
#include "Styling/CoreStyle.h"

#include <algorithm>
#include <cmath>

void SSlider::Construct(const FArguments& InArgs)
{
    Style = InArgs._Style ? InArgs._Style : &FCoreStyle::Get().GetSliderStyle();
    Value = InArgs._Value;
    // A negative step becomes 0, which means no snapping.
    StepSize = std::max(InArgs._StepSize, 0.0f);
    Locked = InArgs._Locked;
    bIsFocusable = InArgs._IsFocusable;
    SliderBarColor = InArgs._SliderBarColor;
    SliderHandleColor = InArgs._SliderHandleColor;
    OnValueChanged = InArgs._OnValueChanged;
    OnMouseCaptureBegin = InArgs._OnMouseCaptureBegin;
    OnMouseCaptureEnd = InArgs._OnMouseCaptureEnd;
}

FVector2D SSlider::GetThumbSize() const
{
    // The normal thumb's size serves every state, so hovering or locking does not shift the
    // geometry.
    return Style->NormalThumbImage.ImageSize;
}

FVector2D SSlider::ComputeDesiredSize(float) const
{
    const FVector2D Thumb = GetThumbSize();
    return FVector2D(Thumb.X * 4.0, std::max(Thumb.Y, static_cast<double>(Style->BarThickness)));
}

float SSlider::ValueAt(const FGeometry& MyGeometry, const FVector2D& ScreenPosition) const
{
    const double ThumbWidth = GetThumbSize().X;
    // At least 1, so a slider no wider than its thumb does not divide by zero.
    const double Travel = std::max(MyGeometry.GetLocalSize().X - ThumbWidth, 1.0);
    const double Local = MyGeometry.AbsoluteToLocal(ScreenPosition).X - ThumbWidth * 0.5;
    double Result = std::clamp(Local / Travel, 0.0, 1.0);
    if (StepSize > 0.0f)
    {
        // Clamped again because rounding can pass the end: with a step of 0.6, a value of 1 rounds
        // to two steps, 1.2, and comes back to 1.
        Result = std::clamp(std::round(Result / StepSize) * StepSize, 0.0, 1.0);
    }
    return static_cast<float>(Result);
}

void SSlider::CommitValue(const float NewValue)
{
    // An unchanged value is not reported, so a drag within one step or a key press at the end of
    // the bar stays silent.
    if (NewValue == Value.Get())
    {
        return;
    }
    // A bound value belongs to its getter: the listener must update the source, or the thumb stays
    // where it was. An unbound value is stored before the listener runs, so GetValue already
    // returns the new one.
    if (!Value.IsBound())
    {
        Value.Set(NewValue);
    }
    OnValueChanged.ExecuteIfBound(NewValue);
}

FReply SSlider::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton || Locked.Get())
    {
        return FReply::Unhandled();
    }
    bDragging = true;
    // The listener hears that the drag begins before it gets the drag's first value.
    OnMouseCaptureBegin.ExecuteIfBound();
    CommitValue(ValueAt(MyGeometry, MouseEvent.GetScreenSpacePosition()));
    return FReply::Handled().CaptureMouse(AsShared());
}

FReply SSlider::OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    if (!bDragging || !HasMouseCapture())
    {
        return FReply::Unhandled();
    }
    CommitValue(ValueAt(MyGeometry, MouseEvent.GetScreenSpacePosition()));
    return FReply::Handled();
}

FReply SSlider::OnMouseButtonUp(const FGeometry&, const FPointerEvent& MouseEvent)
{
    if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton || !bDragging)
    {
        return FReply::Unhandled();
    }
    // bDragging stays set here; OnMouseCaptureLost clears it and reports the end, so a normal
    // release and a capture taken away finish the same way.
    return FReply::Handled().ReleaseMouseCapture();
}

void SSlider::OnMouseCaptureLost()
{
    if (bDragging)
    {
        bDragging = false;
        OnMouseCaptureEnd.ExecuteIfBound();
    }
}

FReply SSlider::OnKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent)
{
    const FKey Key = InKeyEvent.GetKey();
    if ((Key != EKeys::Left && Key != EKeys::Right) || Locked.Get())
    {
        return FReply::Unhandled();
    }
    // Without a step size, each key press moves by a twentieth of the range.
    const float Step = StepSize > 0.0f ? StepSize : 0.05f;
    CommitValue(std::clamp(Value.Get() + (Key == EKeys::Right ? Step : -Step), 0.0f, 1.0f));
    return FReply::Handled();
}

FCursorReply SSlider::OnCursorQuery(const FGeometry& MyGeometry, const FPointerEvent& CursorEvent) const
{
    const FCursorReply Own = SLeafWidget::OnCursorQuery(MyGeometry, CursorEvent);
    // An answer from the base class wins, and a locked slider shows no hand.
    return Own.IsEventHandled() || Locked.Get() ? Own : FCursorReply::Cursor(EMouseCursor::Hand);
}

int32 SSlider::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&,
                       FSlateWindowElementList& OutDrawElements, const int32 LayerId, const FWidgetStyle& InWidgetStyle,
                       const bool bParentEnabled) const
{
    const bool bEnabled = bParentEnabled && !Locked.Get();
    const FVector2D Size = AllottedGeometry.GetLocalSize();
    const FVector2D Thumb = GetThumbSize();
    const double Travel = std::max(Size.X - Thumb.X, 0.0);
    const double Bar = Style->BarThickness;
    const FLinearColor& Tint = InWidgetStyle.GetColorAndOpacityTint();
    // The bar is inset by half a thumb at each side, so the thumb's centre meets its ends at 0 and
    // 1.
    FSlateDrawElement::MakeBox(
        OutDrawElements, LayerId,
        AllottedGeometry.ToPaintGeometry(FVector2D(Thumb.X * 0.5, (Size.Y - Bar) * 0.5), FVector2D(Travel, Bar)),
        bEnabled ? &Style->NormalBarImage : &Style->DisabledBarImage, ESlateDrawEffect::None,
        SliderBarColor.Get().GetColor(InWidgetStyle) * Tint);
    // Clamped because a getter may give a value outside the range. With a travel of 200 and a
    // thumb of 20, 0.25 puts the left edge at 50 and the centre at 60, the place ValueAt maps back
    // to 0.25.
    const double Left = Travel * std::clamp(static_cast<double>(Value.Get()), 0.0, 1.0);
    const bool bHot = IsHovered() || bDragging || HasKeyboardFocus();
    const FSlateBrush* const ThumbBrush =
        !bEnabled ? &Style->DisabledThumbImage : (bHot ? &Style->HoveredThumbImage : &Style->NormalThumbImage);
    FSlateDrawElement::MakeBox(OutDrawElements, LayerId + 1,
                               AllottedGeometry.ToPaintGeometry(FVector2D(Left, (Size.Y - Thumb.Y) * 0.5), Thumb),
                               ThumbBrush, ESlateDrawEffect::None,
                               SliderHandleColor.Get().GetColor(InWidgetStyle) * Tint);
    return LayerId + 1;
}
