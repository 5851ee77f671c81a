#pragma once

#include "CoreTypes.h"

class FString;

// The engine's CRC functions.
struct FCrc
{
    // The standard reflected CRC-32 (polynomial 0xEDB88320, as zlib's crc32 and IEEE 802.3), continued from a
    // previous result: MemCrc32(B, n, MemCrc32(A, m)) is the CRC of A followed by B. A negative length hashes
    // nothing.
    static uint32 MemCrc32(const void* Data, int64 Length, uint32 Crc = 0);

    // The same CRC over a text's characters as the engine keeps them: each UTF-16 code unit as four bytes,
    // least significant first.
    static uint32 StrCrc32(const FString& Text, uint32 Crc = 0);

    // The engine's old case-insensitive text hash: a to z taken as A to Z, each UTF-16 code unit folded in by
    // its low byte and then its high byte through the engine's CRCTable_DEPRECATED (the MSB-first table of
    // the polynomial 0x04C11DB7, used the reflected way, hence the name). The seeds of AI players and their
    // whims depend on it: keep it bit-exact.
    static uint32 Strihash_DEPRECATED(const FString& Text);
};
