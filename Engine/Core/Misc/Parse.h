#pragma once

#include "Text/String.h"

#include <string_view>

class FName;

// The engine's command-line parser. Names match ignoring case and only where a switch or value starts (at the
// start, or after a character that is no letter, digit or "_"), never inside quoted text.
struct FParse
{
    // Whether the switch "-Name" stands on its own in the text: "-BwMute" but not "-BwMuted" or "-BwMute=1".
    static bool Param(std::string_view Stream, std::string_view Name);

    // The value after Match (such as "BwEndAtWave="): false, with the output untouched, when Match isn't there.
    // A quoted value runs to its closing quote and loses the quotes. Otherwise the value ends at a blank, and
    // with bShouldStopOnSeparator also at "," or ")"; pass false to read a list "to the next blank".
    static bool Value(std::string_view Stream, std::string_view Match, FString& OutValue,
                      bool bShouldStopOnSeparator = true);
    static bool Value(std::string_view Stream, std::string_view Match, FName& OutValue);
    // Numbers read as FCString does: the leading number of the value, 0 when it is none.
    static bool Value(std::string_view Stream, std::string_view Match, int32& OutValue);
    static bool Value(std::string_view Stream, std::string_view Match, int64& OutValue);
    static bool Value(std::string_view Stream, std::string_view Match, float& OutValue);
    static bool Value(std::string_view Stream, std::string_view Match, double& OutValue);
    // True for "true", "yes", "on" or a whole number other than 0 (FCString::ToBool).
    static bool Value(std::string_view Stream, std::string_view Match, bool& OutValue);
};
