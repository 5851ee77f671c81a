/*
 * Checks the packet writer and reader against bytes written out by hand, so a change of the wire
 * format shows here even while both sides still agree with each other. Good values go through a
 * writer and back. Broken input goes straight to a reader, which must name the fault and read
 * nothing more.
 */
#include "NetWire.h"

#include <gtest/gtest.h>

#include <limits>

namespace BwNetWireTestPrivate
{
FNetReader ReaderOf(const FNetWriter& Writer)
{
    return FNetReader(Writer.GetData(), Writer.Num());
}

FNetReader ReaderOf(const TArray<uint8>& Bytes)
{
    return FNetReader(Bytes.data(), static_cast<int32>(Bytes.size()));
}

TEST(NetWireTest, NumbersTakeTheirShortestForm)
{
    struct FCase
    {
        int64 Value;
        TArray<uint8> Bytes;
    };
    // Zigzag: 0, -1, 1, -2, ... become 0, 1, 2, 3, ..., seven bits a byte, low bits first.
    const TArray<FCase> Cases = {
        {0, {0x00}},
        {-1, {0x01}},
        {1, {0x02}},
        {63, {0x7e}},
        {-64, {0x7f}},
        {64, {0x80, 0x01}},
        {300, {0xd8, 0x04}},
        {std::numeric_limits<int64>::min(), {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01}},
    };
    for (const FCase& Case : Cases)
    {
        FNetWriter Writer;
        // 300 becomes 600 by zigzag, which is 4 * 128 + 88: 88 with the top bit set gives 0xd8,
        // then comes 0x04. The lowest int64 becomes 2^64 - 1 and needs ten bytes.
        Writer.WriteVarInt(Case.Value);
        EXPECT_EQ(TArray<uint8>(Writer.GetData(), Writer.GetData() + Writer.Num()), Case.Bytes) << Case.Value;
        FNetReader Reader = ReaderOf(Writer);
        EXPECT_EQ(Reader.ReadVarInt(), Case.Value);
        EXPECT_TRUE(Reader.AtEnd());
    }
}

TEST(NetWireTest, WhatCantBeReadSetsTheErrorAndReadsZero)
{
    struct FCase
    {
        const char* Name;
        TArray<uint8> Bytes;
        const char* Error;
    };
    // Nine bytes carry 63 bits, so the tenth has room for bit 63 alone: 0x01 is its largest value,
    // and 0x02 would be bit 64. In the second case each byte promises another, and the last
    // promise isn't kept.
    const TArray<FCase> Cases = {
        {"an empty packet", {}, "ends 1 bytes short"},
        {"a number that never ends", {0x80, 0x80}, "ends 1 bytes short"},
        {"a number past 64 bits", {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x02}, "past 64 bits"},
    };
    for (const FCase& Case : Cases)
    {
        FNetReader Reader = ReaderOf(Case.Bytes);
        EXPECT_EQ(Reader.ReadVarUInt(), 0u) << Case.Name;
        EXPECT_TRUE(Reader.IsError()) << Case.Name;
        EXPECT_TRUE(Reader.GetError().Contains(Case.Error)) << Case.Name << ": " << *Reader.GetError();
        // Nothing more comes once it is in error.
        EXPECT_EQ(Reader.ReadByte(), 0);
        EXPECT_EQ(Reader.GetBytesLeft(), 0);
    }
}

TEST(NetWireTest, StringsAndCountsAreBounded)
{
    FNetWriter Writer;
    Writer.WriteString("Brambleward");
    Writer.WriteString("Ærø");
    FNetReader Reader = ReaderOf(Writer);
    FString Text;
    ASSERT_TRUE(Reader.ReadString(Text, 64, "a name"));
    EXPECT_EQ(Text, "Brambleward");
    ASSERT_TRUE(Reader.ReadString(Text, 64, "a name"));
    EXPECT_EQ(Text, "Ærø");

    struct FCase
    {
        const char* Name;
        TArray<uint8> Bytes;
        const char* Error;
    };
    // The first byte is the length in bytes, and the limit used below is 4. The second case is
    // within it (3) but has one byte left to read. The last case fills it exactly, so its code
    // point is the only thing wrong.
    const TArray<FCase> Cases = {
        {"longer than allowed", {5, 'a', 'b', 'c', 'd', 'e'}, "a name holds 5, more than 4"},
        {"longer than the packet", {3, 'a'}, "more than the 1 bytes left can"},
        {"a zero byte", {2, 'a', 0}, "not well-formed text"},
        {"a lone continuation byte", {1, 0x80}, "not well-formed text"},
        {"an overlong slash", {2, 0xc0, 0xaf}, "not well-formed text"},
        {"a surrogate", {3, 0xed, 0xa0, 0x80}, "not well-formed text"},
        {"past U+10FFFF", {4, 0xf4, 0x90, 0x80, 0x80}, "not well-formed text"},
    };
    for (const FCase& Case : Cases)
    {
        FNetReader Bad = ReaderOf(Case.Bytes);
        FString Out = "kept";
        EXPECT_FALSE(Bad.ReadString(Out, 4, "a name")) << Case.Name;
        EXPECT_TRUE(Bad.GetError().Contains(Case.Error)) << Case.Name << ": " << *Bad.GetError();
    }

    // A count of entries can't promise more than the bytes left hold.
    const TArray<uint8> Count = {200, 1, 0, 0};
    // The bytes 200, 1 read as 72 + 128 = 200 entries. That is under the limit of 1000, so it is
    // the two bytes left that refuse it.
    FNetReader Counted = ReaderOf(Count);
    int32 Entries = 0;
    EXPECT_FALSE(Counted.ReadCount(Entries, 1000, 1, "a list"));
    EXPECT_EQ(Entries, 0);
}

TEST(NetWireTest, ASubReaderStopsAtItsEnd)
{
    const TArray<uint8> Bytes = {1, 2, 3, 4};
    FNetReader Reader = ReaderOf(Bytes);
    FNetReader Part = Reader.ReadSubReader(2);
    // Low byte first: 1, 2 read as 0x0201, which uses up the part. The next read fails though the
    // outer packet goes on.
    EXPECT_EQ(Part.ReadUInt16(), 0x0201);
    EXPECT_EQ(Part.ReadByte(), 0);
    EXPECT_TRUE(Part.IsError());
    EXPECT_EQ(Reader.ReadByte(), 3) << "the outer reader moved past the part and is fine";
    EXPECT_FALSE(Reader.IsError());
    // The outer reader has one byte left, so five can't be cut from it, and now both readers are
    // in error.
    FNetReader TooLong = Reader.ReadSubReader(5);
    EXPECT_TRUE(Reader.IsError());
    EXPECT_TRUE(TooLong.IsError());
}
} // namespace BwNetWireTestPrivate
