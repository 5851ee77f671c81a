/*
 * Reads a number from a start-up switch in two layers: the whole-number reader calls the
 * finite-number reader first and then adds its own test, so a bad value is logged by one of them
 * and not by both.
 */
#include "Players/BwNumberSwitch.h"

#include "BwLog.h"
#include "Misc/Parse.h"
#include "Text/CString.h"
#include "Text/String.h"

#include <cmath>
#include <limits>

bool BwReadNumberSwitch(const std::string_view CommandLine, const std::string_view Switch, double& OutValue)
{
    FString Text;
    if (!FParse::Value(CommandLine, Switch, Text))
    {
        return false;
    }
    // Text that isn't numeric becomes NAN, so it meets the same refusal as a number too large for
    // a double.
    const double Number = Text.IsNumeric() ? FCString::Atod(*Text) : NAN;
    if (!std::isfinite(Number))
    {
        UE_LOG(LogBwCore, Warning, "-%s%s isn't a number: the switch is left off.", *FString(Switch), *Text);
        return false;
    }
    OutValue = Number;
    return true;
}

bool BwReadWholeNumberSwitch(const std::string_view CommandLine, const std::string_view Switch, int32& OutValue)
{
    double Number = 0.0;
    if (!BwReadNumberSwitch(CommandLine, Switch, Number))
    {
        return false;
    }
    // Tested before the cast, which is undefined for a double outside int32: 3000000000 stops
    // here, as does 1.5, which truncates to 1.
    if (Number != std::trunc(Number) || Number < std::numeric_limits<int32>::min() ||
        Number > std::numeric_limits<int32>::max())
    {
        FString Text;
        FParse::Value(CommandLine, Switch, Text);
        UE_LOG(LogBwCore, Warning, "-%s%s isn't a whole number: the switch is left off.", *FString(Switch), *Text);
        return false;
    }
    OutValue = static_cast<int32>(Number);
    return true;
}
