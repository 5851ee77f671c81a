#pragma once

#include "Widgets/DeclarativeSyntax.h"
#include "Widgets/SCompoundWidget.h"

class FUniformGridSlot : public TSlotBase<FUniformGridSlot>
{
public:
    FUniformGridSlot() = default;
    FUniformGridSlot(const int32 InColumn, const int32 InRow) : Column(InColumn), Row(InRow) {}

    int32 Column = 0;
    int32 Row = 0;
};

// Children in a grid of equal cells: every column as wide as the widest child, every row as high as the
// highest, with padding around each cell.
class SUniformGridPanel : public TSlotPanel<FUniformGridSlot>
{
public:
    using FSlot = FUniformGridSlot;
    BW_BEGIN_ARGS(SUniformGridPanel)
    BW_ATTRIBUTE(FMargin, SlotPadding, FMargin())
    BW_SUPPORTS_SLOTS(FUniformGridSlot)
    BW_END_ARGS()

    static FUniformGridSlot Slot(const int32 Column, const int32 Row) { return FUniformGridSlot(Column, Row); }
    void Construct(const FArguments& InArgs);

    FUniformGridSlot& AddSlot(int32 Column, int32 Row);

    void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

protected:
    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;

private:
    // The number of columns and rows, and the largest child.
    void MeasureGrid(int32& OutColumns, int32& OutRows, FVector2D& OutCell) const;

    TAttribute<FMargin> SlotPadding;
};
