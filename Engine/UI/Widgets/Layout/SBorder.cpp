#include "Widgets/Layout/SBorder.h"

#include "Rendering/DrawElements.h"
#include "Styling/CoreStyle.h"

void SBorder::Construct(const FArguments& InArgs)
{
    BorderImage = InArgs._BorderImage.IsSet()
                      ? InArgs._BorderImage
                      : TAttribute<const FSlateBrush*>(FCoreStyle::Get().GetBrush("WhiteBrush"));
    BorderBackgroundColor = InArgs._BorderBackgroundColor;
    ColorAndOpacity = InArgs._ColorAndOpacity;
    ForegroundColor = InArgs._ForegroundColor;
    MouseButtonDownHandler = InArgs._OnMouseButtonDown;
    ChildSlot.HAlign(InArgs._HAlign).VAlign(InArgs._VAlign).Padding(InArgs._Padding);
    if (InArgs._Content)
    {
        ChildSlot[InArgs._Content];
    }
}

FReply SBorder::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    if (MouseButtonDownHandler.IsBound())
    {
        return MouseButtonDownHandler.Execute(MyGeometry, MouseEvent);
    }
    return FReply::Unhandled();
}

int32 SBorder::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                       FSlateWindowElementList& OutDrawElements, const int32 LayerId, const FWidgetStyle& InWidgetStyle,
                       const bool bParentEnabled) const
{
    const FSlateBrush* const Brush = BorderImage.Get();
    const FLinearColor Tint =
        BorderBackgroundColor.Get().GetColor(InWidgetStyle) * InWidgetStyle.GetColorAndOpacityTint();
    FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), Brush,
                               bParentEnabled ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect, Tint);
    return SCompoundWidget::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId + 1, InWidgetStyle,
                                    bParentEnabled);
}
