#include "Theme/Folder/BwFontCheck.h"

#include <freetype/freetype.h>

namespace BwFontCheckPrivate
{
// A face of more glyphs than this is no interface font.
constexpr long MaxGlyphs = 65535;
constexpr long MaxFaces = 64;

uint32 ReadBigEndian(const TArray<uint8>& Bytes, const size_t At, const int32 Count)
{
    uint32 Value = 0;
    for (int32 Index = 0; Index < Count; ++Index)
    {
        Value = (Value << 8) | Bytes[At + Index];
    }
    return Value;
}

// The table directory of a single face: every table it lists lies inside the file. FreeType forgives a directory
// that lies; the game's own font reader must never meet one.
bool IsDirectorySound(const TArray<uint8>& Bytes)
{
    if (Bytes.size() < 12)
    {
        return false;
    }
    const size_t Tables = ReadBigEndian(Bytes, 4, 2);
    if (Tables == 0 || 12 + Tables * 16 > Bytes.size())
    {
        return false;
    }
    for (size_t Table = 0; Table < Tables; ++Table)
    {
        const size_t Record = 12 + Table * 16;
        const uint64 Offset = ReadBigEndian(Bytes, Record + 8, 4);
        const uint64 Length = ReadBigEndian(Bytes, Record + 12, 4);
        if (Offset + Length > Bytes.size())
        {
            return false;
        }
    }
    return true;
}
} // namespace BwFontCheckPrivate

bool BwCheckUntrustedFont(const TArray<uint8>& Bytes, FString& OutReason)
{
    using namespace BwFontCheckPrivate;
    FT_Library Library = nullptr;
    if (FT_Init_FreeType(&Library) != 0)
    {
        OutReason = "FreeType can't be started to read it";
        return false;
    }
    FT_Face Face = nullptr;
    bool bGood = false;
    if (!IsDirectorySound(Bytes))
    {
        OutReason = "its table of contents points outside the file";
    }
    else if (Bytes.empty() ||
             FT_New_Memory_Face(Library, Bytes.data(), static_cast<FT_Long>(Bytes.size()), 0, &Face) != 0)
    {
        OutReason = "FreeType can't read it as a font";
    }
    else if (!FT_IS_SCALABLE(Face) || Face->num_glyphs < 1 || Face->num_glyphs > MaxGlyphs ||
             Face->num_faces > MaxFaces)
    {
        OutReason = "it isn't an outline font of a sane size";
    }
    else if (FT_Set_Pixel_Sizes(Face, 0, 32) != 0)
    {
        OutReason = "FreeType can't size it";
    }
    else
    {
        bGood = true;
        // Every printable ASCII character the interface writes with: each one it maps must load and outline.
        for (FT_ULong Character = 0x20; Character < 0x7F && bGood; ++Character)
        {
            const FT_UInt Glyph = FT_Get_Char_Index(Face, Character);
            if (Glyph != 0 && FT_Load_Glyph(Face, Glyph, FT_LOAD_NO_BITMAP) != 0)
            {
                OutReason = FString::Printf("FreeType can't load its letter '%c'", static_cast<char>(Character));
                bGood = false;
            }
        }
    }
    if (Face)
    {
        FT_Done_Face(Face);
    }
    FT_Done_FreeType(Library);
    return bGood;
}
