/*
 * Checks the tagged form, in which fields are stored as named, typed and sized tags closed by the
 * name None, from both ends. Tests either save a value and load it into another layout, or build
 * the bytes by hand with AppendTag and TaggedChain where the writer wouldn't produce them.
 * SaveTagged and LoadTagged call the same SerializeTaggedProperties, so the archive alone decides
 * the direction. The cases common to other forms come from the support header, which takes the
 * serialiser as a function pointer.
 */
#include "Serialization/TaggedSerialization.h"

#include "Fixtures/BwSerializationTestTypes.h"
#include "LogCapture.h"
#include "StructSerializationTestSupport.h"
#include "UObject/GarbageCollection.h"

#include <gtest/gtest.h>

#include <string>

using BwStructSerializationTest::FBytes;
using BwStructSerializationTest::ReadBytes;
using BwStructSerializationTest::WriteBytes;

namespace BwTaggedSerializationTestPrivate
{
// Takes a copy because the serialiser works on a mutable value even when it writes, which also
// lets a caller pass a temporary such as FBwSerialItem(). An archive error gives an empty array.
template <class T>
TArray<uint8> SaveTagged(T Value)
{
    return WriteBytes([&Value](FArchive& Ar) { SerializeTaggedProperties(Ar, Value); });
}

// True also requires that the read stopped exactly at the end, so bytes left after the closing
// None fail it. Fields with no usable tag keep what Value held before the call.
template <class T>
bool LoadTagged(const TArray<uint8>& Bytes, T& Value)
{
    return ReadBytes(Bytes, [&Value](FArchive& Ar) { SerializeTaggedProperties(Ar, Value); });
}

// One tag written out by hand: name, type text, array index, size, value.
FBytes& AppendTag(FBytes& Bytes, const char* Name, const char* Type, const TArray<uint8>& Value, const int32 Index = 0)
{
    // The size is taken from Value, so it's right by construction. A test that needs a wrong size
    // has to write the tag out itself.
    return Bytes.Str(Name).Str(Type).Int(Index).Int(static_cast<int32>(Value.size())).Raw(Value);
}

// A node holding one child, Levels times over, in the tagged form a crafted file would take (the writer won't
// nest so deep): each level a tag Children whose value is a count of 1 and the child's list, each list ending
// with the name None.
TArray<uint8> TaggedChain(const int32 Levels)
{
    const FProperty& Children = *FBwTextTestNode::StaticStruct()->FindPropertyByName("Children");
    FBytes Header;
    // The part of a tag that's the same on each level. The size is left out because it grows with
    // the levels inside.
    Header.Str("Children").Str(*BwTaggedSerialization::GetTagTypeName(Children)).Int<int32>(0);
    FBytes None;
    None.Str("None");
    const int64 HeaderBytes = static_cast<int64>(Header.Get().size());
    const int64 NoneBytes = static_cast<int64>(None.Get().size());
    // The list of level k holds a header, the value's size, the count, the list of level k - 1 and None.
    TArray<int64> ListBytes = {NoneBytes};
    // Sizes are worked out from the innermost list outwards, since an outer tag states its size
    // before its content. None takes 9 bytes (a count of 4 and 5 characters with the zero), so the
    // tag of level 1 has the size 4 + 9 = 13.
    for (int32 Level = 1; Level <= Levels; ++Level)
    {
        ListBytes.push_back(HeaderBytes + 4 + 4 + ListBytes.back() + NoneBytes);
    }
    FBytes Bytes;
    // Written from the outermost level inwards, the reverse of the sizing above. The 1 is the
    // child count, which belongs to the value and is the 4 in its size.
    for (int32 Level = Levels; Level >= 1; --Level)
    {
        Bytes.Raw(Header.Get()).Int(static_cast<int32>(4 + ListBytes[static_cast<size_t>(Level - 1)])).Int<int32>(1);
    }
    // One None more than there are levels: the first closes the empty list of the innermost node,
    // the others close the lists around it.
    for (int32 Level = 0; Level <= Levels; ++Level)
    {
        Bytes.Raw(None.Get());
    }
    return Bytes.Get();
}

// Collecting after each test keeps its objects from reaching the next one. Strong pointers local
// to a test body are gone by then, so they no longer hold anything.
class TaggedSerializationTest : public ::testing::Test
{
protected:
    void TearDown() override { CollectGarbage(); }
};
} // namespace BwTaggedSerializationTestPrivate

