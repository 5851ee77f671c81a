#include "Players/BwNumberSwitch.h"

#include "BwLog.h"
#include "Misc/Parse.h"
#include "Text/CString.h"
#include "Text/String.h"

#include <cmath>

bool BwReadNumberSwitch(const std::string_view CommandLine, const std::string_view Switch, double& OutValue)
{
    FString Text;
    if (!FParse::Value(CommandLine, Switch, Text))
    {
        return false;
    }
    const double Number = Text.IsNumeric() ? FCString::Atod(*Text) : NAN;
    if (!std::isfinite(Number))
    {
        UE_LOG(LogBwCore, Warning, "-%s%s isn't a number: the switch is left off.", *FString(Switch), *Text);
        return false;
    }
    OutValue = Number;
    return true;
}
