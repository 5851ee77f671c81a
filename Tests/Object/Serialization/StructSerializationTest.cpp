/*
 * Pins down the bytes that SerializeBin writes for reflected structures and what it does with
 * bytes it can't accept. Expected streams are built by hand with FBytes, and SaveBin and LoadBin
 * run the serializer over them in either direction. PinnedDefaults is the reference stream that
 * several tests compare with, extend or damage at known offsets. Checks such as nesting and
 * truncation go through shared support functions, which take the serializer as a lambda.
 */
#include "Serialization/StructSerialization.h"

#include "Fixtures/BwSerializationTestTypes.h"
#include "LogCapture.h"
#include "Math/IntPoint.h"
#include "Math/LinearColor.h"
#include "Math/Rotator.h"
#include "Math/Vector2D.h"
#include "Serialization/ArchiveCoreTypes.h"
#include "StructSerializationTestSupport.h"
#include "UObject/CoreStructs.h"
#include "UObject/GarbageCollection.h"

#include <gtest/gtest.h>

using BwStructSerializationTest::FBytes;
using BwStructSerializationTest::ReadBytes;
using BwStructSerializationTest::WriteBytes;

namespace BwStructSerializationTestPrivate
{
// Takes the value by copy because SerializeBin works on a mutable reference in both directions,
// and this lets callers pass temporaries and constants.
template <class T>
TArray<uint8> SaveBin(T Value, const bool bPersistent = true)
{
    return WriteBytes([&Value](FArchive& Ar) { SerializeBin(Ar, Value); }, bPersistent);
}

// Reads into the caller's own value, so after a failure a test can see which fields were reached
// and which kept what they had.
template <class T>
bool LoadBin(const TArray<uint8>& Bytes, T& Value, const bool bPersistent = true)
{
    return ReadBytes(
        Bytes, [&Value](FArchive& Ar) { SerializeBin(Ar, Value); }, bPersistent);
}

// FBwSerialPinned with its defaults, field by field; Scratch (Transient) only where bWithTransient.
TArray<uint8> PinnedDefaults(const bool bWithTransient)
{
    FBytes Bytes;
    // A bool takes four bytes, as uint32, and the enum one.
    Bytes.Int<uint32>(1).Int<int32>(-2).Int<uint8>(2).Str("ab");
    // The colour is stored as B, G, R, A, so these bytes are red 1, green 2, blue 3 and alpha 4.
    Bytes.Raw({3, 2, 1, 4});
    // A list is its count and then its entries: two, 5 and 6.
    Bytes.Int<int32>(2).Int<uint16>(5).Int<uint16>(6);
    // An optional is a four-byte flag, then the value if the flag is 1. An unset one is the flag 0
    // and nothing more.
    Bytes.Int<uint32>(1).Int<int8>(-1);
    // A map is its count, then each key followed by its value; the name key is stored as a string.
    Bytes.Int<int32>(1).Str("kx").Int<uint8>(9);
    // Scratch lies between Marks and Ratio, so leaving it out moves Ratio four bytes forward.
    if (bWithTransient)
    {
        Bytes.Int<int32>(77);
    }
    Bytes.Double(0.5);
    return Bytes.Get();
}

// Takes the type's own << operator as the standard, so the reflected route and the direct one
// can't drift apart unnoticed.
template <class T>
void ExpectStoredAsItsArchiveForm(T Value)
{
    TArray<uint8> Expected;
    FMemoryWriter Writer(Expected);
    Writer << Value;
    EXPECT_EQ(SaveBin(Value), Expected);
}

class StructSerializationTest : public ::testing::Test
{
protected:
    void TearDown() override { CollectGarbage(); }
};
} // namespace BwStructSerializationTestPrivate

using BwStructSerializationTestPrivate::LoadBin;
using BwStructSerializationTestPrivate::PinnedDefaults;
using BwStructSerializationTestPrivate::SaveBin;
using BwStructSerializationTestPrivate::StructSerializationTest;

