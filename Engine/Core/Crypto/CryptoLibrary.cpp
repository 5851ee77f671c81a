/*
 * Stands between the engine's calls and OpenSSL: each function resolves the library's symbol of
 * its own name into Real and forwards its arguments unchanged. They share the one handle that
 * Crypto() keeps; no other state is held here, so the order of calls (context, init, operation,
 * free) is OpenSSL's own and is not checked. When Real is null the caller gets the value it would
 * test for as failure: null for an object, 0 or -1 for a status or size. Callers need no test for
 * the library itself, but must check each result.
 */
#include "HAL/PlatformProcess.h"

#include <cstring>
#include <initializer_list>
#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/params.h>

// libcrypto is opened on the first digest or signature, not when the program starts: a headless match and most
// games never make one, and the loader would otherwise map and bind the library's several thousand relocations at
// every start. The functions the digests (Hash/EvpDigest.cpp) and the P-256 signatures (Crypto/EcdsaP256.cpp) call
// are defined here under OpenSSL's own names and pass each call on to the library's function; without the library
// each answers as OpenSSL does when it fails, so a digest or a signature is refused, never made up.
namespace BwCryptoLibraryPrivate
{
// The library, opened once.
void* Crypto()
{
    // The first call alone initialises the static, while other threads wait for it. Whatever it
    // returned is kept, a null handle included, so a failed opening is not tried again.
    static void* const Handle = FPlatformProcess::GetDllHandleOnFirstUse("libcrypto.so.3");
    return Handle;
}
} // namespace BwCryptoLibraryPrivate

// Each function looks its target up once.
#define BW_CRYPTO_FUNCTION(Name) BW_LIBRARY_FUNCTION(BwCryptoLibraryPrivate::Crypto(), Name)
// Defines a function that frees an object, or does nothing when Real is null. Without the library
// nothing leaks by this, because the functions here that create objects have then returned null or
// failure.
#define BW_CRYPTO_FREE(Name, Type)                                                                                     \
    void Name(Type* const Object)                                                                                      \
    {                                                                                                                  \
        BW_CRYPTO_FUNCTION(Name);                                                                                      \
        if (Real)                                                                                                      \
        {                                                                                                              \
            Real(Object);                                                                                              \
        }                                                                                                              \
    }

// OpenSSL's headers declare these with C linkage, which the definitions keep.
EVP_MD* EVP_MD_fetch(OSSL_LIB_CTX* const Context, const char* const Algorithm, const char* const Properties)
{
    // The parameter types must stay those of OpenSSL's header. With others this would be a C++
    // overload instead of the definition of the C function. A const on the parameter itself does
    // not change the type.
    BW_CRYPTO_FUNCTION(EVP_MD_fetch);
    return Real ? Real(Context, Algorithm, Properties) : nullptr;
}

BW_CRYPTO_FREE(EVP_MD_free, EVP_MD)

int EVP_MD_get_size(const EVP_MD* const Md)
{
    // The fallback is negative because 0 could be taken for a length.
    BW_CRYPTO_FUNCTION(EVP_MD_get_size);
    return Real ? Real(Md) : -1;
}

EVP_MD_CTX* EVP_MD_CTX_new()
{
    BW_CRYPTO_FUNCTION(EVP_MD_CTX_new);
    return Real ? Real() : nullptr;
}

BW_CRYPTO_FREE(EVP_MD_CTX_free, EVP_MD_CTX)

int EVP_DigestInit_ex2(EVP_MD_CTX* const Context, const EVP_MD* const Md, const OSSL_PARAM Params[])
{
    // Init, update and final run in that order on one context. Each answers 1 on success, so the 0
    // given here stops a caller at whichever step it checks.
    BW_CRYPTO_FUNCTION(EVP_DigestInit_ex2);
    return Real ? Real(Context, Md, Params) : 0;
}

int EVP_DigestUpdate(EVP_MD_CTX* const Context, const void* const Data, const size_t Count)
{
    BW_CRYPTO_FUNCTION(EVP_DigestUpdate);
    return Real ? Real(Context, Data, Count) : 0;
}

int EVP_DigestFinal_ex(EVP_MD_CTX* const Context, unsigned char* const Digest, unsigned int* const Size)
{
    // On the fallback Digest and Size keep what they held, so neither may be used before the
    // result is checked.
    BW_CRYPTO_FUNCTION(EVP_DigestFinal_ex);
    return Real ? Real(Context, Digest, Size) : 0;
}

BIGNUM* BN_bin2bn(const unsigned char* const Bytes, const int Length, BIGNUM* const Into)
{
    // With a null Into the library allocates the number and the caller frees it. The fallback
    // leaves a given Into alone, and it still belongs to the caller.
    BW_CRYPTO_FUNCTION(BN_bin2bn);
    return Real ? Real(Bytes, Length, Into) : nullptr;
}

