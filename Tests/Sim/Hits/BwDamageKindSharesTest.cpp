#include "Sim/Hits/BwDamageKindShares.h"

#include <gtest/gtest.h>

// The shares keep their first entries inline and the rest in an overflow list: however many were added, the count,
// the emptiness and the entries read the same, and a reset empties both parts.
TEST(BwDamageKindShares, CountsAndReadsEveryEntryInlineOrOverflowedAndAResetEmptiesBoth)
{
    const int32 Counts[] = {0, 1, FBwDamageKindShares::InlineCount, FBwDamageKindShares::InlineCount + 1, 9};
    FBwDamageKindShares Shares;
    for (const int32 Count : Counts)
    {
        SCOPED_TRACE(Count);
        Shares.Reset();
        for (int32 Index = 0; Index < Count; ++Index)
        {
            Shares.Add({static_cast<uint8>(Index + 1), 0.25f * static_cast<float>(Index)});
        }
        EXPECT_EQ(Shares.Num(), Count);
        EXPECT_EQ(Shares.IsEmpty(), Count == 0);
        for (int32 Index = 0; Index < Count; ++Index)
        {
            EXPECT_EQ(Shares[Index].Kind, Index + 1);
            EXPECT_EQ(Shares[Index].Share, 0.25f * static_cast<float>(Index));
        }
    }
    // A reset after an overflow leaves nothing behind, and the next entry is the first again.
    Shares.Reset();
    EXPECT_TRUE(Shares.IsEmpty());
    EXPECT_EQ(Shares.Num(), 0);
    Shares.Add({7, 1.0f});
    EXPECT_FALSE(Shares.IsEmpty());
    ASSERT_EQ(Shares.Num(), 1);
    EXPECT_EQ(Shares[0].Kind, 7);
}
