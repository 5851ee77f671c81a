/*
 * Collects what a check reports while it runs and turns failed comparisons into recorded errors.
 * Constructing a check registers it with the framework, and destroying it unregisters it. Errors
 * and warnings pass through AddLoggedLine, which first offers them to the expected errors, while
 * infos go straight to the event list. CheckExpectedErrors then adds an error for each count that
 * is off, so it has to come after the last message of a run and before the events are judged.
 */
#include "AutomationTestBase.h"

#include "AutomationExpectedError.h"
#include "AutomationTestFramework.h"
#include "Text/Name.h"
#include "Text/Text.h"

#include <mutex>

// What a run records. Locked: log lines arrive from any thread while the check runs on the game thread.
struct FAutomationTestBase::FRecord
{
    mutable std::mutex Lock;
    TArray<FAutomationEvent> Events;
    TArray<FAutomationExpectedError> ExpectedErrors;

    // Counts the message against the first expected error it matches; true when one did.
    bool ConsumeExpected(const FString& Message)
    {
        // The caller must already hold Lock. The first match takes the message alone: with "disk"
        // declared before "disk full", the message "disk full" counts for "disk" only, and the
        // second stays at 0 and fails at the end.
        for (FAutomationExpectedError& Expected : ExpectedErrors)
        {
            if (Expected.Consume(Message))
            {
                return true;
            }
        }
        return false;
    }
};

namespace BwAutomationPrivate
{
FString NumberText(int64 Value)
{
    // The cast makes the argument fit %lld also on platforms where int64 is a different type from
    // long long.
    return FString::Printf("%lld", static_cast<long long>(Value));
}

FString NumberText(uint64 Value)
{
    return FString::Printf("%llu", static_cast<unsigned long long>(Value));
}
} // namespace BwAutomationPrivate

FAutomationTestBase::FAutomationTestBase(const FString& InName, bool bInComplexTask)
    : TestName(InName), bComplexTask(bInComplexTask), Record(MakeUnique<FRecord>())
{
    // The macros create checks as namespace-scope objects, so this runs during static
    // initialization and Get must already work then.
    FAutomationTestFramework::Get().RegisterAutomationTest(TestName, this);
}

FAutomationTestBase::~FAutomationTestBase()
{
    FAutomationTestFramework::Get().UnregisterAutomationTest(TestName, this);
}

void FAutomationTestBase::AddError(const FString& InError, int32 StackOffset)
{
    (void)StackOffset;
    AddLoggedLine(InError, true);
}

void FAutomationTestBase::AddWarning(const FString& InWarning, int32 StackOffset)
{
    (void)StackOffset;
    AddLoggedLine(InWarning, false);
}

void FAutomationTestBase::AddInfo(const FString& InLogItem, int32 StackOffset)
{
    (void)StackOffset;
    AddEvent(EAutomationEventType::Info, InLogItem);
}

bool FAutomationTestBase::HasAnyErrors() const
{
    std::lock_guard<std::mutex> Guard(Record->Lock);
    for (const FAutomationEvent& Event : Record->Events)
    {
        // Warnings don't count here, nor do errors that an expected error has absorbed, since
        // those never become events.
        if (Event.Type == EAutomationEventType::Error)
        {
            return true;
        }
    }
    return false;
}

void FAutomationTestBase::AddExpectedError(const FString& ExpectedPatternString,
                                           EAutomationExpectedErrorFlags CompareType, int32 Occurrences, bool bIsRegex)
{
    FAutomationExpectedError Expected;
    FString Error;
    if (!FAutomationExpectedError::Make(ExpectedPatternString, CompareType, Occurrences, bIsRegex, Expected, Error))
    {
        // Recorded through AddEvent rather than AddError, so that no expected error declared
        // earlier can absorb it.
        AddEvent(EAutomationEventType::Error, Error);
        return;
    }
    std::lock_guard<std::mutex> Guard(Record->Lock);
    Record->ExpectedErrors.push_back(std::move(Expected));
}

TArray<FAutomationEvent> FAutomationTestBase::GetEvents() const
{
    std::lock_guard<std::mutex> Guard(Record->Lock);
    // The copy is made under the lock, so the caller can walk it while other threads go on adding
    // events.
    return Record->Events;
}

void FAutomationTestBase::ClearExecutionInfo()
{
    std::lock_guard<std::mutex> Guard(Record->Lock);
    Record->Events.clear();
    Record->ExpectedErrors.clear();
}

bool FAutomationTestBase::TestTrue(const FString& What, bool bValue)
{
    if (!bValue)
    {
        AddError(FString::Printf("Expected '%s' to be true.", *What));
    }
    // The result follows the value alone: it is false even when an expected error absorbed the
    // message.
    return bValue;
}

