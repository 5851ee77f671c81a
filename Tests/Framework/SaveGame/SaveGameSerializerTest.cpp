/*
 * Writes save games into a byte array and reads them back, checking the fields that come through,
 * the exact opening bytes and the warnings for input that is turned down. Some tests go through
 * SaveToMemory; others put bytes together from MakeHeader and AppendFields, which lets a header
 * name one class while the fields come from another. Saves are held by strong pointers because
 * garbage collection runs inside some tests. Loaded objects are held by plain pointers and must be
 * used before the next collection.
 */
#include "SaveGame/SaveGameSerializer.h"

#include "Assets/AssetLoader.h"
#include "Assets/AssetTestTypes.h"
#include "LogCapture.h"
#include "Misc/EngineVersion.h"
#include "SaveGame/SaveGameTestTypes.h"
#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"
#include "Serialization/ObjectAndNameAsStringProxyArchive.h"
#include "Serialization/TaggedSerialization.h"
#include "UObject/Casts.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <cstring>

namespace BwSaveGameSerializerTest
{
constexpr const char* ItemPath = "/Game/Tests/Assets/DA_AssetTestOther.DA_AssetTestOther";

// Every field set here differs from its default, so a loader that dropped one would show.
// 15000000000 doesn't fit in 32 bits, and Scratch is set so that its absence after loading can be
// seen. Nothing roots the new object: the callers put it into a strong pointer at once.
UBwSaveTestGame* MakeSave()
{
    UBwSaveTestGame* const Save = NewObject<UBwSaveTestGame>();
    Save->Score = 1234;
    Save->PlayerName = "Wren";
    Save->Tags = {FName("Endless"), FName("Pure")};
    Save->Where = FVector(1.0, -2.5, 3.0);
    Save->Totals = {{"Gold", 15000000000}, {"Kills", 7}};
    Save->Scratch = 99;
    return Save;
}

// A save's opening as the format pins it, naming a class of the test's choosing; the fields follow.
TArray<uint8> MakeHeader(const FString& ClassPath, int32 Version = FSaveGameSerializer::FileVersion)
{
    TArray<uint8> Bytes;
    FMemoryWriter Writer(Bytes, true);
    uint8 Tag[4] = {'G', 'V', 'A', 'S'};
    Writer.Serialize(Tag, 4);
    // operator<< serves reading and writing alike and takes its value by reference, so the texts
    // need named, changeable copies.
    FString Build = BwGetBuildVersion();
    FString Class = ClassPath;
    Writer << Version << Build << Class;
    return Bytes;
}

// The fields of an object in the tagged form a save writes them in.
void AppendFields(TArray<uint8>& Bytes, UObject* Object)
{
    FMemoryWriter Writer(Bytes, true);
    // A new writer starts at offset 0; without the seek the fields would overwrite the header
    // already in Bytes.
    Writer.Seek(static_cast<int64>(Bytes.size()));
    // Names and object references go out as text, so the bytes hold no index or pointer that means
    // something to this process alone.
    FObjectAndNameAsStringProxyArchive Fields(Writer, false);
    SerializeTaggedProperties(Fields, Object->GetClass(), Object);
}

// Looks for the text's raw characters, ending at or before Limit; a text longer than the range
// gives false. The search starts past the four tag bytes.
bool ContainsAt(const TArray<uint8>& Bytes, const FString& Text, const size_t Limit)
{
    const size_t End = std::min(Bytes.size(), Limit);
    // Adding the length before comparing keeps memcmp inside the array: with End at 10 and a text
    // of 5, the last Start tried is 5.
    for (size_t Start = 4; Start + Text.Len() <= End; ++Start)
    {
        if (std::memcmp(Bytes.data() + Start, *Text, static_cast<size_t>(Text.Len())) == 0)
        {
            return true;
        }
    }
    return false;
}

class SaveGameSerializerTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        FAssetLoader::UnloadAsset(ItemPath);
        CollectGarbage();
    }
};
} // namespace BwSaveGameSerializerTest

using BwSaveGameSerializerTest::SaveGameSerializerTest;

