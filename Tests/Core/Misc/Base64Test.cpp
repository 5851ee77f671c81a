#include "Misc/Base64.h"
#include "Text/String.h"

#include <gtest/gtest.h>

namespace Base64TestPrivate
{
TArray<uint8> BytesOf(const char* Text)
{
    const FString String(Text);
    return TArray<uint8>(String.ToStdString().begin(), String.ToStdString().end());
}
} // namespace Base64TestPrivate

TEST(Base64Test, RfcVectorsBothWays)
{
    struct FCase
    {
        const char* Plain;
        const char* Encoded;
    };
    // RFC 4648, section 10.
    const FCase Cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const FCase& Case : Cases)
    {
        const TArray<uint8> Plain = Base64TestPrivate::BytesOf(Case.Plain);
        EXPECT_STREQ(*FBase64::Encode(Plain), Case.Encoded);
        TArray<uint8> Decoded = {1, 2, 3};
        EXPECT_TRUE(FBase64::Decode(Case.Encoded, Decoded)) << Case.Encoded;
        EXPECT_EQ(Decoded, Plain) << Case.Encoded;
    }
}

TEST(Base64Test, EveryByteValueRoundTrips)
{
    TArray<uint8> Bytes;
    for (int32 Value = 0; Value < 256; ++Value)
    {
        Bytes.push_back(static_cast<uint8>(Value));
    }
    const FString Text = FBase64::Encode(Bytes);
    EXPECT_TRUE(Text.StartsWith("AAECAwQF", ESearchCase::CaseSensitive));
    EXPECT_TRUE(Text.EndsWith("+/w==", ESearchCase::CaseSensitive));
    TArray<uint8> Decoded;
    ASSERT_TRUE(FBase64::Decode(Text, Decoded));
    EXPECT_EQ(Decoded, Bytes);

    // A raw P-256 signature or public key: 64 bytes make 88 characters.
    EXPECT_EQ(FBase64::Encode(TArray<uint8>(64, 0xAB)).Len(), 88);
}

TEST(Base64Test, DecodeRefusesMalformedText)
{
    const char* Texts[] = {
        "Zg=",        // not a multiple of four
        "Zg",         // padding left off
        "Z===",       // too much padding
        "====",       // padding alone
        "Zm=v",       // padding inside the last group
        "Zg==Zg==",   // padding before the end
        "Zm9*",       // outside the alphabet
        "Zm9v\n",     // a trailing line feed is not trimmed here
        " Zm9v",      // nor a leading space
        "Zm9v\nYmFy", // a line break in the middle
        "Zm9-",       // the URL alphabet is not the standard one
        "Zh==",       // "f" with padding bits set: only "Zg==" is "f"
        "Zm9=",       // "fo" with padding bits set: only "Zm8=" is "fo"
    };
    for (const char* Text : Texts)
    {
        TArray<uint8> Decoded = {1, 2, 3};
        EXPECT_FALSE(FBase64::Decode(Text, Decoded)) << Text;
        EXPECT_TRUE(Decoded.empty()) << Text;
    }
    TArray<uint8> Decoded;
    EXPECT_FALSE(FBase64::Decode(FString(std::string("Zm\0v", 4)), Decoded)) << "an embedded zero";
}
