#pragma once

#include "Containers/Containers.h"
#include "Fixtures/BwTestTypes.h"
#include "Fixtures/BwTextTestTypes.h"
#include "LogCapture.h"
#include "Serialization/Archive.h"
#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"
#include "Serialization/ObjectAndNameAsStringProxyArchive.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/ScriptStruct.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

// Helpers of the binary and tagged serialisation tests: bytes written out by hand, writes and reads through
// a file-bound memory archive wrapped as save games and resume points wrap theirs, and the table of field
// kinds that both forms carry.
namespace BwStructSerializationTest
{
class FBytes
{
public:
    // Little-endian, in the integer's own width.
    template <class T>
    FBytes& Int(const T Value)
    {
        for (size_t Index = 0; Index < sizeof(T); ++Index)
        {
            Bytes.push_back(static_cast<uint8>(static_cast<uint64>(Value) >> (8 * Index)));
        }
        return *this;
    }
    FBytes& Double(const double Value)
    {
        uint64 Bits = 0;
        std::memcpy(&Bits, &Value, sizeof(Bits));
        return Int(Bits);
    }
    // An ASCII text in the archive's string form: a count with the terminator, the characters, a zero.
    FBytes& Str(const char* Text)
    {
        const size_t Length = std::strlen(Text);
        if (Length == 0)
        {
            return Int<int32>(0);
        }
        Int(static_cast<int32>(Length + 1));
        Bytes.insert(Bytes.end(), Text, Text + Length);
        Bytes.push_back(0);
        return *this;
    }
    FBytes& Raw(const TArray<uint8>& More)
    {
        Bytes.insert(Bytes.end(), More.begin(), More.end());
        return *this;
    }
    const TArray<uint8>& Get() const { return Bytes; }

private:
    TArray<uint8> Bytes;
};

inline TArray<uint8> WriteBytes(const TFunction<void(FArchive&)>& Body, const bool bPersistent = true)
{
    TArray<uint8> Bytes;
    FMemoryWriter Writer(Bytes, bPersistent);
    FObjectAndNameAsStringProxyArchive Ar(Writer, false);
    Body(Ar);
    return Ar.IsError() ? TArray<uint8>() : Bytes;
}

// True when the read left the archive without an error and at the end of the bytes.
inline bool ReadBytes(const TArray<uint8>& Bytes, const TFunction<void(FArchive&)>& Body, const bool bPersistent = true)
{
    FMemoryReader Reader(Bytes, bPersistent);
    FObjectAndNameAsStringProxyArchive Ar(Reader, true);
    Body(Ar);
    return !Ar.IsError() && Ar.AtEnd();
}
// One field of FBwTestAllKinds given a value other than its default.
struct FFieldKindCase
{
    const char* Field;
    TFunction<void(FBwTestAllKinds&)> Change;
};

// Every kind of field, with values at the edges of their forms (extreme numbers, UTF-16 text, empty
// containers, unset optionals, references to objects, classes and paths).
inline TArray<FFieldKindCase> MakeFieldKindCases(UBwTestObject* First, UBwTestObject* Second)
{
    return {
        {"bFlag", [](FBwTestAllKinds& V) { V.bFlag = false; }},
        {"Int8Value", [](FBwTestAllKinds& V) { V.Int8Value = -128; }},
        {"Int16Value", [](FBwTestAllKinds& V) { V.Int16Value = 32767; }},
        {"Int32Value", [](FBwTestAllKinds& V) { V.Int32Value = std::numeric_limits<int32>::min(); }},
        {"Int64Value", [](FBwTestAllKinds& V) { V.Int64Value = std::numeric_limits<int64>::max(); }},
        {"UInt8Value", [](FBwTestAllKinds& V) { V.UInt8Value = 255; }},
        {"UInt16Value", [](FBwTestAllKinds& V) { V.UInt16Value = 65535; }},
        {"UInt32Value", [](FBwTestAllKinds& V) { V.UInt32Value = 0xFFFFFFFFu; }},
        {"UInt64Value", [](FBwTestAllKinds& V) { V.UInt64Value = std::numeric_limits<uint64>::max(); }},
        {"FloatValue", [](FBwTestAllKinds& V) { V.FloatValue = std::numeric_limits<float>::denorm_min(); }},
        {"DoubleValue", [](FBwTestAllKinds& V) { V.DoubleValue = -1.0e300; }},
        {"StringValue", [](FBwTestAllKinds& V) { V.StringValue = "Gr\xC3\xBC\xC3\x9F\x65 \xE2\x98\x83"; }},
        {"NameValue", [](FBwTestAllKinds& V) { V.NameValue = "Wave_10"; }},
        {"TextValue", [](FBwTestAllKinds& V) { V.TextValue = FText::AsLocalizable("Menu", "Go", "Los geht's"); }},
        {"EnumValue", [](FBwTestAllKinds& V) { V.EnumValue = EBwTestTrait::Secret; }},
        {"StructValue",
         [](FBwTestAllKinds& V) {
             V.StructValue = {99, ""};
         }},
        {"VectorValue", [](FBwTestAllKinds& V) { V.VectorValue = FVector(-1.0, 0.5, 1.0e10); }},
        {"GuidValue", [](FBwTestAllKinds& V) { V.GuidValue = FGuid(9, 8, 7, 0xFFFFFFFFu); }},
        {"ArrayValue", [](FBwTestAllKinds& V) { V.ArrayValue.clear(); }},
        {"StructArrayValue",
         [](FBwTestAllKinds& V) {
             V.StructArrayValue = {{4, "four"}, {5, "five"}};
         }},
        {"FixedValue", [](FBwTestAllKinds& V) { V.FixedValue[2] = -1; }},
        {"MapValue",
         [](FBwTestAllKinds& V) {
             V.MapValue = {{"Three", 3}};
         }},
        {"NestedMapValue",
         [](FBwTestAllKinds& V) {
             V.NestedMapValue = {{EBwTestTrait::None, {}}, {EBwTestTrait::Chain, {"z"}}};
         }},
        {"SetValue", [](FBwTestAllKinds& V) { V.SetValue = {"q"}; }},
        {"OptionalValue", [](FBwTestAllKinds& V) { V.OptionalValue.reset(); }},
        {"ObjectValue", [First](FBwTestAllKinds& V) { V.ObjectValue = First; }},
        {"RawObjectValue", [Second](FBwTestAllKinds& V) { V.RawObjectValue = Second; }},
        {"WeakValue", [First](FBwTestAllKinds& V) { V.WeakValue = First; }},
        {"SoftValue", [](FBwTestAllKinds& V) { V.SoftValue = FSoftObjectPath("/Game/Other/Path.Path"); }},
        {"PathValue", [](FBwTestAllKinds& V) { V.PathValue.Reset(); }},
        {"ClassValue", [](FBwTestAllKinds& V) { V.ClassValue = UBwTestDerivedObject::StaticClass(); }},
        {"SoftClassValue",
         [](FBwTestAllKinds& V) { V.SoftClassValue = FSoftObjectPath("/Script/BwTestObject.BwTestDerivedObject"); }},
    };
}

// Each case written with Serialize and read back into a value with the defaults: every field comes back
// identical, and the table covers every kind of field.
inline void ExpectEveryFieldKindRoundTrips(void (*Serialize)(FArchive& Ar, const UStruct* Struct, void* Data))
{
    const TStrongObjectPtr<UBwTestObject> First(NewObject<UBwTestObject>());
    const TStrongObjectPtr<UBwTestObject> Second(NewObject<UBwTestObject>());
    const UScriptStruct* const Struct = FBwTestAllKinds::StaticStruct();
    TSet<EPropertyKind> Covered;
    for (const FFieldKindCase& Case : MakeFieldKindCases(First.Get(), Second.Get()))
    {
        SCOPED_TRACE(Case.Field);
        const FProperty* const Changed = Struct->FindPropertyByName(Case.Field);
        ASSERT_NE(Changed, nullptr);
        Covered.insert(Changed->GetKind());
        FBwTestAllKinds Source;
        Case.Change(Source);
        FBwTestAllKinds Loaded;
        ASSERT_FALSE(
            Changed->Identical(Changed->ContainerPtrToValuePtr(&Source), Changed->ContainerPtrToValuePtr(&Loaded)));

        const TArray<uint8> Bytes = WriteBytes([&](FArchive& Ar) { Serialize(Ar, Struct, &Source); });
        ASSERT_FALSE(Bytes.empty());
        EXPECT_TRUE(ReadBytes(Bytes, [&](FArchive& Ar) { Serialize(Ar, Struct, &Loaded); }));
        for (const FProperty* Property : Struct->GetProperties())
        {
            EXPECT_TRUE(Property->Identical(Property->ContainerPtrToValuePtr(&Source),
                                            Property->ContainerPtrToValuePtr(&Loaded)))
                << *Property->GetName();
        }
    }
    EXPECT_EQ(Covered.size(), static_cast<size_t>(EPropertyKind::SoftClass) + 1);
}

// A value with references and UTF-16 text written with Serialize, then read back from every shorter prefix
// of its bytes: each read ends with the archive in its error state (and none crashes).
inline void ExpectEveryCutSetsTheError(void (*Serialize)(FArchive& Ar, const UStruct* Struct, void* Data))
{
    const TStrongObjectPtr<UBwTestObject> Referenced(NewObject<UBwTestObject>());
    const UScriptStruct* const Struct = FBwTestAllKinds::StaticStruct();
    FBwTestAllKinds Source;
    Source.ObjectValue = Referenced.Get();
    Source.WeakValue = Referenced.Get();
    Source.StringValue = "\xE2\x98\x83 snow";
    const TArray<uint8> Whole = WriteBytes([&](FArchive& Ar) { Serialize(Ar, Struct, &Source); });
    ASSERT_FALSE(Whole.empty());
    for (size_t Length = 0; Length < Whole.size(); ++Length)
    {
        SCOPED_TRACE(Length);
        const TArray<uint8> Cut(Whole.begin(), Whole.begin() + static_cast<std::ptrdiff_t>(Length));
        FBwTestAllKinds Partial;
        FMemoryReader Reader(Cut, true);
        FObjectAndNameAsStringProxyArchive Ar(Reader, false);
        Serialize(Ar, Struct, &Partial);
        EXPECT_TRUE(Ar.IsError());
    }
}

using FStructSerializer = void (*)(FArchive& Ar, const UStruct* Struct, void* Data);

// The nesting limit, the same in both forms: Chain(Levels) gives the bytes of a node holding one child, Levels
// times over, in the form. 31 levels read back (and write again); 32 and HugeLevels are refused with a line
// each, and a node one level deeper than what reads is not written. The node read from 31 levels is returned.
inline FBwTextTestNode ExpectNestingBounded(const TFunction<TArray<uint8>(int32)>& Chain, const int32 HugeLevels,
                                            const FStructSerializer Serialize)
{
    UScriptStruct* const Struct = FBwTextTestNode::StaticStruct();
    const auto Load = [&](const TArray<uint8>& Bytes, FBwTextTestNode& Node)
    { return ReadBytes(Bytes, [&](FArchive& Ar) { Serialize(Ar, Struct, &Node); }); };
    const auto Save = [&](FBwTextTestNode& Node)
    { return WriteBytes([&](FArchive& Ar) { Serialize(Ar, Struct, &Node); }); };
    FLogCapture Log;
    FBwTextTestNode Node;
    EXPECT_TRUE(Load(Chain(31), Node));
    int32 Levels = 0;
    for (const FBwTextTestNode* Level = &Node; !Level->Children.empty(); Level = &Level->Children.front())
    {
        ++Levels;
    }
    EXPECT_EQ(Levels, 31);
    FBwTextTestNode Again;
    EXPECT_TRUE(Load(Save(Node), Again));
    for (const int32 Deep : {32, HugeLevels})
    {
        FBwTextTestNode Refused;
        EXPECT_FALSE(Load(Chain(Deep), Refused)) << Deep;
    }
    EXPECT_EQ(
        Log.Count(ELogVerbosity::Warning, "The stored Children is nested more than 64 deep, so the bytes are refused."),
        2);
    FBwTextTestNode Deeper;
    Deeper.Children.push_back(Node);
    EXPECT_TRUE(Save(Deeper).empty());
    EXPECT_EQ(Log.Count(ELogVerbosity::Error, "Children is nested more than 64 deep, so it can't be written."), 1);
    return Node;
}
} // namespace BwStructSerializationTest
