/*
 * Checks upper- and lower-case hex text, with leading zeros kept and empty text for null or no
 * bytes.
 */
#include "Hash/HexText.h"
#include "Text/String.h"

#include <gtest/gtest.h>

TEST(HexTextTest, BytesBecomeTwoDigitsEach)
{
    const uint8 Bytes[] = {0x00, 0x0F, 0xA5, 0xFF};
    EXPECT_STREQ(*BytesToHex(Bytes, 4), "000FA5FF");
    EXPECT_STREQ(*BytesToHexLower(Bytes, 4), "000fa5ff");
    EXPECT_STREQ(*BytesToHex(Bytes, 0), "");
    EXPECT_STREQ(*BytesToHexLower(nullptr, 4), "");
}
