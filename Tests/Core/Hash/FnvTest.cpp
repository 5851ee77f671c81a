/*
 * Checks Fnv1a32 against pinned hashes of UTF-8 text, and that passing an earlier hash back in
 * continues it.
 */
#include "Hash/Fnv.h"
#include "HashTestCases.h"
#include "Text/String.h"

#include <gtest/gtest.h>

TEST(FnvTest, Fnv1a32MatchesTheVoiceClipVectors)
{
    // The vectors by which voice clips recorded for one build are found by another.
    ExpectTextHashes([](const FString& Text) { return Fnv1a32(Text); },
                     {
                         {"", 0x811C9DC5u},
                         {"a", 0xE40C292Cu},
                         {"Merge away!", 0xA4E976EEu},
                         {"Caf\xC3\xA9 au lait? Tr\xC3\xA8s bien.", 0xF32E3290u},
                     });
}

TEST(FnvTest, Fnv1a32ContinuesFromAnEarlierHash)
{
    const FString Whole("daily-map:2026-09-30");
    const uint32 Head = Fnv1a32("daily-map:", 10);
    // The head is 10 bytes long, so the rest starts at "2026".
    EXPECT_EQ(Fnv1a32(*Whole + 10, Whole.Len() - 10, Head), Fnv1a32(Whole));
    // Null or a negative length hashes nothing and leaves the starting value.
    EXPECT_EQ(Fnv1a32(nullptr, 4), Fnv1a32OffsetBasis);
    EXPECT_EQ(Fnv1a32("abc", -1), Fnv1a32OffsetBasis);
}
