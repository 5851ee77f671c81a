#include "Widgets/Layout/SOverlay.h"

#include "Rendering/DrawElements.h"
#include "Rendering/PaintArgs.h"

#include <algorithm>

void SOverlay::Construct(const FArguments& InArgs)
{
    Children.Adopt(*this, InArgs._Slots);
}

FVector2D SOverlay::ComputeDesiredSize(float) const
{
    FVector2D Size = FVector2D::ZeroVector;
    for (const FOverlaySlot& Slot : Children.Slots)
    {
        if (FVisibilityRules::TakesRoom(Slot.GetWidget()->GetVisibility()))
        {
            const FVector2D Child = Slot.GetWidget()->GetDesiredSize() + Slot.SlotPadding.Get().GetDesiredSize();
            Size = FVector2D(std::max(Size.X, Child.X), std::max(Size.Y, Child.Y));
        }
    }
    return Size;
}

void SOverlay::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
    for (const FOverlaySlot& Slot : Children.Slots)
    {
        BwArrangeSingleChild(AllottedGeometry, ArrangedChildren, Slot);
    }
}

int32 SOverlay::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                        FSlateWindowElementList& OutDrawElements, const int32 LayerId,
                        const FWidgetStyle& InWidgetStyle, const bool bParentEnabled) const
{
    ArrangedScratch.Reset();
    ArrangeChildren(AllottedGeometry, ArrangedScratch);
    int32 MaxLayer = LayerId;
    for (const FArrangedWidget& Child : ArrangedScratch)
    {
        if (!FVisibilityRules::IsDrawn(Child.Widget->GetVisibility()))
        {
            continue;
        }
        // Each slot over the ones before it.
        MaxLayer = Child.Widget->Paint(Args, Child.Geometry, MyCullingRect, OutDrawElements, MaxLayer + 1,
                                       InWidgetStyle, bParentEnabled);
    }
    ArrangedScratch.Reset();
    return MaxLayer;
}
