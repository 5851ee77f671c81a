#pragma once

#include "Text/Name.h"

class UFont;

// A font as widgets ask for it: the font object (a composite of typefaces; the engine's default font when
// none), the face name within each typeface ("Regular", "Bold") and the size in points. A size of n draws an
// em of n x 4/3 layout units (points at 96 dots an inch).
struct FSlateFontInfo
{
    FSlateFontInfo() = default;
    FSlateFontInfo(const UFont* InFontObject, const float InSize, const FName InTypefaceFontName = NAME_None)
        : FontObject(InFontObject), TypefaceFontName(InTypefaceFontName), Size(InSize)
    {
    }

    // The em in layout units.
    float GetEmUnits() const { return Size * (4.0f / 3.0f); }
    bool operator==(const FSlateFontInfo& Other) const
    {
        return FontObject == Other.FontObject && TypefaceFontName == Other.TypefaceFontName && Size == Other.Size;
    }

    const UFont* FontObject = nullptr;
    FName TypefaceFontName;
    float Size = 24.0f;
};
