#pragma once

#include "Widgets/DeclarativeSyntax.h"
#include "Widgets/SCompoundWidget.h"

// A slot of a stacking box: an automatic size (the child's wish) or a share of the room left (its fill weight,
// at most its maximum), with padding and alignment across.
class FBoxSlot : public TSlotBase<FBoxSlot>
{
public:
    FBoxSlot& AutoWidth() { return Auto(); }
    FBoxSlot& AutoHeight() { return Auto(); }
    FBoxSlot& FillWidth(const float Weight) { return Fill(Weight); }
    FBoxSlot& FillHeight(const float Weight) { return Fill(Weight); }
    FBoxSlot& MaxWidth(const float InMax) { return Max(InMax); }
    FBoxSlot& MaxHeight(const float InMax) { return Max(InMax); }

    bool bAutoSize = false;
    float FillWeight = 1.0f;
    float MaxSize = 0.0f;

private:
    FBoxSlot& Auto()
    {
        bAutoSize = true;
        return *this;
    }
    FBoxSlot& Fill(const float Weight)
    {
        bAutoSize = false;
        FillWeight = Weight;
        return *this;
    }
    FBoxSlot& Max(const float InMax)
    {
        MaxSize = InMax;
        return *this;
    }
};

// Children side by side (horizontal) or one under another (vertical). A slot fills a share of the room unless
// it is told to take its child's size.
class SBoxPanel : public TSlotPanel<FBoxSlot>
{
public:
    void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

protected:
    explicit SBoxPanel(EOrientation InOrientation) : Orientation(InOrientation) {}
    void AdoptSlots(TArray<FBoxSlot> InSlots);
    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;

    EOrientation Orientation;
};

class SHorizontalBox : public SBoxPanel
{
public:
    using FSlot = FBoxSlot;
    BW_BEGIN_ARGS(SHorizontalBox)
    BW_SUPPORTS_SLOTS(FBoxSlot)
    BW_END_ARGS()

    SHorizontalBox() : SBoxPanel(Orient_Horizontal) {}
    static FBoxSlot Slot() { return FBoxSlot(); }
    void Construct(const FArguments& InArgs) { AdoptSlots(InArgs._Slots); }
};

class SVerticalBox : public SBoxPanel
{
public:
    using FSlot = FBoxSlot;
    BW_BEGIN_ARGS(SVerticalBox)
    BW_SUPPORTS_SLOTS(FBoxSlot)
    BW_END_ARGS()

    SVerticalBox() : SBoxPanel(Orient_Vertical) {}
    static FBoxSlot Slot() { return FBoxSlot(); }
    void Construct(const FArguments& InArgs) { AdoptSlots(InArgs._Slots); }
};
