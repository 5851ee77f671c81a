/*
 * Checks FMD5 in two forms: HashBuffer fills a caller's digest from raw bytes and returns whether
 * it took them, while HashAnsiString narrows text to one byte per character and returns the hex
 * text.
 */
#include "Hash/Md5.h"
#include "Hash/HexText.h"
#include "Text/String.h"

#include <gtest/gtest.h>

TEST(Md5Test, HashBufferGivesTheRfcDigests)
{
    struct FCase
    {
        const char* Text;
        const char* Expected;
    };
    // RFC 1321's test suite.
    const FCase Cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    };
    for (const FCase& Case : Cases)
    {
        uint8 Digest[FMD5::DigestSize];
        ASSERT_TRUE(FMD5::HashBuffer(Case.Text, FString(Case.Text).Len(), Digest));
        EXPECT_EQ(BytesToHexLower(Digest, FMD5::DigestSize), FString(Case.Expected)) << Case.Text;
    }
}

TEST(Md5Test, HashAnsiStringTakesEightBitCharacters)
{
    EXPECT_EQ(FMD5::HashAnsiString("abc"), FString("900150983cd24fb0d6963f7d28e17f72"));
    // Every character above 127 becomes one "?", whatever its UTF-8 length.
    EXPECT_EQ(FMD5::HashAnsiString("Caf\xC3\xA9 au lait"), FMD5::HashAnsiString("Caf? au lait"));
    EXPECT_EQ(FMD5::HashAnsiString("Caf? au lait"), FString("85e00de6e02253c0d6513c272d38ee06"));
    // One character of four UTF-8 bytes, a surrogate pair in UTF-16, must still become a single
    // "?".
    EXPECT_EQ(FMD5::HashAnsiString("\xF0\x9F\x98\x80"), FMD5::HashAnsiString("?"));
}

TEST(Md5Test, NoBufferIsRefused)
{
    uint8 Digest[FMD5::DigestSize];
    EXPECT_FALSE(FMD5::HashBuffer(nullptr, 3, Digest));
    EXPECT_FALSE(FMD5::HashBuffer("abc", -1, Digest));
    // Digest starts uninitialised, so the zeros asserted here have to be written by the refused
    // calls.
    EXPECT_EQ(BytesToHexLower(Digest, FMD5::DigestSize), FString("00000000000000000000000000000000"));
}
