/*
 * Writes containers into a byte array and reads them back through SerializeBounded and
 * SerializeBoundedEntry, with a small policy type that supplies the limit, the refusal hook and
 * the stored form of references. Input that must be refused is built by hand as a count followed
 * by raw numbers. The list of refusals is static and shared by the tests, so the fixture empties
 * it before each one.
 */
#include "Serialization/BoundedSerialization.h"

#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"

#include <gtest/gtest.h>

namespace BoundedSerializationTestPrivate
{
// A bound of 4, refusals noted in order, references stored as a byte: 1 for a live object, 0 for none.
struct FSmallPolicy
{
    static constexpr uint32 MaxCount = 4;
    static constexpr int64 ObjectRefBytes = 1;
    // Static because the policy is passed as a type and not as an instance, so RefuseCount has no
    // object in which to note a refusal.
    static inline TArray<std::pair<EBoundedContainer, int32>> Refusals;
    static void RefuseCount(const EBoundedContainer Kind, const int32 Count) { Refusals.emplace_back(Kind, Count); }
    template <class C>
    static void SerializeObjectRef(FArchive& Ar, TWeakObjectPtr<C>& Reference)
    {
        // Only whether the object is live is stored. Reading such a byte back would leave
        // Reference as it is, so the policy suits tests that write references.
        uint8 Live = Reference.IsValid() ? 1 : 0;
        Ar << Live;
    }
};

// Count is written as given, whatever the number of Values, so the two can disagree: CountThen(3,
// {1, 2}) gives 4 + 2 * 4 = 12 bytes that claim three entries.
TArray<uint8> CountThen(int32 Count, const TArray<int32>& Values = {})
{
    TArray<uint8> Bytes;
    FMemoryWriter Writer(Bytes);
    Writer << Count;
    for (int32 Value : Values)
    {
        Writer << Value;
    }
    return Bytes;
}

class BoundedSerializationTest : public testing::Test
{
protected:
    void SetUp() override { FSmallPolicy::Refusals.clear(); }
};
} // namespace BoundedSerializationTestPrivate

using namespace BoundedSerializationTestPrivate;

TEST_F(BoundedSerializationTest, ContainersComeBackAsTheyWere)
{
    TArray<int32> List = {3, -1, 7};
    TMap<int32, FString> Map = {{2, "two"}, {1, "one"}};
    TSet<FString> Set = {"a", "b"};
    std::pair<TArray<uint8>, std::array<float, 2>> Nested = {{1, 2, 3}, {0.5f, 2.0f}};
    TArray<uint8> Bytes;
    FMemoryWriter Writer(Bytes);
    SerializeBounded<FSmallPolicy>(Writer, List);
    SerializeBounded<FSmallPolicy>(Writer, Map);
    SerializeBounded<FSmallPolicy>(Writer, Set);
    SerializeBoundedEntry<FSmallPolicy>(Writer, Nested);

    // The list and the map start with entries of their own, so the comparisons also show that a
    // read replaces old content and does not add to it.
    TArray<int32> ListRead = {9};
    TMap<int32, FString> MapRead = {{5, "five"}};
    TSet<FString> SetRead;
    std::pair<TArray<uint8>, std::array<float, 2>> NestedRead;
    FMemoryReader Reader(Bytes);
    SerializeBounded<FSmallPolicy>(Reader, ListRead);
    SerializeBounded<FSmallPolicy>(Reader, MapRead);
    SerializeBounded<FSmallPolicy>(Reader, SetRead);
    SerializeBoundedEntry<FSmallPolicy>(Reader, NestedRead);

    EXPECT_FALSE(Reader.IsError());
    EXPECT_EQ(Reader.Tell(), static_cast<int64>(Bytes.size()));
    EXPECT_EQ(ListRead, List);
    EXPECT_EQ(MapRead, Map);
    EXPECT_EQ(SetRead, Set);
    EXPECT_EQ(NestedRead, Nested);
    EXPECT_TRUE(FSmallPolicy::Refusals.empty());
}

TEST_F(BoundedSerializationTest, ACountPastTheBoundOrTheBytesLeftIsRefusedAndTheContainerKept)
{
    struct FCase
    {
        const char* Name;
        TArray<uint8> Bytes;
        bool bArchiveFails;
    };
    // The third count, 3, is within the bound of 4, but only 8 bytes follow it where three int32
    // need 12. That case alone also puts the archive in error.
    const FCase Cases[] = {
        {"above the bound", CountThen(5, {1, 2, 3, 4, 5}), false},
        {"negative", CountThen(-1), false},
        {"more than the bytes hold", CountThen(3, {1, 2}), true},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // SetUp clears the list once per test, not per case; without this the second case would
        // find two refusals.
        FSmallPolicy::Refusals.clear();
        TArray<int32> List = {42};
        FMemoryReader Reader(Case.Bytes);
        SerializeBounded<FSmallPolicy>(Reader, List);
        EXPECT_EQ(List, TArray<int32>{42});
        ASSERT_EQ(FSmallPolicy::Refusals.size(), 1u);
        EXPECT_EQ(FSmallPolicy::Refusals[0].first, EBoundedContainer::List);
        EXPECT_EQ(Reader.IsError(), Case.bArchiveFails);
    }
    // The bound itself is accepted.
    TArray<int32> Four;
    const TArray<uint8> FourBytes = CountThen(4, {1, 2, 3, 4});
    FMemoryReader Reader(FourBytes);
    SerializeBounded<FSmallPolicy>(Reader, Four);
    EXPECT_EQ(Four, (TArray<int32>{1, 2, 3, 4}));
}

TEST_F(BoundedSerializationTest, RefusalsNameTheirContainerAndARepeatedKeyKeepsTheLastValue)
{
    TMap<int32, int32> Map;
    const TArray<uint8> MapBytes = CountThen(2, {7, 1, 7, 2});
    FMemoryReader MapReader(MapBytes);
    SerializeBounded<FSmallPolicy>(MapReader, Map);
    EXPECT_EQ(Map, (TMap<int32, int32>{{7, 2}}));

    TSet<int32> Set;
    const TArray<uint8> SetBytes = CountThen(9);
    FMemoryReader SetReader(SetBytes);
    SerializeBounded<FSmallPolicy>(SetReader, Set);
    // Exactly one refusal also shows that the repeated key 7 in the map above was not noted as
    // one.
    ASSERT_EQ(FSmallPolicy::Refusals.size(), 1u);
    EXPECT_EQ(FSmallPolicy::Refusals[0], std::make_pair(EBoundedContainer::Set, 9));
}

TEST_F(BoundedSerializationTest, ReferencesAreStoredByThePolicy)
{
    TArray<TWeakObjectPtr<UObject>> References(3);
    TArray<uint8> Bytes;
    FMemoryWriter Writer(Bytes);
    SerializeBounded<FSmallPolicy>(Writer, References);
    // The count, then one byte a reference.
    EXPECT_EQ(Bytes.size(), 4u + 3u);
}
