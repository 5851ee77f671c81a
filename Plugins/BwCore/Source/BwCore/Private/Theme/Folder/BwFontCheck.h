#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

// Reads a font file that anyone may have made before the game takes it: a table directory whose every table lies
// inside the file, then FreeType, which is built for fonts from anywhere: one face it opens, of a sane size,
// whose letters, digits and punctuation it can load and outline. False with a reason ("FreeType can't read it as
// a font") otherwise. Any thread.
bool BwCheckUntrustedFont(const TArray<uint8>& Bytes, FString& OutReason);
