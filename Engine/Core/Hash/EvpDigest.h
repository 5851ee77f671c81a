#pragma once

#include "CoreTypes.h"

// One-shot digest through OpenSSL's EVP interface, shared by the MD5 and SHA-256 wrappers. AlgorithmName is
// OpenSSL's ("MD5", "SHA256"); OutDigest must hold DigestSize bytes, the algorithm's exact output size. False,
// with the digest zeroed and a log line, when OpenSSL refuses or the input is no buffer (a negative length,
// or no data with a positive length).
bool BwEvpDigest(const char* AlgorithmName, const void* Data, int64 Length, uint8* OutDigest, uint32 DigestSize);
