/*
 * Checks how the memory reader moves through an array, and what it does at the edges. A read or
 * seek that would leave the readable range sets an error that later reads do not clear, and leaves
 * the position where it was. A size limit can shorten that range but not extend it.
 */
#include "Serialization/MemoryReader.h"

#include <gtest/gtest.h>

TEST(MemoryReaderTest, ReadsInOrderAndKnowsItsDirection)
{
    const TArray<uint8> Bytes{1, 0, 0, 0, 0xFF};
    FMemoryReader Reader(Bytes, true);
    EXPECT_TRUE(Reader.IsLoading());
    EXPECT_FALSE(Reader.IsSaving());
    EXPECT_TRUE(Reader.IsPersistent());
    int32 Number = 0;
    uint8 Byte = 0;
    Reader << Number << Byte;
    EXPECT_EQ(Number, 1);
    EXPECT_EQ(Byte, 0xFF);
    EXPECT_EQ(Reader.Tell(), 5);
    EXPECT_TRUE(Reader.AtEnd());
    EXPECT_FALSE(Reader.IsError());
}

TEST(MemoryReaderTest, ReadingPastTheEndYieldsZerosAndStaysInPlace)
{
    const TArray<uint8> Bytes{7, 8};
    FMemoryReader Reader(Bytes);
    int32 Number = -1;
    // Four bytes are asked for and two are left. The read takes neither of them: the -1 becomes 0
    // instead of a partly filled number.
    Reader << Number;
    EXPECT_EQ(Number, 0);
    EXPECT_TRUE(Reader.IsError());
    EXPECT_EQ(Reader.Tell(), 0);

    // The error stays, even though the next read fits.
    uint8 Byte = 0;
    Reader << Byte;
    EXPECT_EQ(Byte, 7);
    EXPECT_TRUE(Reader.IsError());
}

TEST(MemoryReaderTest, NegativeSizesAreErrors)
{
    const TArray<uint8> Bytes{7};
    FMemoryReader Reader(Bytes);
    uint8 Byte = 0;
    Reader.Serialize(&Byte, -1);
    EXPECT_TRUE(Reader.IsError());
    EXPECT_EQ(Reader.Tell(), 0);
}

TEST(MemoryReaderTest, LimitActsAsTheEnd)
{
    const TArray<uint8> Bytes{1, 2, 3, 4};
    FMemoryReader Reader(Bytes);
    Reader.SetLimitSize(2);
    EXPECT_EQ(Reader.TotalSize(), 2);
    int32 Number = 0;
    // The array could supply four bytes, but the limit allows two.
    Reader << Number;
    EXPECT_TRUE(Reader.IsError());
    EXPECT_EQ(Number, 0);

    FMemoryReader Limited(Bytes);
    Limited.SetLimitSize(2);
    uint16 Pair = 0;
    // A read that ends exactly on the limit is still valid.
    Limited << Pair;
    EXPECT_EQ(Pair, 0x0201);
    EXPECT_TRUE(Limited.AtEnd());
    EXPECT_FALSE(Limited.IsError());

    // A limit past the array is the array's end.
    FMemoryReader Wide(Bytes);
    Wide.SetLimitSize(100);
    EXPECT_EQ(Wide.TotalSize(), 4);
}

TEST(MemoryReaderTest, SeekStaysInsideTheBytes)
{
    const TArray<uint8> Bytes{1, 2, 3, 4};
    FMemoryReader Reader(Bytes);
    Reader.Seek(3);
    uint8 Byte = 0;
    Reader << Byte;
    EXPECT_EQ(Byte, 4);
    // The position just after the last byte is allowed; it is the end, not an error.
    Reader.Seek(4);
    EXPECT_TRUE(Reader.AtEnd());
    EXPECT_FALSE(Reader.IsError());

    for (const int64 Outside : {int64(-1), int64(5)})
    {
        FMemoryReader Other(Bytes);
        // Moves off zero first, so that staying in place can be told from falling back to the
        // start.
        Other.Seek(1);
        Other.Seek(Outside);
        EXPECT_TRUE(Other.IsError());
        EXPECT_EQ(Other.Tell(), 1);
    }
}
