#pragma once

#include "Styling/SlateBrush.h"
#include "Widgets/DeclarativeSyntax.h"
#include "Widgets/SCompoundWidget.h"

DECLARE_DELEGATE_RetVal_TwoParams(FReply, FPointerEventHandler, const FGeometry&, const FPointerEvent&);

// One child on a brush (the core style's white brush unless given), tinted by the background colour, inside
// padding; it may take mouse presses (a backdrop that lets no click through).
class SBorder : public SCompoundWidget
{
public:
    BW_BEGIN_ARGS(SBorder)
    BW_ATTRIBUTE(const FSlateBrush*, BorderImage)
    BW_ATTRIBUTE(FSlateColor, BorderBackgroundColor, FLinearColor::White)
    BW_ATTRIBUTE(FMargin, Padding, FMargin())
    BW_ARGUMENT(EHorizontalAlignment, HAlign, HAlign_Fill)
    BW_ARGUMENT(EVerticalAlignment, VAlign, VAlign_Fill)
    BW_ATTRIBUTE(FLinearColor, ColorAndOpacity, FLinearColor::White)
    BW_ATTRIBUTE(FSlateColor, ForegroundColor)
    BW_EVENT(FPointerEventHandler, OnMouseButtonDown)
    BW_DEFAULT_SLOT(Content)
    BW_END_ARGS()

    void Construct(const FArguments& InArgs);
    void SetContent(const TSharedRef<SWidget>& InContent) { ChildSlot[InContent]; }
    void SetBorderImage(TAttribute<const FSlateBrush*> InBrush) { BorderImage = std::move(InBrush); }
    void SetBorderBackgroundColor(TAttribute<FSlateColor> InColor) { BorderBackgroundColor = std::move(InColor); }
    void SetPadding(TAttribute<FMargin> InPadding) { ChildSlot.Padding(std::move(InPadding)); }

    FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;

protected:
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;

private:
    TAttribute<const FSlateBrush*> BorderImage;
    TAttribute<FSlateColor> BorderBackgroundColor;
    FPointerEventHandler MouseButtonDownHandler;
};
