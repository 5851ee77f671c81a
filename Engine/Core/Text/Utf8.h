#pragma once

#include "CoreTypes.h"

#include <string_view>

// Reading and writing UTF-8, the text of every FString.
struct FUtf8
{
    static constexpr uint32 ReplacementCharacter = 0xFFFD;

    // The code point that starts at Index, and Index moved past it. A malformed or cut-off sequence, an
    // overlong form, a surrogate or a value past U+10FFFF gives U+FFFD and moves past one byte only. False at the
    // end of the text.
    static bool DecodeNext(std::string_view Text, size_t& Index, uint32& OutCodepoint);
    // Appends the code point's bytes (U+FFFD for a value that is no code point).
    static void Append(std::string& Text, uint32 Codepoint);
};
