/*
 * Makes a digest through OpenSSL's EVP interface, with the algorithm chosen by name. The caller
 * gets either the full digest and true, or a zeroed buffer, a logged error and false.
 */
#include "Hash/EvpDigest.h"

#include "Log/Log.h"

#include <cstring>
#include <memory>
#include <openssl/evp.h>

namespace BwEvpDigestPrivate
{
struct FMdDeleter
{
    void operator()(EVP_MD* Md) const { EVP_MD_free(Md); }
};

struct FMdContextDeleter
{
    void operator()(EVP_MD_CTX* Context) const { EVP_MD_CTX_free(Context); }
};

// Any early return frees what was acquired, through the two deleters. OutDigest is written only by
// the last step.
bool RunDigest(const char* AlgorithmName, const void* Data, int64 Length, uint8* OutDigest, uint32 DigestSize)
{
    const std::unique_ptr<EVP_MD, FMdDeleter> Md(EVP_MD_fetch(nullptr, AlgorithmName, nullptr));
    // The size must match exactly before anything is written, since the final step writes the
    // algorithm's whole digest into OutDigest whatever room the caller has.
    if (!Md || EVP_MD_get_size(Md.get()) != static_cast<int>(DigestSize))
    {
        return false;
    }
    const std::unique_ptr<EVP_MD_CTX, FMdContextDeleter> Context(EVP_MD_CTX_new());
    if (!Context || EVP_DigestInit_ex2(Context.get(), Md.get(), nullptr) != 1)
    {
        return false;
    }
    const uint8* Bytes = static_cast<const uint8*>(Data);
    while (Length > 0)
    {
        const size_t Piece = Length > 0x40000000 ? size_t{0x40000000} : static_cast<size_t>(Length);
        if (EVP_DigestUpdate(Context.get(), Bytes, Piece) != 1)
        {
            return false;
        }
        Bytes += Piece;
        Length -= static_cast<int64>(Piece);
    }
    unsigned int Written = 0;
    return EVP_DigestFinal_ex(Context.get(), OutDigest, &Written) == 1 && Written == DigestSize;
}
} // namespace BwEvpDigestPrivate

bool BwEvpDigest(const char* AlgorithmName, const void* Data, int64 Length, uint8* OutDigest, uint32 DigestSize)
{
    // Null data is accepted with a length of 0, which gives the algorithm's digest of empty input.
    const bool bValidInput = Length >= 0 && (Data != nullptr || Length == 0);
    if (bValidInput && BwEvpDigestPrivate::RunDigest(AlgorithmName, Data, Length, OutDigest, DigestSize))
    {
        return true;
    }
    // A caller that ignores the result reads zeros, not stale or partial bytes.
    std::memset(OutDigest, 0, DigestSize);
    UE_LOG(LogCore, Error, "Couldn't make the %s digest of %lld bytes.", AlgorithmName, static_cast<long long>(Length));
    return false;
}
