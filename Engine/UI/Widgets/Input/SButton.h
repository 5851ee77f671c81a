#pragma once

#include "Styling/ButtonStyle.h"
#include "Widgets/DeclarativeSyntax.h"
#include "Widgets/SCompoundWidget.h"

DECLARE_DELEGATE_RetVal(FReply, FOnClicked);

// A button: its content on the style's brush of its state (normal, hovered, pressed, disabled; keyboard focus
// that came by the keyboard draws as hovered), with the state's foreground for text that takes it. A click is
// a press and a release of the left button over it, or Enter or Space while it has the keyboard focus.
class SButton : public SCompoundWidget
{
public:
    BW_BEGIN_ARGS(SButton)
    BW_ARGUMENT(const FButtonStyle*, ButtonStyle, nullptr)
    BW_ATTRIBUTE(FMargin, ContentPadding, FMargin(4.0f, 2.0f))
    BW_ARGUMENT(EHorizontalAlignment, HAlign, HAlign_Fill)
    BW_ARGUMENT(EVerticalAlignment, VAlign, VAlign_Fill)
    BW_ATTRIBUTE(FText, Text)
    BW_ARGUMENT(bool, IsFocusable, true)
    BW_ATTRIBUTE(FSlateColor, ButtonColorAndOpacity, FLinearColor::White)
    BW_EVENT(FOnClicked, OnClicked)
    BW_DEFAULT_SLOT(Content)
    BW_END_ARGS()

    void Construct(const FArguments& InArgs);

    bool IsPressed() const { return bIsPressed; }
    void SetOnClicked(FOnClicked InOnClicked) { OnClicked = std::move(InOnClicked); }
    void SetButtonStyle(const FButtonStyle* InStyle);
    void SetContent(const TSharedRef<SWidget>& InContent) { ChildSlot[InContent]; }

    bool SupportsKeyboardFocus() const override { return bIsFocusable; }
    FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
    void OnMouseCaptureLost() override;

protected:
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;
    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;

private:
    FMargin GetCombinedPadding() const;
    // Drawn as hovered: under the mouse, or focused by the keyboard.
    bool IsDrawnHovered() const;
    FReply Click();

    const FButtonStyle* Style = nullptr;
    TAttribute<FMargin> ContentPadding;
    TAttribute<FSlateColor> ButtonColorAndOpacity;
    FOnClicked OnClicked;
    bool bIsFocusable = true;
    bool bIsPressed = false;
};
