#pragma once

#include "Containers/Containers.h"
#include "Math/Vector2D.h"
#include "Styling/SlateBrush.h"
#include "Widgets/DeclarativeSyntax.h"
#include "Widgets/SCompoundWidget.h"

struct FBwCosmeticItem;

// A cosmetic drawn at icon size from outlines: a ping's shape, a pen's stroke, a ring on its base, a hat's parts
// or a tower look; a banner draws nothing (its tile shows its name). Item is a catalogue entry, which outlives
// every widget. 56 x 56, drawn at the scale of the smaller side.
class SBwLockerPreview : public SLeafWidget
{
public:
    BW_BEGIN_ARGS(SBwLockerPreview)
    BW_ARGUMENT(const FBwCosmeticItem*, Item, nullptr)
    BW_ARGUMENT(FLinearColor, Colour, 1.0f, 1.0f, 1.0f, 1.0f)
    BW_END_ARGS()

    void Construct(const FArguments& InArgs);

    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;

    // A closed line of Count + 1 points round the centre: point i at StartAngle + i x 2 pi / Count radians,
    // clockwise from straight up, at RadiusOf(i mod Count) x Scale from the centre. Circles and stars of the
    // previews are drawn through it.
    static TArray<FVector2D> MakeCirclePoints(int32 Count, double StartAngle, const TFunction<double(int32)>& RadiusOf,
                                              const FVector2D& Centre, double Scale);

private:
    const FBwCosmeticItem* Item = nullptr;
    FLinearColor Colour = FLinearColor::White;
    FSlateRoundedBoxBrush BaseBrush{FLinearColor(1.0f, 1.0f, 1.0f, 0.55f), 9.0f};
};
