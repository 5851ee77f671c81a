/*
 * Checks that property values survive being written to bytes and read back, and that malformed or
 * oversized bytes make the read fail. Values pass from one actor through a writer into a reader,
 * then into the same field of a second actor. Refusal tests build the bytes by hand or cut real
 * ones short. Two things carry limits between reads: the fixture's name allowance lasts for a
 * whole test, while a read state lasts for as many values as it is passed to.
 */
#include "NetPropertySerializer.h"
#include "Engine/TestWorld.h"
#include "NetLimits.h"
#include "NetTestTypes.h"
#include "NetWire.h"
#include "UObject/Class.h"
#include "UObject/Property.h"
#include "UObject/ScriptStruct.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace BwNetPropertySerializerTestPrivate
{
// Object references as a byte: none, or "an object this side doesn't know".
class FStubObjectMap final : public INetObjectMap
{
public:
    void WriteObject(FNetWriter& Writer, UObject* Object) override { Writer.WriteByte(Object ? 1 : 0); }
    // Reads the one byte that WriteObject wrote. A 1 raises the unresolved flag and the result is
    // null either way, so a test can tell a null reference from an unknown one only by the flag.
    UObject* ReadObject(FNetReader& Reader, bool& bOutUnresolved) override
    {
        bOutUnresolved = Reader.ReadByte() == 1;
        return nullptr;
    }
};

// Name must be a property of Struct, because the lookup's result is dereferenced unchecked.
const FProperty& FieldOf(const UStruct* Struct, const char* Name)
{
    return *Struct->FindPropertyByName(FName(Name));
}

class NetPropertySerializerTest : public testing::Test
{
protected:
    ANetTestActor* Spawn() { return World->SpawnActor<ANetTestActor>(); }

    // The field's value as written, then read into the field of another actor: false when the read failed.
    bool RoundTrip(const char* Field, const ANetTestActor& From, ANetTestActor& To, FString* OutError = nullptr)
    {
        const FProperty& Property = FieldOf(ANetTestActor::StaticClass(), Field);
        FNetWriter Writer;
        BwNetSerialization::WriteValue(Writer, Property, Property.ContainerPtrToValuePtr(&From), Map);
        return Read(Field, Writer, To, OutError);
    }

    // Succeeds only if the value reads and uses up the bytes exactly, so a reader that stops early
    // fails too. Each call makes a fresh read state but draws on the fixture's Names, so names
    // spent by one call stay spent for the next.
    bool Read(const char* Field, const FNetWriter& Bytes, ANetTestActor& To, FString* OutError = nullptr)
    {
        const FProperty& Property = FieldOf(ANetTestActor::StaticClass(), Field);
        FNetReader Reader(Bytes.GetData(), Bytes.Num());
        FNetReadState State(Map, Names);
        const bool bRead =
            BwNetSerialization::ReadValue(Reader, Property, Property.ContainerPtrToValuePtr(&To), State) &&
            Reader.AtEnd();
        if (OutError)
        {
            *OutError = Reader.GetError();
        }
        return bRead;
    }

    FTestWorld World;
    FStubObjectMap Map;
    // Starts at the limit for a joiner; a test may lower Left before it reads.
    FNetNameAllowance Names{BwNetLimits::MaxNewNamesPerJoiner};
};

TEST_F(NetPropertySerializerTest, EachKindReadsBackAsWritten)
{
    ANetTestActor* const From = Spawn();
    From->Health = -123456;
    From->Label = "Mossy ridge";
    From->Mood = ENetTestMood::Cross;
    // Chosen for what the wire drops: coordinates come back as whole numbers, -0.5 as -1 and 0.49
    // as 0, and HostOnly's 4 isn't carried, so the reader's side shows 0.
    From->Points = {FNetTestPoint{FVector(-0.5, 0.49, 1e7), "x", 4}};
    From->Big = INT64_MIN;
    From->Precise = -0.0;
    From->Counts = {{FName("A"), 1}, {FName("B"), -2}};
    // A set optional holding zero, which must not come back as unset.
    From->Maybe = 0;
    ANetTestActor* const To = Spawn();
    for (const char* const Field : {"Health", "Label", "Mood", "Points", "Big", "Precise", "Counts", "Maybe"})
    {
        EXPECT_TRUE(RoundTrip(Field, *From, *To)) << Field;
    }
    EXPECT_EQ(To->Health, -123456);
    EXPECT_EQ(To->Label, "Mossy ridge");
    EXPECT_EQ(To->Mood, ENetTestMood::Cross);
    ASSERT_EQ(To->Points.size(), 1u);
    EXPECT_EQ(To->Points[0].Where, FVector(-1, 0, 1e7));
    EXPECT_EQ(To->Points[0].HostOnly, 0);
    EXPECT_EQ(To->Big, INT64_MIN);
    // The sign bit is tested because -0.0 == 0.0, so an equality check would pass even if the sign
    // were lost.
    EXPECT_TRUE(std::signbit(To->Precise));
    EXPECT_EQ(To->Counts, From->Counts);
    EXPECT_EQ(To->Maybe, TOptional<int32>(0));
}

TEST_F(NetPropertySerializerTest, EveryShortenedValueIsRefused)
{
    ANetTestActor* const From = Spawn();
    From->Points = {FNetTestPoint{FVector(3, 4, 5), "long label", 0}, FNetTestPoint{FVector(), "", 0}};
    From->Counts = {{FName("Gold"), 100}};
    ANetTestActor* const To = Spawn();
    for (const char* const Field : {"Points", "Counts", "Label", "Maybe"})
    {
        const FProperty& Property = FieldOf(ANetTestActor::StaticClass(), Field);
        FNetWriter Whole;
        BwNetSerialization::WriteValue(Whole, Property, Property.ContainerPtrToValuePtr(From), Map);
        // Runs from no bytes at all to one short of the whole, so each proper prefix of the
        // encoding must be refused.
        for (int32 Length = 0; Length < Whole.Num(); ++Length)
        {
            FNetWriter Cut;
            Cut.WriteBytes(Whole.GetData(), Length);
            EXPECT_FALSE(Read(Field, Cut, *To)) << Field << " cut to " << Length << " bytes";
        }
    }
}

TEST_F(NetPropertySerializerTest, ValuesNoFieldCanHoldAreRefused)
{
    struct FCase
    {
        const char* Field;
        TArray<uint8> Bytes;
        const char* Error;
    };
    // Each error is a fragment the reader's message must contain, which ties the refusal to its
    // own rule and not just to running out of bytes.
    const TArray<FCase> Cases = {
        {"Mood", {2}, "2 is no value of ENetTestMood"},    {"Health", {0xfe, 0xff, 0xff, 0xff, 0x1f}, "outside"},
        {"Points", {0x80, 0x80, 0x08}, "more than 65536"}, {"Maybe", {2}, "neither set nor unset"},
        {"Label", {0xff, 0xff, 0x7f}, "more than 65536"},
    };
    ANetTestActor* const To = Spawn();
    for (const FCase& Case : Cases)
    {
        FNetWriter Bytes;
        Bytes.WriteBytes(Case.Bytes.data(), static_cast<int32>(Case.Bytes.size()));
        FString Error;
        EXPECT_FALSE(Read(Case.Field, Bytes, *To, &Error)) << Case.Field;
        EXPECT_TRUE(Error.Contains(Case.Error)) << Case.Field << ": " << *Error;
    }
    // A bool is 0 or 1.
    const FProperty& Hidden = FieldOf(AActor::StaticClass(), "bHidden");
    const uint8 Two = 2;
    FNetReader Reader(&Two, 1);
    FNetReadState State(Map, Names);
    EXPECT_FALSE(BwNetSerialization::ReadValue(Reader, Hidden, Hidden.ContainerPtrToValuePtr(To), State));
}

TEST_F(NetPropertySerializerTest, NestingAndTheEntriesOfOneMessageAreBounded)
{
    FNetTestNode Deep;
    FNetTestNode* Level = &Deep;
    // Builds a chain of 40 nested children, past the 32 the reader allows. Level steps into an
    // array only after its single resize, so the pointer stays valid.
    for (int32 Depth = 0; Depth < 40; ++Depth)
    {
        Level->Children.resize(1);
        Level = &Level->Children[0];
    }
    FNetWriter Writer;
    BwNetSerialization::WriteStruct(Writer, FNetTestNode::StaticStruct(), &Deep, Map);
    FNetReader Reader(Writer.GetData(), Writer.Num());
    FNetReadState State(Map, Names);
    FNetTestNode Read;
    EXPECT_FALSE(BwNetSerialization::ReadStruct(Reader, FNetTestNode::StaticStruct(), &Read, State));
    EXPECT_TRUE(Reader.GetError().Contains("nest deeper than 32")) << *Reader.GetError();

    // Wide instead of deep: empty entries cost no bytes, so the message's allowance of entries stops them.
    FNetWriter Wide;
    // Each round is a node with one child that has 60000 childless children. That stays under the
    // 65536 allowed in one array, so only the running total can stop it: four rounds come to about
    // 240000 entries, and the fifth passes 262144.
    for (int32 Round = 0; Round < 5; ++Round)
    {
        Wide.WriteVarUInt(1);
        Wide.WriteVarUInt(60000);
        for (int32 Entry = 0; Entry < 60000; ++Entry)
        {
            Wide.WriteVarUInt(0);
        }
    }
    FNetReader WideReader(Wide.GetData(), Wide.Num());
    // One state serves all the rounds, since the entry count builds up in it. A new state for each
    // round would let all five through.
    FNetReadState WideState(Map, Names);
    bool bAllRead = true;
    for (int32 Round = 0; Round < 5 && bAllRead; ++Round)
    {
        FNetTestNode Value;
        bAllRead = BwNetSerialization::ReadStruct(WideReader, FNetTestNode::StaticStruct(), &Value, WideState);
    }
    EXPECT_FALSE(bAllRead);
    EXPECT_TRUE(WideReader.GetError().Contains("more than 262144 entries")) << *WideReader.GetError();
}

TEST_F(NetPropertySerializerTest, NamesThisProcessNeverMadeComeOnlyOutOfThePeersAllowance)
{
    // Names as the wire carries them: the texts of a map's keys, each with its value.
    const auto CountsOf = [](const TArray<const char*>& Keys)
    {
        FNetWriter Bytes;
        Bytes.WriteVarUInt(Keys.size());
        for (const char* const Key : Keys)
        {
            Bytes.WriteString(Key);
            Bytes.WriteVarInt(1);
        }
        return Bytes;
    };
    // Puts the name in the process's table before the first case, which relies on it being known.
    const FName Known("NetSerializerKnownName");
    ANetTestActor* const To = Spawn();
    Names.Left = 2;
    struct FCase
    {
        const char* Name;
        TArray<const char*> Keys;
        // What the map holds afterwards, names by text ("None" for a refused one), and the allowance after.
        TArray<FString> Held;
        int32 Left;
        int32 Refused;
    };
    // The order matters: the cases share one allowance and one name table, and Refused is a
    // running total. The third case costs nothing only because the second made its name. The
    // NetSerializerNew names must not exist before this test, or the second case would spend less
    // than 2. In the first case both spellings are the same name, so two entries on the wire leave
    // one key in the map.
    const FCase Cases[] = {
        {"a known name costs nothing",
         {"NetSerializerKnownName", "netserializerknownname"},
         {"NetSerializerKnownName"},
         2,
         0},
        {"two new ones take the allowance",
         {"NetSerializerNewA", "NetSerializerNewB"},
         {"NetSerializerNewA", "NetSerializerNewB"},
         0,
         0},
        {"once taken they are known", {"NetSerializerNewA"}, {"NetSerializerNewA"}, 0, 0},
        {"past it a new one reads as None",
         {"NetSerializerNewC", "NetSerializerKnownName"},
         {"None", "NetSerializerKnownName"},
         0,
         1},
    };
    for (const FCase& Case : Cases)
    {
        const int32 NamesBefore = FName::NumNames();
        const int32 LeftBefore = Names.Left;
        // The read must succeed even in the last case: a name past the allowance turns into None
        // without failing the message.
        ASSERT_TRUE(Read("Counts", CountsOf(Case.Keys), *To)) << Case.Name;
        TArray<FString> Held;
        for (const auto& [Key, Value] : To->Counts)
        {
            Held.push_back(Key.ToString());
        }
        // Both lists are sorted so that the comparison doesn't depend on the map's own order.
        std::sort(Held.begin(), Held.end());
        TArray<FString> Expected = Case.Held;
        std::sort(Expected.begin(), Expected.end());
        EXPECT_EQ(Held, Expected) << Case.Name;
        EXPECT_EQ(Names.Left, Case.Left) << Case.Name;
        EXPECT_EQ(Names.Refused, Case.Refused) << Case.Name;
        // Names made must equal allowance spent: 2 and 2 in the second case, 0 and 0 in the
        // others. A refused name that still entered the table would show up here.
        EXPECT_EQ(FName::NumNames() - NamesBefore, LeftBefore - Names.Left) << Case.Name;
    }
    FName Refused;
    // FindExisting looks a name up without making it, so the check doesn't itself create the
    // refused name.
    EXPECT_FALSE(FName::FindExisting("NetSerializerNewC", Refused));
    EXPECT_FALSE(Known.IsNone());
}

TEST_F(NetPropertySerializerTest, AReferenceThisSideDoesntKnowReadsAsNoneAndIsNoted)
{
    ANetTestActor* const From = Spawn();
    From->Friend = From;
    const FProperty& Property = FieldOf(ANetTestActor::StaticClass(), "Friend");
    FNetWriter Writer;
    BwNetSerialization::WriteValue(Writer, Property, Property.ContainerPtrToValuePtr(From), Map);
    ANetTestActor* const To = Spawn();
    // Starts as a real reference, so the null expected below proves that the read overwrote the
    // field.
    To->Friend = To;
    FNetReader Reader(Writer.GetData(), Writer.Num());
    FNetReadState State(Map, Names);
    // An unknown object is no failure: the read succeeds, and the state's flag is what records the
    // miss.
    ASSERT_TRUE(BwNetSerialization::ReadValue(Reader, Property, Property.ContainerPtrToValuePtr(To), State));
    EXPECT_EQ(To->Friend, nullptr);
    EXPECT_TRUE(State.bUnresolvedReference);
}
} // namespace BwNetPropertySerializerTestPrivate
