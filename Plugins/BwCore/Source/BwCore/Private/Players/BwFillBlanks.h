#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"

// The line with each "{name}" blank whose name the map holds (names compared ignoring case) replaced by its
// text, and "a " before a filled word that starts with a vowel turned into "an ". A blank the map lacks, and a
// "{" without its "}", stay as written. The caster, the AI teammates and the tutor fill their lines this way.
FString BwFillBlanks(const FString& Line, const TMap<FString, FString>& Blanks);
