#pragma once

#include "Styling/SlateFontInfo.h"
#include "TextLayout/SlateFontMeasure.h"
#include "Widgets/DeclarativeSyntax.h"
#include "Widgets/SCompoundWidget.h"

// A text: one line, or wrapped at a width (a fixed one, or the width it is given each frame), justified, in a
// font and colour (the foreground its parents pass down unless given). The text, font and colour may be read
// from getters at every layout and paint; the lines are only broken again when what they depend on changes.
class STextBlock : public SLeafWidget
{
public:
    BW_BEGIN_ARGS(STextBlock)
    BW_ATTRIBUTE(FText, Text)
    BW_ATTRIBUTE(FSlateFontInfo, Font)
    BW_ATTRIBUTE(FSlateColor, ColorAndOpacity, FSlateColor::UseForeground())
    BW_ATTRIBUTE(bool, AutoWrapText, false)
    BW_ATTRIBUTE(float, WrapTextAt, 0.0f)
    BW_ATTRIBUTE(ETextJustify::Type, Justification, ETextJustify::Left)
    BW_ATTRIBUTE(FMargin, Margin, FMargin())
    BW_ATTRIBUTE(float, MinDesiredWidth, 0.0f)
    BW_END_ARGS()

    void Construct(const FArguments& InArgs);

    const FText& GetText() const { return Text.Get(); }
    void SetText(TAttribute<FText> InText) { Text = std::move(InText); }
    void SetFont(TAttribute<FSlateFontInfo> InFont) { Font = std::move(InFont); }
    void SetColorAndOpacity(TAttribute<FSlateColor> InColor) { ColorAndOpacity = std::move(InColor); }
    void SetAutoWrapText(TAttribute<bool> InAutoWrapText) { AutoWrapText = std::move(InAutoWrapText); }
    void SetWrapTextAt(TAttribute<float> InWrapTextAt) { WrapTextAt = std::move(InWrapTextAt); }
    void SetJustification(TAttribute<ETextJustify::Type> InJustification)
    {
        Justification = std::move(InJustification);
    }
    // The font the block draws with: its own, else the engine's default.
    FSlateFontInfo GetFont() const;
    // The lines of the last layout (for tests).
    const TArray<FWrappedLine>& GetLines() const { return Layout.Lines; }

protected:
    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;

private:
    float GetWrapWidth(float AllottedWidth) const;

    TAttribute<FText> Text;
    TAttribute<FSlateFontInfo> Font;
    TAttribute<FSlateColor> ColorAndOpacity;
    TAttribute<bool> AutoWrapText;
    TAttribute<float> WrapTextAt;
    TAttribute<ETextJustify::Type> Justification;
    TAttribute<FMargin> Margin;
    TAttribute<float> MinDesiredWidth;
    mutable FTextLayoutCache Layout;
    // The width the last paint gave, which an automatically wrapping text wraps at.
    mutable float LastAllottedWidth = 0.0f;
};
