#include "Online/BwPlayerIds.h"

#include <gtest/gtest.h>

TEST(BwPlayerIds, JoinCodesAreThirtyTwoHexDigits)
{
    EXPECT_TRUE(BwIsValidJoinCode("  0123456789abcdefABCDEF0123456789 "));
    EXPECT_FALSE(BwIsValidJoinCode("0123456789abcdef0123456789abcde"));
    EXPECT_FALSE(BwIsValidJoinCode("0123456789abcdef0123456789abcdeg"));
    EXPECT_FALSE(BwIsValidJoinCode(""));
}

TEST(BwPlayerIds, TheEpicIdOfANetAddressIsItsIdInLowerCase)
{
    EXPECT_EQ(BwEpicIdOfNetId("[EOS:0123456789ABCDEF0123456789ABCDEF]"), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(BwEpicIdOfNetId(" eos:0123456789abcdef0123456789abcdef:7777 "), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(BwEpicIdOfNetId("EOS:0123"), "");
    EXPECT_EQ(BwEpicIdOfNetId("192.168.1.4:7777"), "");
}

TEST(BwPlayerIds, ThePlayerIdPrefersTheConnectionThenTheCodeForTheHost)
{
    TArray<FString> Former = {"stale"};
    EXPECT_EQ(BwChoosePlayerId("mine", "code", "abc", true, Former), "eos-abc");
    EXPECT_TRUE(Former.empty());
    EXPECT_EQ(BwChoosePlayerId("mine", "code", "", true, Former), "eos-code");
    EXPECT_EQ(Former, (TArray<FString>{"mine"}));
    EXPECT_EQ(BwChoosePlayerId("mine", "code", "", false, Former), "mine");
    EXPECT_EQ(Former, (TArray<FString>{"eos-code"}));
    EXPECT_EQ(BwChoosePlayerId("EOS-code", "code", "", false, Former), "EOS-code");
    EXPECT_TRUE(Former.empty());
    EXPECT_EQ(BwChoosePlayerId("", "", "", true, Former), "");
    EXPECT_TRUE(Former.empty());
}
