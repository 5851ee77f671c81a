/*
 * Takes a font file's bytes to a parsed face with its lookups cached. New bytes discard the old
 * parse; the next GetRuntime checks the tables, lets stb_truetype read them, takes the metrics,
 * fills the lookup tables and only then publishes the result. Success and failure are both
 * remembered, so the work is done once for each set of bytes. The parsed face points into the
 * bytes its UFontFace holds, so the two must be replaced together. Font files reach this path as
 * assets through the readers registered at the end.
 */
#include "Fonts/FontFace.h"

#include "Assets/AssetLoader.h"
#include "Files/FileHelper.h"
#include "Fonts/FontFaceRuntime.h"
#include "RenderLog.h"
#include "UObject/Casts.h"

#include <algorithm>
#include <atomic>
#include <climits>

namespace BwFontFacePrivate
{
// Starts at 1, so the default FaceId of 0 never belongs to a face that has been read.
std::atomic<uint32> NextFaceId{1};

// Font files are big-endian. Neither reader checks bounds, so the caller must know that the bytes
// from At on are there.
uint32 ReadU32(const TArray<uint8>& Bytes, const size_t At)
{
    return (uint32(Bytes[At]) << 24) | (uint32(Bytes[At + 1]) << 16) | (uint32(Bytes[At + 2]) << 8) |
           uint32(Bytes[At + 3]);
}

uint16 ReadU16(const TArray<uint8>& Bytes, const size_t At)
{
    return static_cast<uint16>((uint32(Bytes[At]) << 8) | uint32(Bytes[At + 1]));
}

struct FTableSpan
{
    size_t Offset = 0;
    size_t Length = 0;
    bool bFound = false;
};

// stb_truetype trusts the file's tables, so a font from outside is checked first: every table lies inside the
// file, the tables the reader needs are there, and the glyph locations and metrics stay inside their tables.
bool AreTablesSound(const TArray<uint8>& Bytes, FString& OutError)
{
    const size_t Size = Bytes.size();
    // The fixed header is 12 bytes; the reads of the version and table count below rely on it.
    if (Size < 12)
    {
        OutError = "it is too short for a font";
        return false;
    }
    const uint32 Version = ReadU32(Bytes, 0);
    if (Version != 0x00010000u && Version != 0x74727565u && Version != 0x4F54544Fu)
    {
        OutError = "it is no TrueType or OpenType font (a collection or another format)";
        return false;
    }
    const size_t NumTables = ReadU16(Bytes, 4);
    // Each directory record is 16 bytes: with 10 tables the directory ends at byte 172.
    if (12 + NumTables * 16 > Size)
    {
        OutError = "its table directory runs past the end of the file";
        return false;
    }
    FTableSpan Head;
    FTableSpan Hhea;
    FTableSpan Hmtx;
    FTableSpan Maxp;
    FTableSpan Cmap;
    FTableSpan Loca;
    FTableSpan Glyf;
    FTableSpan Cff;
    for (size_t Table = 0; Table < NumTables; ++Table)
    {
        const size_t Record = 12 + Table * 16;
        const uint32 Tag = ReadU32(Bytes, Record);
        const size_t Offset = ReadU32(Bytes, Record + 8);
        const size_t Length = ReadU32(Bytes, Record + 12);
        // Subtracting after the first test keeps the sum of two file values from wrapping where
        // size_t is 32 bits.
        if (Offset > Size || Length > Size - Offset)
        {
            OutError = "one of its tables lies outside the file";
            return false;
        }
        const FTableSpan Span{Offset, Length, true};
        // When a tag occurs twice the later record wins.
        switch (Tag)
        {
        case 0x68656164u:
            Head = Span;
            break;
        case 0x68686561u:
            Hhea = Span;
            break;
        case 0x686D7478u:
            Hmtx = Span;
            break;
        case 0x6D617870u:
            Maxp = Span;
            break;
        case 0x636D6170u:
            Cmap = Span;
            break;
        case 0x6C6F6361u:
            Loca = Span;
            break;
        case 0x676C7966u:
            Glyf = Span;
            break;
        case 0x43464620u:
            Cff = Span;
            break;
        default:
            break;
        }
    }
    // The minimum lengths cover the fixed fields read below: 50 to 51 in Head, 34 to 35 in Hhea
    // and 4 to 5 in Maxp.
    if (!Head.bFound || Head.Length < 54 || !Hhea.bFound || Hhea.Length < 36 || !Hmtx.bFound || !Maxp.bFound ||
        Maxp.Length < 6 || !Cmap.bFound)
    {
        OutError = "it lacks a table a font needs (head, hhea, hmtx, maxp or cmap)";
        return false;
    }
    const size_t NumGlyphs = ReadU16(Bytes, Maxp.Offset + 4);
    const size_t NumHMetrics = ReadU16(Bytes, Hhea.Offset + 34);
    // A full metric is four bytes, an advance and a left bearing. Glyphs past the last full metric
    // share its advance, so there must be at least one.
    if (NumHMetrics == 0 || NumHMetrics > NumGlyphs || NumHMetrics * 4 > Hmtx.Length)
    {
        OutError = "its horizontal metrics don't fit their table";
        return false;
    }
    // Outlines kept in Cff have no loca index, so the location checks below don't apply to them.
    if (Cff.bFound && !Glyf.bFound)
    {
        return true;
    }
    if (!Loca.bFound || !Glyf.bFound)
    {
        OutError = "it has no glyph outlines (loca and glyf)";
        return false;
    }
    const bool bLongOffsets = ReadU16(Bytes, Head.Offset + 50) != 0;
    const size_t EntrySize = bLongOffsets ? 4 : 2;
    // There is one more location than there are glyphs, because a glyph ends where the next
    // begins.
    if ((NumGlyphs + 1) * EntrySize > Loca.Length)
    {
        OutError = "its glyph locations don't fit their table";
        return false;
    }
    size_t Previous = 0;
    for (size_t Glyph = 0; Glyph <= NumGlyphs; ++Glyph)
    {
        const size_t At = Loca.Offset + Glyph * EntrySize;
        // Short entries store half the offset: a stored 50 means byte 100.
        const size_t Location = bLongOffsets ? ReadU32(Bytes, At) : size_t(ReadU16(Bytes, At)) * 2;
        // Locations may repeat (an empty glyph) but not go back, or a glyph would have a negative
        // length. Short entries 0, 50, 40 become 0, 100, 80, and 80 is refused.
        if (Location < Previous || Location > Glyf.Length)
        {
            OutError = "a glyph lies outside its table";
            return false;
        }
        Previous = Location;
    }
    return true;
}

int ReadUnitsPerEm(const stbtt_fontinfo& Info)
{
    // The head table's unitsPerEm, as stbtt_ScaleForMappingEmToPixels reads it.
    const float Scale = stbtt_ScaleForMappingEmToPixels(&Info, 1.0f);
    // The scale for a one-pixel em is the reciprocal of the units, so inverting gives them back;
    // adding 0.5 before the cast absorbs float error, so 999.9999 still gives 1000.
    return Scale > 0.0f ? static_cast<int>(1.0f / Scale + 0.5f) : 0;
}
} // namespace BwFontFacePrivate

