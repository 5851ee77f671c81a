/*
 * Checks the check, verify and ensure macro families. Ensure failures let the program continue, so
 * they are counted through an FLogCapture created at the start of each test. Failed checks end the
 * process, so they run as death tests, which match the text the dying child process writes to
 * stderr.
 */
#include "Misc/AssertionMacros.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

namespace BwAssertionMacrosTestPrivate
{
// One call site, reached as often as the test likes.
bool EnsureAtOnePlace(int32 Value)
{
    // Whether a place has already reported is remembered per call site, so a failing call from
    // another test would use up the single report expected here.
    return ensure(Value == 2);
}

bool EnsureAlwaysAtOnePlace(int32 Value)
{
    return ensureAlwaysMsgf(Value == 2, "value was %d", static_cast<int>(Value));
}
} // namespace BwAssertionMacrosTestPrivate

TEST(AssertionMacrosTest, EnsureGivesTheValueAndReportsOncePerPlace)
{
    using namespace BwAssertionMacrosTestPrivate;
    const FLogCapture Capture;
    // A passing call must not use up that one report: the failure with 3 is still logged, and only
    // the one with 4 stays silent.
    EXPECT_TRUE(EnsureAtOnePlace(2));
    EXPECT_FALSE(EnsureAtOnePlace(3));
    EXPECT_FALSE(EnsureAtOnePlace(4));
    EXPECT_EQ(Capture.Count(ELogVerbosity::Error), 1);
    EXPECT_EQ(Capture.Count(ELogVerbosity::Error, "Ensure condition failed: Value == 2 [File:"), 1);
    EXPECT_EQ(Capture.Count(ELogVerbosity::Error, "AssertionMacrosTest.cpp] [Line: "), 1);
}

TEST(AssertionMacrosTest, EnsureAlwaysReportsEveryTimeWithItsMessage)
{
    const FLogCapture Capture;
    EXPECT_FALSE(BwAssertionMacrosTestPrivate::EnsureAlwaysAtOnePlace(5));
    EXPECT_FALSE(BwAssertionMacrosTestPrivate::EnsureAlwaysAtOnePlace(6));
    EXPECT_TRUE(BwAssertionMacrosTestPrivate::EnsureAlwaysAtOnePlace(2));
    EXPECT_EQ(Capture.Count(ELogVerbosity::Error, "value was 5"), 1);
    EXPECT_EQ(Capture.Count(ELogVerbosity::Error, "value was 6"), 1);
    EXPECT_EQ(Capture.Count(ELogVerbosity::Error), 2);
}

TEST(AssertionMacrosTest, EnsureMsgfFitsInAConditionAndPassingChecksDoNothing)
{
    const FLogCapture Capture;
    const int* const Missing = nullptr;
    int32 Reached = 0;
    // ensureMsgf yields the value of its condition, so a failure can be reported and handled in
    // one if statement.
    if (!ensureMsgf(Missing != nullptr, "no pointer for %s", "the test"))
    {
        ++Reached;
    }
    int32 Evaluated = 0;
    // The increments show that check and verify evaluate their expression exactly once: Evaluated
    // goes from 0 to 1 here and to 2 in verify.
    check(++Evaluated == 1);
    checkf(Evaluated == 1, "never shown %d", 1);
    verify(++Evaluated == 2);
    EXPECT_EQ(Reached, 1);
    EXPECT_EQ(Evaluated, 2);
    EXPECT_EQ(Capture.Count(ELogVerbosity::Error, "Missing != nullptr"), 1);
    EXPECT_EQ(Capture.Count(ELogVerbosity::Error, "no pointer for the test"), 1);
}

TEST(AssertionMacrosDeathTest, FailedChecksLogFatalAndStop)
{
    // The threadsafe style starts the test program afresh for each death test instead of only
    // forking, which avoids inheriting locks held by other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The expected text is a regular expression, so the plus sign and the brackets are escaped.
    EXPECT_DEATH(check(1 + 1 == 3), "LogCore: Fatal: Assertion failed: 1 \\+ 1 == 3 \\[File:.*\\] \\[Line: [0-9]+\\]");
    EXPECT_DEATH(checkf(false, "because %s", "reasons"), "Assertion failed: false .* because reasons");
    EXPECT_DEATH(verify(false), "Assertion failed: false");
    EXPECT_DEATH(checkNoEntry(), "Enclosing block should never be called");
}
