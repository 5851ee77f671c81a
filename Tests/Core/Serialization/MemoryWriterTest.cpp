/*
 * Checks that the memory writer starts at the end of the array it is given, overwrites after a
 * seek back, and grows the array once it passes the end. Bad seeks and sizes set an error and
 * leave the bytes alone.
 */
#include "Serialization/MemoryWriter.h"

#include <gtest/gtest.h>

TEST(MemoryWriterTest, AppendsToWhatTheArrayHolds)
{
    TArray<uint8> Bytes{0xAA};
    FMemoryWriter Writer(Bytes, true);
    EXPECT_TRUE(Writer.IsSaving());
    EXPECT_FALSE(Writer.IsLoading());
    EXPECT_TRUE(Writer.IsPersistent());
    EXPECT_EQ(Writer.Tell(), 1);
    uint16 Value = 0x0201;
    Writer << Value;
    EXPECT_EQ(Bytes, (TArray<uint8>{0xAA, 0x01, 0x02}));
    EXPECT_EQ(Writer.TotalSize(), 3);
    EXPECT_FALSE(Writer.IsError());
}

TEST(MemoryWriterTest, SeekingBackFillsInALengthWrittenLater)
{
    TArray<uint8> Bytes;
    FMemoryWriter Writer(Bytes);
    int64 Length = 0;
    // Reserves eight bytes for the length, which is known only after the body is written.
    Writer << Length;
    const int64 BodyStart = Writer.Tell();
    int32 Body = 11;
    Writer << Body;
    const int64 BodyEnd = Writer.Tell();
    // The body runs from 8 to 12, so the length is 4.
    Length = BodyEnd - BodyStart;
    Writer.Seek(0);
    Writer << Length;
    EXPECT_EQ(Writer.Tell(), 8);
    Writer.Seek(BodyEnd);
    EXPECT_EQ(Bytes, (TArray<uint8>{4, 0, 0, 0, 0, 0, 0, 0, 11, 0, 0, 0}));

    // Writing on from a place inside the bytes overwrites them, then grows the array.
    Writer.Seek(10);
    // Eight bytes written at 10 replace the last two of the twelve and add six, giving 18.
    Writer << Length;
    EXPECT_EQ(Bytes.size(), 18u);
    EXPECT_EQ(Bytes[8], 11);
    EXPECT_EQ(Bytes[10], 4);
    EXPECT_FALSE(Writer.IsError());
}

TEST(MemoryWriterTest, SeekPastTheEndAndNegativeSizesAreErrors)
{
    TArray<uint8> Bytes{1, 2};
    FMemoryWriter Writer(Bytes);
    Writer.Seek(3);
    EXPECT_TRUE(Writer.IsError());
    EXPECT_EQ(Writer.Tell(), 2);

    FMemoryWriter Other(Bytes);
    uint8 Byte = 0;
    Other.Serialize(&Byte, -1);
    EXPECT_TRUE(Other.IsError());
    EXPECT_EQ(Bytes.size(), 2u);
}
