/*
 * Passes object references and names through FObjectAndNameAsStringProxyArchive over memory
 * archives, and compares the bytes with strings built by FBytes. Loading is tried with objects in
 * memory, objects made on demand, missing paths and broken streams. The fixture's loader notes the
 * paths it is asked for, which lets the tests tell a lookup in memory from a load. That loader is
 * global, so teardown has to remove it.
 */
#include "Serialization/ObjectAndNameAsStringProxyArchive.h"

#include "Fixtures/BwTestTypes.h"
#include "LogCapture.h"
#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"
#include "StructSerializationTestSupport.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

using BwStructSerializationTest::FBytes;

namespace BwObjectAndNameAsStringProxyArchiveTestPrivate
{
// Object is a copy of the caller's pointer, so streaming it here can't change the caller's own.
// Null is allowed and is saved as an empty string.
TArray<uint8> SaveReference(UObject* Object)
{
    TArray<uint8> Bytes;
    FMemoryWriter Writer(Bytes, true);
    FObjectAndNameAsStringProxyArchive Ar(Writer, false);
    Ar << Object;
    return Bytes;
}

// Reads into Object, which keeps its value where the read leaves it alone; false when the archive is in error.
bool LoadReference(const TArray<uint8>& Bytes, const bool bLoadIfFindFails, UObject*& Object)
{
    FMemoryReader Reader(Bytes, true);
    FObjectAndNameAsStringProxyArchive Ar(Reader, bLoadIfFindFails);
    Ar << Object;
    return !Ar.IsError();
}

// Installs a loader that makes the object it is asked for, as the content system would load it from a file.
class ObjectAndNameAsStringProxyArchiveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The lambda captures this to fill Asked, so it must not stay installed once the fixture
        // is gone.
        SetObjectLoader(
            [this](const FString& Path) -> UObject*
            {
                Asked.push_back(Path);
                // Splits /Game/Towers/DA_Frost.DA_Frost into the package /Game/Towers/DA_Frost and
                // the name DA_Frost, so the new object has the very path that was asked for.
                const FSoftObjectPath Soft(Path);
                return NewObject<UBwTestObject>(CreatePackage(Soft.GetLongPackageName()), FName(Soft.GetAssetName()));
            });
    }
    void TearDown() override
    {
        SetObjectLoader(nullptr);
        CollectGarbage();
    }

    TArray<FString> Asked;
};
} // namespace BwObjectAndNameAsStringProxyArchiveTestPrivate

using BwObjectAndNameAsStringProxyArchiveTestPrivate::LoadReference;
using BwObjectAndNameAsStringProxyArchiveTestPrivate::ObjectAndNameAsStringProxyArchiveTest;
using BwObjectAndNameAsStringProxyArchiveTestPrivate::SaveReference;

TEST_F(ObjectAndNameAsStringProxyArchiveTest, ReferencesAndNamesTravelAsText)
{
    // Made without an outer, the object lands in /Engine/Transient, hence the path expected below.
    const TStrongObjectPtr<UBwTestObject> Object(NewObject<UBwTestObject>(nullptr, FName("ProxySaved")));
    EXPECT_EQ(SaveReference(Object.Get()), FBytes().Str("/Engine/Transient.ProxySaved").Get());
    EXPECT_EQ(SaveReference(nullptr), FBytes().Str("").Get());
    // Once marked as garbage, the object is written just as null is.
    Object->MarkAsGarbage();
    EXPECT_EQ(SaveReference(Object.Get()), FBytes().Str("").Get());

    TArray<uint8> Bytes;
    FMemoryWriter Writer(Bytes);
    FObjectAndNameAsStringProxyArchive Ar(Writer, false);
    FName Name("Wave_3");
    // A default name is written as the word None, whereas a null object gives an empty string.
    FName None;
    Ar << Name << None;
    EXPECT_EQ(Bytes, FBytes().Str("Wave_3").Str("None").Get());
}

TEST_F(ObjectAndNameAsStringProxyArchiveTest, APathIsFoundInMemoryOrLoaded)
{
    const TStrongObjectPtr<UBwTestObject> InMemory(NewObject<UBwTestObject>(nullptr, FName("ProxyFound")));
    UObject* Read = nullptr;
    ASSERT_TRUE(LoadReference(FBytes().Str("/Engine/Transient.ProxyFound").Get(), true, Read));
    EXPECT_EQ(Read, InMemory.Get());
    // Loading was allowed, so an empty list shows that memory is searched first.
    EXPECT_TRUE(Asked.empty());

    ASSERT_TRUE(LoadReference(FBytes().Str("/Game/Towers/DA_Frost.DA_Frost").Get(), true, Read));
    ASSERT_NE(Read, nullptr);
    EXPECT_EQ(Read->GetPathName(), "/Game/Towers/DA_Frost.DA_Frost");
    EXPECT_EQ(Asked, (TArray<FString>{"/Game/Towers/DA_Frost.DA_Frost"}));

    // Read still holds the loaded object, so the null below proves that the empty string cleared
    // it.
    ASSERT_TRUE(LoadReference(FBytes().Str("").Get(), true, Read));
    EXPECT_EQ(Read, nullptr);
}

TEST_F(ObjectAndNameAsStringProxyArchiveTest, WithoutLoadingAMissingPathReadsAsNone)
{
    const TStrongObjectPtr<UBwTestObject> Kept(NewObject<UBwTestObject>());
    // Starts on a live object, so that a read that clears the reference can be told from one that
    // leaves it alone.
    UObject* Read = Kept.Get();
    const FLogCapture Log;
    ASSERT_TRUE(LoadReference(FBytes().Str("/Game/Towers/DA_Gone.DA_Gone").Get(), false, Read));
    EXPECT_EQ(Read, nullptr);
    EXPECT_TRUE(Asked.empty());
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "/Game/Towers/DA_Gone.DA_Gone"), 1);

    // A path that is not valid never reaches the loader.
    Read = Kept.Get();
    // Loading is switched on here, so it is the path itself that keeps the loader from being
    // asked.
    ASSERT_TRUE(LoadReference(FBytes().Str("/Game/../../etc/passwd.passwd").Get(), true, Read));
    EXPECT_EQ(Read, nullptr);
    EXPECT_TRUE(Asked.empty());
}

TEST_F(ObjectAndNameAsStringProxyArchiveTest, ABrokenStreamLeavesTheReferenceAsItWas)
{
    const TStrongObjectPtr<UBwTestObject> Kept(NewObject<UBwTestObject>());
    // Two ways to cut a string short: two bytes where the length needs four, and a length of 1000
    // with only two characters after it.
    for (const TArray<uint8>& Stored : {TArray<uint8>{5, 0}, FBytes().Int<int32>(1000).Raw({'/', 'G'}).Get()})
    {
        UObject* Read = Kept.Get();
        EXPECT_FALSE(LoadReference(Stored, true, Read));
        // Unlike a missing path, which reads as null, a stream in error keeps the caller's object.
        EXPECT_EQ(Read, Kept.Get());
    }
    EXPECT_TRUE(Asked.empty());
}
