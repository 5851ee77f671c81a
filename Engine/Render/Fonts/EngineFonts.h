#pragma once

#include "CoreTypes.h"

class UFont;

// The engine's own fonts, from Debian's font packages: DejaVu Sans (fonts-dejavu-core) for text, with Noto Sans
// Symbols 2 (fonts-noto-core) drawing U+2500 to U+2BFF (box drawing, geometric shapes, symbols, arrows) in its
// place. Made on first use and kept for the process; a missing file is logged once and its text is not drawn.
class FEngineFonts
{
public:
    static constexpr const char* RegularFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* BoldFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr const char* ShapesFile = "/usr/share/fonts/truetype/noto/NotoSansSymbols2-Regular.ttf";
    static constexpr int32 ShapesFirst = 0x2500;
    static constexpr int32 ShapesLast = 0x2BFF;
    // The HUD's default size: a line of it is about 20 pixels high.
    static constexpr int32 DefaultFontSize = 13;

    // The HUD's text unit: a line of the HUD font ("Hg") is exactly this many pixels high at scale 1.
    static constexpr float HudLineHeight = 20.0f;

    // The default text font, regular and bold, at the default size.
    static UFont* GetDefaultFont();
    static UFont* GetDefaultBoldFont();
    // The same faces at the size whose line is HudLineHeight pixels high, so that HUD lengths measured in lines
    // come out whole.
    static UFont* GetHudFont();
    static UFont* GetHudBoldFont();
};