using BwTaggedSerializationTestPrivate::AppendTag;
using BwTaggedSerializationTestPrivate::LoadTagged;
using BwTaggedSerializationTestPrivate::SaveTagged;
using BwTaggedSerializationTestPrivate::TaggedChain;
using BwTaggedSerializationTestPrivate::TaggedSerializationTest;

// The lambda must capture nothing, because the helper takes a plain function pointer. The same
// holds for the other shared checks below.
TEST_F(TaggedSerializationTest, NestingPastTheTextReadersLimitIsRefusedBothWays)
{
    // A save slot of a couple of megabytes (24,000 levels) once took the stack.
    BwStructSerializationTest::ExpectNestingBounded(TaggedChain, 24'000,
                                                    [](FArchive& Ar, const UStruct* Struct, void* Data)
                                                    { SerializeTaggedProperties(Ar, Struct, Data); });
}

TEST_F(TaggedSerializationTest, EachFieldIsANamedTypedSizedTag)
{
    FBytes Expected;
    AppendTag(Expected, "Count", "IntProperty", FBytes().Int<int32>(1).Get());
    AppendTag(Expected, "Tag", "StrProperty", FBytes().Str("item").Get());
    // The bits of 2.0f, the default weight, written as an integer to pin the exact bytes.
    AppendTag(Expected, "Weight", "FloatProperty", FBytes().Int<uint32>(0x40000000).Get());
    Expected.Str("None");
    EXPECT_EQ(SaveTagged(FBwSerialItem()), Expected.Get());
}

// These texts are part of the stored bytes and are compared on load, so changing one makes values
// saved earlier count as another type.
TEST_F(TaggedSerializationTest, TypeTextsNameWhatAFieldHolds)
{
    struct FTypeCase
    {
        const char* Field;
        const char* Type;
    };
    const UScriptStruct* const Kinds = FBwTestAllKinds::StaticStruct();
    for (const FTypeCase& Case : {
             // Containers, optionals, enums and structures name what they hold in brackets, nested
             // as deep as the type goes. An object reference has the bare kind without its class.
             FTypeCase{"bFlag", "BoolProperty"},
             FTypeCase{"UInt8Value", "ByteProperty"},
             FTypeCase{"EnumValue", "EnumProperty(EBwTestTrait,ByteProperty)"},
             FTypeCase{"StructValue", "StructProperty(BwTestInner)"},
             FTypeCase{"StructArrayValue", "ArrayProperty(StructProperty(BwTestInner))"},
             FTypeCase{"NestedMapValue",
                       "MapProperty(EnumProperty(EBwTestTrait,ByteProperty),ArrayProperty(StrProperty))"},
             FTypeCase{"SetValue", "SetProperty(StrProperty)"},
             FTypeCase{"OptionalValue", "OptionalProperty(StructProperty(BwTestInner))"},
             FTypeCase{"RawObjectValue", "ObjectProperty"},
             FTypeCase{"SoftClassValue", "SoftClassProperty"},
         })
    {
        SCOPED_TRACE(Case.Field);
        EXPECT_STREQ(*BwTaggedSerialization::GetTagTypeName(*Kinds->FindPropertyByName(Case.Field)), Case.Type);
    }
}

TEST_F(TaggedSerializationTest, EveryFieldKindRoundTrips)
{
    BwStructSerializationTest::ExpectEveryFieldKindRoundTrips([](FArchive& Ar, const UStruct* Struct, void* Data)
                                                              { SerializeTaggedProperties(Ar, Struct, Data); });
}

