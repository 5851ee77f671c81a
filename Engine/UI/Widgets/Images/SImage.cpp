/*
 * Paints one brush over the widget's whole space and reports how much room it wants. Measuring and
 * painting each read the attributes when called, so a getter's new value shows without the widget
 * being built again.
 */
#include "Widgets/Images/SImage.h"

#include "Rendering/DrawElements.h"

void SImage::Construct(const FArguments& InArgs)
{
    Image = InArgs._Image;
    ColorAndOpacity = InArgs._ColorAndOpacity;
    DesiredSizeOverride = InArgs._DesiredSizeOverride;
}

FVector2D SImage::ComputeDesiredSize(float) const
{
    // An override that is set wins over the brush, even when there is no brush. With neither, the
    // widget asks for no space.
    if (const TOptional<FVector2D>& Override = DesiredSizeOverride.Get())
    {
        return *Override;
    }
    const FSlateBrush* const Brush = Image.Get();
    return Brush ? Brush->ImageSize : FVector2D::ZeroVector;
}

int32 SImage::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&,
                      FSlateWindowElementList& OutDrawElements, const int32 LayerId, const FWidgetStyle& InWidgetStyle,
                      const bool bParentEnabled) const
{
    // The widget's own colour is resolved against the inherited style, then multiplied by the
    // inherited tint: an alpha of 0.5 under a parent tint of 0.5 draws at 0.25.
    const FLinearColor Tint = ColorAndOpacity.Get().GetColor(InWidgetStyle) * InWidgetStyle.GetColorAndOpacityTint();
    FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), Image.Get(),
                               bParentEnabled ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect, Tint);
    return LayerId;
}
