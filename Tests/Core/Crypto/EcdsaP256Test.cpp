/*
 * Checks P-256 signing, verifying and key making against fixed vectors and against keys made on
 * the spot. Hex numbers are decoded into byte arrays and messages are hashed with SHA-256 first,
 * so Sign and Verify see the hash and not the text. A public key is X followed by Y and a
 * signature is R followed by S, which is why the second number goes in at offset NumberSize. The
 * tests begin with input that must pass, then spoil one part at a time, so a refusal can be put
 * down to that part.
 */
#include "Crypto/EcdsaP256.h"
#include "Hash/Sha256.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace EcdsaP256TestPrivate
{
// RFC 6979, A.2.5: the P-256 key and its deterministic signatures with SHA-256.
constexpr const char* RfcD = "C9AFA9D845BA75166B5C215767B1D6934E50C3DB36E89B127B8A622B120F6721";
constexpr const char* RfcX = "60FED4BA255A9D31C961EB74C6356D68C049B8923B61FA6CE669622E60F29FB6";
constexpr const char* RfcY = "7903FE1008B8BC99A41AE9E95628BC64F2F1B20C2D7E9F5177A3C294D4462299";
// The curve's order n: an s of n is no signature.
constexpr const char* Order = "FFFFFFFF00000000FFFFFFFFFFFFFFFFBCE6FAADA7179E84F3B9CAC2FC632551";

// Out's size is deduced from the array passed. At is a byte offset, which lets two numbers share
// one array. The caller must keep At plus half the text's length within Size.
template <int32 Size>
void FromHex(const std::string& Hex, uint8 (&Out)[Size], const int32 At = 0)
{
    // Two digits make one byte: "C9" at Index 0 becomes 0xC9 in Out[At], and the pair at Index 2
    // goes to Out[At + 1]. Testing Index + 1 keeps a lone last digit from being read as a pair and
    // ends the loop at once for empty text.
    for (size_t Index = 0; Index + 1 < Hex.size(); Index += 2)
    {
        Out[At + static_cast<int32>(Index / 2)] = static_cast<uint8>(std::stoi(Hex.substr(Index, 2), nullptr, 16));
    }
}

struct FRfcKey
{
    uint8 D[FEcdsaP256::NumberSize] = {};
    uint8 Public[FEcdsaP256::PublicKeySize] = {};

    FRfcKey()
    {
        FromHex(RfcD, D);
        FromHex(RfcX, Public);
        FromHex(RfcY, Public, FEcdsaP256::NumberSize);
    }
};

// The hash comes back through Out because ASSERT_TRUE can only stand in a function that returns
// void. A failure ends this helper, not the test that called it.
void Digest(const std::string& Message, uint8 (&Out)[FEcdsaP256::DigestSize])
{
    ASSERT_TRUE(FSha256::HashBuffer(Message.data(), static_cast<int64>(Message.size()), Out));
}
} // namespace EcdsaP256TestPrivate

using namespace EcdsaP256TestPrivate;

TEST(EcdsaP256Test, TheRfc6979SignaturesVerifyAndAnyChangedByteFails)
{
    struct FCase
    {
        const char* Message;
        const char* R;
        const char* S;
    };
    const FCase Cases[] = {
        {"sample", "EFD48B2AACB6A8FD1140DD9CD45E81D69D2C877B56AAF991C34D0EA84EAF3716",
         "F7CB1C942D657C41D436C7A1B6E29F65F3E900DBB9AFF4064DC4AB2F843ACDA8"},
        {"test", "F1ABB023518351CD71D881567B1EA663ED3EFCF6C5132B354F28D3B0B7D38367",
         "019F4113742A2B14BD25926B49C649155F267E60D3814B4C0CC84250E46F0083"},
    };
    const FRfcKey Key;
    for (const FCase& Case : Cases)
    {
        uint8 Hash[FEcdsaP256::DigestSize];
        Digest(Case.Message, Hash);
        uint8 Signature[FEcdsaP256::SignatureSize];
        FromHex(Case.R, Signature);
        FromHex(Case.S, Signature, FEcdsaP256::NumberSize);
        EXPECT_TRUE(FEcdsaP256::Verify(Key.Public, Hash, Signature)) << Case.Message;

        // These are the first and last bytes of R (0 and 31) and of S (32 and 63), so a check that
        // skipped an end of either number would show.
        for (const int32 Byte : {0, 31, 32, 63})
        {
            uint8 Changed[FEcdsaP256::SignatureSize];
            std::memcpy(Changed, Signature, sizeof(Changed));
            Changed[Byte] ^= 0x01;
            EXPECT_FALSE(FEcdsaP256::Verify(Key.Public, Hash, Changed)) << Case.Message << " byte " << Byte;
        }
        uint8 OtherHash[FEcdsaP256::DigestSize];
        std::memcpy(OtherHash, Hash, sizeof(OtherHash));
        // Now the signature is whole and the hash differs in one bit, which shows that the
        // signature is tied to the hash.
        OtherHash[7] ^= 0x80;
        EXPECT_FALSE(FEcdsaP256::Verify(Key.Public, OtherHash, Signature)) << Case.Message;
    }
}

