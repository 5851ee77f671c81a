#pragma once

#include "Containers/Containers.h"
#include "Math/Vector2D.h"
#include "Styling/SlateFontInfo.h"
#include "Text/String.h"

#include <string_view>

class UFont;

// Text as the widgets lay it out, with the renderer's real font metrics (FFontMeasure): sizes in layout
// units at a layout scale (the pixels of one unit; text is measured at the pixel size it is drawn at). A face
// name picks the entries of that name in each typeface of the font object, through a copy of the font named
// for that face, made once and kept. Game thread only.
class FSlateFontMeasure
{
public:
    // The font to draw the info with: its object (the engine's default font when it has none), as the face it
    // names. Null only when no font can be had.
    static const UFont* ResolveFont(const FSlateFontInfo& FontInfo);
    // The em of the info in pixels at the layout scale.
    static float GetEmPixels(const FSlateFontInfo& FontInfo, float LayoutScale);
    // The scale the renderer's font measure and canvas take for the info at the layout scale.
    static float GetRenderScale(const UFont& Font, const FSlateFontInfo& FontInfo, float LayoutScale);

    // One line's width and height.
    static FVector2D Measure(std::string_view Text, const FSlateFontInfo& FontInfo, float LayoutScale = 1.0f);
    static float GetLineHeight(const FSlateFontInfo& FontInfo, float LayoutScale = 1.0f);
    static float GetBaseline(const FSlateFontInfo& FontInfo, float LayoutScale = 1.0f);
};

// A line of wrapped text: its bytes in the text and its width in layout units.
struct FWrappedLine
{
    int32 Start = 0;
    int32 Length = 0;
    float Width = 0.0f;
};

// Breaks text into lines: at each line break, and (with a wrap width above 0) between words where the next word
// would pass the width; a word wider than the width alone is broken between characters. White space at a break
// is dropped.
class FTextWrapper
{
public:
    static void WrapText(std::string_view Text, const FSlateFontInfo& FontInfo, float WrapWidth,
                         TArray<FWrappedLine>& OutLines);
};

// The lines of a text as last broken, and what they were broken from: Update breaks them again only when the
// text, the font or the width changed.
struct FTextLayoutCache
{
    // True when the lines were broken again.
    bool Update(const FString& InText, const FSlateFontInfo& InFont, float InWrapWidth);

    FString Text;
    FSlateFontInfo Font;
    float WrapWidth = -1.0f;
    TArray<FWrappedLine> Lines;
    float LineHeight = 0.0f;
    // The widest line.
    float Width = 0.0f;
    bool bValid = false;
};
