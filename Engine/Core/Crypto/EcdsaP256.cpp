/*
 * Turns raw 32-byte big-endian numbers into OpenSSL's keys and DER signatures and back, so callers
 * handle fixed-size arrays only. Verify and Sign both import their key through ImportKey, which
 * also checks it, then run the EVP operation on a context made from that key. Signatures cross
 * over in MakeDerSignature before verifying and in ReadDerSignature after signing, while MakeKey
 * reads the numbers straight out of a generated key. OpenSSL objects are held by unique_ptr
 * owners, so early returns release them, and the functions share no state of their own.
 */
#include "Crypto/EcdsaP256.h"

#include <bit>
#include <cstring>
#include <memory>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <vector>

namespace BwEcdsaP256Private
{
constexpr char GroupName[] = "P-256";
// An uncompressed point: the tag byte 4, then X and Y.
constexpr uint8 UncompressedTag = 0x04;

// The owners below call their deleter only for a non-null pointer, so a failed OpenSSL call can be
// stored as it is.
struct FKeyDeleter
{
    void operator()(EVP_PKEY* Key) const { EVP_PKEY_free(Key); }
};
struct FContextDeleter
{
    void operator()(EVP_PKEY_CTX* Context) const { EVP_PKEY_CTX_free(Context); }
};
struct FSignatureDeleter
{
    void operator()(ECDSA_SIG* Signature) const { ECDSA_SIG_free(Signature); }
};
struct FNumberDeleter
{
    // Private numbers pass through here too: clear before freeing.
    void operator()(BIGNUM* Number) const { BN_clear_free(Number); }
};
using FKey = std::unique_ptr<EVP_PKEY, FKeyDeleter>;
using FContext = std::unique_ptr<EVP_PKEY_CTX, FContextDeleter>;
using FSignature = std::unique_ptr<ECDSA_SIG, FSignatureDeleter>;
using FNumber = std::unique_ptr<BIGNUM, FNumberDeleter>;

// A new key pair, made as EVP_EC_gen makes one but without its variadic call, which libcrypto, opened on first use
// (Crypto/CryptoLibrary.cpp), has no va_list form of to pass on to. Null when it can't be made.
FKey GenerateKey()
{
    const FContext Context(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
    EVP_PKEY* Made = nullptr;
    // The group can be set only after keygen_init has put the context in generation mode, and EC
    // generation needs a group.
    if (Context && EVP_PKEY_keygen_init(Context.get()) == 1 &&
        EVP_PKEY_CTX_set_group_name(Context.get(), GroupName) == 1)
    {
        // Left null when it fails.
        EVP_PKEY_generate(Context.get(), &Made);
    }
    return FKey(Made);
}

// A key from raw numbers; with PrivateKey, a key pair whose parts are checked to be one key. Null when refused.
FKey ImportKey(const uint8* PublicKey, const uint8* PrivateKey)
{
    // OpenSSL takes the public point as one octet string: 1 tag byte and 64 bytes of X and Y, 65
    // in all.
    uint8 Point[1 + FEcdsaP256::PublicKeySize];
    Point[0] = UncompressedTag;
    std::memcpy(Point + 1, PublicKey, FEcdsaP256::PublicKeySize);
    // OpenSSL's number parameters are unsigned integers in the machine's byte order.
    uint8 NativeD[FEcdsaP256::NumberSize] = {};
    if (PrivateKey)
    {
        for (int32 Index = 0; Index < FEcdsaP256::NumberSize; ++Index)
        {
            // On a little-endian machine the bytes are reversed: NativeD[0] takes PrivateKey[31],
            // the least significant byte, and NativeD[31] takes PrivateKey[0].
            const int32 From = std::endian::native == std::endian::little ? FEcdsaP256::NumberSize - 1 - Index : Index;
            NativeD[Index] = PrivateKey[From];
        }
    }
    // Room for the most that is used: group, public point, private number and the end marker.
    // Without a private key the end marker sits at index 2.
    OSSL_PARAM Params[4];
    int32 Count = 0;
    // The length 0 makes OpenSSL measure the string itself. These entries hold pointers, not
    // copies, so GroupName, Point and NativeD must outlive the fromdata call.
    Params[Count++] = OSSL_PARAM_construct_utf8_string(OSSL_PKEY_PARAM_GROUP_NAME, const_cast<char*>(GroupName), 0);
    Params[Count++] = OSSL_PARAM_construct_octet_string(OSSL_PKEY_PARAM_PUB_KEY, Point, sizeof(Point));
    if (PrivateKey)
    {
        Params[Count++] = OSSL_PARAM_construct_BN(OSSL_PKEY_PARAM_PRIV_KEY, NativeD, sizeof(NativeD));
    }
    Params[Count] = OSSL_PARAM_construct_end();
    const FContext Context(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
    EVP_PKEY* Made = nullptr;
    const bool bMade =
        Context && EVP_PKEY_fromdata_init(Context.get()) == 1 &&
        EVP_PKEY_fromdata(Context.get(), &Made, PrivateKey ? EVP_PKEY_KEYPAIR : EVP_PKEY_PUBLIC_KEY, Params) == 1;
    // Wiped only now because Params points into NativeD until the import is done, and before any
    // return so that a refused key leaves no copy here either.
    FEcdsaP256::Wipe(NativeD, sizeof(NativeD));
    FKey Key(bMade ? Made : nullptr);
    if (!Key)
    {
        return nullptr;
    }
    const FContext Check(EVP_PKEY_CTX_new_from_pkey(nullptr, Key.get(), nullptr));
    // A point must lie on the curve; a pair's public part must be its private part times the generator.
    const bool bSound =
        Check && (PrivateKey ? EVP_PKEY_pairwise_check(Check.get()) : EVP_PKEY_public_check(Check.get())) == 1;
    return bSound ? std::move(Key) : nullptr;
}

bool WriteNumber(const BIGNUM* Number, uint8* Out)
{
    // Pads with leading zeros to the full width, so the number 1 is written as 31 zero bytes and
    // then 1. A number too big for 32 bytes gives -1 and so false.
    return Number && BN_bn2binpad(Number, Out, FEcdsaP256::NumberSize) == FEcdsaP256::NumberSize;
}

// r and s from the DER form OpenSSL signs in.
bool ReadDerSignature(const std::vector<uint8>& Der, uint8 (&OutSignature)[FEcdsaP256::SignatureSize])
{
    // d2i moves the pointer it is given past what it read, so it gets a separate cursor.
    const unsigned char* Cursor = Der.data();
    const FSignature Signature(d2i_ECDSA_SIG(nullptr, &Cursor, static_cast<long>(Der.size())));
    if (!Signature)
    {
        return false;
    }
    const BIGNUM* R = nullptr;
    const BIGNUM* S = nullptr;
    // R and S are only lent: Signature still owns them, so they are not freed here and must not be
    // used after it.
    ECDSA_SIG_get0(Signature.get(), &R, &S);
    return WriteNumber(R, OutSignature) && WriteNumber(S, OutSignature + FEcdsaP256::NumberSize);
}

// The DER form OpenSSL verifies, from r and s; empty when they can't be held.
std::vector<uint8> MakeDerSignature(const uint8 (&Signature)[FEcdsaP256::SignatureSize])
{
    FSignature Made(ECDSA_SIG_new());
    BIGNUM* const R = BN_bin2bn(Signature, FEcdsaP256::NumberSize, nullptr);
    BIGNUM* const S = BN_bin2bn(Signature + FEcdsaP256::NumberSize, FEcdsaP256::NumberSize, nullptr);
    // ECDSA_SIG_set0 takes ownership of R and S only when it succeeds. Until then they are freed
    // by hand, which is fine for a null one; afterwards Made frees them.
    if (!Made || !R || !S || ECDSA_SIG_set0(Made.get(), R, S) != 1)
    {
        BN_free(R);
        BN_free(S);
        return {};
    }
    // With no output buffer this call only measures the encoding; the second one writes it and
    // moves Cursor.
    const int Length = i2d_ECDSA_SIG(Made.get(), nullptr);
    if (Length <= 0)
    {
        return {};
    }
    std::vector<uint8> Der(static_cast<size_t>(Length));
    unsigned char* Cursor = Der.data();
    return i2d_ECDSA_SIG(Made.get(), &Cursor) == Length ? Der : std::vector<uint8>();
}
} // namespace BwEcdsaP256Private

bool FEcdsaP256::Verify(const uint8 (&PublicKey)[PublicKeySize], const uint8 (&Digest)[DigestSize],
                        const uint8 (&Signature)[SignatureSize])
{
    using namespace BwEcdsaP256Private;
    const FKey Key = ImportKey(PublicKey, nullptr);
    const std::vector<uint8> Der = MakeDerSignature(Signature);
    if (!Key || Der.empty())
    {
        return false;
    }
    const FContext Context(EVP_PKEY_CTX_new_from_pkey(nullptr, Key.get(), nullptr));
    // EVP_PKEY_verify gives 1 for a match, 0 for a mismatch and may give a negative number for an
    // error, so the result must be compared with 1, not tested as a bool.
    return Context && EVP_PKEY_verify_init(Context.get()) == 1 &&
           EVP_PKEY_verify(Context.get(), Der.data(), Der.size(), Digest, DigestSize) == 1;
}

FEcdsaP256::ESignResult FEcdsaP256::Sign(const uint8 (&PrivateKey)[NumberSize], const uint8 (&PublicKey)[PublicKeySize],
                                         const uint8 (&Digest)[DigestSize], uint8 (&OutSignature)[SignatureSize])
{
    using namespace BwEcdsaP256Private;
    std::memset(OutSignature, 0, SignatureSize);
    // ImportKey gives null both for a bad key and for a library that can't make a context. Trying
    // a context first lets the two be reported apart.
    const FContext Probe(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
    if (!Probe)
    {
        return ESignResult::CouldNotStart;
    }
    const FKey Key = ImportKey(PublicKey, PrivateKey);
    if (!Key)
    {
        return ESignResult::KeyRefused;
    }
    const FContext Context(EVP_PKEY_CTX_new_from_pkey(nullptr, Key.get(), nullptr));
    size_t Length = 0;
    // Without a buffer, EVP_PKEY_sign gives the largest size a signature may take, not the size of
    // this one.
    if (!Context || EVP_PKEY_sign_init(Context.get()) != 1 ||
        EVP_PKEY_sign(Context.get(), nullptr, &Length, Digest, DigestSize) != 1 || Length == 0)
    {
        return ESignResult::CouldNotSign;
    }
    std::vector<uint8> Der(Length);
    if (EVP_PKEY_sign(Context.get(), Der.data(), &Length, Digest, DigestSize) != 1)
    {
        return ESignResult::CouldNotSign;
    }
    // Length now holds the bytes really written, often fewer than the maximum because DER drops
    // needless leading zeros of r and s.
    Der.resize(Length);
    return ReadDerSignature(Der, OutSignature) ? ESignResult::Signed : ESignResult::CouldNotSign;
}

bool FEcdsaP256::MakeKey(uint8 (&OutPrivateKey)[NumberSize], uint8 (&OutPublicKey)[PublicKeySize])
{
    using namespace BwEcdsaP256Private;
    const FKey Key = GenerateKey();
    BIGNUM* D = nullptr;
    BIGNUM* X = nullptr;
    BIGNUM* Y = nullptr;
    // Each call allocates a number into its null pointer. The chain stops at the first failure,
    // leaving the later pointers null.
    const bool bRead = Key && EVP_PKEY_get_bn_param(Key.get(), OSSL_PKEY_PARAM_PRIV_KEY, &D) == 1 &&
                       EVP_PKEY_get_bn_param(Key.get(), OSSL_PKEY_PARAM_EC_PUB_X, &X) == 1 &&
                       EVP_PKEY_get_bn_param(Key.get(), OSSL_PKEY_PARAM_EC_PUB_Y, &Y) == 1;
    // Ownership is taken whether or not bRead is true, so numbers read before a failure are
    // cleared and freed too.
    const FNumber OwnD(D);
    const FNumber OwnX(X);
    const FNumber OwnY(Y);
    if (bRead && WriteNumber(D, OutPrivateKey) && WriteNumber(X, OutPublicKey) &&
        WriteNumber(Y, OutPublicKey + NumberSize))
    {
        return true;
    }
    // A later write can fail after the private key was already written, so both outputs are
    // cleared.
    Wipe(OutPrivateKey, NumberSize);
    std::memset(OutPublicKey, 0, PublicKeySize);
    return false;
}

void FEcdsaP256::Wipe(void* const Bytes, const int64 Count)
{
    // The sign is tested before the cast: a Count of -1 would become a huge size_t.
    if (Bytes && Count > 0)
    {
        OPENSSL_cleanse(Bytes, static_cast<size_t>(Count));
    }
}