int32 FFontFaceRuntime::FindGlyph(const uint32 Codepoint) const
{
    // The array holds real glyphs only after CacheLookups; until then it answers 0 for ASCII.
    return Codepoint < CachedCodepoints ? AsciiGlyphs[Codepoint]
                                        : stbtt_FindGlyphIndex(&Info, static_cast<int>(Codepoint));
}

int32 FFontFaceRuntime::GetAdvance(const int32 Glyph) const
{
    if (Glyph >= 0 && static_cast<size_t>(Glyph) < Advances.size())
    {
        return Advances[static_cast<size_t>(Glyph)];
    }
    int Advance = 0;
    int LeftBearing = 0;
    stbtt_GetGlyphHMetrics(&Info, Glyph, &Advance, &LeftBearing);
    return Advance;
}

int32 FFontFaceRuntime::GetKerning(const uint32 First, const int32 FirstGlyph, const uint32 Second,
                                   const int32 SecondGlyph) const
{
    // Before CacheLookups there is no pair table, and each pair is looked up directly.
    if (First >= CachedCodepoints || Second >= CachedCodepoints || !AsciiKerning)
    {
        return stbtt_GetGlyphKernAdvance(&Info, FirstGlyph, SecondGlyph);
    }
    // One row of 128 for each first code point: "A" (65) then "V" (86) is slot 65 * 128 + 86 =
    // 8406. Relaxed order is enough, as a slot guards no other data and racing threads store the
    // same value.
    std::atomic<int16>& Kept = AsciiKerning[First * CachedCodepoints + Second];
    int16 Kerning = Kept.load(std::memory_order_relaxed);
    if (Kerning == UnknownKerning)
    {
        // Kerning in the tables is 16 bits; a pair worth the marker itself is looked up each time.
        const int32 Read = stbtt_GetGlyphKernAdvance(&Info, FirstGlyph, SecondGlyph);
        if (Read <= UnknownKerning || Read > INT16_MAX)
        {
            return Read;
        }
        Kerning = static_cast<int16>(Read);
        Kept.store(Kerning, std::memory_order_relaxed);
    }
    return Kerning;
}

void FFontFaceRuntime::CacheLookups()
{
    for (uint32 Codepoint = 0; Codepoint < CachedCodepoints; ++Codepoint)
    {
        AsciiGlyphs[Codepoint] = stbtt_FindGlyphIndex(&Info, static_cast<int>(Codepoint));
    }
    // A negative glyph count is taken as none, so the conversion to size_t can't become huge.
    Advances.assign(static_cast<size_t>(std::max(Info.numGlyphs, 0)), 0);
    for (size_t Glyph = 0; Glyph < Advances.size(); ++Glyph)
    {
        int Advance = 0;
        int LeftBearing = 0;
        stbtt_GetGlyphHMetrics(&Info, static_cast<int>(Glyph), &Advance, &LeftBearing);
        Advances[Glyph] = Advance;
    }
    AsciiKerning = std::make_unique<std::atomic<int16>[]>(CachedCodepoints * CachedCodepoints);
    for (size_t Pair = 0; Pair < CachedCodepoints * CachedCodepoints; ++Pair)
    {
        // Slots must hold the marker before the first GetKerning, since a zero would read as a
        // known kerning of none.
        AsciiKerning[Pair].store(UnknownKerning, std::memory_order_relaxed);
    }
}