int BN_bn2binpad(const BIGNUM* const Number, unsigned char* const To, const int Length)
{
    // Fills exactly Length bytes, with zeros in front: 5 in four bytes is 00 00 00 05. Success
    // answers a byte count, so failure has to be negative.
    BW_CRYPTO_FUNCTION(BN_bn2binpad);
    return Real ? Real(Number, To, Length) : -1;
}

// BN_clear_free also wipes the number before releasing it, which private values need.
BW_CRYPTO_FREE(BN_free, BIGNUM)
BW_CRYPTO_FREE(BN_clear_free, BIGNUM)

ECDSA_SIG* ECDSA_SIG_new()
{
    BW_CRYPTO_FUNCTION(ECDSA_SIG_new);
    return Real ? Real() : nullptr;
}

// Frees the two numbers inside as well, so those handed over by ECDSA_SIG_set0 must not be freed
// again.
BW_CRYPTO_FREE(ECDSA_SIG_free, ECDSA_SIG)

void ECDSA_SIG_get0(const ECDSA_SIG* const Signature, const BIGNUM** const OutR, const BIGNUM** const OutS)
{
    BW_CRYPTO_FUNCTION(ECDSA_SIG_get0);
    if (Real)
    {
        Real(Signature, OutR, OutS);
        return;
    }
    // There is no result to test, so the pointers themselves have to show the failure: null
    // instead of whatever the caller's variables held.
    for (const BIGNUM** const Out : {OutR, OutS})
    {
        // OpenSSL lets a caller pass null for a number it does not want.
        if (Out)
        {
            *Out = nullptr;
        }
    }
}

int ECDSA_SIG_set0(ECDSA_SIG* const Signature, BIGNUM* const R, BIGNUM* const S)
{
    // On success the signature owns R and S. On 0, the fallback included, they stay with the
    // caller, who still has to free them.
    BW_CRYPTO_FUNCTION(ECDSA_SIG_set0);
    return Real ? Real(Signature, R, S) : 0;
}

int i2d_ECDSA_SIG(const ECDSA_SIG* const Signature, unsigned char** const Out)
{
    BW_CRYPTO_FUNCTION(i2d_ECDSA_SIG);
    return Real ? Real(Signature, Out) : -1;
}

ECDSA_SIG* d2i_ECDSA_SIG(ECDSA_SIG** const Into, const unsigned char** const In, const long Length)
{
    // On success the library moves *In past the bytes it read, which lets a caller notice trailing
    // data. The fallback moves nothing.
    BW_CRYPTO_FUNCTION(d2i_ECDSA_SIG);
    return Real ? Real(Into, In, Length) : nullptr;
}

EVP_PKEY_CTX* EVP_PKEY_CTX_new_from_name(OSSL_LIB_CTX* const Library, const char* const Name,
                                         const char* const Properties)
{
    BW_CRYPTO_FUNCTION(EVP_PKEY_CTX_new_from_name);
    return Real ? Real(Library, Name, Properties) : nullptr;
}

EVP_PKEY_CTX* EVP_PKEY_CTX_new_from_pkey(OSSL_LIB_CTX* const Library, EVP_PKEY* const Key, const char* const Properties)
{
    // Takes the algorithm from Key, where the function above is given it by name.
    BW_CRYPTO_FUNCTION(EVP_PKEY_CTX_new_from_pkey);
    return Real ? Real(Library, Key, Properties) : nullptr;
}

BW_CRYPTO_FREE(EVP_PKEY_CTX_free, EVP_PKEY_CTX)
BW_CRYPTO_FREE(EVP_PKEY_free, EVP_PKEY)

int EVP_PKEY_CTX_set_group_name(EVP_PKEY_CTX* const Context, const char* const Name)
{
    // Belongs between EVP_PKEY_keygen_init and EVP_PKEY_generate, as the group is set on a context
    // already prepared for generation.
    BW_CRYPTO_FUNCTION(EVP_PKEY_CTX_set_group_name);
    return Real ? Real(Context, Name) : 0;
}

int EVP_PKEY_keygen_init(EVP_PKEY_CTX* const Context)
{
    BW_CRYPTO_FUNCTION(EVP_PKEY_keygen_init);
    return Real ? Real(Context) : 0;
}

int EVP_PKEY_generate(EVP_PKEY_CTX* const Context, EVP_PKEY** const OutKey)
{
    // The fallback does not write OutKey, so a caller that frees the key on every path must start
    // it at null.
    BW_CRYPTO_FUNCTION(EVP_PKEY_generate);
    return Real ? Real(Context, OutKey) : 0;
}

int EVP_PKEY_fromdata_init(EVP_PKEY_CTX* const Context)
{
    BW_CRYPTO_FUNCTION(EVP_PKEY_fromdata_init);
    return Real ? Real(Context) : 0;
}

