#pragma once

#include "Containers/Containers.h"
#include "Text/Name.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"

#include "Font.generated.h"

class UFontFace;

// A named face of a typeface ("Regular", "Bold").
USTRUCT()
struct FTypefaceEntry
{
    GENERATED_BODY()

    UPROPERTY() FName Name;
    UPROPERTY() TObjectPtr<UFontFace> Font;
};

// The faces of one typeface, by name.
USTRUCT()
struct FTypeface
{
    GENERATED_BODY()

    UPROPERTY() TArray<FTypefaceEntry> Fonts;
};

// A run of code points, both ends included.
USTRUCT()
struct FCharacterRange
{
    GENERATED_BODY()

    UPROPERTY() int32 Lower = 0;
    UPROPERTY() int32 Upper = 0;

    bool Contains(const uint32 Codepoint) const
    {
        return static_cast<int64>(Codepoint) >= Lower && static_cast<int64>(Codepoint) <= Upper;
    }
};

// A typeface that draws the code points of its ranges in place of the default one.
USTRUCT()
struct FCompositeSubFont
{
    GENERATED_BODY()

    UPROPERTY() FTypeface Typeface;
    UPROPERTY() TArray<FCharacterRange> CharacterRanges;
};

// A default typeface and the typefaces that take over ranges of code points (symbols in names, say).
USTRUCT()
struct FCompositeFont
{
    GENERATED_BODY()

    UPROPERTY() FTypeface DefaultTypeface;
    UPROPERTY() TArray<FCompositeSubFont> SubTypefaces;
};

// Whether a font's glyphs come from a prepared atlas or are rasterised as needed. Saved with fonts, so the
// numbers are fixed; this engine rasterises every font as needed.
UENUM()
enum class EFontCacheType : uint8
{
    Offline = 0,
    Runtime = 1,
};

// A font as the canvas draws it: a composite of typefaces, a face name among each typeface's entries, and a
// size. A code point is drawn from the first sub-typeface whose ranges hold it, else from the default
// typeface; within a typeface the entry named LegacyFontName is used (the first entry when none has that name);
// a face that lacks the glyph hands it on to the font's other faces, and to the missing-glyph box at last.
UCLASS()
class UFont : public UObject
{
    GENERATED_BODY()
public:
    // The face of the typeface that draws the code point (its first choice, before any fallback).
    const UFontFace* FindFaceForCodepoint(uint32 Codepoint) const;
    // The face whose metrics set the line: the default typeface's entry.
    const UFontFace* GetPrimaryFace() const;
    // Every face of the font, first choices first, each once: the order a missing glyph is looked for in.
    void GetFallbackFaces(TArray<const UFontFace*>& OutFaces) const;
    // The pixels of an em at scale 1: the size in points at 96 dots an inch, times the scaling factor.
    float GetEmPixels() const { return static_cast<float>(LegacyFontSize) * (96.0f / 72.0f) * ScalingFactor; }

    UPROPERTY() EFontCacheType FontCacheType = EFontCacheType::Runtime;
    UPROPERTY() FCompositeFont CompositeFont;
    UPROPERTY() FName LegacyFontName;
    // Points (1/72 inch at 96 dots an inch).
    UPROPERTY() int32 LegacyFontSize = 24;
    // Multiplies the size: a font can have a size between whole points.
    UPROPERTY() float ScalingFactor = 1.0f;

private:
    const UFontFace* FindEntry(const FTypeface& Typeface) const;
};
