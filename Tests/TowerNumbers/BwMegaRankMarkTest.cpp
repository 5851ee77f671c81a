/*
 * Checks that ranks use up the given words before they go on to letters, hex numbers and shapes.
 */
#include "TowerNumbers/BwMegaRankMark.h"

#include <gtest/gtest.h>

TEST(BwMegaRankMark, WordsThenLettersThenHexThenSymbols)
{
    const TArray<FString> Words = {"Grand", "Great", "Mighty"};
    struct FCase
    {
        int32 Rank;
        const char* Mark;
    };
    // With three words the place in the sequence is the rank minus 4: rank 285 gives 281, which is
    // 0xFF.
    const FCase Cases[] = {
        {0, ""},     {-2, ""},      {1, "Grand"}, {3, "Mighty"}, {4, "A"},    {29, "Z"},
        {30, "0x0"}, {285, "0xFF"}, {286, "●"},   {321, "◥"},    {322, "●●"}, {323, "●▲"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_STREQ(*BwMegaRankMark(Case.Rank, Words), Case.Mark) << Case.Rank;
    }
    EXPECT_STREQ(*BwMegaRankMark(1, {}), "A");
}