TEST_F(TaggedSerializationTest, AnOlderLayoutLoadsIntoANewerOne)
{
    FBwSerialRecordOld Old;
    Old.Version = 2;
    Old.Name = "saved";
    Old.Dropped = 9.0f;
    Old.Level = 5;
    Old.Slots[0] = 10;
    Old.Slots[3] = 40;
    FBwSerialRecordNew New;
    // The capture has to exist before the load, or the warning counted below would be missed.
    const FLogCapture Log;
    // A stored type that no longer matches is not an archive error: the tag is passed over by its
    // size and the load still succeeds.
    ASSERT_TRUE(LoadTagged(SaveTagged(Old), New));
    EXPECT_EQ(New.Version, 2);
    EXPECT_EQ(New.Name, "saved");
    EXPECT_EQ(New.Slots[0], 10);
    EXPECT_EQ(New.Slots[2], 3);
    // Added since: its default. Stored in another form: kept, and said.
    EXPECT_EQ(New.Added, 42);
    EXPECT_EQ(New.Level, "three");
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning,
                        "The stored Level of BwSerialRecordNew was saved as IntProperty and is now StrProperty"),
              1);
}

// The same change of Level the other way round, a stored text meeting an integer field. Level and
// Dropped end with the older record's own defaults, 3 and 0.5.
TEST_F(TaggedSerializationTest, ANewerLayoutLoadsIntoAnOlderOne)
{
    FBwSerialRecordNew New;
    New.Version = 3;
    New.Name = "next";
    New.Slots[1] = 8;
    New.Added = 1;
    FBwSerialRecordOld Old;
    ASSERT_TRUE(LoadTagged(SaveTagged(New), Old));
    EXPECT_EQ(Old.Version, 3);
    EXPECT_EQ(Old.Name, "next");
    EXPECT_EQ(Old.Dropped, 0.5f);
    EXPECT_EQ(Old.Level, 3);
    EXPECT_EQ(Old.Slots[0], 0);
    EXPECT_EQ(Old.Slots[1], 8);
    EXPECT_EQ(Old.Slots[3], 4);
}

TEST_F(TaggedSerializationTest, StructuresInsideAreTaggedToo)
{
    // An older build wrote the items without Weight.
    FBwSerialItemOld OldItem;
    OldItem.Count = 6;
    OldItem.Tag = "six";
    // These bytes end with their own None, so they form a complete list and can serve as a
    // structure's value inside another tag.
    const TArray<uint8> OldItemBytes = SaveTagged(OldItem);
    FBytes Stored;
    AppendTag(Stored, "Item", "StructProperty(BwSerialItem)", OldItemBytes);
    AppendTag(Stored, "Items", "ArrayProperty(StructProperty(BwSerialItem))",
              FBytes().Int<int32>(1).Raw(OldItemBytes).Get());
    Stored.Str("None");

    FBwSerialHolder Holder;
    // Weights that differ from the default of 2.0 show where a value came from after the load: 7.0
    // has to survive in Item, while 8.0 has to vanish with the old array entries.
    Holder.Item.Weight = 7.0f;
    Holder.Items = {FBwSerialItem(), FBwSerialItem()};
    Holder.Items[0].Weight = 8.0f;
    ASSERT_TRUE(LoadTagged(Stored.Get(), Holder));
    EXPECT_EQ(Holder.Item.Count, 6);
    EXPECT_EQ(Holder.Item.Tag, "six");
    // A field keeps what it held; an entry made by the load starts from the defaults.
    EXPECT_EQ(Holder.Item.Weight, 7.0f);
    ASSERT_EQ(Holder.Items.size(), 1u);
    EXPECT_EQ(Holder.Items[0].Count, 6);
    EXPECT_EQ(Holder.Items[0].Weight, 2.0f);
}

