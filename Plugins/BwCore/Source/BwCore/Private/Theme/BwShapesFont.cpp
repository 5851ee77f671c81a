/*
 * Reads the font file into memory and hands the bytes to a new face. A read that fails or brings
 * nothing returns before the face is made, so no face without data is left in the outer.
 */
#include "Theme/BwShapesFont.h"

#include "BwLog.h"
#include "Files/FileHelper.h"
#include "Files/Paths.h"
#include "Fonts/FontFace.h"
#include "UObject/ObjectGlobals.h"

UFontFace* BwLoadShapesFont(UObject* const Outer)
{
    const FString Path = FPaths::Combine(FPaths::ProjectDir(), FString("Plugins/"), FString("BwCore"), FString("Fonts"),
                                         FString("NotoSansSymbols2-Shapes.ttf"));
    TArray<uint8> Bytes;
    if (!FFileHelper::LoadFileToArray(Bytes, Path, FILEREAD_None, UFontFace::MaxFontFileBytes) || Bytes.empty())
    {
        UE_LOG(LogBwCore, Warning, "The shapes font isn't at %s: shapes in names fall back to the theme's lettering.",
               *Path);
        return nullptr;
    }
    UFontFace* const Face = NewObject<UFontFace>(Outer);
    // Inline keeps the font data in memory with the face, which suits bytes handed over directly
    // as below.
    Face->LoadingPolicy = EFontLoadingPolicy::Inline;
    Face->SourceFilename = Path;
    Face->SetFontFaceData(std::move(Bytes));
    return Face;
}
