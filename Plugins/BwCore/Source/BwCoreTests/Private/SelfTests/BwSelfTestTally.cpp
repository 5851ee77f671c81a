/*
 * Counts and logs a suite's checks and hands each failure to the running automation test, so a
 * suite needs no code of its own for either way of running.
 */
#include "SelfTests/BwSelfTestTally.h"

#include "AutomationTestBase.h"
#include "AutomationTestFramework.h"
#include "BwLog.h"

void FBwSelfTestTally::Check(const bool bPassed, const FString& Text)
{
    // Raised before the result is looked at, so a failure widens the gap to Passed that Finish
    // tests for.
    ++Checks;
    if (bPassed)
    {
        ++Passed;
        UE_LOG(LogBwCore, Log, "%s: PASS %s", *Suite, *Text);
        return;
    }
    UE_LOG(LogBwCore, Warning, "%s: FAIL %s", *Suite, *Text);
    BwReportCheckFailure(false, Text);
}

bool FBwSelfTestTally::Finish(const FString& Text) const
{
    UE_LOG(LogBwCore, Log, "%s: %d of %d %s.", *Suite, Passed, Checks, *Text);
    return Passed == Checks;
}

void BwReportCheckFailure(const bool bPassed, const FString& Text)
{
    if (bPassed)
    {
        return;
    }
    // Null outside an automation run.
    if (FAutomationTestBase* const Test = FAutomationTestFramework::Get().GetCurrentTest())
    {
        Test->AddError(Text, 0);
    }
}
