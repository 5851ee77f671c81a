#pragma once

#include "Widgets/DeclarativeSyntax.h"
#include "Widgets/SCompoundWidget.h"

// One child scaled to its space: to fit it whole (or its width, or its height, or to fill it), either way or
// only down (a long label shrinks to fit, a short one keeps its size) or only up; placed by the alignment.
class SScaleBox : public SCompoundWidget
{
public:
    BW_BEGIN_ARGS(SScaleBox)
    BW_ARGUMENT(EHorizontalAlignment, HAlign, HAlign_Center)
    BW_ARGUMENT(EVerticalAlignment, VAlign, VAlign_Center)
    BW_ATTRIBUTE(EStretch::Type, Stretch, EStretch::ScaleToFit)
    BW_ATTRIBUTE(EStretchDirection::Type, StretchDirection, EStretchDirection::Both)
    BW_DEFAULT_SLOT(Content)
    BW_END_ARGS()

    void Construct(const FArguments& InArgs);
    void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;
    // The scale the content was last drawn at.
    float GetLastScale() const { return LastScale; }

protected:
    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;

private:
    float ComputeScale(const FVector2D& Space, const FVector2D& Desired) const;

    TAttribute<EStretch::Type> Stretch;
    TAttribute<EStretchDirection::Type> StretchDirection;
    mutable float LastScale = 1.0f;
};