int EVP_PKEY_fromdata(EVP_PKEY_CTX* const Context, EVP_PKEY** const OutKey, const int Selection, OSSL_PARAM Params[])
{
    // Params is read up to a record with a null key, so the list has to close with
    // OSSL_PARAM_construct_end.
    BW_CRYPTO_FUNCTION(EVP_PKEY_fromdata);
    return Real ? Real(Context, OutKey, Selection, Params) : 0;
}

int EVP_PKEY_get_bn_param(const EVP_PKEY* const Key, const char* const Name, BIGNUM** const OutNumber)
{
    // When *OutNumber is null the library allocates the number, and the caller frees it.
    BW_CRYPTO_FUNCTION(EVP_PKEY_get_bn_param);
    return Real ? Real(Key, Name, OutNumber) : 0;
}

int EVP_PKEY_pairwise_check(EVP_PKEY_CTX* const Context)
{
    // Tests that the private and public halves belong together; the check below looks at the
    // public half alone.
    BW_CRYPTO_FUNCTION(EVP_PKEY_pairwise_check);
    return Real ? Real(Context) : 0;
}

int EVP_PKEY_public_check(EVP_PKEY_CTX* const Context)
{
    BW_CRYPTO_FUNCTION(EVP_PKEY_public_check);
    return Real ? Real(Context) : 0;
}

int EVP_PKEY_sign_init(EVP_PKEY_CTX* const Context)
{
    BW_CRYPTO_FUNCTION(EVP_PKEY_sign_init);
    return Real ? Real(Context) : 0;
}

int EVP_PKEY_sign(EVP_PKEY_CTX* const Context, unsigned char* const Signature, size_t* const SignatureLength,
                  const unsigned char* const Digest, const size_t DigestLength)
{
    // With a null Signature the library only reports the room needed in SignatureLength. The
    // fallback leaves that length untouched, so check the result before sizing a buffer by it.
    BW_CRYPTO_FUNCTION(EVP_PKEY_sign);
    return Real ? Real(Context, Signature, SignatureLength, Digest, DigestLength) : 0;
}

int EVP_PKEY_verify_init(EVP_PKEY_CTX* const Context)
{
    BW_CRYPTO_FUNCTION(EVP_PKEY_verify_init);
    return Real ? Real(Context) : 0;
}

int EVP_PKEY_verify(EVP_PKEY_CTX* const Context, const unsigned char* const Signature, const size_t SignatureLength,
                    const unsigned char* const Digest, const size_t DigestLength)
{
    // A match answers 1, a mismatch 0 and an error a negative number, so -1 keeps a missing
    // library apart from a wrong signature. Callers must compare with 1: in a plain if, -1 counts
    // as true.
    BW_CRYPTO_FUNCTION(EVP_PKEY_verify);
    return Real ? Real(Context, Signature, SignatureLength, Digest, DigestLength) : -1;
}

void OPENSSL_cleanse(void* const Bytes, const size_t Count)
{
    // A secret is wiped with or without the library.
    BW_CRYPTO_FUNCTION(OPENSSL_cleanse);
    if (Real)
    {
        Real(Bytes, Count);
        return;
    }
    // Unlike a memset of memory that is not read again, this call is not optimised away.
    explicit_bzero(Bytes, Count);
}

// The parameters are plain records; without the library a list of them is cut short at the first, which no
// refused call reads anyway.
OSSL_PARAM OSSL_PARAM_construct_utf8_string(const char* const Key, char* const Text, const size_t Size)
{
    // The record keeps the pointer and not a copy, so Text must live until the call that reads the
    // parameters has returned.
    BW_CRYPTO_FUNCTION(OSSL_PARAM_construct_utf8_string);
    return Real ? Real(Key, Text, Size) : OSSL_PARAM{};
}

OSSL_PARAM OSSL_PARAM_construct_octet_string(const char* const Key, void* const Bytes, const size_t Size)
{
    BW_CRYPTO_FUNCTION(OSSL_PARAM_construct_octet_string);
    return Real ? Real(Key, Bytes, Size) : OSSL_PARAM{};
}

OSSL_PARAM OSSL_PARAM_construct_BN(const char* const Key, unsigned char* const Bytes, const size_t Size)
{
    // Bytes are in the machine's own byte order, unlike the big-endian input of BN_bin2bn.
    BW_CRYPTO_FUNCTION(OSSL_PARAM_construct_BN);
    return Real ? Real(Key, Bytes, Size) : OSSL_PARAM{};
}

OSSL_PARAM OSSL_PARAM_construct_end()
{
    // Here the fallback is a proper end marker too: a zeroed record has the null key that ends a
    // list.
    BW_CRYPTO_FUNCTION(OSSL_PARAM_construct_end);
    return Real ? Real() : OSSL_PARAM{};
}

#undef BW_CRYPTO_FREE
#undef BW_CRYPTO_FUNCTION