TEST_F(TaggedSerializationTest, AValueThatDoesNotFillItsTagIsLeftOutAndTheNextTagStillReads)
{
    FBytes Stored;
    // Seven bytes don't fit an integer, but a name without a field is skipped by its size alone,
    // so the content doesn't matter.
    AppendTag(Stored, "Unknown", "IntProperty", {1, 2, 3, 4, 5, 6, 7});
    // The first four bytes would read as 9. The two left over make the whole value void, so Count
    // stays at 4.
    AppendTag(Stored, "Count", "IntProperty", {9, 0, 0, 0, 0xAA, 0xBB});
    // Weight is a single value, so array index 1 has no place in it. The bits are 1.0f, which
    // would show if the index were ignored.
    AppendTag(Stored, "Weight", "FloatProperty", FBytes().Int<uint32>(0x3F800000).Get(), 1);
    AppendTag(Stored, "Tag", "StrProperty", FBytes().Str("read").Get());
    Stored.Str("None");
    FBwSerialItem Item;
    Item.Count = 4;
    const FLogCapture Log;
    ASSERT_TRUE(LoadTagged(Stored.Get(), Item));
    EXPECT_EQ(Item.Count, 4);
    EXPECT_EQ(Item.Weight, 2.0f);
    EXPECT_EQ(Item.Tag, "read");
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "read 4 bytes of the 6 saved"), 1);
}

TEST_F(TaggedSerializationTest, HostileSizesAndTruncatedDataSetTheError)
{
    // 13 bytes follow the size: the value and the closing None.
    for (const int32 Size : {-1, 14, std::numeric_limits<int32>::max()})
    {
        SCOPED_TRACE(Size);
        FBytes Stored;
        Stored.Str("Count").Str("IntProperty").Int<int32>(0).Int(Size).Int<int32>(9).Str("None");
        FBwSerialItem Item;
        EXPECT_FALSE(LoadTagged(Stored.Get(), Item));
        // The default is still there: the 9 behind the bad size was not applied.
        EXPECT_EQ(Item.Count, 1);
    }

    BwStructSerializationTest::ExpectEveryCutSetsTheError([](FArchive& Ar, const UStruct* Struct, void* Data)
                                                          { SerializeTaggedProperties(Ar, Struct, Data); });
}

TEST_F(TaggedSerializationTest, AnObjectKeepsItsReferencesAndLeavesTransientFieldsOut)
{
    const TStrongObjectPtr<UBwTestObject> Saved(NewObject<UBwTestObject>());
    const TStrongObjectPtr<UBwTestObject> Other(NewObject<UBwTestObject>());
    Saved->Gold = 9;
    Saved->Strong = Other.Get();
    Saved->StrongList = {Other.Get(), nullptr};
    Saved->Kinds.MapValue = {{"Kept", 5}};
    // The class is passed with the raw object, so it must describe that object's real layout.
    const TArray<uint8> Bytes =
        WriteBytes([&](FArchive& Ar) { SerializeTaggedProperties(Ar, Saved->GetClass(), Saved.Get()); });
    ASSERT_FALSE(Bytes.empty());

    const TStrongObjectPtr<UBwTestObject> Loaded(NewObject<UBwTestObject>());
    ASSERT_TRUE(
        ReadBytes(Bytes, [&](FArchive& Ar) { SerializeTaggedProperties(Ar, Loaded->GetClass(), Loaded.Get()); }));
    EXPECT_EQ(Loaded->Gold, 9);
    // Compares addresses, so Other has to stay alive between the save and the load.
    EXPECT_EQ(Loaded->Strong.Get(), Other.Get());
    EXPECT_EQ(Loaded->StrongList, (TArray<TObjectPtr<UBwTestObject>>{Other.Get(), nullptr}));
    EXPECT_EQ(Loaded->Kinds.MapValue, Saved->Kinds.MapValue);

    FBwSerialPinned Pinned;
    const TArray<uint8> PinnedBytes = SaveTagged(Pinned);
    // Field names lie in the bytes as plain text, so a search tells which fields were written.
    // Building the string from iterators keeps the zero bytes from ending it early, and finding
    // Ratio proves that the search works.
    const std::string Text(PinnedBytes.begin(), PinnedBytes.end());
    EXPECT_NE(Text.find("Ratio"), std::string::npos);
    EXPECT_EQ(Text.find("Scratch"), std::string::npos);
    EXPECT_EQ(Text.find("Skipped"), std::string::npos);
}
