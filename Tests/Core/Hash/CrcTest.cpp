#include "Hash/Crc.h"
#include "HashTestCases.h"
#include "Text/String.h"

#include <cstring>
#include <gtest/gtest.h>

TEST(CrcTest, MemCrc32IsTheStandardCrc32)
{
    const char* Check = "123456789";
    // The check value of CRC-32/ISO-HDLC, which zlib computes.
    EXPECT_EQ(FCrc::MemCrc32(Check, 9), 0xCBF43926u);
    EXPECT_EQ(FCrc::MemCrc32(Check, 0), 0u);
    EXPECT_EQ(FCrc::MemCrc32(Check, -5, 0x1234u), 0x1234u);
    EXPECT_EQ(FCrc::MemCrc32(nullptr, 9, 7u), 7u);
    // A CRC continues from an earlier result.
    EXPECT_EQ(FCrc::MemCrc32(Check + 4, 5, FCrc::MemCrc32(Check, 4)), 0xCBF43926u);
}

TEST(CrcTest, StrCrc32FeedsFourBytesPerCharacter)
{
    // Each UTF-16 code unit as four little-endian bytes through zlib's crc32; past U+FFFF a surrogate pair.
    ExpectTextHashes([](const FString& Text) { return FCrc::StrCrc32(Text); },
                     {
                         {"", 0x00000000u},
                         {"Answer", 0xCD854790u},
                         {"answer", 0x3353B9EAu},
                         {"Caf\xC3\xA9", 0xE5098EB4u},
                         {"\xF0\x9F\x98\x80", 0x64D1CCDDu},
                     });
    const uint8 Wide[8] = {'A', 0, 0, 0, 'b', 0, 0, 0};
    EXPECT_EQ(FCrc::StrCrc32("Ab"), FCrc::MemCrc32(Wide, 8));
    EXPECT_EQ(FCrc::StrCrc32("b", FCrc::StrCrc32("A")), FCrc::StrCrc32("Ab"));
}

TEST(CrcTest, StrihashIsTheEnginesOldCaseInsensitiveHash)
{
    // Worked out with the MSB-first table of 0x04C11DB7 used the reflected way, low byte then high byte.
    ExpectTextHashes(FCrc::Strihash_DEPRECATED, {
                                                    {"", 0x00000000u},
                                                    {"Answer", 0xC5C419A9u},
                                                    {"ANSWER", 0xC5C419A9u},
                                                    {"answer", 0xC5C419A9u},
                                                    {"Marksman+Mortar", 0x06F7F244u},
                                                    {"Caf\xC3\xA9", 0xE9365C06u},
                                                    {"\xF0\x9F\x98\x80", 0xD126802Au},
                                                });
    // Only a to z fold: an accented capital is another character.
    EXPECT_NE(FCrc::Strihash_DEPRECATED("caf\xC3\xA9"), FCrc::Strihash_DEPRECATED("CAF\xC3\x89"));
}

TEST(CrcTest, DamagedUtf8HashesTheSameEachTime)
{
    // A lone continuation byte and a cut-off sequence each stand for one replacement character.
    const FString Damaged("a\x80"
                          "b\xE2\x82");
    EXPECT_EQ(FCrc::Strihash_DEPRECATED(Damaged), FCrc::Strihash_DEPRECATED("A\xEF\xBF\xBD"
                                                                            "B\xEF\xBF\xBD\xEF\xBF\xBD"));
    EXPECT_EQ(FCrc::StrCrc32(Damaged), FCrc::StrCrc32("a\xEF\xBF\xBD"
                                                      "b\xEF\xBF\xBD\xEF\xBF\xBD"));
}
