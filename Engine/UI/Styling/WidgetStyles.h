#pragma once

#include "Styling/SlateBrush.h"
#include "Styling/SlateColor.h"
#include "Styling/SlateFontInfo.h"
#include "Types/Margin.h"

// The looks of the toolkit's widgets other than the button. FCoreStyle holds the engine's defaults; a widget
// takes a pointer to another one.

struct FEditableTextBoxStyle
{
    FSlateBrush BackgroundImageNormal;
    FSlateBrush BackgroundImageHovered;
    FSlateBrush BackgroundImageFocused;
    FSlateBrush BackgroundImageReadOnly;
    FMargin Padding = FMargin(8.0f, 5.0f);
    FSlateColor ForegroundColor = FLinearColor::White;
    FSlateColor ReadOnlyForegroundColor = FLinearColor(1.0f, 1.0f, 1.0f, 0.6f);
    // The hint shown while the box is empty.
    FSlateColor HintColor = FLinearColor(1.0f, 1.0f, 1.0f, 0.4f);
    FSlateColor SelectionColor = FLinearColor(0.1f, 0.35f, 0.9f, 0.55f);
    FSlateColor CaretColor = FLinearColor::White;
};

struct FSliderStyle
{
    FSlateBrush NormalBarImage;
    FSlateBrush DisabledBarImage;
    FSlateBrush NormalThumbImage;
    FSlateBrush HoveredThumbImage;
    FSlateBrush DisabledThumbImage;
    float BarThickness = 4.0f;
};

struct FProgressBarStyle
{
    FSlateBrush BackgroundImage;
    FSlateBrush FillImage;
    // The moving part drawn while no share is known.
    FSlateBrush MarqueeImage;
};

struct FScrollBarStyle
{
    FSlateBrush BackgroundImage;
    FSlateBrush NormalThumbImage;
    FSlateBrush HoveredThumbImage;
    FSlateBrush DraggedThumbImage;
};

struct FTableRowStyle
{
    FSlateBrush NormalBrush;
    FSlateBrush HoveredBrush;
    FSlateBrush SelectedBrush;
    FSlateBrush SelectedHoveredBrush;
};
