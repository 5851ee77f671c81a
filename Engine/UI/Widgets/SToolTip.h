#pragma once

#include "Styling/SlateBrush.h"
#include "Styling/SlateFontInfo.h"
#include "Widgets/DeclarativeSyntax.h"
#include "Widgets/IToolTip.h"
#include "Widgets/SCompoundWidget.h"

// The toolkit's tooltip: content of its own, or a text (read when it opens, and at every paint while open), on
// a panel brush.
class SToolTip : public SCompoundWidget, public IToolTip
{
public:
    BW_BEGIN_ARGS(SToolTip)
    BW_ATTRIBUTE(FText, Text)
    BW_ATTRIBUTE(const FSlateBrush*, BorderImage)
    BW_ARGUMENT(FMargin, TextMargin, FMargin(10.0f, 7.0f))
    BW_ATTRIBUTE(FSlateFontInfo, Font)
    BW_ATTRIBUTE(FSlateColor, ColorAndOpacity, FLinearColor(0.9f, 0.9f, 0.9f, 1.0f))
    BW_ARGUMENT(float, WrapTextAt, 420.0f)
    BW_DEFAULT_SLOT(Content)
    BW_END_ARGS()

    void Construct(const FArguments& InArgs);

    TSharedRef<SWidget> AsWidget() override { return AsShared(); }
    bool IsEmpty() const override;

private:
    TAttribute<FText> TextContent;
    bool bHasContent = false;
};
