/*
 * Pins the byte format of plain values, text, names and containers, and the way a load refuses bad
 * data. SaveBytes writes a value through a memory writer; LoadBytes reads hand-written bytes into
 * a variable and returns false once the reader has an error. Expected bytes are spelt out, so a
 * mistake shared by saving and loading cannot cancel out. Strings and containers are filled before
 * a refused count is loaded, to show that it leaves them alone.
 */
#include "Serialization/Archive.h"

#include "ArchiveTestBytes.h"
#include "Text/Name.h"
#include "Text/Text.h"

#include <gtest/gtest.h>

#include <cstring>

using BwArchiveTest::LoadBytes;
using BwArchiveTest::SaveBytes;

namespace BwArchiveTestPrivate
{
enum class EBwTestKind : uint8
{
    First,
    Second,
    Third,
};

// The four bytes of the value all differ, so a wrong width or byte order would show.
enum EBwTestWide : int32
{
    BwTestWide_Big = 0x01020304,
};

// Saves as the given bytes, and loads them back into an equal value.
template <class T>
void ExpectStored(T Value, const TArray<uint8>& Expected)
{
    EXPECT_EQ(SaveBytes(Value), Expected);
    T Loaded{};
    EXPECT_TRUE(LoadBytes(Expected, Loaded));
    if constexpr (std::is_floating_point_v<T>)
    {
        // Compares the bits, because -0.0 == 0.0 holds and a lost sign would pass an ordinary
        // comparison.
        EXPECT_EQ(std::memcmp(&Loaded, &Value, sizeof(T)), 0);
    }
    else
    {
        EXPECT_TRUE(Loaded == Value);
    }
}

// A type with no tighter bound than the default: one stored byte counts for an entry.
struct FBwLooseRecord
{
    int32 Number = 0;
};

// Stands in the record's own namespace so that argument-dependent lookup finds it when the array
// code streams an entry.
FArchive& operator<<(FArchive& Ar, FBwLooseRecord& Record)
{
    return Ar << Record.Number;
}
} // namespace BwArchiveTestPrivate

using namespace BwArchiveTestPrivate;

TEST(ArchiveTest, NumbersAreLittleEndian)
{
    ExpectStored<int8>(-2, {0xFE});
    ExpectStored<uint8>(0xAB, {0xAB});
    ExpectStored<int16>(-2, {0xFE, 0xFF});
    ExpectStored<uint16>(0x1234, {0x34, 0x12});
    ExpectStored<int32>(-7, {0xF9, 0xFF, 0xFF, 0xFF});
    ExpectStored<uint32>(0xDEADBEEF, {0xEF, 0xBE, 0xAD, 0xDE});
    // 9000000000 is 0x218711A00, so its top digit lands in the fifth byte and a value cut to 32
    // bits would lose it.
    ExpectStored<int64>(9000000000, {0x00, 0x1A, 0x71, 0x18, 0x02, 0x00, 0x00, 0x00});
    ExpectStored<uint64>(0x0102030405060708ull, {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01});
    ExpectStored<float>(1.5f, {0x00, 0x00, 0xC0, 0x3F});
    ExpectStored<double>(0.1, {0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F});
    ExpectStored<double>(-0.0, {0, 0, 0, 0, 0, 0, 0, 0x80});
}

TEST(ArchiveTest, EnumerationsTakeTheirUnderlyingWidth)
{
    ExpectStored(EBwTestKind::Third, {0x02});
    ExpectStored(BwTestWide_Big, {0x04, 0x03, 0x02, 0x01});
}

TEST(ArchiveTest, BoolIsFourBytesAndRefusesValuesAboveOne)
{
    ExpectStored(true, {1, 0, 0, 0});
    ExpectStored(false, {0, 0, 0, 0});

    bool bValue = false;
    // A refused bool still comes out true, as it is not zero; only the error tells that the data
    // was bad.
    EXPECT_FALSE(LoadBytes({2, 0, 0, 0}, bValue));
    EXPECT_TRUE(bValue);
    bValue = false;
    // Only the highest byte is set here, so a load that looked at the first byte alone would
    // wrongly accept it as false.
    EXPECT_FALSE(LoadBytes({0, 0, 0, 0x80}, bValue));
    EXPECT_TRUE(bValue);
}

