/*
 * Declares a childless widget whose look is held in three attributes, each a plain value or a
 * getter. The setters only replace an attribute; nothing is cached, so the next measure or paint
 * call reads what they stored.
 */
#pragma once

#include "Styling/SlateBrush.h"
#include "Widgets/DeclarativeSyntax.h"
#include "Widgets/SCompoundWidget.h"

// A brush (an image, a rounded box) drawn over the widget's space, tinted; it asks for the brush's image size.
class SImage : public SLeafWidget
{
public:
    BW_BEGIN_ARGS(SImage)
    BW_ATTRIBUTE(const FSlateBrush*, Image)
    BW_ATTRIBUTE(FSlateColor, ColorAndOpacity, FLinearColor::White)
    BW_ATTRIBUTE(TOptional<FVector2D>, DesiredSizeOverride)
    BW_END_ARGS()

    void Construct(const FArguments& InArgs);
    void SetImage(TAttribute<const FSlateBrush*> InImage) { Image = std::move(InImage); }
    void SetColorAndOpacity(TAttribute<FSlateColor> InColor) { ColorAndOpacity = std::move(InColor); }

protected:
    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;

private:
    // A plain pointer: the widget does not own the brush, which must outlive its use here.
    TAttribute<const FSlateBrush*> Image;
    TAttribute<FSlateColor> ColorAndOpacity;
    // Has two levels of "unset": the attribute can hold an empty optional, which leaves the size
    // to the brush.
    TAttribute<TOptional<FVector2D>> DesiredSizeOverride;
};
