/*
 * Checks how content is found and named: listing assets by class without loading them, reading a
 * file's header, and turning package names into file paths and back. Most listing tests go through
 * one helper that keeps the assets under /Game/Tests/, so their expected names depend on the test
 * content alone. The tests share the process's loaded objects and command line, so one that loads
 * an asset or changes the command line can affect those that run after it.
 */
#include "Assets/AssetRegistry.h"

#include "Assets/AssetFile.h"
#include "Assets/AssetTestTypes.h"
#include "Assets/PackageName.h"
#include "Engine/World.h"
#include "Files/Paths.h"
#include "Misc/CommandLine.h"
#include "UObject/Casts.h"
#include "UObject/ObjectGlobals.h"

#include <gtest/gtest.h>

namespace BwAssetRegistryTest
{
// The short names of the listed assets that lie under Content/Tests/.
TArray<FString> ListTestAssets(const UClass* Class, const bool bSearchSubClasses)
{
    TArray<FAssetData> Assets;
    FAssetRegistry::GetAssetsByClass(Class, Assets, bSearchSubClasses);
    TArray<FString> Names;
    for (const FAssetData& Asset : Assets)
    {
        // Without this filter, an asset of the same class elsewhere in the content would change
        // the expected lists.
        if (Asset.PackageName.StartsWith("/Game/Tests/"))
        {
            Names.push_back(Asset.AssetName.ToString());
        }
    }
    return Names;
}
} // namespace BwAssetRegistryTest

TEST(AssetRegistryTest, AssetsAreListedByClassAndSubclassWithoutLoadingThem)
{
    // DA_AssetTestNext is of the subclass UBwAssetTestSpecialItem, so its place in the list shows
    // that subclasses are searched. DA_AssetTestOther stays out because its class derives from
    // UDataAsset and not from the item class.
    const TArray<FString> WithSubclasses = BwAssetRegistryTest::ListTestAssets(UBwAssetTestItem::StaticClass(), true);
    // Ordered by package; the file whose class comes last is listed too; broken files name a class all the same.
    const TArray<FString> Expected = {"DA_AssetTestBadValue", "DA_AssetTestCycleA",      "DA_AssetTestCycleB",
                                      "DA_AssetTestItem",     "DA_AssetTestLater",       "DA_AssetTestNext",
                                      "DA_AssetTestNotJson",  "DA_AssetTestUnknownField"};
    EXPECT_EQ(WithSubclasses, Expected);
    EXPECT_EQ(BwAssetRegistryTest::ListTestAssets(UBwAssetTestSpecialItem::StaticClass(), true),
              TArray<FString>{"DA_AssetTestNext"});
    EXPECT_EQ(BwAssetRegistryTest::ListTestAssets(UBwAssetTestOther::StaticClass(), true),
              TArray<FString>{"DA_AssetTestOther"});
    // Finding nothing in memory shows that the listings above read the files without making their
    // objects. This holds while no earlier test has loaded the asset; the test that loads it
    // stands further down.
    EXPECT_EQ(StaticFindObject(nullptr, nullptr, "/Game/Tests/Assets/DA_AssetTestOther.DA_AssetTestOther"), nullptr);
}

TEST(AssetRegistryTest, WithoutSubclassesOnlyTheClassItselfIsListed)
{
    const TArray<FString> Exact = BwAssetRegistryTest::ListTestAssets(UBwAssetTestItem::StaticClass(), false);
    EXPECT_EQ(std::count(Exact.begin(), Exact.end(), FString("DA_AssetTestNext")), 0);
    EXPECT_EQ(std::count(Exact.begin(), Exact.end(), FString("DA_AssetTestItem")), 1);
}

TEST(AssetRegistryTest, MapsAreListedAsWorlds)
{
    const TArray<FString> Maps = BwAssetRegistryTest::ListTestAssets(UWorld::StaticClass(), true);
    for (const char* Map : {"L_MapLoaderBroken", "L_MapLoaderTest", "L_Test"})
    {
        EXPECT_EQ(std::count(Maps.begin(), Maps.end(), FString(Map)), 1) << Map;
    }
    // Other test maps may be listed beside the three named ones, but a data asset among them would
    // fail on its prefix.
    for (const FString& Map : Maps)
    {
        EXPECT_TRUE(Map.StartsWith("L_")) << *Map;
    }
}

TEST(AssetRegistryTest, AnAssetDataNamesItsObjectAndLoadsIt)
{
    TArray<FAssetData> Assets;
    FAssetRegistry::GetAssetsByClass(UBwAssetTestOther::StaticClass(), Assets);
    // Counted over the whole content, not just the test folder, and asserted because the lines
    // below index the first entry.
    ASSERT_EQ(Assets.size(), 1u);
    EXPECT_EQ(Assets[0].GetObjectPathString(), "/Game/Tests/Assets/DA_AssetTestOther.DA_AssetTestOther");
    EXPECT_EQ(Assets[0].AssetClassPath, "/Script/BwTestFramework.BwAssetTestOther");
    const UBwAssetTestOther* const Other = Cast<UBwAssetTestOther>(Assets[0].GetAsset());
    ASSERT_NE(Other, nullptr);
    EXPECT_EQ(Other->Tag, FName("Elsewhere"));
}