TEST_F(StructSerializationTest, FieldsFollowEachOtherInTheirArchiveForms)
{
    EXPECT_EQ(SaveBin(FBwSerialPinned()), PinnedDefaults(false));

    FBytes Stored;
    // Each stored value differs from its default, so a field that wasn't read shows up below.
    Stored.Int<uint32>(0).Int<int32>(123456).Int<uint8>(1).Str("");
    Stored.Raw({10, 20, 30, 40});
    Stored.Int<int32>(3).Int<uint16>(1).Int<uint16>(0xFFFF).Int<uint16>(2);
    Stored.Int<uint32>(0);
    Stored.Int<int32>(2).Str("ax").Int<uint8>(1).Str("bx").Int<uint8>(2);
    Stored.Double(-4.0);
    FBwSerialPinned Loaded;
    // Marker values for the two fields that this stream leaves out.
    Loaded.Scratch = 5;
    Loaded.Skipped = 6;
    ASSERT_TRUE(LoadBin(Stored.Get(), Loaded));
    EXPECT_FALSE(Loaded.bOn);
    EXPECT_EQ(Loaded.Count, 123456);
    EXPECT_EQ(Loaded.Mood, EBwSerialMood::Cross);
    EXPECT_TRUE(Loaded.Label.IsEmpty());
    EXPECT_EQ(Loaded.Tint, FColor(30, 20, 10, 40));
    EXPECT_EQ(Loaded.Values, (TArray<uint16>{1, 0xFFFF, 2}));
    EXPECT_FALSE(Loaded.Maybe.has_value());
    // The default entry "kx" must be gone: loading replaces the map and doesn't add to it.
    EXPECT_EQ(Loaded.Marks, (TMap<FName, uint8>{{"ax", 1}, {"bx", 2}}));
    EXPECT_EQ(Loaded.Ratio, -4.0);
    // Neither is in the stream, so neither is touched.
    EXPECT_EQ(Loaded.Scratch, 5);
    EXPECT_EQ(Loaded.Skipped, 6);
}

TEST_F(StructSerializationTest, TransientFieldsStayOutOfArchivesBoundForFiles)
{
    EXPECT_EQ(SaveBin(FBwSerialPinned(), false), PinnedDefaults(true));

    FBwSerialPinned Loaded;
    // Zero differs from the stored 77, so the check below proves that Scratch was read. Skipped
    // has no bytes even in this stream and stays 0.
    Loaded.Scratch = 0;
    Loaded.Skipped = 0;
    ASSERT_TRUE(LoadBin(PinnedDefaults(true), Loaded, false));
    EXPECT_EQ(Loaded.Scratch, 77);
    EXPECT_EQ(Loaded.Skipped, 0);
}

TEST_F(StructSerializationTest, ParentFieldsComeFirst)
{
    FBytes Expected;
    // The child adds its two bytes after the complete stream of its parent, Ratio included.
    Expected.Raw(PinnedDefaults(false)).Int<uint16>(0x0102);
    EXPECT_EQ(SaveBin(FBwSerialPinnedChild()), Expected.Get());
}

TEST_F(StructSerializationTest, CoreStructuresTakeTheirArchiveForms)
{
    using BwStructSerializationTestPrivate::ExpectStoredAsItsArchiveForm;
    ExpectStoredAsItsArchiveForm(FVector(1.5, -2.5, 3.5));
    ExpectStoredAsItsArchiveForm(FVector2D(1.5, -2.5));
    ExpectStoredAsItsArchiveForm(FRotator(10.0, 20.0, 30.0));
    ExpectStoredAsItsArchiveForm(FLinearColor(0.25f, 0.5f, 0.75f, 1.0f));
    ExpectStoredAsItsArchiveForm(FColor(1, 2, 3, 4));
    ExpectStoredAsItsArchiveForm(FIntPoint(-7, 8));
    ExpectStoredAsItsArchiveForm(FGuid(1, 2, 3, 4));
}

