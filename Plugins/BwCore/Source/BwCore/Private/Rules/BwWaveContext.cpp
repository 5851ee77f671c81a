/*
 * Parses the health switches on the first call and returns copies of that result afterwards; a
 * switch that is not found keeps its -1.
 */
#include "Rules/BwWaveContext.h"

#include "Misc/CommandLine.h"
#include "Misc/Parse.h"

FBwHealthSwitches BwReadHealthSwitches()
{
    static const FBwHealthSwitches Switches = []
    {
        FBwHealthSwitches Read;
        FParse::Value(*FCommandLine::Get(), "-BwHealthStart=", Read.Start);
        FParse::Value(*FCommandLine::Get(), "-BwHealthExtraGrowth=", Read.ExtraGrowth);
        return Read;
    }();
    return Switches;
}