TEST(ArchiveTest, StringForms)
{
    struct FCase
    {
        const char* Utf8;
        TArray<uint8> Stored;
    };
    // The count includes the terminator, so "Ab" is stored with 3, while empty text is a bare zero
    // count with no terminator. UTF-16 text counts units, not characters: "caf\xC3\xA9" has four
    // units and a terminator, giving -5, or 0xFFFFFFFB. The last case is a single character that
    // needs a surrogate pair, 0xD83D 0xDE00, giving -3.
    const FCase Cases[] = {
        {"", {0, 0, 0, 0}},
        {"Ab", {3, 0, 0, 0, 'A', 'b', 0}},
        {"~\x7F", {3, 0, 0, 0, '~', 0x7F, 0}},
        // Anything past ASCII makes the whole text UTF-16, counted negative.
        {"caf\xC3\xA9", {0xFB, 0xFF, 0xFF, 0xFF, 'c', 0, 'a', 0, 'f', 0, 0xE9, 0, 0, 0}},
        {"\xC3\xBF", {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0}},
        {"\xC4\x80", {0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x01, 0, 0}},
        {"a\xE2\x82\xAC", {0xFD, 0xFF, 0xFF, 0xFF, 'a', 0, 0xAC, 0x20, 0, 0}},
        {"\xF0\x9F\x98\x80", {0xFD, 0xFF, 0xFF, 0xFF, 0x3D, 0xD8, 0x00, 0xDE, 0, 0}},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Utf8);
        const FString Text(Case.Utf8);
        EXPECT_EQ(SaveBytes(Text), Case.Stored);
        // Starts with other text, so that the empty case must clear it.
        FString Loaded("old");
        EXPECT_TRUE(LoadBytes(Case.Stored, Loaded));
        // Asks for case explicitly, since == on strings would accept a load that changed it.
        EXPECT_TRUE(Loaded.Equals(Text, ESearchCase::CaseSensitive)) << *Loaded;
    }
}

TEST(ArchiveTest, StringLoadsOtherWritersChoices)
{
    struct FCase
    {
        TArray<uint8> Stored;
        const char* Utf8;
    };
    // None of these is what saving the result would give: "Hi" goes out with one byte a character,
    // and empty text as a zero count without the terminator seen in the last case.
    const FCase Cases[] = {
        // Pure ASCII that another writer chose to store as UTF-16.
        {{0xFD, 0xFF, 0xFF, 0xFF, 'H', 0, 'i', 0, 0, 0}, "Hi"},
        // A lone surrogate becomes U+FFFD rather than bytes no UTF-8 reader takes.
        {{0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0xD8, 0, 0}, "\xEF\xBF\xBD"},
        // The last unit is the terminator, whatever it holds.
        {{2, 0, 0, 0, 'a', 'b'}, "a"},
        {{1, 0, 0, 0, 0}, ""},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Utf8);
        FString Loaded;
        EXPECT_TRUE(LoadBytes(Case.Stored, Loaded));
        EXPECT_TRUE(Loaded.Equals(Case.Utf8, ESearchCase::CaseSensitive)) << *Loaded;
    }
}

TEST(ArchiveTest, DamagedUtf8IsSavedAsReplacementCharacters)
{
    // 0xFF cannot occur in UTF-8, so it is saved as U+FFFD. That lies past ASCII, which makes the
    // text UTF-16: one unit and the terminator, counted as -2.
    EXPECT_EQ(SaveBytes(FString("\xFF")), (TArray<uint8>{0xFE, 0xFF, 0xFF, 0xFF, 0xFD, 0xFF, 0, 0}));
}