TEST_F(StructSerializationTest, EveryFieldKindRoundTrips)
{
    BwStructSerializationTest::ExpectEveryFieldKindRoundTrips([](FArchive& Ar, const UStruct* Struct, void* Data)
                                                              { SerializeBin(Ar, Struct, Data); });
}

TEST_F(StructSerializationTest, HostileCountsAreRefusedBeforeAnythingIsMade)
{
    // The count of Values sits after bOn, Count, Mood, Label and Tint; that of Marks after Values and Maybe.
    // 28 bytes follow the count of Values, too few for 15 entries of two bytes.
    constexpr size_t ValuesCount = 4 + 4 + 1 + 7 + 4;
    // Eight bytes for Values (count and two uint16) and five for Maybe (flag and one int8) bring
    // the offset from 20 to 33.
    constexpr size_t MarksCount = ValuesCount + 8 + 5;
    // Values is what the list must hold after the refusal. If its own count is refused it keeps
    // the 7 set beforehand; if the count of Marks is refused, Values has already been read as 5
    // and 6.
    struct FCountCase
    {
        size_t Offset;
        int32 Count;
        TArray<uint16> Values;
    };
    const TArray<FCountCase> Cases = {
        {ValuesCount, std::numeric_limits<int32>::max(), {7}},
        {ValuesCount, -1, {7}},
        {ValuesCount, 15, {7}},
        {MarksCount, 0x4000000, {5, 6}},
        {MarksCount, -5, {5, 6}},
    };
    for (const FCountCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << Case.Offset << ": " << Case.Count);
        TArray<uint8> Stored = PinnedDefaults(false);
        for (size_t Index = 0; Index < 4; ++Index)
        {
            // Overwrites the count with its lowest byte first, so 15 becomes 0F 00 00 00. The cast
            // to uint32 makes -1 four bytes of FF without shifting a negative number.
            Stored[Case.Offset + Index] = static_cast<uint8>(static_cast<uint32>(Case.Count) >> (8 * Index));
        }
        FBwSerialPinned Loaded;
        // Markers that differ from the stored values, so that a kept field can be told from one
        // that was read.
        Loaded.Values = {7};
        Loaded.Marks = {{"kept", 1}};
        Loaded.Ratio = 2.0;
        EXPECT_FALSE(LoadBin(Stored, Loaded));
        EXPECT_EQ(Loaded.Values, Case.Values);
        EXPECT_EQ(Loaded.Marks.size(), 1u);
        // Nothing after the refused count is read.
        EXPECT_EQ(Loaded.Ratio, 2.0);
    }
}

