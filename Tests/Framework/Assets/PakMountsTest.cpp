/*
 * Writes small packages into a temporary plug-in folder, mounts them and loads objects from them
 * by path. The fixture registers the mount point before each test; its Mount writes a package,
 * notes it and mounts it through the core delegate. Teardown then undoes this in reverse:
 * packages, loaded objects, mount point. The tests reuse the same object paths with different
 * contents, so that cleaning up is what keeps them apart.
 */
#include "Assets/PakMounts.h"

#include "Assets/AssetLoader.h"
#include "Assets/AssetTestTypes.h"
#include "Assets/PackageName.h"
#include "Delegates/CoreDelegates.h"
#include "Files/PakFile.h"
#include "LogCapture.h"
#include "PakWriter.h"
#include "TestFolder.h"
#include "UObject/Casts.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"

#include <gtest/gtest.h>

// A content package mounted over its plug-in's content folder: its data assets load under the plug-in's mount
// point, nothing else it holds does, the later or higher mount wins, and what isn't a plug-in's package stays out.
namespace BwPakMountsTestPrivate
{
constexpr const char* ItemClass = "/Script/BwTestFramework.BwAssetTestItem";

// Nothing is escaped, so neither text may hold a quote or a backslash. A label "deep" gives
// {"Class": "...", "Properties": {"Label": "deep"}}.
std::string AssetJson(const char* Class, const char* Label)
{
    return std::string("{\"Class\": \"") + Class + "\", \"Properties\": {\"Label\": \"" + Label + "\"}}";
}

class PakMountsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FString Error;
        // A fatal failure in SetUp makes gtest skip the test's body, so no test runs without its
        // mount point.
        ASSERT_TRUE(FPackageName::RegisterMountPoint("PakForest", Plugin + "/Content/", Error)) << *Error;
    }
    void TearDown() override
    {
        // The range is looked up before the loop's variable comes into scope, so the second
        // Mounted is the member array and the body's Mounted is one path from it.
        for (const FString& Mounted : Mounted)
        {
            FPakMounts::Unmount(Mounted);
        }
        // The object paths the tests ask for. An object left in memory could answer the next
        // test's load of the same path in place of that test's own package.
        for (const char* Path :
             {"/PakForest/DA_Item.DA_Item", "/PakForest/T_Picture.T_Picture", "/PakForest/Models/DA_Deep.DA_Deep"})
        {
            FAssetLoader::UnloadAsset(Path);
        }
        CollectGarbage();
        FPackageName::UnRegisterMountPoint("PakForest");
    }

    // Writes and mounts a package of the plug-in through the mount hook, as the game mounts one.
    IPakFile* Mount(const FString& Name, const TArray<std::pair<FString, std::string>>& Entries, int32 Order = 0)
    {
        // The folder matters: a package outside a plug-in's Content/Paks is refused, as the last
        // test shows.
        const FString Pak = Plugin + "/Content/Paks/Windows/" + Name;
        EXPECT_TRUE(BwPakWriter::WritePak(Pak, Entries));
        // Noted before mounting, so teardown also tries to unmount a package whose mount failed;
        // Unmount answers false for one that isn't mounted.
        Mounted.push_back(Pak);
        return FCoreDelegates::MountPak.Execute(Pak, Order);
    }

    // Members are initialised in the order they are declared, so Folder has to stand before
    // Plugin, which is built from it.
    FTestFolder Folder{"PakMounts"};
    FString Plugin = Folder / "PakForest";
    TArray<FString> Mounted;
};
} // namespace BwPakMountsTestPrivate

using namespace BwPakMountsTestPrivate;

