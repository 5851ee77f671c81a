#include "LaunchSwitches.h"

#include "Misc/Parse.h"

namespace BwLaunchSwitchesPrivate
{
// A switch that takes no value: "-Name" sets it, "-Name=..." is refused.
bool ReadFlag(const FString& CommandLine, const char* Name, bool& OutFlag, FString& OutError)
{
    FString Value;
    if (FParse::Value(*CommandLine, FString::Printf("%s=", Name).ToStdString(), Value, false))
    {
        OutError = FString::Printf("-%s takes no value (it was given \"%s\").", Name, *Value);
        return false;
    }
    OutFlag = FParse::Param(*CommandLine, Name);
    return true;
}
} // namespace BwLaunchSwitchesPrivate

bool ParseLaunchSwitches(const FString& CommandLine, FLaunchSwitches& OutSwitches, FString& OutError)
{
    using namespace BwLaunchSwitchesPrivate;
    OutSwitches = FLaunchSwitches();
    // The whole value up to the next blank: a prefix with a comma in it then matches nothing, and says so.
    FString Prefix;
    const bool bHasPrefix = FParse::Value(*CommandLine, "RunChecks=", Prefix, false);
    if (FParse::Param(*CommandLine, "RunChecks") || (bHasPrefix && Prefix.TrimStartAndEnd().IsEmpty()))
    {
        OutError = "-RunChecks needs the name or prefix of the checks to run, as in -RunChecks=Brambleward.";
        return false;
    }
    OutSwitches.bRunChecks = bHasPrefix;
    OutSwitches.RunChecksPrefix = Prefix.TrimStartAndEnd();
    return ReadFlag(CommandLine, "ListChecks", OutSwitches.bListChecks, OutError) &&
           ReadFlag(CommandLine, "AllowNoChecks", OutSwitches.bAllowNoChecks, OutError);
}
