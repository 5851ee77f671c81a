#pragma once

#include "Styling/WidgetStyles.h"
#include "Widgets/DeclarativeSyntax.h"
#include "Widgets/SCompoundWidget.h"

DECLARE_DELEGATE_OneParam(FOnFloatValueChanged, float);

// A horizontal bar with a thumb at a value from 0 to 1: the left button drags it (the mouse is captured until
// it is let go), Left and Right step it while it has the focus. A new value goes out through OnValueChanged
// (snapped to the step, when there is one); the shown value is the Value attribute (a value that no getter
// gives follows the slider by itself).
class SSlider : public SLeafWidget
{
public:
    BW_BEGIN_ARGS(SSlider)
    BW_ARGUMENT(const FSliderStyle*, Style, nullptr)
    BW_ATTRIBUTE(float, Value, 0.0f)
    // 0: any value; else values are whole steps of it.
    BW_ARGUMENT(float, StepSize, 0.0f)
    BW_ATTRIBUTE(bool, Locked, false)
    BW_ARGUMENT(bool, IsFocusable, true)
    BW_ATTRIBUTE(FSlateColor, SliderBarColor, FLinearColor::White)
    BW_ATTRIBUTE(FSlateColor, SliderHandleColor, FLinearColor::White)
    BW_EVENT(FOnFloatValueChanged, OnValueChanged)
    BW_EVENT(FSimpleDelegate, OnMouseCaptureBegin)
    BW_EVENT(FSimpleDelegate, OnMouseCaptureEnd)
    BW_END_ARGS()

    void Construct(const FArguments& InArgs);
    float GetValue() const { return Value.Get(); }
    void SetValue(TAttribute<float> InValue) { Value = std::move(InValue); }

    bool SupportsKeyboardFocus() const override { return bIsFocusable; }
    FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
    void OnMouseCaptureLost() override;
    FCursorReply OnCursorQuery(const FGeometry& MyGeometry, const FPointerEvent& CursorEvent) const override;

protected:
    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;

private:
    FVector2D GetThumbSize() const;
    // The value under the mouse, snapped.
    float ValueAt(const FGeometry& MyGeometry, const FVector2D& ScreenPosition) const;
    void CommitValue(float NewValue);

    const FSliderStyle* Style = nullptr;
    TAttribute<float> Value;
    TAttribute<bool> Locked;
    TAttribute<FSlateColor> SliderBarColor;
    TAttribute<FSlateColor> SliderHandleColor;
    FOnFloatValueChanged OnValueChanged;
    FSimpleDelegate OnMouseCaptureBegin;
    FSimpleDelegate OnMouseCaptureEnd;
    float StepSize = 0.0f;
    bool bIsFocusable = true;
    bool bDragging = false;
};
