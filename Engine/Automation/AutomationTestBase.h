#pragma once

#include "AutomationEvent.h"
#include "AutomationTestFlags.h"
#include "Containers/Containers.h"
#include "Text/String.h"

#include <concepts>
#include <type_traits>
#include <utility>

class FName;
class FText;

namespace BwAutomationPrivate
{
// Whole numbers compared by value whatever their types (a negative int32 never equals a large uint64).
template <class T>
concept CCheckInteger =
    std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> && !std::is_same_v<T, wchar_t> &&
    !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t>;

template <class A, class B>
concept CCheckFloatPair = std::is_arithmetic_v<A> && std::is_arithmetic_v<B> &&
    (std::is_floating_point_v<A> || std::is_floating_point_v<B>);

// Anything else with ==: booleans, enumerations, lists, structures. Texts and numbers have forms of their own.
template <class T>
concept CCheckValue = !CCheckInteger<T> && !std::is_floating_point_v<T> && !std::is_array_v<T> &&
                      !std::is_same_v<T, const char*> && !std::is_same_v<T, char*> && std::equality_comparable<T>;

// The tolerance of a float comparison when a check gives none.
inline constexpr double DefaultTolerance = 1.e-4;

FString NumberText(int64 Value);
FString NumberText(uint64 Value);

template <CCheckInteger T>
FString IntegerText(T Value)
{
    if constexpr (std::is_signed_v<T>)
    {
        return NumberText(static_cast<int64>(Value));
    }
    else
    {
        return NumberText(static_cast<uint64>(Value));
    }
}
} // namespace BwAutomationPrivate

// The base of every automation check. Constructing a check registers it with the framework under its name (the
// key: no two checks share one); destroying it takes it out. A run records events (errors, warnings, infos);
// a failed expectation records an error and returns false, and never ends the check.
class FAutomationTestBase
{
public:
    FAutomationTestBase(const FString& InName, bool bInComplexTask);
    virtual ~FAutomationTestBase();
    FAutomationTestBase(const FAutomationTestBase&) = delete;
    FAutomationTestBase& operator=(const FAutomationTestBase&) = delete;

    virtual EAutomationTestFlags GetTestFlags() const = 0;
    virtual FString GetBeautifiedTestName() const = 0;
    virtual uint32 GetRequiredDeviceNum() const = 0;
    virtual FString GetTestSourceFileName() const = 0;
    virtual int32 GetTestSourceFileLine() const = 0;
    // One entry per run the check offers: its shown name and its command (empty for a simple check).
    virtual void GetTests(TArray<FString>& OutBeautifiedNames, TArray<FString>& OutTestCommands) const = 0;
    virtual bool RunTest(const FString& Parameters) = 0;
    virtual bool IsStressTest() const { return false; }

    const FString& GetTestName() const { return TestName; }
    bool IsComplexTask() const { return bComplexTask; }

    // The stack offset is the engine's; this framework records no call stacks.
    void AddError(const FString& InError, int32 StackOffset = 0);
    void AddWarning(const FString& InWarning, int32 StackOffset = 0);
    void AddInfo(const FString& InLogItem, int32 StackOffset = 0);
    bool HasAnyErrors() const;
    // Declares a warning or error the run will cause: matches are counted instead of recorded, and at the end
    // of the run the count must be Occurrences (at least one when Occurrences is 0).
    void AddExpectedError(const FString& ExpectedPatternString,
                          EAutomationExpectedErrorFlags CompareType = EAutomationExpectedErrorFlags::Contains,
                          int32 Occurrences = 1, bool bIsRegex = true);

    TArray<FAutomationEvent> GetEvents() const;
    void ClearExecutionInfo();

    bool TestTrue(const FString& What, bool bValue);
    bool TestFalse(const FString& What, bool bValue);

    template <class A, class B>
    requires BwAutomationPrivate::CCheckInteger<A> && BwAutomationPrivate::CCheckInteger<B>
    bool TestEqual(const FString& What, A Actual, B Expected)
    {
        if (std::cmp_equal(Actual, Expected))
        {
            return true;
        }
        ReportNumbersNotEqual(What, BwAutomationPrivate::IntegerText(Actual),
                              BwAutomationPrivate::IntegerText(Expected));
        return false;
    }

    // Within the tolerance, in the wider of the two types; a difference equal to the tolerance passes.
    template <class A, class B, class C = std::common_type_t<A, B>>
    requires BwAutomationPrivate::CCheckFloatPair<A, B>
    bool TestEqual(const FString& What, A Actual, B Expected,
                   std::type_identity_t<C> Tolerance = static_cast<C>(BwAutomationPrivate::DefaultTolerance))
    {
        const C Difference = static_cast<C>(Actual) - static_cast<C>(Expected);
        if (static_cast<C>(Actual) == static_cast<C>(Expected) || (Difference <= Tolerance && -Difference <= Tolerance))
        {
            return true;
        }
        ReportFloatsNotEqual(What, static_cast<double>(Actual), static_cast<double>(Expected),
                             static_cast<double>(Tolerance));
        return false;
    }

    // Texts, names and strings compare ignoring ASCII case, as the engine's string expectations do.
    bool TestEqual(const FString& What, const FString& Actual, const FString& Expected);
    bool TestEqual(const FString& What, const char* Actual, const char* Expected);
    bool TestEqual(const FString& What, const FText& Actual, const FText& Expected);
    bool TestEqual(const FString& What, const FName& Actual, const FName& Expected);

    template <BwAutomationPrivate::CCheckValue T>
    bool TestEqual(const FString& What, const T& Actual, const T& Expected)
    {
        if (Actual == Expected)
        {
            return true;
        }
        ReportValuesNotEqual(What);
        return false;
    }

    template <class A, class B>
    requires BwAutomationPrivate::CCheckInteger<A> && BwAutomationPrivate::CCheckInteger<B>
    bool TestNotEqual(const FString& What, A Actual, B Expected)
    {
        if (std::cmp_not_equal(Actual, Expected))
        {
            return true;
        }
        ReportValuesEqual(What);
        return false;
    }

    bool TestNotEqual(const FString& What, const FString& Actual, const FString& Expected);
    bool TestNotEqual(const FString& What, const char* Actual, const char* Expected);

    template <BwAutomationPrivate::CCheckValue T>
    bool TestNotEqual(const FString& What, const T& Actual, const T& Expected)
    {
        if (!(Actual == Expected))
        {
            return true;
        }
        ReportValuesEqual(What);
        return false;
    }

    template <class T>
    bool TestNull(const FString& What, const T* Pointer)
    {
        return TestPointer(What, Pointer == nullptr, true);
    }

    template <class T>
    bool TestNotNull(const FString& What, const T* Pointer)
    {
        return TestPointer(What, Pointer != nullptr, false);
    }

private:
    friend class FAutomationTestFramework;
    struct FRecord;

    void AddEvent(EAutomationEventType Type, const FString& Message);
    // A warning or error logged while this check runs (any thread).
    void AddLoggedLine(const FString& Message, bool bIsError);
    // At the end of a run: each expected error that matched a wrong number of times becomes an error.
    void CheckExpectedErrors();

    void ReportNumbersNotEqual(const FString& What, const FString& Actual, const FString& Expected);
    void ReportFloatsNotEqual(const FString& What, double Actual, double Expected, double Tolerance);
    void ReportValuesNotEqual(const FString& What);
    void ReportValuesEqual(const FString& What);
    bool TestPointer(const FString& What, bool bPassed, bool bWantedNull);

    FString TestName;
    bool bComplexTask = false;
    TUniquePtr<FRecord> Record;
};
