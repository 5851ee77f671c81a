#pragma once

#include "Widgets/DeclarativeSyntax.h"
#include "Widgets/SCompoundWidget.h"

class FSwitcherSlot : public TSlotBase<FSwitcherSlot>
{
};

// Shows one of its children, the one at the index (read at every layout); an index out of range shows none.
// Only the shown child takes room, is drawn and takes input.
class SWidgetSwitcher : public TSlotPanel<FSwitcherSlot>
{
public:
    using FSlot = FSwitcherSlot;
    BW_BEGIN_ARGS(SWidgetSwitcher)
    BW_ATTRIBUTE(int32, WidgetIndex, 0)
    BW_SUPPORTS_SLOTS(FSwitcherSlot)
    BW_END_ARGS()

    static FSwitcherSlot Slot() { return FSwitcherSlot(); }
    void Construct(const FArguments& InArgs);

    void SetActiveWidgetIndex(int32 Index) { WidgetIndex = Index; }
    int32 GetActiveWidgetIndex() const { return WidgetIndex.Get(); }
    TSharedPtr<SWidget> GetActiveWidget() const;

    FChildren* GetChildren() override;
    void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

protected:
    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;

private:
    // The shown child alone, as the layout and the focus walk see the switcher.
    class FActiveChild final : public FChildren
    {
    public:
        explicit FActiveChild(const SWidgetSwitcher& InOwner) : Owner(InOwner) {}
        int32 Num() const override;
        const TSharedRef<SWidget>& GetChildAt(int32 Index) const override;

    private:
        const SWidgetSwitcher& Owner;
    };

    const FSwitcherSlot* GetActiveSlot() const;

    FActiveChild ActiveChild{*this};
    TAttribute<int32> WidgetIndex;
};
