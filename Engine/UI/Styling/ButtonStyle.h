#pragma once

#include "Styling/SlateBrush.h"
#include "Styling/SlateColor.h"
#include "Types/Margin.h"

// How a button looks in each state: the brush behind its content, the foreground its text takes, and the
// padding of its content (pressed content may sit lower).
struct FButtonStyle
{
    FButtonStyle& SetNormal(const FSlateBrush& Brush)
    {
        Normal = Brush;
        return *this;
    }
    FButtonStyle& SetHovered(const FSlateBrush& Brush)
    {
        Hovered = Brush;
        return *this;
    }
    FButtonStyle& SetPressed(const FSlateBrush& Brush)
    {
        Pressed = Brush;
        return *this;
    }
    FButtonStyle& SetDisabled(const FSlateBrush& Brush)
    {
        Disabled = Brush;
        return *this;
    }

    FSlateBrush Normal;
    FSlateBrush Hovered;
    FSlateBrush Pressed;
    FSlateBrush Disabled;
    FSlateColor NormalForeground = FLinearColor::White;
    FSlateColor HoveredForeground = FLinearColor::White;
    FSlateColor PressedForeground = FLinearColor::White;
    FSlateColor DisabledForeground = FLinearColor(1.0f, 1.0f, 1.0f, 0.4f);
    FMargin NormalPadding;
    FMargin PressedPadding;
};
