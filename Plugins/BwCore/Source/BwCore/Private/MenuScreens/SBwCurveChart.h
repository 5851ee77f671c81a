#pragma once

#include "Containers/Containers.h"
#include "Math/LinearColor.h"
#include "Math/Vector2D.h"
#include "Text/String.h"
#include "Widgets/DeclarativeSyntax.h"
#include "Widgets/SCompoundWidget.h"

#include <optional>

// One line of a chart: its points in drawing order (data values), drawn thick and dashed when asked.
struct FBwChartLine
{
    FString Name;
    FLinearColor Colour = FLinearColor::White;
    TArray<FVector2D> Points;
    bool bThick = false;
    bool bDashed = false;
};

// What a chart draws: its lines over a linear or logarithmic axis each way.
struct FBwChartData
{
    TArray<FBwChartLine> Lines;
    FString XLabel;
    FString YLabel;
    // A log y axis takes in 1 and marks it with a dashed line.
    bool bMarkOne = false;
    // A linear x axis ticks only whole numbers.
    bool bWholeX = false;
    bool bLinearX = false;
    // Linear from 0, else logarithmic.
    bool bLinearY = false;
};

// The reports' line chart: a plot with grid lines and numbered ticks, the axis titles, the lines, and the nearest
// point's value beside the pointer. Draws everything itself; the pointer still reaches what lies behind it.
class SBwCurveChart : public SLeafWidget
{
public:
    BW_BEGIN_ARGS(SBwCurveChart)
    BW_END_ARGS()

    void Construct(const FArguments&) {}
    void SetData(FBwChartData&& InData)
    {
        Data = std::move(InData);
        Layout.Size = FVector2D(-1.0, -1.0);
    }
    const FBwChartData& GetData() const { return Data; }

    FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    void OnMouseLeave(const FPointerEvent& MouseEvent) override;

    // The plot's top-left corner and the room left free right of it and below it.
    static constexpr double PlotLeft = 66.0;
    static constexpr double PlotTop = 14.0;
    // The read-out's reach from the pointer.
    static constexpr double HoverReach = 18.0;

protected:
    FVector2D ComputeDesiredSize(float) const override { return FVector2D(760.0, 420.0); }
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;

private:
    // Where everything but the read-out lands at one size of the widget: worked out when the data or the size
    // changes, so an unchanged frame only hands the same points and texts to the draw list.
    struct FTick
    {
        FVector2D From;
        FVector2D To;
        // Empty when the tick carries no number.
        FString Label;
        FVector2D LabelAt;
        FVector2D LabelSize;
    };
    struct FPlacedLine
    {
        // The line's usable points in widget units, and the data points they stand for.
        TArray<FVector2D> Mapped;
        TArray<FVector2D> Values;
        // A dashed line's dashes, two ends each.
        TArray<FVector2D> Dashes;
    };
    struct FLayout
    {
        FVector2D Size = FVector2D(-1.0, -1.0);
        FVector2D PlotSize;
        bool bAny = false;
        TArray<FTick> Ticks;
        TArray<FVector2D> OneDashes;
        TArray<FPlacedLine> Lines;
    };
    void PlaceLayout(const FVector2D& Size) const;

    FBwChartData Data;
    std::optional<FVector2D> Hover;
    mutable FLayout Layout;
};

// The labelled ticks of a list of Count: every one up to nine, else each ((Count + 8) / 9)-th.
int32 BwChartLabelStride(int32 Count);
