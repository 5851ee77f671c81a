#pragma once

#include "BwLog.h"
#include "Reports/BwReportContext.h"

class ABwGameMode;

// A balance report's entry in the suite table: builds the report context of the running match on the stack, runs
// the report body on it and frees the context. True when the report measured what it reports; a match without
// rules measures nothing.
template <bool (FBwReportContext::*Body)()>
bool BwRunReport(ABwGameMode& GameMode)
{
    FBwReportContext Context(GameMode);
    if (!Context.GetRules())
    {
        UE_LOG(LogBwCore, Warning, "Balance reports: nothing measured: this match has no rules.");
        return false;
    }
    return (Context.*Body)();
}