TEST(EcdsaP256Test, NumbersOutsideTheCurveOrItsOrderAreNoSignatureOrKey)
{
    const FRfcKey Key;
    uint8 Hash[FEcdsaP256::DigestSize];
    Digest("sample", Hash);
    uint8 Signature[FEcdsaP256::SignatureSize];
    FromHex("EFD48B2AACB6A8FD1140DD9CD45E81D69D2C877B56AAF991C34D0EA84EAF3716", Signature);
    FromHex("F7CB1C942D657C41D436C7A1B6E29F65F3E900DBB9AFF4064DC4AB2F843ACDA8", Signature, FEcdsaP256::NumberSize);

    uint8 ZeroR[FEcdsaP256::SignatureSize];
    std::memcpy(ZeroR, Signature, sizeof(ZeroR));
    // Only the R half is cleared. S keeps its good value, so the refusal must come from R, which
    // has to lie between 1 and n - 1.
    std::memset(ZeroR, 0, FEcdsaP256::NumberSize);
    EXPECT_FALSE(FEcdsaP256::Verify(Key.Public, Hash, ZeroR));
    uint8 OrderS[FEcdsaP256::SignatureSize];
    std::memcpy(OrderS, Signature, sizeof(OrderS));
    // S becomes exactly n, the first value above the allowed range. A check written as "greater
    // than n" would let it through.
    FromHex(Order, OrderS, FEcdsaP256::NumberSize);
    EXPECT_FALSE(FEcdsaP256::Verify(Key.Public, Hash, OrderS));

    // Y one more than the curve's point: no point at all.
    uint8 OffCurve[FEcdsaP256::PublicKeySize];
    std::memcpy(OffCurve, Key.Public, sizeof(OffCurve));
    // Only the lowest bit of Y changes, from a last byte of 0x99 to 0x98. One X has just two
    // fitting Y values, y and p - y, and this is neither.
    OffCurve[FEcdsaP256::PublicKeySize - 1] ^= 0x01;
    EXPECT_FALSE(FEcdsaP256::Verify(OffCurve, Hash, Signature));
    uint8 Made[FEcdsaP256::SignatureSize];
    // The private number is the right one here, so the refusal shows that Sign looks at the public
    // key too before it signs.
    EXPECT_EQ(FEcdsaP256::Sign(Key.D, OffCurve, Hash, Made), FEcdsaP256::ESignResult::KeyRefused);
    const uint8 Zeros[FEcdsaP256::PublicKeySize] = {};
    EXPECT_FALSE(FEcdsaP256::Verify(Zeros, Hash, Signature));
}

TEST(EcdsaP256Test, ASignatureMadeVerifiesWithItsKeyOnlyAndAMismatchedPairIsRefused)
{
    const FRfcKey Key;
    uint8 Hash[FEcdsaP256::DigestSize];
    Digest("Brambleward", Hash);
    uint8 First[FEcdsaP256::SignatureSize];
    uint8 Second[FEcdsaP256::SignatureSize];
    ASSERT_EQ(FEcdsaP256::Sign(Key.D, Key.Public, Hash, First), FEcdsaP256::ESignResult::Signed);
    ASSERT_EQ(FEcdsaP256::Sign(Key.D, Key.Public, Hash, Second), FEcdsaP256::ESignResult::Signed);
    EXPECT_TRUE(FEcdsaP256::Verify(Key.Public, Hash, First));
    EXPECT_TRUE(FEcdsaP256::Verify(Key.Public, Hash, Second));
    // With random nonces the bytes can't be compared with a fixed answer, hence the two Verify
    // calls above. Equal bytes would mean a nonce used twice, and two hashes signed with one nonce
    // give the private number away.
    EXPECT_NE(std::memcmp(First, Second, sizeof(First)), 0) << "each signature takes a fresh nonce";

    uint8 OtherD[FEcdsaP256::NumberSize];
    uint8 OtherPublic[FEcdsaP256::PublicKeySize];
    ASSERT_TRUE(FEcdsaP256::MakeKey(OtherD, OtherPublic));
    // Makes sure the new key really differs, or the refusal on the next line would prove nothing.
    EXPECT_NE(std::memcmp(OtherPublic, Key.Public, sizeof(OtherPublic)), 0);
    EXPECT_FALSE(FEcdsaP256::Verify(OtherPublic, Hash, First));
    uint8 Made[FEcdsaP256::SignatureSize];
    ASSERT_EQ(FEcdsaP256::Sign(OtherD, OtherPublic, Hash, Made), FEcdsaP256::ESignResult::Signed);
    EXPECT_TRUE(FEcdsaP256::Verify(OtherPublic, Hash, Made));
    // Made still holds the good signature from the call above. That order matters: the zeros found
    // below can then only come from the refused call clearing the buffer.
    EXPECT_EQ(FEcdsaP256::Sign(OtherD, Key.Public, Hash, Made), FEcdsaP256::ESignResult::KeyRefused);
    const uint8 Zeros[FEcdsaP256::SignatureSize] = {};
    EXPECT_EQ(std::memcmp(Made, Zeros, sizeof(Made)), 0) << "a refused key leaves no signature behind";
}
