/*
 * Chooses which face of a composite font draws a code point. One rule serves every typeface: its
 * entry with the legacy name, else its first entry that holds a face. The face list built for
 * missing glyphs applies that rule to each typeface first, then adds the entries it passed over.
 */
#include "Fonts/Font.h"

#include "Fonts/FontFace.h"

#include <algorithm>

const UFontFace* UFont::FindEntry(const FTypeface& Typeface) const
{
    for (const FTypefaceEntry& Entry : Typeface.Fonts)
    {
        // A named entry without a face is passed over, so the second loop can still find one.
        if (Entry.Name == LegacyFontName && Entry.Font)
        {
            return Entry.Font.Get();
        }
    }
    for (const FTypefaceEntry& Entry : Typeface.Fonts)
    {
        if (Entry.Font)
        {
            return Entry.Font.Get();
        }
    }
    return nullptr;
}

const UFontFace* UFont::FindFaceForCodepoint(const uint32 Codepoint) const
{
    for (const FCompositeSubFont& SubFont : CompositeFont.SubTypefaces)
    {
        const bool bInRange =
            std::any_of(SubFont.CharacterRanges.begin(), SubFont.CharacterRanges.end(),
                        [Codepoint](const FCharacterRange& Range) { return Range.Contains(Codepoint); });
        if (bInRange)
        {
            // A matching sub-typeface without a face doesn't end the search: a later one whose
            // ranges also hold the code point can still take it.
            if (const UFontFace* const Face = FindEntry(SubFont.Typeface))
            {
                return Face;
            }
        }
    }
    return GetPrimaryFace();
}

const UFontFace* UFont::GetPrimaryFace() const
{
    return FindEntry(CompositeFont.DefaultTypeface);
}

void UFont::GetFallbackFaces(TArray<const UFontFace*>& OutFaces) const
{
    OutFaces.clear();
    const auto Add = [&OutFaces](const UFontFace* Face)
    {
        // Empty entries are dropped here, so callers may use each pointer unchecked.
        if (Face && std::find(OutFaces.begin(), OutFaces.end(), Face) == OutFaces.end())
        {
            OutFaces.push_back(Face);
        }
    };
    Add(GetPrimaryFace());
    for (const FCompositeSubFont& SubFont : CompositeFont.SubTypefaces)
    {
        Add(FindEntry(SubFont.Typeface));
    }
    for (const FTypefaceEntry& Entry : CompositeFont.DefaultTypeface.Fonts)
    {
        Add(Entry.Font.Get());
    }
    for (const FCompositeSubFont& SubFont : CompositeFont.SubTypefaces)
    {
        for (const FTypefaceEntry& Entry : SubFont.Typeface.Fonts)
        {
            Add(Entry.Font.Get());
        }
    }
}
