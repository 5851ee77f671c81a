#pragma once

#include "Widgets/DeclarativeSyntax.h"
#include "Widgets/SCompoundWidget.h"

class FOverlaySlot : public TSlotBase<FOverlaySlot>
{
};

// Children over one another in the same space: each later slot draws over (and is found by the mouse before)
// the ones before it.
class SOverlay : public TSlotPanel<FOverlaySlot>
{
public:
    using FSlot = FOverlaySlot;
    BW_BEGIN_ARGS(SOverlay)
    BW_SUPPORTS_SLOTS(FOverlaySlot)
    BW_END_ARGS()

    static FOverlaySlot Slot() { return FOverlaySlot(); }
    void Construct(const FArguments& InArgs);

    void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

protected:
    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;
};