// Defined here because destroying Runtime needs the full FFontFaceRuntime, which the header only
// declares.
UFontFace::UFontFace() = default;
UFontFace::~UFontFace() = default;

void UFontFace::SetFontFaceData(TArray<uint8> InFontFaceData)
{
    FontFaceData = std::move(InFontFaceData);
    // Ends every pointer GetRuntime has returned. The next parse takes a new FaceId, so glyphs
    // cached for the old bytes are not matched.
    Runtime.reset();
    bTriedRuntime = false;
}

bool UFontFace::LoadFromFile(const FString& Filename, FString& OutError)
{
    TArray<uint8> Bytes;
    if (!FFileHelper::LoadFileToArray(Bytes, Filename, 0, MaxFontFileBytes))
    {
        OutError = FString::Printf("%s can't be read (missing, unreadable or over %lld bytes)", *Filename,
                                   static_cast<long long>(MaxFontFileBytes));
        return false;
    }
    if (Bytes.empty())
    {
        OutError = FString::Printf("%s is empty", *Filename);
        return false;
    }
    // Set before the parse, so that its warnings name this file.
    SourceFilename = Filename;
    SetFontFaceData(std::move(Bytes));
    // Parses at once to report a bad file to the caller. From here on a failure leaves the new
    // bytes in place, while the earlier returns keep the old face.
    if (!GetRuntime())
    {
        OutError = FString::Printf("%s is no TrueType font", *Filename);
        return false;
    }
    return true;
}

const FFontFaceRuntime* UFontFace::GetRuntime() const
{
    if (bTriedRuntime)
    {
        return Runtime.get();
    }
    // Set before any work, so a failed parse is neither repeated nor logged again.
    bTriedRuntime = true;
    // stb_truetype counts offsets in int, so larger data can't be addressed.
    if (FontFaceData.empty() || FontFaceData.size() > static_cast<size_t>(INT_MAX))
    {
        return nullptr;
    }
    const FString FaceName = SourceFilename.IsEmpty() ? GetName() : SourceFilename;
    FString Problem;
    if (!BwFontFacePrivate::AreTablesSound(FontFaceData, Problem))
    {
        UE_LOG(LogRender, Warning, "The font face %s can't be used: %s. Its text is not drawn.", *FaceName, *Problem);
        return nullptr;
    }
    TUniquePtr<FFontFaceRuntime> Parsed = MakeUnique<FFontFaceRuntime>();
    const unsigned char* const Bytes = FontFaceData.data();
    const int Offset = stbtt_GetFontOffsetForIndex(Bytes, 0);
    if (Offset < 0 || !stbtt_InitFont(&Parsed->Info, Bytes, Offset))
    {
        UE_LOG(LogRender, Warning, "The font face %s holds no TrueType font: its text is not drawn.", *FaceName);
        return nullptr;
    }
    int Ascent = 0;
    int Descent = 0;
    int LineGap = 0;
    stbtt_GetFontVMetrics(&Parsed->Info, &Ascent, &Descent, &LineGap);
    Parsed->Ascent = Ascent;
    Parsed->Descent = Descent;
    Parsed->LineGap = LineGap;
    Parsed->UnitsPerEm = BwFontFacePrivate::ReadUnitsPerEm(Parsed->Info);
    // Descent is normally negative, so the difference is the line's height: 1900 - (-480) = 2380
    // units. Text scaling and line heights need both values positive.
    if (Parsed->UnitsPerEm <= 0 || Ascent - Descent <= 0)
    {
        UE_LOG(LogRender, Warning, "The font face %s has no usable metrics: its text is not drawn.", *FaceName);
        return nullptr;
    }
    // Needs Info initialised, and must finish before the face is published below.
    Parsed->CacheLookups();
    Parsed->FaceId = BwFontFacePrivate::NextFaceId.fetch_add(1);
    Runtime = std::move(Parsed);
    return Runtime.get();
}

namespace BwFontFacePrivate
{
// "/Game/X/Face.Face" is Content/X/Face.ttf (or .otf): a face asset read from its file.
bool ReadFontFile(UObject& Asset, const FString& Filename, FString& OutError)
{
    UFontFace* const Face = Cast<UFontFace>(&Asset);
    if (!Face)
    {
        OutError = "it is no font face";
        return false;
    }
    return Face->LoadFromFile(Filename, OutError);
}

// The initialiser runs at static initialisation, so both extensions are registered without a call
// from elsewhere; the bool exists only to hold its result.
[[maybe_unused]] const bool bFontReadersRegistered = []
{
    for (const char* const Extension : {".ttf", ".otf"})
    {
        FAssetLoader::RegisterMediaKind(Extension, &UFontFace::StaticClass, &ReadFontFile);
    }
    return true;
}();
} // namespace BwFontFacePrivate
