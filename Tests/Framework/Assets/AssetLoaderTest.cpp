/*
 * Loads small fixture assets by path and checks the objects, the references between them and the
 * errors logged when a load is refused. Loaded assets stay in memory until
 * FAssetLoader::UnloadAsset and a garbage collection have both run, so the two fixtures do both
 * around or after a test to keep one from seeing another's objects. The first fixture works on
 * assets under /Game/Tests, the second mounts a temporary folder as /LoaderMedia and registers two
 * media kinds for it. Refusals are counted through FLogCapture, which has to exist before the load
 * it observes.
 */
#include "Assets/AssetLoader.h"

#include "Assets/AssetTestTypes.h"
#include "Assets/PackageName.h"
#include "Files/FileHelper.h"
#include "LogCapture.h"
#include "TestFolder.h"
#include "UObject/Casts.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/SoftObjectPtr.h"

#include <gtest/gtest.h>

namespace BwAssetLoaderTest
{
// A full path is the package, a dot and the object's name, which repeats the last part of the
// package.
constexpr const char* ItemPath = "/Game/Tests/Assets/DA_AssetTestItem.DA_AssetTestItem";
constexpr const char* NextPath = "/Game/Tests/Assets/DA_AssetTestNext.DA_AssetTestNext";
constexpr const char* LaterPath = "/Game/Tests/Assets/DA_AssetTestLater.DA_AssetTestLater";

// Every test starts with nothing of the fixtures loaded.
class AssetLoaderTest : public ::testing::Test
{
protected:
    // Unloading beforehand as well covers assets that tests outside this fixture may have left
    // loaded.
    void SetUp() override { UnloadFixtures(); }
    void TearDown() override { UnloadFixtures(); }

    // Unloading ends the loader's hold on an asset, and the collection then destroys the object.
    // Without the second step StaticFindObject could still find it. The result of UnloadAsset is
    // ignored, since most tests load just some of these.
    static void UnloadFixtures()
    {
        for (const char* Path :
             {ItemPath, NextPath, LaterPath, "/Game/Tests/Assets/DA_AssetTestOther.DA_AssetTestOther"})
        {
            FAssetLoader::UnloadAsset(Path);
        }
        CollectGarbage();
    }
};

// A path that must give null and a single error, with two pieces of text to look for in it.
struct FRefusalCase
{
    const char* Path;
    // Both must be in the error line.
    const char* Reason;
    const char* Detail;
};
} // namespace BwAssetLoaderTest

using BwAssetLoaderTest::AssetLoaderTest;

TEST_F(AssetLoaderTest, AnAssetLoadsWithItsFieldsSetAndTheRestAtTheirDefaults)
{
    const UBwAssetTestItem* const Item = LoadObject<UBwAssetTestItem>(nullptr, BwAssetLoaderTest::ItemPath);
    ASSERT_NE(Item, nullptr);
    EXPECT_EQ(Item->GetPathName(), BwAssetLoaderTest::ItemPath);
    EXPECT_EQ(Item->GetPackage()->GetName(), "/Game/Tests/Assets/DA_AssetTestItem");
    EXPECT_EQ(Item->Count, 7);
    EXPECT_EQ(Item->Label, "seven");
    EXPECT_EQ(Item->Numbers, (TArray<int32>{1, 2, 3}));
    EXPECT_EQ(Item->Weight, 1.5f);
    // A soft reference names its asset without loading it.
    EXPECT_EQ(Item->Later.ToString(), BwAssetLoaderTest::LaterPath);
    // Holds only because SetUp unloaded this asset; had it been in memory, the soft pointer would
    // have found it.
    EXPECT_EQ(Item->Later.Get(), nullptr);
}

TEST_F(AssetLoaderTest, AReferenceToAnotherAssetLoadsItOfItsOwnClass)
{
    const UBwAssetTestItem* const Item = LoadObject<UBwAssetTestItem>(nullptr, BwAssetLoaderTest::ItemPath);
    ASSERT_NE(Item, nullptr);
    // The cast gives null unless the object really is of the special class, so this shows that the
    // class comes from the referenced asset and not from the field that points to it.
    const UBwAssetTestSpecialItem* const Next = Cast<UBwAssetTestSpecialItem>(Item->Next.Get());
    ASSERT_NE(Next, nullptr);
    EXPECT_EQ(Next->GetPathName(), BwAssetLoaderTest::NextPath);
    EXPECT_EQ(Next->Count, 2);
    EXPECT_TRUE(Next->bSpecial);
    // The referenced object is registered under its own path; it is not a private copy held by
    // Item.
    EXPECT_EQ(StaticFindObject(nullptr, nullptr, BwAssetLoaderTest::NextPath), Next);
}

