#pragma once

#include "Styling/ButtonStyle.h"
#include "Styling/SlateBrush.h"
#include "Styling/SlateFontInfo.h"
#include "Styling/WidgetStyles.h"
#include "Text/Name.h"

// The toolkit's own look: named brushes ("WhiteBrush" a white image to tint, "NoBorder" nothing, "ToolTip.Background"
// the tooltip's panel), the engine's button style "Button", the default looks of the other widgets, and the
// default font (the engine's DejaVu Sans, "Regular" and "Bold", with Noto Sans Symbols 2 for shapes). Made on
// first use; game thread only.
class FCoreStyle
{
public:
    static const FCoreStyle& Get();

    // The brush of that name; an unknown name is logged once and draws nothing.
    const FSlateBrush* GetBrush(FName Name) const;
    // "WhiteBrush", without looking up its name.
    const FSlateBrush& GetWhiteBrush() const { return WhiteBrush; }
    // The button style of that name, or null.
    const FButtonStyle* FindButtonStyle(FName Name) const;
    const FButtonStyle& GetButtonStyle() const { return ButtonStyle; }
    const FEditableTextBoxStyle& GetEditableTextBoxStyle() const { return EditableTextBoxStyle; }
    const FSliderStyle& GetSliderStyle() const { return SliderStyle; }
    const FProgressBarStyle& GetProgressBarStyle() const { return ProgressBarStyle; }
    const FScrollBarStyle& GetScrollBarStyle() const { return ScrollBarStyle; }
    const FTableRowStyle& GetTableRowStyle() const { return TableRowStyle; }

    // The default font at that size, with the face named "Regular" or "Bold".
    static FSlateFontInfo GetDefaultFontStyle(FName TypefaceFontName, float Size);
    // The default text colour and size of widgets that are given none.
    static constexpr float DefaultTextSize = 10.0f;

private:
    FCoreStyle();

    FSlateBrush WhiteBrush;
    FSlateNoResource NoBorder;
    FSlateBrush ToolTipBackground;
    FButtonStyle ButtonStyle;
    FEditableTextBoxStyle EditableTextBoxStyle;
    FSliderStyle SliderStyle;
    FProgressBarStyle ProgressBarStyle;
    FScrollBarStyle ScrollBarStyle;
    FTableRowStyle TableRowStyle;
};
