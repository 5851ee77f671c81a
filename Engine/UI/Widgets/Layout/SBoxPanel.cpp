#include "Widgets/Layout/SBoxPanel.h"

#include <algorithm>

namespace BwBoxPanelPrivate
{
double Along(const FVector2D& Vector, const EOrientation Orientation)
{
    return Orientation == Orient_Horizontal ? Vector.X : Vector.Y;
}

double Across(const FVector2D& Vector, const EOrientation Orientation)
{
    return Orientation == Orient_Horizontal ? Vector.Y : Vector.X;
}
} // namespace BwBoxPanelPrivate

void SBoxPanel::AdoptSlots(TArray<FBoxSlot> InSlots)
{
    Children.Adopt(*this, std::move(InSlots));
}

FVector2D SBoxPanel::ComputeDesiredSize(float) const
{
    using namespace BwBoxPanelPrivate;
    double Main = 0.0;
    double Cross = 0.0;
    for (const FBoxSlot& Slot : Children.Slots)
    {
        const TSharedRef<SWidget>& Child = Slot.GetWidget();
        if (!FVisibilityRules::TakesRoom(Child->GetVisibility()))
        {
            continue;
        }
        const FVector2D Size = Child->GetDesiredSize() + Slot.SlotPadding.Get().GetDesiredSize();
        double ChildMain = Along(Size, Orientation);
        if (Slot.MaxSize > 0.0f)
        {
            ChildMain = std::min(ChildMain, static_cast<double>(Slot.MaxSize) +
                                                Along(Slot.SlotPadding.Get().GetDesiredSize(), Orientation));
        }
        Main += ChildMain;
        Cross = std::max(Cross, Across(Size, Orientation));
    }
    return Orientation == Orient_Horizontal ? FVector2D(Main, Cross) : FVector2D(Cross, Main);
}

void SBoxPanel::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
    using namespace BwBoxPanelPrivate;
    const FVector2D Space = AllottedGeometry.GetLocalSize();
    const double MainSpace = Along(Space, Orientation);
    const double CrossSpace = Across(Space, Orientation);
    // First what the automatic slots and every slot's padding take, then the rest by fill weight.
    double Fixed = 0.0;
    double Weights = 0.0;
    for (const FBoxSlot& Slot : Children.Slots)
    {
        const TSharedRef<SWidget>& Child = Slot.GetWidget();
        if (!FVisibilityRules::TakesRoom(Child->GetVisibility()))
        {
            continue;
        }
        Fixed += Along(Slot.SlotPadding.Get().GetDesiredSize(), Orientation);
        if (Slot.bAutoSize)
        {
            double Wanted = Along(Child->GetDesiredSize(), Orientation);
            if (Slot.MaxSize > 0.0f)
            {
                Wanted = std::min(Wanted, static_cast<double>(Slot.MaxSize));
            }
            Fixed += Wanted;
        }
        else
        {
            Weights += Slot.FillWeight;
        }
    }
    const double Free = std::max(MainSpace - Fixed, 0.0);
    double Cursor = 0.0;
    for (const FBoxSlot& Slot : Children.Slots)
    {
        const TSharedRef<SWidget>& Child = Slot.GetWidget();
        if (!FVisibilityRules::TakesRoom(Child->GetVisibility()))
        {
            continue;
        }
        const FMargin Padding = Slot.SlotPadding.Get();
        double Size = 0.0;
        if (Slot.bAutoSize)
        {
            Size = Along(Child->GetDesiredSize(), Orientation);
        }
        else
        {
            Size = Weights > 0.0 ? Free * Slot.FillWeight / Weights : 0.0;
        }
        if (Slot.MaxSize > 0.0f)
        {
            Size = std::min(Size, static_cast<double>(Slot.MaxSize));
        }
        const double Before = Orientation == Orient_Horizontal ? Padding.Left : Padding.Top;
        const double After = Orientation == Orient_Horizontal ? Padding.Right : Padding.Bottom;
        const FVector2D ChildDesired = Child->GetDesiredSize();
        // Along the box the child sits in its slot's room by the slot's alignment that way.
        const FMargin NoPadding;
        if (Orientation == Orient_Horizontal)
        {
            const FAlignmentArrangeResult X = BwAlignChildHorizontally(
                static_cast<float>(Size), static_cast<float>(ChildDesired.X), NoPadding, Slot.HAlignment);
            const FAlignmentArrangeResult Y = BwAlignChildVertically(
                static_cast<float>(CrossSpace), static_cast<float>(ChildDesired.Y), Padding, Slot.VAlignment);
            ArrangedChildren.AddWidget(
                Child,
                AllottedGeometry.MakeChild(FVector2D(Cursor + Before + X.Offset, Y.Offset), FVector2D(X.Size, Y.Size)));
        }
        else
        {
            const FAlignmentArrangeResult X = BwAlignChildHorizontally(
                static_cast<float>(CrossSpace), static_cast<float>(ChildDesired.X), Padding, Slot.HAlignment);
            const FAlignmentArrangeResult Y = BwAlignChildVertically(
                static_cast<float>(Size), static_cast<float>(ChildDesired.Y), NoPadding, Slot.VAlignment);
            ArrangedChildren.AddWidget(
                Child,
                AllottedGeometry.MakeChild(FVector2D(X.Offset, Cursor + Before + Y.Offset), FVector2D(X.Size, Y.Size)));
        }
        Cursor += Before + Size + After;
    }
}
