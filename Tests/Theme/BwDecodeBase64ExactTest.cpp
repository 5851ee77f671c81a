/*
 * Runs a table of texts through the strict Base64 decoder, checking its answer and the byte count,
 * then compares the decoded bytes with the originals.
 */
#include "Theme/BwDecodeBase64Exact.h"

#include "Misc/Base64.h"

#include <gtest/gtest.h>

TEST(BwDecodeBase64Exact, TakesOnlyStrictBase64OfExactlyTheCountAroundWhiteSpace)
{
    TArray<uint8> ThirtyTwo(32);
    for (size_t Index = 0; Index < ThirtyTwo.size(); ++Index)
    {
        // Gives 1, 8, 15 and so on up to 218, so no two bytes are alike and a swapped or lost one
        // shows.
        ThirtyTwo[Index] = static_cast<uint8>(Index * 7 + 1);
    }
    const FString Text = FBase64::Encode(ThirtyTwo);
    const struct
    {
        FString Given;
        int32 Count;
        bool bDecodes;
    } Cases[] = {
        {Text, 32, true},
        {"  \r\n" + Text + "\n\t ", 32, true},
        {Text, 33, false},
        {Text, 31, false},
        {"", 0, false},
        {"   ", 1, false},
        // "f" is only "Zg==": bits under the padding that aren't zero are refused.
        {"Zg==", 1, true},
        {"Zh==", 1, false},
        {"Zg", 1, false},
        {"Z g==", 1, false},
    };
    for (const auto& Case : Cases)
    {
        // Two stale bytes go in first: a decoder that appended would leave 34 bytes for the
        // 32-byte text.
        TArray<uint8> Out = {9, 9};
        EXPECT_EQ(BwDecodeBase64Exact(Case.Given, Case.Count, Out), Case.bDecodes) << *Case.Given;
        if (Case.bDecodes)
        {
            EXPECT_EQ(static_cast<int32>(Out.size()), Case.Count) << *Case.Given;
        }
    }
    TArray<uint8> Out;
    ASSERT_TRUE(BwDecodeBase64Exact(" " + Text + " ", 32, Out));
    EXPECT_EQ(Out, ThirtyTwo);
}
