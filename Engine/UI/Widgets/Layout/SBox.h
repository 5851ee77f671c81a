#pragma once

#include "Widgets/DeclarativeSyntax.h"
#include "Widgets/SCompoundWidget.h"

// A size that may be unset.
struct FOptionalSize
{
    FOptionalSize() = default;
    FOptionalSize(const float InSize) : Size(InSize), bIsSet(true) {}
    bool IsSet() const { return bIsSet; }
    float Get() const { return Size; }

private:
    float Size = 0.0f;
    bool bIsSet = false;
};

// One child in a box of a size: a width or height override replaces the child's wish; the minimum and maximum
// bound it.
class SBox : public SCompoundWidget
{
public:
    BW_BEGIN_ARGS(SBox)
    BW_ARGUMENT(EHorizontalAlignment, HAlign, HAlign_Fill)
    BW_ARGUMENT(EVerticalAlignment, VAlign, VAlign_Fill)
    BW_ATTRIBUTE(FMargin, Padding, FMargin())
    BW_ATTRIBUTE(FOptionalSize, WidthOverride)
    BW_ATTRIBUTE(FOptionalSize, HeightOverride)
    BW_ATTRIBUTE(FOptionalSize, MinDesiredWidth)
    BW_ATTRIBUTE(FOptionalSize, MinDesiredHeight)
    BW_ATTRIBUTE(FOptionalSize, MaxDesiredWidth)
    BW_ATTRIBUTE(FOptionalSize, MaxDesiredHeight)
    BW_DEFAULT_SLOT(Content)
    BW_END_ARGS()

    void Construct(const FArguments& InArgs);
    void SetContent(const TSharedRef<SWidget>& InContent) { ChildSlot[InContent]; }
    void SetWidthOverride(TAttribute<FOptionalSize> InWidth) { WidthOverride = std::move(InWidth); }
    void SetHeightOverride(TAttribute<FOptionalSize> InHeight) { HeightOverride = std::move(InHeight); }

protected:
    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;

private:
    TAttribute<FOptionalSize> WidthOverride;
    TAttribute<FOptionalSize> HeightOverride;
    TAttribute<FOptionalSize> MinDesiredWidth;
    TAttribute<FOptionalSize> MinDesiredHeight;
    TAttribute<FOptionalSize> MaxDesiredWidth;
    TAttribute<FOptionalSize> MaxDesiredHeight;
};
