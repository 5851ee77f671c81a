#pragma once

#include "Containers/Containers.h"
#include "Math/Vector2D.h"
#include "Text/String.h"
#include "Widgets/DeclarativeSyntax.h"
#include "Widgets/SCompoundWidget.h"

// The merge matrix: a cell for every pair of kinds (row merged with column) coloured by its ratio, with the
// number in it and, under the pointer, the cell's tip. The pointer still reaches what lies behind it.
class SBwMergeMatrix : public SLeafWidget
{
public:
    BW_BEGIN_ARGS(SBwMergeMatrix)
    BW_END_ARGS()

    void Construct(const FArguments&) {}
    // Names of the rows and columns, N x N values row by row, and tips indexed like the values (may be fewer).
    void SetData(TArray<FString> InNames, TArray<float> InValues, TArray<FString> InTips);

    FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    void OnMouseLeave(const FPointerEvent& MouseEvent) override;

    // The cell under a point of the widget, or -1 each way off the cells.
    static bool CellAt(const FVector2D& Point, int32 Count, int32& OutRow, int32& OutColumn);

    static constexpr double CellLeft = 97.0;
    static constexpr double CellTop = 27.0;
    static constexpr double Pitch = 64.0;
    static constexpr double RowPitch = 30.0;

protected:
    FVector2D ComputeDesiredSize(float) const override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;

private:
    TArray<FString> Names;
    TArray<float> Values;
    TArray<FString> Tips;
    FVector2D Pointer;
    bool bHovered = false;
};
