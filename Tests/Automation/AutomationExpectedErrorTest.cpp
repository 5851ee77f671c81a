/*
 * Checks the expectation of an error or warning: how its pattern is matched against a message,
 * which patterns and counts are refused, and how the number of matches is judged. An expectation
 * is built by Make(), then fed messages through Consume(), and GetCountFailure() gives an empty
 * text once the count is right.
 */
#include "AutomationExpectedError.h"

#include <gtest/gtest.h>

namespace BwAutomationExpectedErrorTest
{
struct FMatchCase
{
    const char* Pattern;
    EAutomationExpectedErrorFlags CompareType;
    bool bIsRegex;
    const char* Message;
    bool bMatches;
};

constexpr EAutomationExpectedErrorFlags Contains = EAutomationExpectedErrorFlags::Contains;
constexpr EAutomationExpectedErrorFlags Exact = EAutomationExpectedErrorFlags::Exact;

// Uses EXPECT because ASSERT can't be used in a function that returns a value. After a failed
// Make() the test goes on with whatever Expected holds.
FAutomationExpectedError MakeExpected(const char* Pattern, EAutomationExpectedErrorFlags CompareType, int32 Count,
                                      bool bIsRegex)
{
    FAutomationExpectedError Expected;
    FString Error;
    EXPECT_TRUE(FAutomationExpectedError::Make(Pattern, CompareType, Count, bIsRegex, Expected, Error)) << *Error;
    return Expected;
}

TEST(AutomationExpectedErrorTest, MatchesByTypeIgnoringCase)
{
    // The same pattern changes meaning with the regex flag: "a.c" matches "abc" as a regex but not
    // as plain text. Exact needs the whole message to match, so "warn [0-9]+" fails on "warn 42
    // twice", where Contains accepts it.
    const FMatchCase Cases[] = {
        {"skipped", Contains, false, "Persona folder Bad Name skipped: not an id", true},
        {"SKIPPED", Contains, false, "persona skipped", true},
        {"skipped", Contains, false, "persona kept", false},
        {"skipped", Exact, false, "persona skipped", false},
        {"Persona Skipped", Exact, false, "persona skipped", true},
        {"a.c", Contains, false, "abc", false},
        {"a.c", Contains, true, "abc", true},
        {"f(x)", Contains, false, "call f(x) failed", true},
        {"^warn [0-9]+$", Contains, true, "WARN 42", true},
        {"warn [0-9]+", Exact, true, "warn 42 twice", false},
        {"warn [0-9]+", Contains, true, "warn 42 twice", true},
        {"", Contains, false, "anything", true},
    };
    for (const FMatchCase& Case : Cases)
    {
        const FAutomationExpectedError Expected = MakeExpected(Case.Pattern, Case.CompareType, 1, Case.bIsRegex);
        EXPECT_EQ(Expected.Matches(Case.Message), Case.bMatches) << Case.Pattern << " / " << Case.Message;
    }
}

TEST(AutomationExpectedErrorTest, RefusesBadPatternsAndCounts)
{
    FAutomationExpectedError Expected;
    FString Error;
    // The open bracket is an error just because the regex flag is set.
    EXPECT_FALSE(FAutomationExpectedError::Make("f(x", Contains, 1, true, Expected, Error));
    // Compares the start alone, since the rest of the message gives the details of the regex
    // error.
    EXPECT_TRUE(
        Error.StartsWith("Expected error pattern 'f(x' is no valid regular expression: ", ESearchCase::CaseSensitive))
        << *Error;
    EXPECT_FALSE(FAutomationExpectedError::Make("x", Contains, -1, false, Expected, Error));
    EXPECT_EQ(Error.ToStdString(), "Expected error 'x' has a negative count (-1).");
}

TEST(AutomationExpectedErrorTest, CountMustBeExactOrAtLeastOnce)
{
    FAutomationExpectedError Four = MakeExpected("skipped", Contains, 4, false);
    for (int32 Index = 0; Index < 3; ++Index)
    {
        EXPECT_TRUE(Four.Consume("a persona skipped"));
    }
    // A message that doesn't match isn't consumed and doesn't add to the count, which stays at 3
    // below.
    EXPECT_FALSE(Four.Consume("a persona kept"));
    EXPECT_EQ(Four.GetCountFailure().ToStdString(),
              "Expected an error or warning that contains the text 'skipped' 4 time(s), but it was found 3 time(s).");
    EXPECT_TRUE(Four.Consume("skipped"));
    EXPECT_TRUE(Four.GetCountFailure().IsEmpty());
    // A fifth match is still consumed; being one too many shows up in the count failure, not here.
    EXPECT_TRUE(Four.Consume("skipped"));
    EXPECT_EQ(Four.GetCountFailure().ToStdString(),
              "Expected an error or warning that contains the text 'skipped' 4 time(s), but it was found 5 time(s).");

    // A count of 0 means at least once: none is a failure, and both one and two matches would do.
    FAutomationExpectedError AnyNumber = MakeExpected("^boom$", Exact, 0, true);
    EXPECT_EQ(AnyNumber.GetCountFailure().ToStdString(),
              "Expected an error or warning that matches the pattern '^boom$' at least once, but it was never found.");
    EXPECT_TRUE(AnyNumber.Consume("Boom"));
    EXPECT_TRUE(AnyNumber.Consume("boom"));
    EXPECT_TRUE(AnyNumber.GetCountFailure().IsEmpty());
}
} // namespace BwAutomationExpectedErrorTest
