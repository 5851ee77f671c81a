#pragma once

#include "Widgets/DeclarativeSyntax.h"
#include "Widgets/SCompoundWidget.h"

class FWrapBoxSlot : public TSlotBase<FWrapBoxSlot>
{
public:
    // The slot begins a new line.
    FWrapBoxSlot& ForceNewLine(const bool bInForceNewLine)
    {
        bForceNewLine = bInForceNewLine;
        return *this;
    }
    // The slot stretches to the end of its line.
    FWrapBoxSlot& FillEmptySpace(const bool bInFill)
    {
        bFillEmptySpace = bInFill;
        return *this;
    }

    bool bForceNewLine = false;
    bool bFillEmptySpace = false;
};

// Children left to right, onto further lines where the next one would pass the width: the width it is given
// (UseAllottedSize) or its preferred width. Items of a line share its height; the inner padding lies between
// items and between lines, not at the edges.
class SWrapBox : public TSlotPanel<FWrapBoxSlot>
{
public:
    using FSlot = FWrapBoxSlot;
    BW_BEGIN_ARGS(SWrapBox)
    BW_ATTRIBUTE(float, PreferredSize, 100.0f)
    BW_ARGUMENT(FVector2D, InnerSlotPadding, FVector2D(0.0, 0.0))
    BW_ARGUMENT(bool, UseAllottedSize, false)
    BW_SUPPORTS_SLOTS(FWrapBoxSlot)
    BW_END_ARGS()

    static FWrapBoxSlot Slot() { return FWrapBoxSlot(); }
    void Construct(const FArguments& InArgs);

    void SetInnerSlotPadding(const FVector2D& InPadding) { InnerSlotPadding = InPadding; }

    void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

protected:
    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;

private:
    // Walks the children in lines at that width: OnItem(slot, offset, size) for each; returns the size taken.
    template <class TOnItem>
    FVector2D LayOut(double Width, TOnItem&& OnItem) const;
    double GetWrapWidth() const;

    TAttribute<float> PreferredSize;
    FVector2D InnerSlotPadding = FVector2D::ZeroVector;
    bool bUseAllottedSize = false;
    mutable double LastAllottedWidth = 0.0;
};