TEST(ArchiveTest, StringCountsThatTheBytesCannotHoldAreRefused)
{
    // The first two counts are the highest and lowest int32; negating the lowest does not fit an
    // int32, so it cannot simply be turned into a length. The last asks for four bytes where three
    // are left.
    const TArray<uint8> Cases[] = {
        {0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b', 0},
        {0x00, 0x00, 0x00, 0x80, 'a', 0},
        // Three UTF-16 units need six bytes.
        {0xFD, 0xFF, 0xFF, 0xFF, 'a', 0, 0, 0},
        {4, 0, 0, 0, 'a', 'b', 0},
    };
    for (const TArray<uint8>& Stored : Cases)
    {
        FString Loaded("kept");
        EXPECT_FALSE(LoadBytes(Stored, Loaded));
        EXPECT_TRUE(Loaded.Equals("kept", ESearchCase::CaseSensitive)) << *Loaded;
    }
}

TEST(ArchiveTest, NamesTravelAsTheirText)
{
    // A name is stored exactly like a string and not as its index, which depends on the names a
    // process has made.
    EXPECT_EQ(SaveBytes(FName("Beacon")), (TArray<uint8>{7, 0, 0, 0, 'B', 'e', 'a', 'c', 'o', 'n', 0}));
    FName Loaded;
    EXPECT_TRUE(LoadBytes({7, 0, 0, 0, 'B', 'e', 'a', 'c', 'o', 'n', 0}, Loaded));
    EXPECT_EQ(Loaded, FName("Beacon"));

    Loaded = FName("Beacon");
    // The variable holds "Beacon" here, so the load has to replace it with None.
    EXPECT_TRUE(LoadBytes(SaveBytes(NAME_None), Loaded));
    EXPECT_TRUE(Loaded.IsNone());
}

TEST(ArchiveTest, TextKeepsNamespaceKeyAndSource)
{
    const FText Text = FText::AsLocalizable("Ns", "K", "Hi");
    // Three strings follow one another without any marker between them: namespace, key, then
    // source, each with its own count and terminator. A change of order would still load without
    // an error but swap the parts.
    EXPECT_EQ(SaveBytes(Text), (TArray<uint8>{3, 0, 0, 0, 'N', 's', 0, 2, 0, 0, 0, 'K', 0, 3, 0, 0, 0, 'H', 'i', 0}));
    FText Loaded;
    EXPECT_TRUE(LoadBytes(SaveBytes(Text), Loaded));
    EXPECT_STREQ(*Loaded.GetNamespace(), "Ns");
    EXPECT_STREQ(*Loaded.GetKey(), "K");
    EXPECT_STREQ(*Loaded.ToString(), "Hi");
}

TEST(ArchiveTest, ContainerForms)
{
    ExpectStored(TArray<int32>{3, 1, 4}, {3, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0});
    ExpectStored(TArray<uint8>{0xAA, 0xBB}, {2, 0, 0, 0, 0xAA, 0xBB});
    // Bools keep their four-byte form inside an array, so two entries take eight bytes after the
    // count.
    ExpectStored(TArray<bool>{true, false}, {2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0});
    ExpectStored(TArray<FString>{"a", "bc"}, {2, 0, 0, 0, 2, 0, 0, 0, 'a', 0, 3, 0, 0, 0, 'b', 'c', 0});
    ExpectStored(TArray<int32>{}, {0, 0, 0, 0});
    // The key comes first, then the value: 0.25 is the double 0x3FD0000000000000, lowest byte
    // first.
    ExpectStored(TMap<int32, double>{{2, 0.25}}, {1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xD0, 0x3F});
    // Sets and maps go in their own order.
    ExpectStored(TSet<int32>{7, 5}, {2, 0, 0, 0, 5, 0, 0, 0, 7, 0, 0, 0});
    // Keys are ordered as signed numbers, so -1 goes before 9 although its stored byte, 0xFF, is
    // the larger.
    ExpectStored(TMap<int8, uint8>{{9, 1}, {-1, 2}}, {2, 0, 0, 0, 0xFF, 2, 9, 1});
}

TEST(ArchiveTest, NestedContainersRoundTrip)
{
    TMap<FString, TArray<int32>> Lists{{"x", {1, 2}}, {"y", {}}};
    TArray<TSet<FName>> Sets{{FName("A"), FName("B")}, {}};
    TArray<uint8> Bytes;
    {
        FMemoryWriter Writer(Bytes);
        Writer << Lists << Sets;
    }
    // Both targets hold entries that the stored data lacks, so a load that merged instead of
    // replacing would fail the comparison.
    TMap<FString, TArray<int32>> LoadedLists{{"z", {9}}};
    TArray<TSet<FName>> LoadedSets{{FName("Z")}};
    FMemoryReader Reader(Bytes);
    Reader << LoadedLists << LoadedSets;
    EXPECT_FALSE(Reader.IsError());
    // Reaching the end without an error shows that the load took exactly the bytes the save wrote,
    // with the empty inner containers included.
    EXPECT_TRUE(Reader.AtEnd());
    EXPECT_EQ(LoadedLists, Lists);
    EXPECT_EQ(LoadedSets, Sets);
}

TEST(ArchiveTest, LoadingReplacesWhatTheContainerHeld)
{
    TArray<int32> Array{1, 2, 3};
    EXPECT_TRUE(LoadBytes({1, 0, 0, 0, 9, 0, 0, 0}, Array));
    EXPECT_EQ(Array, (TArray<int32>{9}));
    TMap<int32, int32> Map{{1, 1}};
    // A zero count is valid data and empties the map; it is not the same as a refused count, which
    // leaves the map as it was.
    EXPECT_TRUE(LoadBytes({0, 0, 0, 0}, Map));
    EXPECT_TRUE(Map.empty());
}

TEST(ArchiveTest, RepeatedKeysKeepTheLastValueAndSetsHoldEntriesOnce)
{
    TMap<int32, int32> Map;
    // The bytes hold 1 to 10 and then 1 to 20; the later pair overwrites the earlier one without
    // an error, so the map ends smaller than its stored count.
    EXPECT_TRUE(LoadBytes({2, 0, 0, 0, 1, 0, 0, 0, 10, 0, 0, 0, 1, 0, 0, 0, 20, 0, 0, 0}, Map));
    EXPECT_EQ(Map, (TMap<int32, int32>{{1, 20}}));
    TSet<FString> Set;
    // "a" and "A" are equal strings, since string comparison ignores case, so the set keeps one of
    // them.
    EXPECT_TRUE(LoadBytes({2, 0, 0, 0, 2, 0, 0, 0, 'a', 0, 2, 0, 0, 0, 'A', 0}, Set));
    EXPECT_EQ(Set.size(), 1u);
}

TEST(ArchiveTest, CountsTheBytesCannotHoldAreRefusedBeforeAnything)
{
    // The first three counts are -1, the lowest int32 and the highest int32. The highest
    // multiplied by a four-byte width no longer fits 32 bits, so a check done in that width could
    // let it through.
    const TArray<uint8> Cases[] = {
        {0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0},
        {0x00, 0x00, 0x00, 0x80, 1, 0, 0, 0},
        {0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0},
        // Five entries need more than the four bytes left, whether each takes one or four.
        {5, 0, 0, 0, 1, 0, 0, 0},
    };
    for (const TArray<uint8>& Stored : Cases)
    {
        // Old contents must survive in each container: clearing or resizing before the count is
        // checked would show here.
        TArray<int32> Array{5, 6};
        EXPECT_FALSE(LoadBytes(Stored, Array));
        EXPECT_EQ(Array, (TArray<int32>{5, 6}));
        TArray<uint8> Raw{7};
        EXPECT_FALSE(LoadBytes(Stored, Raw));
        EXPECT_EQ(Raw, (TArray<uint8>{7}));
        TMap<int32, int32> Map{{1, 2}};
        EXPECT_FALSE(LoadBytes(Stored, Map));
        EXPECT_EQ(Map, (TMap<int32, int32>{{1, 2}}));
        TSet<FString> Set{"kept"};
        EXPECT_FALSE(LoadBytes(Stored, Set));
        EXPECT_EQ(Set, (TSet<FString>{"kept"}));
    }
}

TEST(ArchiveTest, AnOverstatedCountStopsWhereTheBytesRunOut)
{
    // Each record takes four bytes but may count as one, so the count passes the first check; reading must
    // still stop at the end of the data instead of making a thousand records.
    TArray<uint8> Stored{0xE8, 0x03, 0, 0};
    // The count is 1000 and 1000 bytes follow, so it passes at one byte an entry.
    Stored.resize(4 + 1000, 0);
    TArray<FBwLooseRecord> Records;
    EXPECT_FALSE(LoadBytes(Stored, Records));
    // 1000 bytes hold 250 records of four bytes; the read of the next one fails and must end the
    // loop.
    EXPECT_LE(Records.size(), 250u);
}

TEST(ArchiveTest, CheckLoadCountMeasuresTheBytesLeft)
{
    const TArray<uint8> Bytes(10, 0);
    FMemoryReader Reader(Bytes);
    Reader.Seek(2);
    // Eight of the ten bytes are left after the seek, and two entries of four bytes use them
    // exactly.
    EXPECT_TRUE(Reader.CheckLoadCount(2, 4));
    EXPECT_TRUE(Reader.CheckLoadCount(0, 4));
    EXPECT_FALSE(Reader.IsError());
    // Three entries of three bytes need nine, one more than is left. The refusal also sets the
    // reader's error, so a caller need not do it.
    EXPECT_FALSE(Reader.CheckLoadCount(3, 3));
    EXPECT_TRUE(Reader.IsError());

    TArray<uint8> Out;
    FMemoryWriter Writer(Out);
    // A writer has no stored bytes to measure against, so even 2^30 entries of eight bytes pass
    // and set no error.
    EXPECT_TRUE(Writer.CheckLoadCount(1 << 30, 8));
    EXPECT_FALSE(Writer.IsError());
}
