#include "Hash/XxHash.h"

#include <gtest/gtest.h>

TEST(XxHashTest, HashBufferIsXxh3WithSeedZero)
{
    // The empty input's value is XXH3's published one; the others were taken once from xxhsum's algorithm.
    EXPECT_EQ(FXxHash64::HashBuffer("", 0).Hash, 0x2D06800538D394C2ull);
    EXPECT_EQ(FXxHash64::HashBuffer("abc", 3).Hash, 0x78AF5F94892F3950ull);
    uint8 Bytes[300];
    for (int32 Index = 0; Index < 300; ++Index)
    {
        Bytes[Index] = static_cast<uint8>(Index % 251);
    }
    EXPECT_EQ(FXxHash64::HashBuffer(Bytes, 300).Hash, 0xFDDA6967CF021DBCull);
    EXPECT_EQ(FXxHash64::HashBuffer(nullptr, 5), FXxHash64::HashBuffer("", 0));
}
