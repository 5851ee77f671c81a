/*
 * Tests which files count as part of a folder theme, how a folder is listed, and how the pictures'
 * smaller levels are made. The listing tests build a temporary folder with Write and run it
 * through List, which gathers the result, the files, their total size and the reason in one
 * FListed. The picture tests need no disk: MakeMips produces the levels below the top picture, and
 * MakeSurfaceTexture takes them over as far as their sizes fit.
 */
#include "Theme/Folder/BwFolderThemeFiles.h"

#include "Files/FileHelper.h"
#include "TestFolder.h"
#include "Textures/Texture2D.h"
#include "Theme/Folder/BwFolderThemeBuild.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace BwFolderThemeFilesTestPrivate
{
// The parent folders are made first, so a nested path can be written in one call. Without a byte
// order mark the file is as long as its ASCII text, which the total in the listing test relies on.
void Write(const FTestFolder& Folder, const FString& Relative, const FString& Text = "x")
{
    const FString Path = Folder / Relative;
    IFileManager::Get().MakeDirectory(FPaths::GetPath(Path), true);
    FFileHelper::SaveStringToFile(Text, Path, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
}

struct FListed
{
    bool bListed = false;
    TArray<FString> Files;
    int64 Total = 0;
    FString Reason;
};

FListed List(const FTestFolder& Folder)
{
    FListed Result;
    Result.bListed = BwListFolderThemeFiles(Folder.Get(), Result.Files, Result.Total, Result.Reason);
    return Result;
}
} // namespace BwFolderThemeFilesTestPrivate

using namespace BwFolderThemeFilesTestPrivate;

TEST(BwFolderThemeFiles, APathBelongsToTheThemeByItsPartsLengthAndExtension)
{
    struct FCase
    {
        FString Path;
        bool bBelongs;
    };
    // The longest path accepted is 240 characters: 236 letters plus ".png" fit, 237 don't.
    // Extensions match in any case (.WAV), and the extension comes from the last part, so
    // "dir.png/file" has none. A part that is empty or starts with a dot refuses the whole path,
    // which covers "..", hidden folders and absolute paths.
    const FCase Cases[] = {
        {"theme.json", true},
        {"Models/Tower_Splash.glb", true},
        {"Audio/SFX/Game_Build.WAV", true},
        {"Fonts/Face.otf", true},
        {"README.md", true},
        {"notes.txt", true},
        {"Images/Ground.jpg", false},
        {"theme.sig", false},
        {".hidden/a.png", false},
        {"Models/.a.glb", false},
        {"/abs.png", false},
        {"a//b.png", false},
        {"a/./b.png", false},
        {"a/../b.png", false},
        {"c:/b.png", false},
        {"a\\b.png", false},
        {"", false},
        {"noextension", false},
        {"dir.png/file", false},
        {FString::ChrN(236, 'a') + ".png", true},
        {FString::ChrN(237, 'a') + ".png", false},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(BwIsFolderThemeFilePath(Case.Path), Case.bBelongs) << *Case.Path;
    }
}

TEST(BwFolderThemeFiles, TheListingTakesTheThemesFilesInByteOrder)
{
    const FTestFolder Folder("FolderThemeFiles");
    Write(Folder, "theme.json", "{ \"Format\": 1 }");
    Write(Folder, "Models/Tower.glb", "glb!");
    Write(Folder, "Models/.cache/a.glb");
    Write(Folder, "notes.doc");
    Write(Folder, "theme.sig");
    Write(Folder, "audio/low.wav", "12");
    const FListed Listed = List(Folder);
    ASSERT_TRUE(Listed.bListed) << *Listed.Reason;
    // In byte order "M" comes before "a" and "a" before "t". The file under .cache, the .doc and
    // theme.sig are left out without refusing the folder.
    const TArray<FString> Expected = {"Models/Tower.glb", "audio/low.wav", "theme.json"};
    EXPECT_EQ(Listed.Files, Expected) << "upper case before lower case";
    // The skipped files add nothing to the total: "glb!" has 4 bytes, "12" has 2 and the
    // theme.json text 15, so 21.
    EXPECT_EQ(Listed.Total, 4 + 2 + 15);
}

TEST(BwFolderThemeFiles, LinksAreNotFollowedAndCaseTwinsRefuseTheFolder)
{
    const FTestFolder Outside("FolderThemeOutside");
    Write(Outside, "secret.json", "{}");
    Write(Outside, "Inner/deep.png", "png");
    const FTestFolder Folder("FolderThemeLinks");
    Write(Folder, "theme.json", "{}");
    std::error_code Error;
    std::filesystem::create_symlink((Outside / "secret.json").ToStdString(), (Folder / "linked.json").ToStdString(),
                                    Error);
    // The links must really exist, or the listing would leave them out for the wrong reason and
    // prove nothing.
    ASSERT_FALSE(Error) << Error.message();
    std::filesystem::create_directory_symlink((Outside / "Inner").ToStdString(), (Folder / "Inner").ToStdString(),
                                              Error);
    ASSERT_FALSE(Error) << Error.message();
    const FListed Listed = List(Folder);
    ASSERT_TRUE(Listed.bListed) << *Listed.Reason;
    EXPECT_EQ(Listed.Files, TArray<FString>{"theme.json"}) << "neither the linked file nor the linked folder";

    // The twins differ in the folder's case as well as the file's, so whole relative paths are
    // compared. This step needs a file system that tells case apart; elsewhere the second write
    // would hit the first file.
    Write(Folder, "Models/Tree.glb");
    Write(Folder, "models/tree.GLB");
    const FListed Twins = List(Folder);
    EXPECT_FALSE(Twins.bListed);
    EXPECT_TRUE(Twins.Reason.StartsWith("it has two files whose names differ only in case (")) << *Twins.Reason;
    // A refused listing hands back no files, so a partial list can't be mistaken for a theme.
    EXPECT_TRUE(Twins.Files.empty());
}

TEST(BwFolderThemeFiles, AThousandFilesAreTakenAndOneMoreRefused)
{
    const FTestFolder Folder("FolderThemeMany");
    for (int32 Index = 0; Index < 1000; ++Index)
    {
        Write(Folder, FString::Printf("Notes/%04d.txt", Index));
    }
    EXPECT_TRUE(List(Folder).bListed);
    Write(Folder, "Notes/extra.txt");
    const FListed Listed = List(Folder);
    EXPECT_FALSE(Listed.bListed);
    EXPECT_EQ(Listed.Reason, "it has more than 1000 files");
}

TEST(BwFolderThemeFiles, MipsHalveDownToOnePixelAveragingInLinearLight)
{
    struct FCase
    {
        int32 Width;
        int32 Height;
        int32 Levels;
    };
    // Levels leaves out the top picture. Each side is halved, rounded down and never below 1: 256
    // x 64 goes 128 x 32, 64 x 16, 32 x 8, 16 x 4, 8 x 2, 4 x 1, 2 x 1, 1 x 1, which is eight. 5 x
    // 1 goes 2 x 1, 1 x 1, and a 1 x 1 picture has none.
    for (const FCase& Case : {FCase{256, 64, 8}, FCase{1, 1, 0}, FCase{3, 3, 1}, FCase{5, 1, 2}})
    {
        const TArray<FColor> Top(static_cast<size_t>(Case.Width) * Case.Height, FColor(10, 20, 30, 255));
        const TArray<FBwMipLevel> Mips = BwFolderThemesLocal::MakeMips(Case.Width, Case.Height, Top);
        EXPECT_EQ(static_cast<int32>(Mips.size()), Case.Levels) << Case.Width << " x " << Case.Height;
        if (!Mips.empty())
        {
            EXPECT_EQ(Mips.back().Width, 1);
            EXPECT_EQ(Mips.back().Height, 1);
            EXPECT_EQ(Mips.back().Pixels[0], FColor(10, 20, 30, 255)) << "a flat colour stays itself";
        }
    }
    // A 3 x 3 picture's one level comes from its four top-left pixels: black and white average to linear grey,
    // which is 188 in sRGB, and alpha is rounded (2 + 2) / 4.
    TArray<FColor> Three(9, FColor(0, 0, 0, 0));
    // In a row of three the sampled pixels are 0, 1, 3 and 4, so two are white and two black.
    // Averaging the sRGB bytes directly would give about 128 instead of 188.
    Three[0] = FColor(255, 255, 255, 1);
    Three[1] = FColor(255, 255, 255, 1);
    Three[2] = FColor(255, 0, 0, 255) /* not sampled */;
    const TArray<FBwMipLevel> Mips = BwFolderThemesLocal::MakeMips(3, 3, Three);
    ASSERT_EQ(Mips.size(), 1u);
    EXPECT_EQ(Mips[0].Pixels[0].R, 188);
    EXPECT_EQ(Mips[0].Pixels[0].B, 188);
    EXPECT_EQ(Mips[0].Pixels[0].A, 1);
    TArray<FColor> Alphas = {FColor(0, 0, 0, 0), FColor(0, 0, 0, 0), FColor(0, 0, 0, 0), FColor(0, 0, 0, 1)};
    EXPECT_EQ(BwFolderThemesLocal::MakeMips(2, 2, Alphas)[0].Pixels[0].A, 0) << "(1 + 2) / 4";
}

TEST(BwFolderThemeFiles, ASurfaceTextureKeepsItsLevelsUntilOneIsTheWrongSize)
{
    const TArray<FColor> Top(16 * 4, FColor(1, 2, 3, 255));
    TArray<FBwMipLevel> Levels = BwFolderThemesLocal::MakeMips(16, 4, Top);
    ASSERT_EQ(Levels.size(), 4u);
    // The levels of 16 x 4 are 8 x 2, 4 x 1, 2 x 1 and 1 x 1. Taking one pixel from the 2 x 1
    // level makes it the wrong size; the 1 x 1 level is sound but goes too, because a mip chain
    // can't have a gap.
    Levels[2].Pixels.pop_back();
    const UTexture2D* const Texture = BwFolderThemesLocal::MakeSurfaceTexture("Test", 16, 4, Top, Levels);
    ASSERT_NE(Texture, nullptr);
    EXPECT_EQ(Texture->GetMips().size(), 2u) << "the third level is short: it and the fourth are dropped";
    EXPECT_TRUE(Texture->SRGB);
    EXPECT_TRUE(Texture->GetName().StartsWith("T_Test"));
    // The top picture has no fallback: 3 pixels where 16 x 4 needs 64 give no texture, so callers
    // must expect null.
    EXPECT_EQ(BwFolderThemesLocal::MakeSurfaceTexture("Test", 16, 4, TArray<FColor>(3), {}), nullptr);
}
