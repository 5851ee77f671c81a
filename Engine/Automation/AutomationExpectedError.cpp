/*
 * Holds one expected message, as plain text or a regular expression, and tallies how often it
 * turns up. Make checks the request and fills the object, Consume raises the tally for each match,
 * and GetCountFailure compares the tally with the wanted number at the end.
 */
#include "AutomationExpectedError.h"

bool FAutomationExpectedError::Make(const FString& Pattern, EAutomationExpectedErrorFlags CompareType,
                                    int32 ExpectedCount, bool bIsRegex, FAutomationExpectedError& Out,
                                    FString& OutError)
{
    if (ExpectedCount < 0)
    {
        OutError = FString::Printf("Expected error '%s' has a negative count (%d).", *Pattern, ExpectedCount);
        return false;
    }
    Out.Pattern = Pattern;
    Out.CompareType = CompareType;
    Out.bIsRegex = bIsRegex;
    Out.ExpectedCount = ExpectedCount;
    Out.ActualCount = 0;
    if (!bIsRegex)
    {
        return true;
    }
    // The standard library reports a bad pattern only by throwing; this is the one place that catches it.
    try
    {
        // Compiled once here, so that each later match reuses it. The other fields are already set
        // when this throws, so Out is of use only after a true return.
        Out.Expression = std::regex(Pattern.ToStdString(), std::regex::ECMAScript | std::regex::icase);
    }
    catch (const std::regex_error& Error)
    {
        OutError =
            FString::Printf("Expected error pattern '%s' is no valid regular expression: %s", *Pattern, Error.what());
        return false;
    }
    return true;
}

bool FAutomationExpectedError::Consume(const FString& Message)
{
    if (!Matches(Message))
    {
        return false;
    }
    ++ActualCount;
    return true;
}

bool FAutomationExpectedError::Matches(const FString& Message) const
{
    const bool bExact = CompareType == EAutomationExpectedErrorFlags::Exact;
    if (!bIsRegex)
    {
        return bExact ? Message.Equals(Pattern, ESearchCase::IgnoreCase) : Message.Contains(Pattern);
    }
    // A pathological pattern can make the matcher throw (too complex, too deep): that line simply doesn't match.
    try
    {
        const std::string& Text = Message.ToStdString();
        // regex_match wants the whole message to fit, regex_search any part of it: the pattern
        // "lo+p" finds "a loop ended" only with the second.
        return bExact ? std::regex_match(Text, Expression) : std::regex_search(Text, Expression);
    }
    catch (const std::regex_error&)
    {
        return false;
    }
}

FString FAutomationExpectedError::GetCountFailure() const
{
    // Zero means at least once, not never: with 0 wanted, 3 found passes and 0 found fails. Any
    // other number must be met exactly, so 2 wanted and 3 found is a failure.
    if (ExpectedCount == 0)
    {
        return ActualCount > 0 ? FString()
                               : FString::Printf("Expected %s at least once, but it was never found.", *Describe());
    }
    if (ActualCount == ExpectedCount)
    {
        return FString();
    }
    return FString::Printf("Expected %s %d time(s), but it was found %d time(s).", *Describe(), ExpectedCount,
                           ActualCount);
}

FString FAutomationExpectedError::Describe() const
{
    const bool bExact = CompareType == EAutomationExpectedErrorFlags::Exact;
    const char* How = bIsRegex ? (bExact ? "that matches the pattern" : "that contains the pattern")
                               : (bExact ? "that is the text" : "that contains the text");
    return FString::Printf("an error or warning %s '%s'", How, *Pattern);
}