TEST_F(SaveGameSerializerTest, ASaveGameRoundTripsItsFieldsButNotItsTransientOnes)
{
    const TStrongObjectPtr<UBwSaveTestGame> Save(BwSaveGameSerializerTest::MakeSave());
    TArray<uint8> Bytes;
    ASSERT_TRUE(FSaveGameSerializer::SaveToMemory(Save.Get(), Bytes));

    const UBwSaveTestGame* const Loaded = Cast<UBwSaveTestGame>(FSaveGameSerializer::LoadFromMemory(Bytes));
    ASSERT_NE(Loaded, nullptr);
    EXPECT_NE(Loaded, Save.Get());
    EXPECT_EQ(Loaded->GetOuter(), GetTransientPackage());
    EXPECT_EQ(Loaded->Score, 1234);
    EXPECT_EQ(Loaded->PlayerName, "Wren");
    EXPECT_EQ(Loaded->Tags, (TArray<FName>{FName("Endless"), FName("Pure")}));
    EXPECT_EQ(Loaded->Where, FVector(1.0, -2.5, 3.0));
    EXPECT_EQ(Loaded->Totals.at("Gold"), 15000000000);
    // 99 when saved, yet 0 here: a transient field keeps the default of the newly made object.
    EXPECT_EQ(Loaded->Scratch, 0);
}

TEST_F(SaveGameSerializerTest, TheBytesBeginWithGvasAndNameTheClassEarly)
{
    const TStrongObjectPtr<UBwSaveTestGame> Save(BwSaveGameSerializerTest::MakeSave());
    TArray<uint8> Bytes;
    ASSERT_TRUE(FSaveGameSerializer::SaveToMemory(Save.Get(), Bytes));
    // Guards the reads up to Bytes[7] below.
    ASSERT_GE(Bytes.size(), 8u);
    EXPECT_EQ(std::memcmp(Bytes.data(), "GVAS", 4), 0);
    EXPECT_TRUE(BwSaveGameSerializerTest::ContainsAt(Bytes, "/Script/BwTestFramework.BwSaveTestGame", 4096));
    // The opening is exactly the pinned header.
    const TArray<uint8> Header = BwSaveGameSerializerTest::MakeHeader("/Script/BwTestFramework.BwSaveTestGame");
    ASSERT_GT(Bytes.size(), Header.size());
    EXPECT_TRUE(std::equal(Header.begin(), Header.end(), Bytes.begin()));
    // Version 1, then the build text's count and characters.
    EXPECT_EQ(Bytes[4], 1);
    // Version is an int32 stored low byte first, so 1 is 01 00 00 00; the OR is 0 only if all
    // three upper bytes are.
    EXPECT_EQ(Bytes[5] | Bytes[6] | Bytes[7], 0);
}

TEST_F(SaveGameSerializerTest, AnOlderSaveLoadsIntoALaterClassThatGainedAndLostFields)
{
    const TStrongObjectPtr<UBwSaveTestGame> Old(BwSaveGameSerializerTest::MakeSave());
    TArray<uint8> Bytes = BwSaveGameSerializerTest::MakeHeader("/Script/BwTestFramework.BwSaveTestGameLater");
    // The fields come from the first class while the header names the later one. Tags is declared
    // after PlayerName, so it reads correctly only if the whole of PlayerName is stepped over.
    BwSaveGameSerializerTest::AppendFields(Bytes, Old.Get());

    const UBwSaveTestGameLater* const Later = Cast<UBwSaveTestGameLater>(FSaveGameSerializer::LoadFromMemory(Bytes));
    ASSERT_NE(Later, nullptr);
    EXPECT_EQ(Later->Score, 1234);
    EXPECT_EQ(Later->Tags, (TArray<FName>{FName("Endless"), FName("Pure")}));
    // Added since: its default. PlayerName, gone, was skipped.
    EXPECT_EQ(Later->Level, 42);
}

TEST_F(SaveGameSerializerTest, AReferenceIsSavedAsItsPathAndLoadedAgainOnReading)
{
    const TStrongObjectPtr<UBwSaveTestGame> Save(BwSaveGameSerializerTest::MakeSave());
    Save->Item = LoadObject<UBwAssetTestItem>(nullptr, "/Game/Tests/Assets/DA_AssetTestNext.DA_AssetTestNext");
    ASSERT_NE(Save->Item, nullptr);
    TArray<uint8> Bytes;
    ASSERT_TRUE(FSaveGameSerializer::SaveToMemory(Save.Get(), Bytes));
    EXPECT_TRUE(BwSaveGameSerializerTest::ContainsAt(Bytes, "/Game/Tests/Assets/DA_AssetTestNext.DA_AssetTestNext",
                                                     Bytes.size()));

    // Save is still alive and would keep the asset from being collected.
    Save->Item = nullptr;
    FAssetLoader::UnloadAsset("/Game/Tests/Assets/DA_AssetTestNext.DA_AssetTestNext");
    CollectGarbage();
    // Without this check Item could be found in memory, and the test wouldn't show that reading
    // loads it.
    ASSERT_EQ(StaticFindObject(nullptr, nullptr, "/Game/Tests/Assets/DA_AssetTestNext.DA_AssetTestNext"), nullptr);
    const UBwSaveTestGame* const Loaded = Cast<UBwSaveTestGame>(FSaveGameSerializer::LoadFromMemory(Bytes));
    ASSERT_NE(Loaded, nullptr);
    ASSERT_NE(Loaded->Item, nullptr);
    EXPECT_EQ(Loaded->Item->GetPathName(), "/Game/Tests/Assets/DA_AssetTestNext.DA_AssetTestNext");
    // TearDown unloads a different asset, so this one is let go here.
    FAssetLoader::UnloadAsset("/Game/Tests/Assets/DA_AssetTestNext.DA_AssetTestNext");
}

