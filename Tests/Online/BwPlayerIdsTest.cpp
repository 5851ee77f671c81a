/*
 * Checks the text rules for ids and addresses on plain strings, with no engine running: what
 * passes as a join code, how an id is read out of a net address, which id a player goes by and
 * what passes as a host address.
 */
#include "Online/BwPlayerIds.h"

#include <gtest/gtest.h>

TEST(BwPlayerIds, JoinCodesAreThirtyTwoHexDigits)
{
    // Spaces around the code and mixed case are accepted; 31 digits or a single "g" are not.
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
    // Starts filled to show that each call replaces the list. It receives the id passed over, if
    // any: a host with "mine" and "code" becomes "eos-code" and "mine" is listed. "EOS-code"
    // differs from "eos-code" only in case, so nothing is listed.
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

// What a join code's host may be: an address to travel to and nothing that could carry a map, options or another
// code.
TEST(BwPlayerIdsTest, AHostAddressIsOnlyAHostAndAPort)
{
    const struct
    {
        const char* Text;
        bool bAddress;
    } Cases[] = {
        {"192.168.1.20:7777", true},
        {"127.0.0.1", true},
        {"[::1]:7777", true},
        {"host-1.example.org:7777", true},
        {"", false},
        {"0123456789abcdef0123456789abcdef", false},
        {"127.0.0.1:7777?listen", false},
        {"/Game/Maps/L_Meadow", false},
        {"127.0.0.1:7777#x", false},
        {"127.0.0.1 7777", false},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwIsHostAddress(Case.Text), Case.bAddress) << Case.Text;
    }
    // Every character is allowed in a host name, so only the length can reject it.
    EXPECT_FALSE(BwIsHostAddress(FString::ChrN(256, 'a'))) << "longer than any host name";
}
