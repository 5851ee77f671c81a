#pragma once

#include "Text/String.h"

// How a report file's text string treats line feeds and tabs.
enum class EBwReportBreaks : uint8
{
    // Written as spaces (the curves file's form).
    AsSpaces,
    // Escaped like every other control character.
    Escaped,
};

// A text as a JSON string of the reports the game writes with its own format strings: backslashes doubled,
// double quotes after a backslash, line feeds and tabs as the form says, every other control character as
// \u00XX, anything else (UTF-8 included) as it is; between double quotes.
FString BwQuoteReportText(const FString& Text, EBwReportBreaks Breaks);
