/*
 * Picks automation checks by name, then lists them or runs them one after another. The framework
 * offers the checks valid for the given context, a prefix narrows them without changing their
 * order, and the output goes line by line through the caller's PrintLine. The tally of failures
 * decides the exit code of a run.
 */
#include "AutomationCheckRunner.h"

#include "AutomationEvent.h"

namespace BwAutomationCheckRunnerPrivate
{
TArray<FAutomationTestInfo> SelectChecks(const FAutomationCheckRunOptions& Options)
{
    TArray<FAutomationTestInfo> Offered;
    FAutomationTestFramework::Get().GetValidTestNames(Offered, Options.ApplicationContext);
    TArray<FAutomationTestInfo> Selected;
    for (FAutomationTestInfo& Info : Offered)
    {
        // An empty prefix has to be let through here, because BwCheckNameMatchesPrefix answers
        // false for one.
        if (Options.Prefix.IsEmpty() || BwCheckNameMatchesPrefix(Info.DisplayName, Options.Prefix))
        {
            Selected.push_back(std::move(Info));
        }
    }
    return Selected;
}

// Events are indented under their check; a message of several lines keeps its lines together.
void PrintEvents(const TArray<FAutomationEvent>& Events, const TFunction<void(const FString& Line)>& PrintLine)
{
    for (const FAutomationEvent& Event : Events)
    {
        TArray<FString> Lines;
        Event.Message.ParseIntoArray(Lines, "\n", false);
        for (size_t Index = 0; Index < Lines.size(); ++Index)
        {
            // Only the first line carries the event type; the rest are indented four spaces
            // deeper.
            PrintLine(Index == 0 ? FString::Printf("    %s: %s", ToString(Event.Type), *Lines[Index])
                                 : FString::Printf("        %s", *Lines[Index]));
        }
    }
}
} // namespace BwAutomationCheckRunnerPrivate

bool BwCheckNameMatchesPrefix(const FString& Name, const FString& Prefix)
{
    if (Prefix.IsEmpty() || !Name.StartsWith(Prefix, ESearchCase::IgnoreCase))
    {
        return false;
    }
    // Either the names are equal or the match ends at a dot. The length test comes first, so
    // Name[Prefix.Len()] is read only when the name is longer. With the prefix "A.B", "A.B.C"
    // passes on its dot at index 3 and "A.BC" fails; the prefix "A." passes through its own last
    // character.
    return Name.Len() == Prefix.Len() || Prefix[Prefix.Len() - 1] == '.' || Name[Prefix.Len()] == '.';
}

int32 BwRunAutomationChecks(const FAutomationCheckRunOptions& Options,
                            const TFunction<void(const FString& Line)>& PrintLine)
{
    using namespace BwAutomationCheckRunnerPrivate;
    const TArray<FAutomationTestInfo> Checks = SelectChecks(Options);
    // Tested before the list branch, so a prefix without matches returns 2 there too; without a
    // prefix, an empty selection goes on and ends in 0.
    if (Checks.empty() && !Options.Prefix.IsEmpty())
    {
        PrintLine(FString::Printf("No automation check matches \"%s\".", *Options.Prefix));
        return 2;
    }
    if (Options.bListOnly)
    {
        for (const FAutomationTestInfo& Info : Checks)
        {
            PrintLine(Info.DisplayName);
        }
        return 0;
    }

    int32 Passed = 0;
    int32 Failed = 0;
    for (const FAutomationTestInfo& Info : Checks)
    {
        FAutomationTestExecutionInfo Result;
        const bool bPassed =
            FAutomationTestFramework::Get().RunTest(Info.TestName, Info.TestParameter, Result, Options.RunSettings);
        PrintLine(FString::Printf("[%s] %s", bPassed ? "Pass" : "Fail", *Info.DisplayName));
        PrintEvents(Result.Events, PrintLine);
        if (bPassed)
        {
            ++Passed;
        }
        else
        {
            ++Failed;
        }
    }
    PrintLine(FString::Printf("%d passed, %d failed", Passed, Failed));
    return Failed > 0 ? 1 : 0;
}
