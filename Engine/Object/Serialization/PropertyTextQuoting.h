#pragma once

#include "Text/String.h"

#include <string_view>

// The quoted form of texts inside a structure or container: "say \"hi\"", with \\, \", \n, \r and \t
// escaped, so that a text keeps every character and can't be mistaken for the separators around it.

void AppendQuotedText(const FString& Text, FString& Out);

// Whether a bare word (a name, a path) must be quoted to be read back inside a structure or container: it
// is empty, holds one of , ( ) = " ' \ or a control character, or begins or ends with a space.
bool NeedsQuotesInList(const FString& Text);

// Reads the quoted text that starts at Pos (at its opening quote) and moves Pos past the closing quote. An
// unknown escape stands for the character after the backslash. False when the closing quote is missing.
bool ReadQuotedText(std::string_view Text, size_t& Pos, FString& Out);
