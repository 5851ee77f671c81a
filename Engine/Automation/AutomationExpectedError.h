#pragma once

#include "AutomationTestFlags.h"
#include "Text/String.h"

#include <regex>

// A warning or error that a check declares it will cause (AddExpectedError). Every logged or added warning and
// error that matches is counted instead of recorded; when the run ends the count must equal ExpectedCount, or
// be at least one when ExpectedCount is 0. Letter case is ignored, for plain texts and patterns alike.
class FAutomationExpectedError
{
public:
    // Fails, with the reason, when the pattern is no valid regular expression or the count is negative.
    static bool Make(const FString& Pattern, EAutomationExpectedErrorFlags CompareType, int32 ExpectedCount,
                     bool bIsRegex, FAutomationExpectedError& Out, FString& OutError);

    // Counts the message when it matches.
    bool Consume(const FString& Message);
    bool Matches(const FString& Message) const;
    // Empty when the count is right, else the failure to record.
    FString GetCountFailure() const;

    const FString& GetPattern() const { return Pattern; }
    int32 GetActualCount() const { return ActualCount; }

private:
    FString Describe() const;

    FString Pattern;
    EAutomationExpectedErrorFlags CompareType = EAutomationExpectedErrorFlags::Contains;
    bool bIsRegex = false;
    int32 ExpectedCount = 1;
    int32 ActualCount = 0;
    std::regex Expression;
};