TEST_F(PakMountsTest, APackagesDataAssetsLoadUnderThePluginsMountPoint)
{
    ASSERT_TRUE(FCoreDelegates::MountPak.IsBound()) << "the pak file system binds the mount hook at start-up";
    IPakFile* const Package = Mount("Forest.pak", {{"DA_Item.json", AssetJson(ItemClass, "from the package")},
                                                   {"Models/DA_Deep.json", AssetJson(ItemClass, "deep")}});
    ASSERT_TRUE(Package);
    EXPECT_EQ(Package->GetMountPoint(), Plugin + "/Content/");
    // Mounting a file a second time hands back the same package object instead of opening another.
    EXPECT_EQ(FCoreDelegates::MountPak.Execute(Package->GetFilename(), 0), Package) << "mounting again is no change";
    EXPECT_TRUE(FPakMounts::HoldsFile(Plugin + "/Content/DA_Item.json"));
    EXPECT_FALSE(IFileManager::Get().FileExists(Plugin + "/Content/DA_Item.json")) << "nothing is unpacked to disk";

    const UBwAssetTestItem* const Item = LoadObject<UBwAssetTestItem>(nullptr, "/PakForest/DA_Item.DA_Item");
    ASSERT_TRUE(Item);
    EXPECT_EQ(Item->Label, "from the package");
    // The entry's folder inside the package becomes part of the object's path: Models/DA_Deep.json
    // is /PakForest/Models/DA_Deep.
    const UBwAssetTestItem* const Deep = LoadObject<UBwAssetTestItem>(nullptr, "/PakForest/Models/DA_Deep.DA_Deep");
    ASSERT_TRUE(Deep);
    EXPECT_EQ(Deep->Label, "deep");
}

TEST_F(PakMountsTest, APackageHoldsDataAssetsOnly)
{
    // The first entry names a class that is a texture and not a data asset; the second has
    // "Actors" and no "Class", which makes it a map.
    ASSERT_TRUE(Mount("Forest.pak", {{"T_Picture.json", AssetJson("/Script/BwTestFramework.BwAssetTestTexture", "")},
                                     {"DA_Item.json", "{\"Actors\": []}"}}));
    const FLogCapture Log;
    EXPECT_FALSE(LoadObject<UObject>(nullptr, "/PakForest/T_Picture.T_Picture"));
    EXPECT_EQ(Log.Count(ELogVerbosity::Error, "a mounted package holds data assets only, and "
                                              "/Script/BwTestFramework.BwAssetTestTexture isn't one"),
              1);
    EXPECT_FALSE(LoadObject<UObject>(nullptr, "/PakForest/DA_Item.DA_Item"));
    EXPECT_EQ(Log.Count(ELogVerbosity::Error, "the file is a map, which is opened in a world"), 1);
}

TEST_F(PakMountsTest, TheHigherOrTheLaterMountWins)
{
    ASSERT_TRUE(Mount("A.pak", {{"DA_Item.json", AssetJson(ItemClass, "first, order 5")}}, 5));
    ASSERT_TRUE(Mount("B.pak", {{"DA_Item.json", AssetJson(ItemClass, "second, order 0")}}, 0));
    // C wins over A, which has the same order 5, by being mounted later; over B it has both the
    // higher order and the later mount.
    ASSERT_TRUE(Mount("C.pak", {{"DA_Item.json", AssetJson(ItemClass, "third, order 5")}}, 5));
    const UBwAssetTestItem* const Item = LoadObject<UBwAssetTestItem>(nullptr, "/PakForest/DA_Item.DA_Item");
    ASSERT_TRUE(Item);
    EXPECT_EQ(Item->Label, "third, order 5");
}

TEST_F(PakMountsTest, WhatIsNoPluginsPackageIsNotMounted)
{
    const FLogCapture Log;
    const FString Loose = Folder / "Loose.pak";
    ASSERT_TRUE(BwPakWriter::WritePak(Loose, {{"DA_Item.json", AssetJson(ItemClass, "loose")}}));
    EXPECT_FALSE(FPakMounts::Mount(Loose, 0));
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "doesn't lie in a plug-in's Content/Paks"), 1);
    // This one lies in the right folder, so it gets past the check on its place and is refused for
    // its contents.
    const FString Broken = Plugin + "/Content/Paks/Windows/Broken.pak";
    FFileHelper::SaveStringToFile("not a package at all, but long enough to have a header", Broken);
    EXPECT_FALSE(FPakMounts::Mount(Broken, 0));
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "isn't mounted: it isn't one of the game's content packages."), 1);
    EXPECT_FALSE(FPakMounts::Unmount(Broken));
}
