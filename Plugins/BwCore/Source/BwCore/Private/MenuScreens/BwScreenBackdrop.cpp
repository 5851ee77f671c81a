/*
 * Builds the dimmed layer a menu screen sits in, by nesting a shrink-only scale box inside a
 * full-size border.
 */
#include "MenuScreens/BwScreenBackdrop.h"

#include "Styling/CoreStyle.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SScaleBox.h"

#include <utility>

TSharedRef<SWidget> BwMakeScreenBackdrop(const TSharedRef<SWidget>& Box, TAttribute<FMargin> Padding)
{
    // Padding is passed on as an attribute, so a bound one is read again as the layout changes.
    return SNew(SBorder)
        .BorderImage(FCoreStyle::Get().GetBrush("WhiteBrush"))
        .BorderBackgroundColor(FLinearColor(0.0f, 0.0f, 0.0f, 0.35f))
        .HAlign(HAlign_Center)
        .VAlign(VAlign_Center)
        .Padding(std::move(Padding))
        .OnMouseButtonDown_Lambda(
            [](const FGeometry&, const FPointerEvent&)
            { return FReply::Handled(); })[SNew(SScaleBox).StretchDirection(EStretchDirection::DownOnly)[Box]];
}
