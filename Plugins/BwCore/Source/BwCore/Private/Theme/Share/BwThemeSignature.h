#pragma once

#include "CoreTypes.h"
#include "Text/String.h"

// Theme signatures: ECDSA P-256 over the SHA-256 of a fixed preamble and the manifest's fingerprint, stored as
// the Base64 of r and s in the theme's "theme.sig" and checked with the release public key of the theme
// settings (the Base64 of X and Y). The makers sign with a key file, a JSON object {"Curve": "P-256", "D", "X",
// "Y"} of Base64 big-endian numbers, which must be readable by its owner alone. The members of FBwThemeManifest
// that sign and check are defined here too.

// The preamble of the signed text: the format's name and version, 29 characters, then a line feed.
extern const char* const BwThemeSignaturePreamble;

// Whether ReleasePublicKey, trimmed, decodes to exactly 64 bytes.
bool BwHasReleaseKey();
// Trims, decodes Base64 and takes 1 to 32 bytes, left-padded with zeros to 32; false for anything else.
bool BwDecodeKeyCoordinate(const FString& Text, uint8 (&OutBytes)[32]);
// Writes the folder's "theme.sig": the text and a line feed, UTF-8 without a byte-order mark, replacing any.
bool BwWriteThemeSignature(const FString& Folder, const FString& SignatureText);
// A throwaway key pair in a new key file readable by its owner alone; an existing file is never replaced.
// OutPublicKey is what ReleasePublicKey would be for it. False with the error.
bool BwMakeThemeKeyFile(const FString& KeyFile, FString& OutPublicKey, FString& OutError);
