#pragma once

#include "CoreTypes.h"
#include "Text/String.h"

// A suite's count of checks, and the one place a check's result lands: a "PASS" line at Log, a "FAIL" line at
// Warning, and inside an automation run one error of the running check with the check's text alone. Made on the
// stack by the suite that owns it; its counts only grow.
struct FBwSelfTestTally
{
    explicit FBwSelfTestTally(const FString& InSuite) : Suite(InSuite) {}

    void Check(bool bPassed, const FString& Text);
    // Writes "<Suite>: <passed> of <checks> <Text>." and returns whether every check passed (also when none was
    // recorded). Nothing is reset.
    bool Finish(const FString& Text) const;

    FString Suite;
    int32 Checks = 0;
    int32 Passed = 0;
};

// A failed check becomes an error of the automation check that is running, if any; nothing otherwise.
void BwReportCheckFailure(bool bPassed, const FString& Text);