bool FAutomationTestBase::TestFalse(const FString& What, bool bValue)
{
    if (bValue)
    {
        AddError(FString::Printf("Expected '%s' to be false.", *What));
    }
    return !bValue;
}

bool FAutomationTestBase::TestEqual(const FString& What, const FString& Actual, const FString& Expected)
{
    // Letter case is ignored, so "Meadow" equals "meadow"; the FText, FName and plain character
    // overloads compare their strings through here too.
    if (Actual.Equals(Expected, ESearchCase::IgnoreCase))
    {
        return true;
    }
    AddError(FString::Printf("Expected '%s' to be \"%s\", but it was \"%s\".", *What, *Expected, *Actual));
    return false;
}

bool FAutomationTestBase::TestEqual(const FString& What, const char* Actual, const char* Expected)
{
    // Compares the characters, not the two addresses.
    return TestEqual(What, FString(Actual), FString(Expected));
}

bool FAutomationTestBase::TestEqual(const FString& What, const FText& Actual, const FText& Expected)
{
    return TestEqual(What, Actual.ToString(), Expected.ToString());
}

bool FAutomationTestBase::TestEqual(const FString& What, const FName& Actual, const FName& Expected)
{
    return TestEqual(What, Actual.ToString(), Expected.ToString());
}

bool FAutomationTestBase::TestNotEqual(const FString& What, const FString& Actual, const FString& Expected)
{
    if (!Actual.Equals(Expected, ESearchCase::IgnoreCase))
    {
        return true;
    }
    AddError(FString::Printf("Expected '%s' to differ from \"%s\", but it was \"%s\".", *What, *Expected, *Actual));
    return false;
}

bool FAutomationTestBase::TestNotEqual(const FString& What, const char* Actual, const char* Expected)
{
    return TestNotEqual(What, FString(Actual), FString(Expected));
}

void FAutomationTestBase::AddEvent(EAutomationEventType Type, const FString& Message)
{
    std::lock_guard<std::mutex> Guard(Record->Lock);
    Record->Events.push_back({Type, Message});
}

void FAutomationTestBase::AddLoggedLine(const FString& Message, bool bIsError)
{
    // One lock covers both the match and the append. The mutex isn't recursive, so the event is
    // appended here directly instead of through AddEvent, which would lock it again.
    std::lock_guard<std::mutex> Guard(Record->Lock);
    if (Record->ConsumeExpected(Message))
    {
        return;
    }
    Record->Events.push_back({bIsError ? EAutomationEventType::Error : EAutomationEventType::Warning, Message});
}

void FAutomationTestBase::CheckExpectedErrors()
{
    std::lock_guard<std::mutex> Guard(Record->Lock);
    for (const FAutomationExpectedError& Expected : Record->ExpectedErrors)
    {
        const FString Failure = Expected.GetCountFailure();
        if (!Failure.IsEmpty())
        {
            // Appended directly, since AddEvent would take the held lock again; this also keeps
            // another expected error from absorbing the failure.
            Record->Events.push_back({EAutomationEventType::Error, Failure});
        }
    }
    // Emptied so that a second call doesn't report the same counts again.
    Record->ExpectedErrors.clear();
}

void FAutomationTestBase::ReportNumbersNotEqual(const FString& What, const FString& Actual, const FString& Expected)
{
    AddError(FString::Printf("Expected '%s' to be %s, but it was %s.", *What, *Expected, *Actual));
}

void FAutomationTestBase::ReportFloatsNotEqual(const FString& What, double Actual, double Expected, double Tolerance)
{
    // Nine significant digits are enough to tell any two different 32-bit floats apart in the
    // message.
    AddError(FString::Printf("Expected '%s' to be %.9g, but it was %.9g within tolerance %.9g.", *What, Expected,
                             Actual, Tolerance));
}

void FAutomationTestBase::ReportValuesNotEqual(const FString& What)
{
    AddError(FString::Printf("%s: The two values are not equal.", *What));
}

void FAutomationTestBase::ReportValuesEqual(const FString& What)
{
    AddError(FString::Printf("%s: The two values are equal.", *What));
}

bool FAutomationTestBase::TestPointer(const FString& What, bool bPassed, bool bWantedNull)
{
    if (!bPassed)
    {
        // bWantedNull picks only the wording; the caller has already made the comparison.
        AddError(FString::Printf(bWantedNull ? "Expected '%s' to be null." : "Expected '%s' to be not null.", *What));
    }
    return bPassed;
}