TEST_F(StructSerializationTest, NestingPastTheTextReadersLimitIsRefusedBothWays)
{
    // The bytes 01000000 repeated, then 00000000. Each level is a list and a structure, so 31 levels put the last
    // list at depth 63; 100,000 once took the stack.
    const auto Chain = [](const int32 Levels)
    {
        // Chain(2) is the counts 1, 1, 0. A node adds no bytes of its own, as its list is all that
        // is stored.
        FBytes Bytes;
        for (int32 Level = 0; Level < Levels; ++Level)
        {
            Bytes.Int<int32>(1);
        }
        return Bytes.Int<int32>(0).Get();
    };
    FBwTextTestNode Node = BwStructSerializationTest::ExpectNestingBounded(
        Chain, 100'000, [](FArchive& Ar, const UStruct* Struct, void* Data) { SerializeBin(Ar, Struct, Data); });
    // The helper hands back a node 31 levels deep, and writing it must give the same bytes that
    // such a chain is read from.
    EXPECT_EQ(SaveBin(Node), Chain(31));
}

TEST_F(StructSerializationTest, BadBooleansAndTruncatedDataSetTheError)
{
    TArray<uint8> Stored = PinnedDefaults(false);
    // Turns the stored bool from 1 into 2. Just 0 and 1 are accepted, although the field has four
    // bytes.
    Stored[0] = 2;
    FBwSerialPinned Loaded;
    EXPECT_FALSE(LoadBin(Stored, Loaded));

    BwStructSerializationTest::ExpectEveryCutSetsTheError([](FArchive& Ar, const UStruct* Struct, void* Data)
                                                          { SerializeBin(Ar, Struct, Data); });
}

TEST_F(StructSerializationTest, AnArchiveWithoutAFormForObjectsRefusesThem)
{
    FBwSerialReferences References;
    TArray<uint8> Bytes;
    // Uses a plain memory writer instead of SaveBin, so that the archive's error state can be
    // checked directly.
    FMemoryWriter Writer(Bytes, true);
    SerializeBin(Writer, References);
    EXPECT_TRUE(Writer.IsError());
    // The refusal comes before any byte is written, so no half-written reference is left in the
    // output.
    EXPECT_TRUE(Bytes.empty());

    const TStrongObjectPtr<UBwTestDerivedObject> Kept(NewObject<UBwTestDerivedObject>());
    References.Object = Kept.Get();
    // Two readable strings, so the refusal can't be put down to a lack of data.
    const TArray<uint8> Stored = FBytes().Str("/Engine/Transient.Other").Str("").Get();
    FMemoryReader Reader(Stored, true);
    SerializeBin(Reader, References);
    EXPECT_TRUE(Reader.IsError());
    // The reference set beforehand survives the refused read.
    EXPECT_EQ(References.Object.Get(), Kept.Get());
}

TEST_F(StructSerializationTest, ReferencesOfTheWrongClassReadAsNone)
{
    const TStrongObjectPtr<UBwTestObject> Base(NewObject<UBwTestObject>());
    const TStrongObjectPtr<UBwTestDerivedObject> Derived(NewObject<UBwTestDerivedObject>());
    // The two texts as stored, what the references must become, and how many warnings the load
    // logs: one for each reference that can't be used.
    struct FReferenceCase
    {
        FString Object;
        FString Class;
        UObject* ExpectedObject;
        UClass* ExpectedClass;
        int32 Warnings;
    };
    const TArray<FReferenceCase> Cases = {
        {Derived->GetPathName(), UBwTestDerivedObject::StaticClass()->GetPathName(), Derived.Get(),
         UBwTestDerivedObject::StaticClass(), 0},
        {"", "", nullptr, nullptr, 0},
        {Base->GetPathName(), "/Script/CoreUObject.Package", nullptr, nullptr, 2},
        {"/Engine/Transient.NoSuchObject", "/Script/BwTestObject.NoSuchClass", nullptr, nullptr, 2},
    };
    for (const FReferenceCase& Case : Cases)
    {
        SCOPED_TRACE(*Case.Object);
        // A structure of two strings is saved and then loaded as one of two references. This works
        // because a reference is stored as its path, and it allows paths that no real reference
        // could produce.
        const TArray<uint8> Stored = SaveBin(FBwSerialTexts{Case.Object, Case.Class});
        FBwSerialReferences Loaded;
        // Both references start out set, so a null result shows that the load cleared them and
        // didn't just skip them.
        Loaded.Object = Derived.Get();
        Loaded.Class = UBwTestObject::StaticClass();
        const FLogCapture Log;
        // A reference that can't be resolved doesn't fail the load, unlike a bad count or bool; it
        // becomes null with a warning.
        EXPECT_TRUE(LoadBin(Stored, Loaded));
        EXPECT_EQ(Loaded.Object.Get(), Case.ExpectedObject);
        EXPECT_EQ(Loaded.Class.Get(), Case.ExpectedClass);
        EXPECT_EQ(Log.Count(ELogVerbosity::Warning), Case.Warnings);
    }
}
