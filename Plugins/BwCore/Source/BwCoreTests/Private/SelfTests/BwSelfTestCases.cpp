/*
 * Runs a suite's case table through one tally and turns two silent outcomes into failures: a case
 * that checked nothing and a name that matched no case. The tally is finished before the name is
 * judged, so an unknown name still closes its tally.
 */
#include "SelfTests/BwSelfTestCases.h"

#include "BwLog.h"
#include "SelfTests/BwSelfTestTally.h"

bool BwRunSelfTestCases(const std::span<const FBwSelfTestCase> Cases, const TOptional<FString>& Only,
                        const FString& Suite, const char* const NoCaseFormat)
{
    FBwSelfTestTally Tally(Suite);
    bool bRanAny = false;
    for (const FBwSelfTestCase& Case : Cases)
    {
        if (Case.Run == nullptr || (Only && !Only->Equals(Case.Name, ESearchCase::IgnoreCase)))
        {
            continue;
        }
        bRanAny = true;
        // The tally is shared, so a case's own checks are the rise in its count: 12 before and 12
        // after means this case recorded none.
        const int32 ChecksBefore = Tally.Checks;
        Case.Run(Tally);
        if (Tally.Checks == ChecksBefore)
        {
            Tally.Check(false, FString::Printf("Case %s recorded no check.", Case.Name));
        }
    }
    const bool bPassed = Tally.Finish("checks passed");
    if (Only && !bRanAny)
    {
        // A misspelt name must not pass as a run of nothing.
        const FString Error = FString::Printf(NoCaseFormat, **Only);
        UE_LOG(LogBwCore, Warning, "%s", *Error);
        BwReportCheckFailure(false, Error);
        return false;
    }
    return bPassed;
}

TArray<FString> BwBuiltSelfTestCaseNames(const std::span<const FBwSelfTestCase> Cases)
{
    TArray<FString> Names;
    for (const FBwSelfTestCase& Case : Cases)
    {
        if (Case.Run != nullptr)
        {
            Names.push_back(Case.Name);
        }
    }
    return Names;
}
