#pragma once

#include "CoreTypes.h"

class FString;

struct FMD5
{
    static constexpr uint32 DigestSize = 16;

    // False, with a zeroed digest, when the digest can't be made.
    static bool HashBuffer(const void* Data, int64 Length, uint8 (&OutDigest)[DigestSize]);

    // The digest as 32 lower-case hexadecimal digits of the text taken as 8-bit characters, as the engine's
    // HashAnsiString does: each character above 127 becomes "?". Empty when the digest can't be made.
    static FString HashAnsiString(const FString& Text);
};
