#pragma once

#include "CoreTypes.h"

struct FSha256
{
    static constexpr uint32 DigestSize = 32;

    // False, with a zeroed digest, when the digest can't be made.
    static bool HashBuffer(const void* Data, int64 Length, uint8 (&OutDigest)[DigestSize]);
};
