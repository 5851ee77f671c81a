#pragma once

#include "CoreTypes.h"

class FString;

// Two hexadecimal digits per byte, high nibble first: upper case as the engine's BytesToHex, and the
// lower-case form in which digests are written.
FString BytesToHex(const uint8* Bytes, int32 Count);
FString BytesToHexLower(const uint8* Bytes, int32 Count);