TEST_F(AssetLoaderTest, SoftReferencesAndPathsLoadThroughTheLoader)
{
    const TSoftObjectPtr<UBwAssetTestItem> Soft{FSoftObjectPath(BwAssetLoaderTest::LaterPath)};
    // Get only looks for an object already in memory, so it is null until LoadSynchronous has run.
    EXPECT_EQ(Soft.Get(), nullptr);
    const UBwAssetTestItem* const Later = Soft.LoadSynchronous();
    ASSERT_NE(Later, nullptr);
    // Its file names "Properties" before "Class".
    EXPECT_EQ(Later->Label, "written before its class");
    // A second load by path must give the object already in memory, not a new one.
    EXPECT_EQ(FSoftObjectPath(BwAssetLoaderTest::LaterPath).TryLoad(), Later);
    EXPECT_EQ(Soft.Get(), Later);
}

TEST_F(AssetLoaderTest, ALoadedAssetIsKeptUntilItIsUnloaded)
{
    const UBwAssetTestItem* const First = LoadObject<UBwAssetTestItem>(nullptr, BwAssetLoaderTest::ItemPath);
    ASSERT_NE(First, nullptr);
    // A raw pointer in a test keeps nothing alive, so surviving this collection shows that
    // something else, the loader, holds the asset.
    CollectGarbage();
    EXPECT_EQ(StaticFindObject(nullptr, nullptr, BwAssetLoaderTest::ItemPath), First);

    // The result tells whether there was something to unload: true the first time, false the
    // second.
    EXPECT_TRUE(FAssetLoader::UnloadAsset(BwAssetLoaderTest::ItemPath));
    EXPECT_FALSE(FAssetLoader::UnloadAsset(BwAssetLoaderTest::ItemPath));
    // First dangles from here on and must not be used, not even to compare it with Again.
    CollectGarbage();
    EXPECT_EQ(StaticFindObject(nullptr, nullptr, BwAssetLoaderTest::ItemPath), nullptr);
    // Loading again reads the file again.
    const UBwAssetTestItem* const Again = LoadObject<UBwAssetTestItem>(nullptr, BwAssetLoaderTest::ItemPath);
    ASSERT_NE(Again, nullptr);
    EXPECT_EQ(Again->Count, 7);
}

TEST_F(AssetLoaderTest, AnAssetOfAnotherClassLoadsButIsNotGivenAsTheClassAsked)
{
    // The class is compared after the load, so the caller gets null while the asset itself stays
    // in memory.
    EXPECT_EQ(LoadObject<UBwAssetTestOther>(nullptr, BwAssetLoaderTest::ItemPath), nullptr);
    EXPECT_NE(StaticFindObject(nullptr, nullptr, BwAssetLoaderTest::ItemPath), nullptr);
}