TEST_F(SaveGameSerializerTest, ForeignAndHostileBytesAreRefusedWithTheReason)
{
    struct FCase
    {
        const char* Name;
        TArray<uint8> Bytes;
        const char* Reason;
    };
    TArray<uint8> NewerVersion = BwSaveGameSerializerTest::MakeHeader("/Script/BwTestFramework.BwSaveTestGame", 2);
    TArray<uint8> HugeCount = BwSaveGameSerializerTest::MakeHeader("/Script/BwTestFramework.BwSaveTestGame");
    // The first tag's name claims two gigabytes.
    HugeCount.insert(HugeCount.end(), {0xff, 0xff, 0xff, 0x7f, 'S', 'c'});
    const FCase Cases[] = {
        {"empty", {}, "don't begin with \"GVAS\""},
        {"another format", {'P', 'N', 'G', ' ', 1, 0, 0, 0}, "don't begin with \"GVAS\""},
        {"header cut short", {'G', 'V', 'A', 'S', 1, 0}, "its header is cut short"},
        {"newer", NewerVersion, "this build reads up to version 1"},
        {"unknown class", BwSaveGameSerializerTest::MakeHeader("/Script/BwTestFramework.BwSaveTestGone"),
         "which this build doesn't have"},
        {"not a save game", BwSaveGameSerializerTest::MakeHeader("/Script/BwTestFramework.BwAssetTestItem"),
         "is no save game"},
        {"abstract", BwSaveGameSerializerTest::MakeHeader("/Script/Engine.SaveGame"), "is no save game"},
        {"no fields", BwSaveGameSerializerTest::MakeHeader("/Script/BwTestFramework.BwSaveTestGame"), "cut short"},
        {"huge count", HugeCount, "cut short or damaged"},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // A fresh capture for each case, so the counts of exactly 1 below hold warnings of this
        // case alone.
        const FLogCapture Log;
        EXPECT_EQ(FSaveGameSerializer::LoadFromMemory(Case.Bytes), nullptr);
        EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "couldn't be read"), 1);
        EXPECT_EQ(Log.Count(ELogVerbosity::Warning, Case.Reason), 1);
    }
}

TEST_F(SaveGameSerializerTest, EveryTruncationOfASaveIsRefusedCleanly)
{
    const TStrongObjectPtr<UBwSaveTestGame> Save(BwSaveGameSerializerTest::MakeSave());
    TArray<uint8> Bytes;
    ASSERT_TRUE(FSaveGameSerializer::SaveToMemory(Save.Get(), Bytes));
    const FLogCapture Log;
    // Tries each strict prefix, from no bytes to one short of the whole, so cuts fall inside the
    // header and the fields alike.
    for (size_t Length = 0; Length < Bytes.size(); ++Length)
    {
        const TArray<uint8> Cut(Bytes.begin(), Bytes.begin() + static_cast<std::ptrdiff_t>(Length));
        ASSERT_EQ(FSaveGameSerializer::LoadFromMemory(Cut), nullptr) << "cut to " << Length << " bytes";
    }
    // The uncut bytes still load, so the refusals came from the cuts.
    EXPECT_NE(FSaveGameSerializer::LoadFromMemory(Bytes), nullptr);
    CollectGarbage();
}

TEST_F(SaveGameSerializerTest, NothingIsWrittenForNoObject)
{
    // Filled beforehand, so an empty array afterwards shows that the failed call cleared it.
    TArray<uint8> Bytes = {1, 2, 3};
    const FLogCapture Log;
    EXPECT_FALSE(FSaveGameSerializer::SaveToMemory(nullptr, Bytes));
    EXPECT_TRUE(Bytes.empty());
}
