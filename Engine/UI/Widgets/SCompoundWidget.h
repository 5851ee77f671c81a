#pragma once

#include "Layout/Children.h"
#include "Styling/SlateColor.h"
#include "Widgets/SWidget.h"

// A widget made of one tree of others, built in its Construct into ChildSlot: it asks for its content's size
// plus the slot's padding, places it by the slot's alignment, and paints it tinted by its colour and opacity,
// with its foreground colour for text that takes the foreground.
class SCompoundWidget : public SWidget
{
public:
    FChildren* GetChildren() override { return &ChildSlotChildren; }
    void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

    void SetColorAndOpacity(TAttribute<FLinearColor> InColorAndOpacity)
    {
        ColorAndOpacity = std::move(InColorAndOpacity);
    }
    void SetForegroundColor(TAttribute<FSlateColor> InForegroundColor)
    {
        ForegroundColor = std::move(InForegroundColor);
    }
    // The content scale of the slot (1 keeps the content's own size).
    void SetContentScale(const float InContentScale) { ContentScale = InContentScale; }

private:
    // Before ChildSlot, which refers into it: it is made first.
    FSimpleChildren ChildSlotChildren;

protected:
    SCompoundWidget();

    void AdoptOwnSlots() override { ChildSlot.SetOwner(this); }
    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;

    // The one child; set it in Construct: ChildSlot[ ... ].
    FSimpleSlot& ChildSlot;
    TAttribute<FLinearColor> ColorAndOpacity = FLinearColor::White;
    // Unset: the foreground passes through unchanged.
    TAttribute<FSlateColor> ForegroundColor;
    float ContentScale = 1.0f;

private:
    mutable FArrangedChildren ArrangedScratch;
};

// A widget that draws itself and has no children.
class SLeafWidget : public SWidget
{
};

// A widget that lays out many children (the boxes, the overlay, the grids): it paints each arranged child that
// shows, on the layer it was given (an overlay gives later slots higher layers).
class SPanel : public SWidget
{
protected:
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;
    // The children that the paint and the focus walk see, arranged in the geometry, into the widget's own
    // scratch (kept between frames so that a paint allocates nothing).
    mutable FArrangedChildren ArrangedScratch;
};

// A panel whose children are its slots.
template <class SlotType>
class TSlotPanel : public SPanel
{
public:
    FChildren* GetChildren() override { return &Children; }
    // A new slot at the end; give it content with [].
    SlotType& AddSlot() { return Children.Add(*this); }
    // Removes the slot holding the widget; false when none does.
    bool RemoveSlot(const TSharedRef<SWidget>& SlotWidget) { return Children.Remove(*this, SlotWidget); }
    void ClearChildren() { Children.Clear(*this); }
    int32 NumSlots() const { return Children.Num(); }

protected:
    TPanelChildren<SlotType> Children;
};

// Paints arranged children that show, each from the layer given; returns the highest layer any of them used.
int32 BwPaintArrangedChildren(const FArrangedChildren& ArrangedChildren, const FPaintArgs& Args,
                              const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements, int32 LayerId,
                              const FWidgetStyle& InWidgetStyle, bool bParentEnabled);
