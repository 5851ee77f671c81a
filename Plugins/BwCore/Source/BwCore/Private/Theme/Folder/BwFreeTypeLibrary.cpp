#include "HAL/PlatformProcess.h"

#include <freetype/freetype.h>

// libfreetype is opened on the first font check, not when the program starts: only a folder theme that brings a
// font of its own needs it, and most runs never load one. The functions the font check calls are defined here
// under FreeType's own names and pass each call on to the library's function; without the library each fails as
// FreeType does when it can't open a resource, so the font is refused with a reason.
namespace BwFreeTypeLibraryPrivate
{
// The library, opened once.
void* FreeType()
{
    static void* const Handle = FPlatformProcess::GetDllHandleOnFirstUse("libfreetype.so.6");
    return Handle;
}
} // namespace BwFreeTypeLibraryPrivate

// Each function looks its target up once.
#define BW_FREETYPE_FUNCTION(Name) BW_LIBRARY_FUNCTION(BwFreeTypeLibraryPrivate::FreeType(), Name)

// FreeType's header declares these with C linkage, which the definitions keep.
FT_Error FT_Init_FreeType(FT_Library* const OutLibrary)
{
    BW_FREETYPE_FUNCTION(FT_Init_FreeType);
    if (!Real)
    {
        if (OutLibrary)
        {
            *OutLibrary = nullptr;
        }
        return FT_Err_Cannot_Open_Resource;
    }
    return Real(OutLibrary);
}

FT_Error FT_Done_FreeType(const FT_Library Library)
{
    BW_FREETYPE_FUNCTION(FT_Done_FreeType);
    return Real ? Real(Library) : FT_Err_Invalid_Library_Handle;
}

FT_Error FT_New_Memory_Face(const FT_Library Library, const FT_Byte* const Bytes, const FT_Long Size,
                            const FT_Long FaceIndex, FT_Face* const OutFace)
{
    BW_FREETYPE_FUNCTION(FT_New_Memory_Face);
    if (!Real)
    {
        if (OutFace)
        {
            *OutFace = nullptr;
        }
        return FT_Err_Cannot_Open_Resource;
    }
    return Real(Library, Bytes, Size, FaceIndex, OutFace);
}

FT_Error FT_Done_Face(const FT_Face Face)
{
    BW_FREETYPE_FUNCTION(FT_Done_Face);
    return Real ? Real(Face) : FT_Err_Invalid_Face_Handle;
}

FT_Error FT_Set_Pixel_Sizes(const FT_Face Face, const FT_UInt Width, const FT_UInt Height)
{
    BW_FREETYPE_FUNCTION(FT_Set_Pixel_Sizes);
    return Real ? Real(Face, Width, Height) : FT_Err_Invalid_Face_Handle;
}

FT_UInt FT_Get_Char_Index(const FT_Face Face, const FT_ULong Character)
{
    BW_FREETYPE_FUNCTION(FT_Get_Char_Index);
    return Real ? Real(Face, Character) : 0;
}

FT_Error FT_Load_Glyph(const FT_Face Face, const FT_UInt Glyph, const FT_Int32 Flags)
{
    BW_FREETYPE_FUNCTION(FT_Load_Glyph);
    return Real ? Real(Face, Glyph, Flags) : FT_Err_Invalid_Face_Handle;
}

#undef BW_FREETYPE_FUNCTION
