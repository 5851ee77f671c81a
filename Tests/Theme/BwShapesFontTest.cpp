// The shapes face from the game plug-in's Fonts folder: the shipped file loads inline; a missing or empty one is
// a warning naming its path, and the fonts go without it.
#include "Theme/BwShapesFont.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Fonts/FontFace.h"
#include "LogCapture.h"
#include "Misc/CommandLine.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

TEST(BwShapesFontTest, TheShippedFaceLoadsInlineWithTheFilesBytes)
{
    // Starts before the load so that a warning from it would be caught.
    FLogCapture Log;
    UFontFace* const Face = BwLoadShapesFont(GetTransientPackage());
    ASSERT_NE(Face, nullptr);
    // The caller's package becomes the outer of the new face.
    EXPECT_EQ(Face->GetOuter(), GetTransientPackage());
    EXPECT_EQ(Face->LoadingPolicy, EFontLoadingPolicy::Inline);
    const FString Path = FPaths::ProjectDir() + "Plugins/BwCore/Fonts/NotoSansSymbols2-Shapes.ttf";
    // Equal sizes show that the whole file was taken into the face and not just a reference to it.
    EXPECT_EQ(static_cast<int64>(Face->GetFontFaceData().size()), IFileManager::Get().FileSize(Path));
    EXPECT_NE(Face->GetRuntime(), nullptr) << "the bytes are a font";
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 0);
}

// Points the project folder at an empty place under Saved through the command line, so that the
// shipped font isn't found and stays untouched. A file of zero bytes must be treated like a
// missing one.
TEST(BwShapesFontTest, AMissingOrEmptyFileIsAWarningWithItsFullPathAndNoFace)
{
    // Kept to be put back at the end, since the command line is shared by the whole process.
    const FString CommandLine = FCommandLine::Get();
    // Worked out before the command line changes; afterwards the project's folders resolve to the
    // new place.
    const FString Project = FPaths::ProjectSavedDir() + "ShapesFontTest/";
    const FString Fonts = Project + "Plugins/BwCore/Fonts/";
    const FString File = Fonts + "NotoSansSymbols2-Shapes.ttf";
    FCommandLine::Set(CommandLine + FString::Printf(" -projectdir=\"%s\"", *Project));
    const struct
    {
        const char* Case;
        bool bEmptyFile;
    } Cases[] = {{"missing", false}, {"zero bytes", true}};
    for (const auto& Case : Cases)
    {
        // Removes what an earlier run may have left, so that "missing" really is missing.
        IFileManager::Get().Delete(File);
        if (Case.bEmptyFile)
        {
            ASSERT_TRUE(FFileHelper::SaveArrayToFile(TArray<uint8>(), File)) << Case.Case;
        }
        // A new capture for each case, so each must give its own single warning.
        FLogCapture Log;
        EXPECT_EQ(BwLoadShapesFont(GetTransientPackage()), nullptr) << Case.Case;
        EXPECT_EQ(
            Log.Count(ELogVerbosity::Warning,
                      FString::Printf("The shapes font isn't at %s: shapes in names fall back to the theme's "
                                      "lettering.",
                                      *(FPaths::ProjectDir() + "Plugins/BwCore/Fonts/NotoSansSymbols2-Shapes.ttf"))),
            1)
            << Case.Case;
    }
    // Later tests find the real project folder again.
    FCommandLine::Set(CommandLine);
    IFileManager::Get().Delete(File);
}
