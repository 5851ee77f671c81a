#pragma once

#include "Containers/Containers.h"
#include "Layout/Geometry.h"
#include "Types/Attribute.h"
#include "Types/Margin.h"
#include "Types/SlateEnums.h"

class SWidget;

// A widget's children, as the application walks them (layout, focus order, hit-test paths).
class FChildren
{
public:
    virtual ~FChildren() = default;
    virtual int32 Num() const = 0;
    virtual const TSharedRef<SWidget>& GetChildAt(int32 Index) const = 0;
};

// A child placed in the space it is given.
struct FArrangedWidget
{
    TSharedRef<SWidget> Widget;
    FGeometry Geometry;
};

// The children a widget arranged, with their geometry, in painting order. Collapsed children are left out.
class FArrangedChildren
{
public:
    void Reset() { Widgets.clear(); }
    void AddWidget(const TSharedRef<SWidget>& Widget, const FGeometry& Geometry)
    {
        Widgets.push_back({Widget, Geometry});
    }
    int32 Num() const { return static_cast<int32>(Widgets.size()); }
    const FArrangedWidget& operator[](const int32 Index) const { return Widgets[static_cast<size_t>(Index)]; }
    auto begin() const { return Widgets.begin(); }
    auto end() const { return Widgets.end(); }

private:
    TArray<FArrangedWidget> Widgets;
};

// A slot of a panel: the child and how it sits in its space. Content given with [] before the panel exists is
// adopted by the panel's Construct; content given to a slot of a built panel is parented at once.
template <class SlotType>
class TSlotBase
{
public:
    TSlotBase();

    SlotType& operator[](TSharedRef<SWidget> InWidget)
    {
        AttachWidget(std::move(InWidget));
        return Me();
    }
    void AttachWidget(TSharedRef<SWidget> InWidget);
    const TSharedRef<SWidget>& GetWidget() const { return Widget; }
    // The panel the slot belongs to (set when it joins one).
    void SetOwner(SWidget* InOwner);
    bool HasOwner() const { return Owner != nullptr; }

    SlotType& Padding(TAttribute<FMargin> InPadding)
    {
        SlotPadding = std::move(InPadding);
        return Me();
    }
    SlotType& Padding(const float Uniform) { return Padding(TAttribute<FMargin>(FMargin(Uniform))); }
    SlotType& Padding(const float Horizontal, const float Vertical)
    {
        return Padding(TAttribute<FMargin>(FMargin(Horizontal, Vertical)));
    }
    SlotType& Padding(const float Left, const float Top, const float Right, const float Bottom)
    {
        return Padding(TAttribute<FMargin>(FMargin(Left, Top, Right, Bottom)));
    }
    SlotType& HAlign(const EHorizontalAlignment InAlignment)
    {
        HAlignment = InAlignment;
        return Me();
    }
    SlotType& VAlign(const EVerticalAlignment InAlignment)
    {
        VAlignment = InAlignment;
        return Me();
    }

    TAttribute<FMargin> SlotPadding = FMargin();
    EHorizontalAlignment HAlignment = HAlign_Fill;
    EVerticalAlignment VAlignment = VAlign_Fill;

protected:
    SlotType& Me() { return static_cast<SlotType&>(*this); }

    TSharedRef<SWidget> Widget;
    SWidget* Owner = nullptr;
};

// A panel's slots, each joined to the panel that owns them.
template <class SlotType>
class TPanelChildren final : public FChildren
{
public:
    int32 Num() const override { return static_cast<int32>(Slots.size()); }
    const TSharedRef<SWidget>& GetChildAt(const int32 Index) const override
    {
        return Slots[static_cast<size_t>(Index)].GetWidget();
    }

    // The slots of a declaration become the owner's.
    void Adopt(SWidget& Owner, TArray<SlotType> InSlots);
    // A new slot at the end, joined to the owner; give it content with [].
    SlotType& Add(SWidget& Owner);
    // Removes the slot holding the widget; false when none does.
    bool Remove(SWidget& Owner, const TSharedRef<SWidget>& SlotWidget);
    void Clear(SWidget& Owner);

    TArray<SlotType> Slots;
};

// One slot's child, as a compound widget and the boxes hold it.
class FSimpleSlot : public TSlotBase<FSimpleSlot>
{
};

class FSimpleChildren final : public FChildren
{
public:
    int32 Num() const override { return 1; }
    const TSharedRef<SWidget>& GetChildAt(int32) const override { return Slot.GetWidget(); }

    FSimpleSlot Slot;
};

// Where a child of that desired size sits in the space along one axis, inside its padding: its offset and size.
struct FAlignmentArrangeResult
{
    float Offset = 0.0f;
    float Size = 0.0f;
};
FAlignmentArrangeResult BwAlignChildHorizontally(float AllottedSize, float DesiredSize, const FMargin& Padding,
                                                 EHorizontalAlignment Alignment);
FAlignmentArrangeResult BwAlignChildVertically(float AllottedSize, float DesiredSize, const FMargin& Padding,
                                               EVerticalAlignment Alignment);

// The slot's child arranged in the whole of the geometry by its padding and alignment (nothing when collapsed).
template <class SlotType>
void BwArrangeSingleChild(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren,
                          const TSlotBase<SlotType>& Slot, float ContentScale = 1.0f);