TEST_F(AssetLoaderTest, MissingAndBrokenAssetsGiveAnErrorWithThePathAndTheReason)
{
    // Reason is either wording from the message or the name of the field at fault. For the bad
    // value it is "Numbers[1]", the second element of an int32 array, with the refused 2.5 as the
    // detail. The rows on DA_AssetTestItem name a good file but ask for an object it doesn't hold.
    const BwAssetLoaderTest::FRefusalCase Cases[] = {
        {"/Game/Tests/Assets/DA_AssetTestMissing.DA_AssetTestMissing", "there is no such file",
         "DA_AssetTestMissing.json"},
        {"/Game/Tests/Assets/DA_AssetTestUnknownField.DA_AssetTestUnknownField", "Cuont", "BwAssetTestItem"},
        {"/Game/Tests/Assets/DA_AssetTestBadValue.DA_AssetTestBadValue", "Numbers[1]", "2.5"},
        {"/Game/Tests/Assets/DA_AssetTestNotJson.DA_AssetTestNotJson", "not a JSON object", "line"},
        {"/Game/Tests/Assets/DA_AssetTestNoSuchClass.DA_AssetTestNoSuchClass", "no class is called",
         "BwAssetTestNoSuchClass"},
        {"/Game/Tests/Assets/DA_AssetTestAbstract.DA_AssetTestAbstract", "abstract", "DataAsset"},
        {"/Game/Tests/Assets/DA_AssetTestItem.SomethingElse", "one asset, named after the file", "DA_AssetTestItem"},
        {"/Game/Tests/Maps/L_Test.L_Test", "is a map", "L_Test.json"},
        {"/Engine/Nothing/Here.Here", "no content file or built-in asset", "/Engine/Nothing/Here.Here"},
        {"/Game/Tests/Assets/DA_AssetTestItem.DA_AssetTestItem:Inside", "holds no object Inside", "DA_AssetTestItem"},
    };
    for (const BwAssetLoaderTest::FRefusalCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Path);
        // A new capture for each case, so that the counts of 1 don't include errors from the cases
        // before.
        const FLogCapture Log;
        // Asking for a plain UObject rules out a class mismatch as the cause of the null.
        EXPECT_EQ(LoadObject<UObject>(nullptr, Case.Path), nullptr);
        EXPECT_EQ(Log.Count(ELogVerbosity::Error, FString("Couldn't load ") + Case.Path), 1);
        EXPECT_EQ(Log.Count(ELogVerbosity::Error, Case.Reason), 1);
        EXPECT_EQ(Log.Count(ELogVerbosity::Error, Case.Detail), 1);
    }
}

TEST_F(AssetLoaderTest, AssetsThatReferToEachOtherAreRefused)
{
    const FLogCapture Log;
    // A needs B and B needs A, so the chain in the message starts and ends with the asset asked
    // for.
    EXPECT_EQ(LoadObject<UObject>(nullptr, "/Game/Tests/Assets/DA_AssetTestCycleA.DA_AssetTestCycleA"), nullptr);
    EXPECT_EQ(Log.Count(ELogVerbosity::Error, "it refers back to itself (/Game/Tests/Assets/DA_AssetTestCycleA."
                                              "DA_AssetTestCycleA -> /Game/Tests/Assets/DA_AssetTestCycleB."
                                              "DA_AssetTestCycleB -> /Game/Tests/Assets/DA_AssetTestCycleA."
                                              "DA_AssetTestCycleA)"),
              1);
    // Neither half of the cycle is left behind, whole or not.
    EXPECT_EQ(StaticFindObject(nullptr, nullptr, "/Game/Tests/Assets/DA_AssetTestCycleA.DA_AssetTestCycleA"), nullptr);
    EXPECT_EQ(StaticFindObject(nullptr, nullptr, "/Game/Tests/Assets/DA_AssetTestCycleB.DA_AssetTestCycleB"), nullptr);
}

TEST_F(AssetLoaderTest, PathsThatAreNotValidNeverReachTheFiles)
{
    const FLogCapture Log;
    // In turn: a step up out of the content folder, no object name, no leading slash, and an empty
    // path.
    for (const char* Path : {"/Game/../Config/DefaultGame.DefaultGame", "/Game/Tests/Assets/DA_AssetTestItem",
                             "Game/Tests/Assets/DA_AssetTestItem.DA_AssetTestItem", ""})
    {
        SCOPED_TRACE(Path);
        EXPECT_EQ(LoadObject<UObject>(nullptr, Path), nullptr);
    }
    // Counted before the direct call below, which logs an error of its own into the same capture.
    EXPECT_EQ(Log.Count(ELogVerbosity::Error, "Couldn't load"), 0);
    // Asked for directly, the loader refuses them itself.
    EXPECT_EQ(FAssetLoader::LoadAsset("/Game/../Config/DefaultGame.DefaultGame"), nullptr);
    EXPECT_EQ(Log.Count(ELogVerbosity::Error, "that is no object path"), 1);
}

