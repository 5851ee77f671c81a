/*
 * Checks that FUtf8 decodes and writes UTF-8 and puts U+FFFD in place of what can't be
 * represented. DecodeNext moves the caller's index forward and returns false at the end of the
 * text, which ends the loop.
 */
#include "Text/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace BwUtf8Test
{
TEST(Utf8Test, DecodesEveryLengthAndReplacesWhatIsMalformed)
{
    struct FCase
    {
        const char* Name;
        std::string Text;
        std::vector<uint32> Expected;
    };
    // Each rejected byte gives one U+FFFD and decoding resumes at the very next byte, so after a
    // stray E2 both "a" and "b" survive. Some literals are split because a hex escape would
    // swallow a following "a" or "b" as another digit.
    const FCase Cases[] = {
        {"ASCII", "Hg", {'H', 'g'}},
        {"two, three and four bytes", "\xC3\xA9\xE2\x97\x8F\xF0\x9F\x98\x80", {0xE9, 0x25CF, 0x1F600}},
        {"a lone continuation byte",
         "a\x80"
         "b",
         {'a', 0xFFFD, 'b'}},
        {"a sequence cut off at the end", "\xE2\x97", {0xFFFD, 0xFFFD}},
        {"an overlong slash", "\xC0\xAF", {0xFFFD, 0xFFFD}},
        {"a surrogate", "\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
        {"a lead byte before plain text",
         "\xE2"
         "ab",
         {0xFFFD, 'a', 'b'}},
    };
    for (const FCase& Case : Cases)
    {
        std::vector<uint32> Decoded;
        size_t Index = 0;
        uint32 Codepoint = 0;
        while (FUtf8::DecodeNext(Case.Text, Index, Codepoint))
        {
            Decoded.push_back(Codepoint);
        }
        EXPECT_EQ(Decoded, Case.Expected) << Case.Name;
    }
}

TEST(Utf8Test, AppendWritesWhatDecodeReads)
{
    std::string Text;
    // 0xD800 is a surrogate, which UTF-8 can't hold, so EF BF BD is written for it.
    for (const uint32 Codepoint : {0x41u, 0x7FFu, 0x2B22u, 0x10FFFFu, 0xD800u})
    {
        FUtf8::Append(Text, Codepoint);
    }
    EXPECT_EQ(Text, "A\xDF\xBF\xE2\xAC\xA2\xF4\x8F\xBF\xBF\xEF\xBF\xBD");
}
} // namespace BwUtf8Test
