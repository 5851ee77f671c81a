/*
 * Tests the bounded serializers, which store a list, map or set as a 4-byte count followed by its
 * entries, and an object reference as its place in a table. WriteBounded and ReadBounded turn
 * values into bytes and back, while CountThen builds streams by hand, such as counts with no
 * entries behind them. Two pieces of state sit outside the archives: the refusal record, which
 * keeps its first reason until cleared, and the pointer table, in force while its
 * FBwPointerTableScope lives. A test therefore clears the record before it expects a new reason,
 * and opens a scope around references that should find their place.
 */
#include "Rules/BwBoundedSerialize.h"

#include "Math/Vector.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"
#include "Serialization/StructSerialization.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>

namespace
{
// Tower definitions stand in for towers and enemy definitions for player states: two unrelated classes are
// what the class checks of the references need.
using FTowerRef = TWeakObjectPtr<UBwTowerDefinition>;
using FOtherRef = TWeakObjectPtr<UBwEnemyDefinition>;

// Value is a copy, so const values and temporaries can be passed to a serializer that works on a
// non-const reference for reading and writing alike. References in it are looked up in the table
// in force at the call, so the caller opens the scope.
template <class TValue>
TArray<uint8> WriteBounded(TValue Value)
{
    TArray<uint8> Bytes;
    FMemoryWriter Writer(Bytes);
    BwSerializeEntry(Writer, Value);
    EXPECT_FALSE(Writer.IsError());
    return Bytes;
}

// Reads the bytes into Value and expects them all to be used without an archive error.
template <class TValue>
void ReadBounded(const TArray<uint8>& Bytes, TValue& Value)
{
    FMemoryReader Reader(Bytes);
    BwSerializeEntry(Reader, Value);
    EXPECT_FALSE(Reader.IsError());
    EXPECT_EQ(Reader.Tell(), static_cast<int64>(Bytes.size()));
}

// A stored count followed by whatever the test writes after it.
TArray<uint8> CountThen(int32 Count, const TFunction<void(FArchive&)>& Rest = nullptr)
{
    TArray<uint8> Bytes;
    FMemoryWriter Writer(Bytes);
    Writer << Count;
    if (Rest)
    {
        Rest(Writer);
    }
    return Bytes;
}

// The refusal record outlives a test and keeps its first reason, so it is cleared before and after
// each one: a leftover would hide the reason a later test expects.
class BwBoundedSerializeTest : public testing::Test
{
protected:
    void SetUp() override { BwClearSerialRefusal(); }
    void TearDown() override { BwClearSerialRefusal(); }