namespace BwAssetLoaderTest
{
// A content folder of its own, whose media files are of two kinds the tests register, the first asked first.
class AssetLoaderMediaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* Extension : {".first", ".second"})
        {
            // The order matters: ".first" is registered before ".second", so it wins when both
            // files are there.
            FAssetLoader::RegisterMediaKind(Extension, &UBwAssetTestMedia::StaticClass,
                                            [](UObject& Asset, const FString& Filename, FString&)
                                            {
                                                // The reader doesn't open the file. It keeps the
                                                // file's name, which lets a test see which one was
                                                // picked.
                                                CastChecked<UBwAssetTestMedia>(&Asset)->Source =
                                                    FPaths::GetCleanFilename(Filename);
                                                return true;
                                            });
        }
    }
    void TearDown() override
    {
        // The asset goes while its mount point still exists. The test's own FTestFolder is already
        // destroyed by now, as locals of the test body end before TearDown.
        FAssetLoader::UnloadAsset("/LoaderMedia/Crit.Crit");
        CollectGarbage();
        FPackageName::UnRegisterMountPoint("LoaderMedia");
    }

    // The content folder holds the files named, and nothing else.
    static void Mount(const FTestFolder& Content, const TArray<const char*>& Files)
    {
        // A test may mount several folders in turn under this one name, so the previous one is
        // removed first.
        FPackageName::UnRegisterMountPoint("LoaderMedia");
        FString Error;
        // Fatal gtest assertions return from the function they are in, which is why these helpers
        // are void.
        ASSERT_TRUE(FPackageName::RegisterMountPoint("LoaderMedia", Content.Get() + "/", Error)) << *Error;
        Write(Content, Files);
    }
    static void Write(const FTestFolder& Content, const TArray<const char*>& Files)
    {
        for (const char* const Name : Files)
        {
            // The content is arbitrary, since the registered reader looks at the name alone.
            ASSERT_TRUE(FFileHelper::SaveStringToFile("x", Content / Name)) << Name;
        }
    }
};
} // namespace BwAssetLoaderTest

using BwAssetLoaderTest::AssetLoaderMediaTest;

TEST_F(AssetLoaderMediaTest, AMediaAssetIsReadFromTheFirstKindBesideItsPlace)
{
    struct FCase
    {
        const char* What;
        TArray<const char*> Files;
        // Empty when the asset doesn't load.
        const char* Source;
    };
    // In the last case neither file fits: one has another name, the other an extension one letter
    // short of ".first".
    const FCase Cases[] = {
        {"one file", {"Crit.second"}, "Crit.second"},
        {"two kinds beside one asset", {"Crit.first", "Crit.second"}, "Crit.first"},
        {"none", {"Other.first", "Crit.firs"}, ""},
    };
    for (const FCase& Case : Cases)
    {
        const FTestFolder Content("LoaderMedia");
        Mount(Content, Case.Files);
        const FLogCapture Log;
        const UBwAssetTestMedia* const Asset = LoadObject<UBwAssetTestMedia>(nullptr, "/LoaderMedia/Crit.Crit");
        // A null asset is read as an empty source, which matches the empty Source of the case that
        // must fail.
        EXPECT_EQ(Asset ? Asset->Source : FString(), FString(Case.Source)) << Case.What;
        EXPECT_EQ(Log.Count(ELogVerbosity::Error, "Couldn't load /LoaderMedia/Crit.Crit"), Asset ? 0 : 1) << Case.What;
        // Were Crit still loaded, the next case would get this object back and never look in its
        // own folder.
        FAssetLoader::UnloadAsset("/LoaderMedia/Crit.Crit");
        CollectGarbage();
    }
}

TEST_F(AssetLoaderMediaTest, AFileAddedAfterALoadFailedIsFoundByTheNext)
{
    const FTestFolder Content("LoaderMedia");
    // The folder exists and holds a file, so the first load fails for want of Crit and not for
    // want of a folder.
    Mount(Content, {"Other.first"});
    {
        const FLogCapture Log;
        EXPECT_EQ(LoadObject<UBwAssetTestMedia>(nullptr, "/LoaderMedia/Crit.Crit"), nullptr);
    }
    // Writes into the folder without mounting it again. If the loader went by a listing or a
    // failure remembered from the first load, the next load would fail too.
    Write(Content, {"Crit.second"});
    const UBwAssetTestMedia* const Asset = LoadObject<UBwAssetTestMedia>(nullptr, "/LoaderMedia/Crit.Crit");
    ASSERT_NE(Asset, nullptr);
    EXPECT_EQ(Asset->Source, "Crit.second");
}