TEST(AssetRegistryTest, FileHeadersTellAssetsFromMaps)
{
    const FString Content = FPaths::ProjectContentDir();
    FString ClassText;
    EXPECT_EQ(FAssetFile::ReadHeader(Content + "Tests/Assets/DA_AssetTestNext.json", ClassText),
              FAssetFile::EKind::Asset);
    // The class text comes back as the file spells it, here a short name and in the next file a
    // full path, so a caller must cope with both.
    EXPECT_EQ(ClassText, "BwAssetTestSpecialItem");
    EXPECT_EQ(FAssetFile::ReadHeader(Content + "Tests/Assets/DA_AssetTestLater.json", ClassText),
              FAssetFile::EKind::Asset);
    EXPECT_EQ(ClassText, "/Script/BwTestFramework.BwAssetTestItem");
    EXPECT_EQ(FAssetFile::ReadHeader(Content + "Tests/Maps/L_Test.json", ClassText), FAssetFile::EKind::Map);
    EXPECT_EQ(FAssetFile::ReadHeader(Content + "Tests/Assets/DA_AssetTestMissing.json", ClassText),
              FAssetFile::EKind::Unreadable);
}

TEST(AssetRegistryTest, PackageNamesAndFilesConvertBothWaysOnlyUnderTheGameRoot)
{
    FString Filename;
    ASSERT_TRUE(FPackageName::TryConvertLongPackageNameToFilename("/Game/Data/DA_Rules", Filename));
    EXPECT_EQ(Filename, FPaths::ProjectContentDir() + "Data/DA_Rules.json");
    FString PackageName;
    ASSERT_TRUE(FPackageName::TryConvertFilenameToLongPackageName(Filename, PackageName));
    EXPECT_EQ(PackageName, "/Game/Data/DA_Rules");

    // Each name breaks a rule of its own: another root, a step up out of the content folder, a
    // space, a dot, nothing after the root, and no leading slash.
    for (const char* Refused :
         {"/Engine/BasicShapes/Cube", "/Game/../Config/DefaultGame", "/Game/A B", "/Game/X.Y", "/Game/", "Game/Data"})
    {
        SCOPED_TRACE(Refused);
        EXPECT_FALSE(FPackageName::TryConvertLongPackageNameToFilename(Refused, Filename));
    }
    EXPECT_FALSE(FPackageName::TryConvertFilenameToLongPackageName("/tmp/Data/DA_Rules.json", PackageName));
    EXPECT_EQ(FPackageName::GetShortName("/Game/Maps/L_Meadow.L_Meadow"), "L_Meadow");
    // A name without folders or an object part comes back unchanged.
    EXPECT_EQ(FPackageName::GetShortName("L_Meadow"), "L_Meadow");
}

// The game's content folder is kept between conversions, and made again when the command line names another
// project folder.
TEST(AssetRegistryTest, TheGameRootFollowsTheProjectFolderOfTheCommandLine)
{
    // A copy, so that it outlives the changes to the command line below and can be put back at the
    // end.
    const FString Saved = FCommandLine::Get();
    const FString Own = FPaths::ProjectContentDir() + "Data/DA_Rules.json";
    FString Filename;
    ASSERT_TRUE(FPackageName::TryConvertLongPackageNameToFilename("/Game/Data/DA_Rules", Filename));
    EXPECT_EQ(Filename, Own);

    FCommandLine::Set(Saved + " -projectdir=/opt/other");
    ASSERT_TRUE(FPackageName::TryConvertLongPackageNameToFilename("/Game/Data/DA_Rules", Filename));
    EXPECT_STREQ(*Filename, "/opt/other/Content/Data/DA_Rules.json");
    // The folder's letter case counts, though FString's equality ignores it.
    FCommandLine::Set(Saved + " -projectdir=/opt/Other");
    // "/opt/other" and "/opt/Other" are equal under FString's ==, so a kept folder compared that
    // way would go on answering with the old one. The check uses EXPECT_STREQ for the same reason.
    ASSERT_TRUE(FPackageName::TryConvertLongPackageNameToFilename("/Game/Data/DA_Rules", Filename));
    EXPECT_STREQ(*Filename, "/opt/Other/Content/Data/DA_Rules.json");

    // The kept folder has to follow the way back as well, and later tests in the process need the
    // original command line.
    FCommandLine::Set(Saved);
    ASSERT_TRUE(FPackageName::TryConvertLongPackageNameToFilename("/Game/Data/DA_Rules", Filename));
    EXPECT_EQ(Filename, Own);
}
