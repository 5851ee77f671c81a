#pragma once

#include "CoreTypes.h"

#include <string_view>

// The engine's readers of numbers in text. Each reads the leading number of the text, after any blanks, and
// ignores what follows ("1.13@1000" reads 1.13); text that starts with no number reads 0. Only plain
// decimals are read: no hexadecimal, "inf" or "nan". Values past the type's range saturate at its limits
// (a float or double too large becomes infinity of that sign).
struct FCString
{
    static int32 Atoi(std::string_view Text);
    static int64 Atoi64(std::string_view Text);
    static float Atof(std::string_view Text);
    static double Atod(std::string_view Text);
    // "True", "Yes" and "On" are true and "False", "No" and "Off" false, ignoring case; any other text is
    // true when it reads as a whole number other than 0.
    static bool ToBool(std::string_view Text);

    // A null pointer reads as the empty text.
    static int32 Atoi(const char* Text) { return Atoi(AsView(Text)); }
    static int64 Atoi64(const char* Text) { return Atoi64(AsView(Text)); }
    static float Atof(const char* Text) { return Atof(AsView(Text)); }
    static double Atod(const char* Text) { return Atod(AsView(Text)); }
    static bool ToBool(const char* Text) { return ToBool(AsView(Text)); }

private:
    static std::string_view AsView(const char* Text) { return Text ? std::string_view(Text) : std::string_view(); }
};
