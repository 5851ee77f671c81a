#include "Widgets/Layout/SBox.h"

#include <algorithm>

namespace BwBoxPrivate
{
double SizeAlong(const double Wanted, const FOptionalSize& Override, const FOptionalSize& Min, const FOptionalSize& Max)
{
    double Size = Override.IsSet() ? Override.Get() : Wanted;
    if (Min.IsSet())
    {
        Size = std::max(Size, static_cast<double>(Min.Get()));
    }
    if (Max.IsSet())
    {
        Size = std::min(Size, static_cast<double>(Max.Get()));
    }
    return Size;
}
} // namespace BwBoxPrivate

void SBox::Construct(const FArguments& InArgs)
{
    WidthOverride = InArgs._WidthOverride;
    HeightOverride = InArgs._HeightOverride;
    MinDesiredWidth = InArgs._MinDesiredWidth;
    MinDesiredHeight = InArgs._MinDesiredHeight;
    MaxDesiredWidth = InArgs._MaxDesiredWidth;
    MaxDesiredHeight = InArgs._MaxDesiredHeight;
    ChildSlot.HAlign(InArgs._HAlign).VAlign(InArgs._VAlign).Padding(InArgs._Padding);
    if (InArgs._Content)
    {
        ChildSlot[InArgs._Content];
    }
}

FVector2D SBox::ComputeDesiredSize(const float LayoutScaleMultiplier) const
{
    const FVector2D Wanted = SCompoundWidget::ComputeDesiredSize(LayoutScaleMultiplier);
    return FVector2D(
        BwBoxPrivate::SizeAlong(Wanted.X, WidthOverride.Get(), MinDesiredWidth.Get(), MaxDesiredWidth.Get()),
        BwBoxPrivate::SizeAlong(Wanted.Y, HeightOverride.Get(), MinDesiredHeight.Get(), MaxDesiredHeight.Get()));
}
