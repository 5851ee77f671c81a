/*
 * Makes SHA-256 digests by handing the buffer to the shared BwEvpDigest.
 */
#include "Hash/Sha256.h"

#include "Hash/EvpDigest.h"

bool FSha256::HashBuffer(const void* Data, int64 Length, uint8 (&OutDigest)[DigestSize])
{
    return BwEvpDigest("SHA256", Data, Length, OutDigest, DigestSize);
}
