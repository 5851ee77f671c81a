#pragma once

#include "Styling/WidgetStyles.h"
#include "Widgets/DeclarativeSyntax.h"
#include "Widgets/SCompoundWidget.h"

// A bar filled to a share (0 to 1, read at every paint), or, while the share is unset, a part that moves across
// it again and again.
class SProgressBar : public SLeafWidget
{
public:
    BW_BEGIN_ARGS(SProgressBar)
    BW_ARGUMENT(const FProgressBarStyle*, Style, nullptr)
    BW_ATTRIBUTE(TOptional<float>, Percent)
    BW_ATTRIBUTE(FSlateColor, FillColorAndOpacity, FLinearColor::White)
    BW_END_ARGS()

    void Construct(const FArguments& InArgs);
    void SetPercent(TAttribute<TOptional<float>> InPercent) { Percent = std::move(InPercent); }

    // How long the moving part takes to cross, and its share of the bar.
    static constexpr double MarqueePeriod = 1.5;
    static constexpr double MarqueeShare = 0.25;

protected:
    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;

private:
    const FProgressBarStyle* Style = nullptr;
    TAttribute<TOptional<float>> Percent;
    TAttribute<FSlateColor> FillColorAndOpacity;
};
