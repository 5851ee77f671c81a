/*
 * Makes MD5 digests of buffers through BwEvpDigest, and of texts by first narrowing them to one
 * byte a character.
 */
#include "Hash/Md5.h"

#include "Hash/EvpDigest.h"
#include "Hash/HexText.h"
#include "Hash/Utf8Units.h"
#include "Text/String.h"

#include <string>

bool FMD5::HashBuffer(const void* Data, int64 Length, uint8 (&OutDigest)[DigestSize])
{
    return BwEvpDigest("MD5", Data, Length, OutDigest, DigestSize);
}

FString FMD5::HashAnsiString(const FString& Text)
{
    std::string Ansi;
    Ansi.reserve(static_cast<size_t>(Text.Len()));
    // One byte per code point, not per UTF-8 byte: a two-byte character adds a single "?".
    BwUtf8::ForEachCodePoint(Text, [&Ansi](uint32 CodePoint)
                             { Ansi += CodePoint > 127 ? '?' : static_cast<char>(CodePoint); });
    uint8 Digest[DigestSize];
    if (!HashBuffer(Ansi.data(), static_cast<int64>(Ansi.size()), Digest))
    {
        return FString();
    }
    return BytesToHexLower(Digest, DigestSize);
}