    // The caller must hold the strong pointer while it uses weak references to the object, since
    // those alone don't keep it from being collected.
    TStrongObjectPtr<UBwTowerDefinition> MakeTower()
    {
        return TStrongObjectPtr<UBwTowerDefinition>(NewObject<UBwTowerDefinition>());
    }
    TStrongObjectPtr<UBwEnemyDefinition> MakeOther()
    {
        return TStrongObjectPtr<UBwEnemyDefinition>(NewObject<UBwEnemyDefinition>());
    }
};

// The layout is a count of 2 in four bytes, lowest byte first, then each entry the same way; -2 is
// FE FF FF FF in two's complement. An empty list is its count of 0 and nothing more.
TEST_F(BwBoundedSerializeTest, ListBytesArePinned)
{
    const TArray<uint8> Bytes = WriteBounded(TArray<int32>{1, -2});
    const TArray<uint8> Expected = {2, 0, 0, 0, 1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(Bytes, Expected);
    EXPECT_EQ(WriteBounded(TArray<int32>{}), (TArray<uint8>{0, 0, 0, 0}));
}

TEST_F(BwBoundedSerializeTest, CountsAboveTheBoundAreRefusedAndTheContainerKept)
{
    struct FCase
    {
        int32 Count;
        const char* Reason;
    };
    // The bound is 64 * 1024 * 1024 = 67108864, so the first count is one past it. Negative counts
    // are refused in the same words, down to the smallest int32.
    const FCase Cases[] = {
        {67108865, "an array of 67108865"},
        {-1, "an array of -1"},
        {std::numeric_limits<int32>::min(), "an array of -2147483648"},
    };
    for (const FCase& Case : Cases)
    {
        BwClearSerialRefusal();
        const TArray<uint8> Bytes = CountThen(Case.Count);
        TArray<int32> List = {7, 8};
        FMemoryReader Reader(Bytes);
        BwBoundedSerializeIntArray(Reader, List);
        EXPECT_EQ(List, (TArray<int32>{7, 8})) << Case.Count;
        EXPECT_TRUE(BwWasSerialRefused()) << Case.Count;
        EXPECT_STREQ(*BwGetSerialRefusalReason(), Case.Reason);
        // The bound, not the bytes left, refused it: a refusal is no archive error. Nothing past the count is read.
        EXPECT_FALSE(Reader.IsError());
        EXPECT_EQ(Reader.Tell(), 4);
    }
}

TEST_F(BwBoundedSerializeTest, MapsAndSetsRefuseWithTheirOwnWords)
{
    const TArray<uint8> Bytes = CountThen(67108865);

    TMap<int32, double> Map = {{1, 2.0}};
    FMemoryReader MapReader(Bytes);
    BwBoundedSerializeIntDoubleMap(MapReader, Map);
    EXPECT_STREQ(*BwGetSerialRefusalReason(), "a map of 67108865");
    EXPECT_EQ(Map, (TMap<int32, double>{{1, 2.0}}));

    BwClearSerialRefusal();
    TSet<FString> Set = {"Kept"};
    FMemoryReader SetReader(Bytes);
    BwBoundedSerialize(SetReader, Set);
    EXPECT_STREQ(*BwGetSerialRefusalReason(), "a set of 67108865");
    EXPECT_EQ(Set, (TSet<FString>{"Kept"}));
}

TEST_F(BwBoundedSerializeTest, TheBoundItselfIsAccepted)
{
    // One-byte entries make the largest accepted list the cheapest to store: 64 MiB.
    const int32 Count = 67108864;
    TArray<uint8> Bytes = CountThen(Count);
    // The count's 4 bytes stay in front, which makes 67108868 in all, and with the list read back
    // the test holds two blocks of 64 MiB. The filler isn't 0, so entries that were allocated but
    // not read would show at the back.
    Bytes.resize(Bytes.size() + static_cast<size_t>(Count), 0x5A);
    TArray<uint8> List;
    ReadBounded(Bytes, List);
    EXPECT_FALSE(BwWasSerialRefused()) << *BwGetSerialRefusalReason();
    ASSERT_EQ(List.size(), static_cast<size_t>(Count));
    EXPECT_EQ(List.back(), 0x5A);
}

TEST_F(BwBoundedSerializeTest, ACountTheBytesLeftCantHoldIsRefusedBeforeAnythingIsReserved)
{
    // Within the bound, but 56-byte records for a million entries behind eight bytes: the list must not grow.
    const TArray<uint8> Bytes = CountThen(1000000,
                                          [](FArchive& Ar)
                                          {
                                              int64 Filler = 0;
                                              Ar << Filler;
                                          });
    // An entry takes 4 + 4 + 24 + 24 = 56 bytes, so the count asks for 56 million bytes where 8
    // are left. The one entry put in beforehand must still be alone in the list afterwards.
    TArray<std::tuple<int32, int32, FVector, FVector>> List(1);
    FMemoryReader Reader(Bytes);
    BwBoundedSerialize(Reader, List);
    EXPECT_EQ(List.size(), 1u);
    EXPECT_STREQ(*BwGetSerialRefusalReason(), "an array of 1000000");
    // The stream is short of data, as reading past its end would have found.
    EXPECT_TRUE(Reader.IsError());
}

TEST_F(BwBoundedSerializeTest, TheFirstRefusalIsKeptUntilCleared)
{
    BwNoteSerialRefusal("first");
    BwNoteSerialRefusal("second");
    EXPECT_TRUE(BwWasSerialRefused());
    EXPECT_STREQ(*BwGetSerialRefusalReason(), "first");

    // Two refused fields in one stream: the later field is still processed, the record keeps the first.
    const TArray<uint8> Bytes = CountThen(-5,
                                          [](FArchive& Ar)
                                          {
                                              int32 SecondCount = -6;
                                              Ar << SecondCount;
                                          });
    BwClearSerialRefusal();
    EXPECT_FALSE(BwWasSerialRefused());
    EXPECT_TRUE(BwGetSerialRefusalReason().IsEmpty());
    TArray<float> First;
    TSet<int32> Second;
    FMemoryReader Reader(Bytes);
    BwBoundedSerializeFloatArray(Reader, First);
    BwBoundedSerialize(Reader, Second);
    // The array stops behind its count of -5, so the set's count of -6 is read from byte 4 and the
    // position ends at 8. The set's own refusal comes second and isn't recorded.
    EXPECT_EQ(Reader.Tell(), 8);
    EXPECT_STREQ(*BwGetSerialRefusalReason(), "an array of -5");
}

TEST_F(BwBoundedSerializeTest, RepeatedKeysKeepTheLastValueAndRepeatedEntriesOneCopy)
{
    const TArray<uint8> MapBytes = CountThen(3,
                                             [](FArchive& Ar)
                                             {
                                                 int32 Keys[] = {4, 9, 4};
                                                 double Values[] = {1.0, 2.0, 3.0};
                                                 for (int32 Index = 0; Index < 3; ++Index)
                                                 {
                                                     Ar << Keys[Index] << Values[Index];
                                                 }
                                             });
    // The old key 100 must be gone: reading replaces the content and doesn't merge into it. Key 4
    // comes twice, with 1 and then 3, and keeps the 3.
    TMap<int32, double> Map = {{100, 100.0}};
    ReadBounded(MapBytes, Map);
    EXPECT_EQ(Map, (TMap<int32, double>{{4, 3.0}, {9, 2.0}}));

    const TArray<uint8> SetBytes = CountThen(3,
                                             [](FArchive& Ar)
                                             {
                                                 FString Entries[] = {"Archer", "Cannon", "Archer"};
                                                 for (FString& Entry : Entries)
                                                 {
                                                     Ar << Entry;
                                                 }
                                             });
    TSet<FString> Set = {"Old"};
    ReadBounded(SetBytes, Set);
    EXPECT_EQ(Set, (TSet<FString>{"Archer", "Cannon"}));
}

TEST_F(BwBoundedSerializeTest, ListsReadToExactlyTheStoredLength)
{
    using FRecord = std::pair<FVector, int32>;
    const TArray<FRecord> Written = {{FVector(1, 2, 3), 4}, {FVector(5, 6, 7), 8}};
    const TArray<uint8> Bytes = WriteBounded(Written);

    // Three entries must shrink to two, and the empty list below must grow to two, with none of
    // the 9s left over.
    TArray<FRecord> Longer = {{FVector(9, 9, 9), 9}, {FVector(9, 9, 9), 9}, {FVector(9, 9, 9), 9}};
    ReadBounded(Bytes, Longer);
    EXPECT_EQ(Longer, Written);

    TArray<FRecord> Shorter;
    ReadBounded(Bytes, Shorter);
    EXPECT_EQ(Shorter, Written);
}

TEST_F(BwBoundedSerializeTest, EveryMemberInUseHasItsWireSize)
{
    const TStrongObjectPtr<UBwTowerDefinition> Tower = MakeTower();
    const TStrongObjectPtr<UBwEnemyDefinition> Other = MakeOther();
    const FBwPointerTableScope Table({Tower.Get(), Other.Get()});
    const FTowerRef TowerRef(Tower.Get());
    const FOtherRef OtherRef(Other.Get());
    const FVector V(1, 2, 3);
    const std::array<float, 4> Four = {1, 2, 3, 4};

    // One entry each: the count's 4 bytes, then the entry as the snapshot parts lay it down.
    struct FRow
    {
        const char* Member;
        size_t Bytes;
        size_t Expected;
    };
    // A vector is three doubles, 24 bytes, while a reference and a bool take 4 each, so a vector,
    // three int32 and a bool make 24 + 12 + 4 = 40. The key of three int32 and an int64 takes 20,
    // and 36 with its four floats. Entries go down member by member, without the padding they may
    // have in memory.
    const FRow Rows[] = {
        {"int32 list", WriteBounded(TArray<int32>{1}).size(), 4 + 4},
        {"float list", WriteBounded(TArray<float>{1}).size(), 4 + 4},
        {"8-bit list", WriteBounded(TArray<uint8>{1}).size(), 4 + 1},
        {"vector list", WriteBounded(TArray<FVector>{V}).size(), 4 + 24},
        {"tower list", WriteBounded(TArray<FTowerRef>{TowerRef}).size(), 4 + 4},
        {"{player, int32} list", WriteBounded(TArray<std::pair<FOtherRef, int32>>{{OtherRef, 1}}).size(), 4 + 8},
        {"{vector, int32} list", WriteBounded(TArray<std::pair<FVector, int32>>{{V, 1}}).size(), 4 + 28},
        {"{vector, 3 int32, bool} list",
         WriteBounded(TArray<std::tuple<FVector, int32, int32, int32, bool>>{{V, 1, 2, 3, true}}).size(), 4 + 40},
        {"{2 int32, 2 vectors} list",
         WriteBounded(TArray<std::tuple<int32, int32, FVector, FVector>>{{1, 2, V, V}}).size(), 4 + 56},
        {"int32 -> int32", WriteBounded(TMap<int32, int32>{{1, 2}}).size(), 4 + 8},
        {"int32 -> double", WriteBounded(TMap<int32, double>{{1, 2}}).size(), 4 + 12},
        {"int32 -> int64", WriteBounded(TMap<int32, int64>{{1, 2}}).size(), 4 + 12},
        {"player -> int32", WriteBounded(TMap<FOtherRef, int32>{{OtherRef, 2}}).size(), 4 + 8},
        {"player -> double", WriteBounded(TMap<FOtherRef, double>{{OtherRef, 2}}).size(), 4 + 12},
        {"player -> AI player", WriteBounded(TMap<FOtherRef, FTowerRef>{{OtherRef, TowerRef}}).size(), 4 + 8},
        {"AI player -> int32", WriteBounded(TMap<FTowerRef, int32>{{TowerRef, 2}}).size(), 4 + 8},
        {"AI player -> {double, int32}",
         WriteBounded(TMap<FTowerRef, std::pair<double, int32>>{{TowerRef, {1, 2}}}).size(), 4 + 16},
        {"AI player -> four 32-bit", WriteBounded(TMap<FTowerRef, std::array<float, 4>>{{TowerRef, Four}}).size(),
         4 + 20},
        {"{int32, int32, int64, int32} -> four 32-bit",
         WriteBounded(TMap<std::tuple<int32, int32, int64, int32>, std::array<float, 4>>{{{1, 2, 3, 4}, Four}}).size(),
         4 + 36},
        // "Tower": a count of 6 with the characters and their terminator.
        {"string -> int32", WriteBounded(TMap<FString, int32>{{"Tower", 1}}).size(), 4 + 10 + 4},
        {"string -> double", WriteBounded(TMap<FString, double>{{"Tower", 1}}).size(), 4 + 10 + 8},
        {"string set", WriteBounded(TSet<FString>{"Tower"}).size(), 4 + 10},
    };
    for (const FRow& Row : Rows)
    {
        EXPECT_EQ(Row.Bytes, Row.Expected) << Row.Member;
    }
    // A reference without a place still takes 4 bytes, as a -1, so the sizes alone wouldn't show
    // that the table was missed; the record does.
    EXPECT_FALSE(BwWasSerialRefused()) << *BwGetSerialRefusalReason();
}

// Every member written and read back restores the values bit for bit, and each reference comes back as the
// object at the same place of the reading's table.
struct FBwBoundedSample
{
    TArray<float> Floats;
    TArray<FTowerRef> Towers;
    TArray<std::tuple<FVector, int32, int32, int32, bool>> Threats;
    TMap<int32, int64> Ledger;
    TMap<FOtherRef, FTowerRef> Helpers;
    TMap<FTowerRef, std::pair<double, int32>> Sums;
    TMap<std::tuple<int32, int32, int64, int32>, std::array<float, 4>> Memos;
    TMap<FString, double> Scores;
    TSet<FString> Seen;

    // Writing and reading both come through here, so the order of the calls is the layout, and a
    // member moved or left out changes both directions at once.
    void Serialize(FArchive& Ar)
    {
        BwBoundedSerialize(Ar, Floats);
        BwBoundedSerialize(Ar, Towers);
        BwBoundedSerialize(Ar, Threats);
        BwBoundedSerialize(Ar, Ledger);
        BwBoundedSerialize(Ar, Helpers);
        BwBoundedSerialize(Ar, Sums);
        BwBoundedSerialize(Ar, Memos);
        BwBoundedSerialize(Ar, Scores);
        BwBoundedSerialize(Ar, Seen);
    }
};

TEST_F(BwBoundedSerializeTest, ASampleRoundTripsExactlyAndReferencesFollowTheTablePlaces)
{
    const TStrongObjectPtr<UBwTowerDefinition> WrittenTower = MakeTower();
    const TStrongObjectPtr<UBwEnemyDefinition> WrittenOther = MakeOther();
    const TStrongObjectPtr<UBwTowerDefinition> ReadTower = MakeTower();
    const TStrongObjectPtr<UBwEnemyDefinition> ReadOther = MakeOther();

    const float Tiny = std::numeric_limits<float>::denorm_min();
    FBwBoundedSample Sample;
    Sample.Floats = {0.1f, -0.0f, Tiny, std::numeric_limits<float>::quiet_NaN()};
    Sample.Towers = {WrittenTower.Get(), nullptr, WrittenTower.Get()};
    Sample.Threats = {{FVector(0.1, -2.5, 1e300), -7, 0, 9, true}};
    Sample.Ledger = {{3, std::numeric_limits<int64>::max()}, {-1, -5}};
    Sample.Helpers = {{FOtherRef(WrittenOther.Get()), FTowerRef(WrittenTower.Get())}};
    Sample.Sums = {{FTowerRef(WrittenTower.Get()), {1.0 / 3.0, 12}}};
    // 1 << 40 needs more than 32 bits: a key cut to an int32 would come back as 0.
    Sample.Memos = {{{1, 2, int64{1} << 40, 4}, {0.5f, -1.0f, 2.0f, Tiny}}};
    Sample.Scores = {{"Ember", 0.7}, {"Ünïcode", -1e-10}};
    Sample.Seen = {"Cannon", "Archer"};

    TArray<uint8> Bytes;
    {
        const FBwPointerTableScope Table({WrittenOther.Get(), WrittenTower.Get()});
        Bytes = WriteBounded(Sample);
    }
    FBwBoundedSample Loaded;
    // Loaded starts with content, so a read that added to it instead of replacing it would fail
    // the comparisons below.
    Loaded.Floats = {5.0f};
    Loaded.Seen = {"Stale"};
    {
        // The new objects stand in the same order as the written ones, the enemy definition at 0
        // and the tower at 1. Swapped, each place would hold the wrong class and the references
        // would come back as none.
        const FBwPointerTableScope Table({ReadOther.Get(), ReadTower.Get()});
        ReadBounded(Bytes, Loaded);
    }
    EXPECT_FALSE(BwWasSerialRefused()) << *BwGetSerialRefusalReason();

    ASSERT_EQ(Loaded.Floats.size(), Sample.Floats.size());
    for (size_t Index = 0; Index < Sample.Floats.size(); ++Index)
    {
        // Compared as bits, because NaN isn't equal to itself and -0.0 equals 0.0: a comparison of
        // floats would fail on the one and miss a lost sign on the other.
        EXPECT_EQ(std::bit_cast<uint32>(Loaded.Floats[Index]), std::bit_cast<uint32>(Sample.Floats[Index])) << Index;
    }
    EXPECT_EQ(Loaded.Towers, (TArray<FTowerRef>{ReadTower.Get(), nullptr, ReadTower.Get()}));
    EXPECT_EQ(Loaded.Threats, Sample.Threats);
    EXPECT_EQ(Loaded.Ledger, Sample.Ledger);
    EXPECT_EQ(Loaded.Helpers, (TMap<FOtherRef, FTowerRef>{{FOtherRef(ReadOther.Get()), FTowerRef(ReadTower.Get())}}));
    ASSERT_EQ(Loaded.Sums.size(), 1u);
    EXPECT_EQ(Loaded.Sums.begin()->first, FTowerRef(ReadTower.Get()));
    EXPECT_EQ(std::bit_cast<uint64>(Loaded.Sums.begin()->second.first), std::bit_cast<uint64>(1.0 / 3.0));
    EXPECT_EQ(Loaded.Memos, Sample.Memos);
    EXPECT_EQ(Loaded.Scores, Sample.Scores);
    EXPECT_EQ(Loaded.Seen, Sample.Seen);
}

TEST_F(BwBoundedSerializeTest, WritingAReference)
{
    const TStrongObjectPtr<UBwTowerDefinition> InTable = MakeTower();
    const TStrongObjectPtr<UBwTowerDefinition> Lonely = MakeTower();
    const TStrongObjectPtr<UBwTowerDefinition> Destroyed = MakeTower();
    // Taken while the object is alive, so the case is a reference whose object has gone since, not
    // one that was empty from the start.
    const FTowerRef DestroyedRef(Destroyed.Get());
    Destroyed->MarkAsGarbage();

    struct FCase
    {
        const char* Name;
        bool bTable;
        FTowerRef Reference;
        int32 Place;
        FString Reason;
    };
    // The places come from the table built in the loop, with the destroyed object at 0 and InTable
    // at 1 and 2. A destroyed object is written as none without a refusal, even though the table
    // lists it; a live one without a place is also written as -1, but with a refusal that names
    // it.
    const FCase Cases[] = {
        {"in the table", true, InTable.Get(), 1, ""},
        {"none", true, nullptr, -1, ""},
        {"destroyed", true, DestroyedRef, -1, ""},
        {"not in the table", true, Lonely.Get(), -1,
         "a pointer to " + Lonely->GetName() + " that has no place in the table"},
        {"no table", false, InTable.Get(), -1,
         "a pointer to " + InTable->GetName() + " that has no place in the table"},
    };
    for (const FCase& Case : Cases)
    {
        BwClearSerialRefusal();
        // Left empty, it opens no scope, which is the case without a table. Made inside the loop,
        // it closes its table at the end of each case.
        TOptional<FBwPointerTableScope> Table;
        if (Case.bTable)
        {
            // The same object twice: the first place is the one written.
            Table.emplace(TArray<FWeakObjectPtr>{DestroyedRef, InTable.Get(), InTable.Get()});
        }
        const TArray<uint8> Bytes = WriteBounded(Case.Reference);
        // No case expects place 0, so a read that did nothing can't pass for a result.
        int32 Place = 0;
        FMemoryReader Reader(Bytes);
        Reader << Place;
        // Four bytes are written even when the pointer is refused, so whatever follows it in a
        // stream keeps its position.
        EXPECT_EQ(Bytes.size(), 4u) << Case.Name;
        EXPECT_EQ(Place, Case.Place) << Case.Name;
        EXPECT_EQ(BwWasSerialRefused(), !Case.Reason.IsEmpty()) << Case.Name;
        EXPECT_STREQ(*BwGetSerialRefusalReason(), *Case.Reason) << Case.Name;
    }
}

TEST_F(BwBoundedSerializeTest, ReadingAReference)
{
    const TStrongObjectPtr<UBwTowerDefinition> Tower = MakeTower();
    const TStrongObjectPtr<UBwEnemyDefinition> Other = MakeOther();
    const TArray<FWeakObjectPtr> FiveEntries = {Other.Get(), Tower.Get(), nullptr, Tower.Get(), Tower.Get()};

    struct FCase
    {
        int32 Place;
        bool bTable;
        UBwTowerDefinition* Expected;
        const char* Reason;
    };
    // -1 stands for none and needs no table, while -2 is refused like a place past the end. With
    // five entries the last place is 4, so 5 is the first one out of range; without a table there
    // are no places at all, and even 0 is refused.
    const FCase Cases[] = {
        {1, true, Tower.Get(), ""},
        {-1, true, nullptr, ""},
        {-1, false, nullptr, ""},
        // A player state where a tower is wanted: none, and no refusal.
        {0, true, nullptr, ""},
        {5, true, nullptr, "a pointer to place 5 of a table of 5"},
        {-2, true, nullptr, "a pointer to place -2 of a table of 5"},
        {0, false, nullptr, "a pointer to place 0 of a table of 0"},
    };
    for (const FCase& Case : Cases)
    {
        BwClearSerialRefusal();
        TOptional<FBwPointerTableScope> Table;
        if (Case.bTable)
        {
            Table.emplace(FiveEntries);
        }
        // Set to the tower beforehand, so the cases that expect none show that the reference was
        // cleared and not left alone.
        FTowerRef Reference(Tower.Get());
        // CountThen serves here to write the bare place. ReadBounded expects no archive error, so
        // even a refused place uses up its four bytes and reading can go on.
        ReadBounded(CountThen(Case.Place), Reference);
        EXPECT_EQ(Reference.Get(), Case.Expected) << Case.Place;
        EXPECT_STREQ(*BwGetSerialRefusalReason(), Case.Reason) << Case.Place;
        EXPECT_EQ(BwWasSerialRefused(), *Case.Reason != '\0') << Case.Place;
    }
}

TEST_F(BwBoundedSerializeTest, TheTableIsOnlyInForceWhileItsScopeLives)
{
    const TStrongObjectPtr<UBwTowerDefinition> Outer = MakeTower();
    const TStrongObjectPtr<UBwTowerDefinition> Inner = MakeTower();
    const TArray<uint8> PlaceZero = CountThen(0);
    FTowerRef Reference;
    {
        const FBwPointerTableScope OuterTable({Outer.Get()});
        {
            const FBwPointerTableScope InnerTable({Inner.Get()});
            ReadBounded(PlaceZero, Reference);
            EXPECT_EQ(Reference.Get(), Inner.Get());
        }
        // The same bytes now give the outer object: the end of the inner scope put the outer table
        // back rather than leaving none.
        ReadBounded(PlaceZero, Reference);
        EXPECT_EQ(Reference.Get(), Outer.Get());
    }
    EXPECT_FALSE(BwWasSerialRefused());
    // With both scopes gone the same place is refused, and the reference, which still held Outer,
    // is emptied.
    ReadBounded(PlaceZero, Reference);
    EXPECT_EQ(Reference.Get(), nullptr);
    EXPECT_STREQ(*BwGetSerialRefusalReason(), "a pointer to place 0 of a table of 0");
}
// Bundles the arguments of BwSerializeTowerSpecAndStats into one value that WriteBounded and
// ReadBounded can take. Its Serialize sets no order of its own; the called function does, and the
// layout test below spells it out.
struct FBwTowerMemo
{
    FBwTowerSpec Spec;
    FBwTowerStats Stats;
    int64 Value = 0;
    int32 First = 0;
    int32 Second = 0;
    TOptional<FBwTowerStats> OptionalStats;

    void Serialize(FArchive& Ar) { BwSerializeTowerSpecAndStats(Ar, Spec, Stats, Value, First, Second, OptionalStats); }
};

// Value is negative and lies outside the int32 range, and First and Second differ, so a cut, a
// lost sign or a swap would show. Just the second upgrade gets a range here, which tells the
// entries of the nested list apart.
FBwTowerMemo MakeTowerMemo(const bool bWithOptional)
{
    FBwTowerMemo Memo;
    Memo.Spec.DisplayName = FText::FromString("Frost Archer");
    Memo.Spec.Cost = 275;
    Memo.Spec.Traits.push_back({EBwTrait::Slow, EBwTraitTier::Secondary, {0.25f, 2.0f}});
    Memo.Spec.Upgrades.resize(2);
    Memo.Spec.Upgrades[1].Stats.Range = 912.5f;
    Memo.Stats.Damage = 17.25f;
    Memo.Stats.bAuraGlobal = true;
    Memo.Value = -(int64{1} << 40);
    Memo.First = 3;
    Memo.Second = -9;
    if (bWithOptional)
    {
        Memo.OptionalStats.emplace();
        Memo.OptionalStats->ChainJumps = 11;
    }
    return Memo;
}

void ExpectSameMemo(const FBwTowerMemo& A, const FBwTowerMemo& B)
{
    EXPECT_TRUE(StaticStruct<FBwTowerSpec>()->CompareScriptStruct(&A.Spec, &B.Spec));
    EXPECT_TRUE(StaticStruct<FBwTowerStats>()->CompareScriptStruct(&A.Stats, &B.Stats));
    EXPECT_EQ(A.Value, B.Value);
    EXPECT_EQ(A.First, B.First);
    EXPECT_EQ(A.Second, B.Second);
    // ASSERT leaves this helper, though not the test that called it, when one side has optional
    // stats and the other hasn't; the dereference of B's below relies on that.
    ASSERT_EQ(A.OptionalStats.has_value(), B.OptionalStats.has_value());
    if (A.OptionalStats)
    {
        EXPECT_TRUE(StaticStruct<FBwTowerStats>()->CompareScriptStruct(&*A.OptionalStats, &*B.OptionalStats));
    }
}

TEST_F(BwBoundedSerializeTest, ATowerWithItsStatsIsLaidDownInOrder)
{
    FBwTowerMemo Memo = MakeTowerMemo(true);
    // The expected bytes are put together by hand: spec, stats, the int64, the two int32, the
    // bool, then the optional stats. A change of order in the serializer fails here, even if it
    // could still read its own output back.
    TArray<uint8> Expected;
    FMemoryWriter Writer(Expected);
    SerializeBin(Writer, Memo.Spec);
    SerializeBin(Writer, Memo.Stats);
    bool bPresent = true;
    Writer << Memo.Value << Memo.First << Memo.Second << bPresent;
    SerializeBin(Writer, *Memo.OptionalStats);
    EXPECT_EQ(WriteBounded(Memo), Expected);

    // Without the optional stats, the bool that says so ends it.
    const FBwTowerMemo Bare = MakeTowerMemo(false);
    const TArray<uint8> BareBytes = WriteBounded(Bare);
    // A bool is stored in four bytes, so false is four zeros at the end. This check keeps the
    // start of the range below inside the list.
    ASSERT_GE(BareBytes.size(), 4u);
    EXPECT_EQ(TArray<uint8>(BareBytes.end() - 4, BareBytes.end()), (TArray<uint8>{0, 0, 0, 0}));
}

TEST_F(BwBoundedSerializeTest, ATowerWithItsStatsReadsBackWhole)
{
    for (const bool bWithOptional : {true, false})
    {
        const FBwTowerMemo Written = MakeTowerMemo(bWithOptional);
        // What is read into already holds other values, an optional among them.
        FBwTowerMemo Loaded;
        // The read must cut these four traits to the one that was written. In the first round the
        // old optional must take on the written stats, with ChainJumps at 11 and the Damage of 99
        // gone; in the second it must be emptied.
        Loaded.Spec.Traits.resize(4);
        Loaded.OptionalStats.emplace();
        Loaded.OptionalStats->Damage = 99.0f;
        Loaded.OptionalStats->ChainJumps = 2;
        ReadBounded(WriteBounded(Written), Loaded);
        ExpectSameMemo(Loaded, Written);
    }
}
} // namespace
