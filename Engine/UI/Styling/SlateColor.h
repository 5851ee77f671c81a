#pragma once

#include "Math/LinearColor.h"

class FWidgetStyle;

// A colour a widget draws with: one given, or the foreground its parents pass down (a button's text takes the
// button style's foreground this way).
class FSlateColor
{
public:
    FSlateColor() = default;
    FSlateColor(const FLinearColor& InColor) : SpecifiedColor(InColor) {}
    static FSlateColor UseForeground()
    {
        FSlateColor Color;
        Color.bUseForeground = true;
        return Color;
    }

    // The colour to draw with under that widget style.
    FLinearColor GetColor(const FWidgetStyle& InWidgetStyle) const;
    const FLinearColor& GetSpecifiedColor() const { return SpecifiedColor; }
    bool IsColorSpecified() const { return !bUseForeground; }
    bool operator==(const FSlateColor& Other) const = default;

private:
    FLinearColor SpecifiedColor = FLinearColor::White;
    bool bUseForeground = false;
};

// What a widget's drawing inherits from its parents: the tint every colour is multiplied by (opacity down the
// tree) and the foreground colour of text that asks for it.
class FWidgetStyle
{
public:
    const FLinearColor& GetColorAndOpacityTint() const { return ColorAndOpacityTint; }
    const FLinearColor& GetForegroundColor() const { return ForegroundColor; }

    FWidgetStyle& BlendColorAndOpacityTint(const FLinearColor& Tint)
    {
        ColorAndOpacityTint *= Tint;
        return *this;
    }
    FWidgetStyle& BlendOpacity(const float Opacity)
    {
        ColorAndOpacityTint.A *= Opacity;
        return *this;
    }
    FWidgetStyle& SetForegroundColor(const FLinearColor& Color)
    {
        ForegroundColor = Color;
        return *this;
    }

private:
    FLinearColor ColorAndOpacityTint = FLinearColor::White;
    FLinearColor ForegroundColor = FLinearColor::White;
};

inline FLinearColor FSlateColor::GetColor(const FWidgetStyle& InWidgetStyle) const
{
    return bUseForeground ? InWidgetStyle.GetForegroundColor() : SpecifiedColor;
}
