/*
 * Checks FSha256::HashBuffer against pinned digests, and which inputs it refuses by returning
 * false.
 */
#include "Hash/Sha256.h"
#include "Hash/HexText.h"
#include "Text/String.h"

#include <gtest/gtest.h>

TEST(Sha256Test, HashBufferGivesTheFipsDigests)
{
    struct FCase
    {
        const char* Text;
        const char* Expected;
    };
    // FIPS 180-2's examples and the digest of nothing.
    const FCase Cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    };
    // The 56-byte text takes two 64-byte blocks: with the padding byte and the 8-byte length it
    // comes to 65.
    for (const FCase& Case : Cases)
    {
        uint8 Digest[FSha256::DigestSize];
        ASSERT_TRUE(FSha256::HashBuffer(Case.Text, FString(Case.Text).Len(), Digest));
        EXPECT_EQ(BytesToHexLower(Digest, FSha256::DigestSize), FString(Case.Expected)) << Case.Text;
    }
}

TEST(Sha256Test, NoBufferIsRefused)
{
    uint8 Digest[FSha256::DigestSize];
    EXPECT_FALSE(FSha256::HashBuffer(nullptr, 1, Digest));
    // Null is refused only with a length that claims bytes; with length 0 it is simply the empty
    // input.
    EXPECT_TRUE(FSha256::HashBuffer(nullptr, 0, Digest));
}
