/*
 * Checks the expectation methods that automation checks are written with: what each call returns,
 * and the exact message it records when it fails. A table of small calls is run against one shared
 * check, whose record is cleared before each case. The tests after it cover a run of several
 * expectations and the difference between errors, warnings and infos.
 */
#include "AutomationTestSupport.h"

#include "Text/Name.h"
#include "Text/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace BwAutomationTestBaseTest
{
// Has no text form, so a failed comparison can't print the values and says just that they are not
// equal.
enum class EPhrase : uint8
{
    First,
    Second,
};

// Call makes one expectation on the check it is given. Error does double duty: it is the message
// expected, and its being empty means that the call must return true.
struct FExpectationCase
{
    const char* Label;
    TFunction<bool(FAutomationTestBase& Check)> Call;
    // Empty when the expectation passes.
    std::string Error;
};

class AutomationTestBaseTest : public testing::Test
{
protected:
    // Needs no body, because the tests call the expectations on it directly and never run it.
    FBwTestCheck Check{"FBwExpectationsCheck", "BwTestAutomation.Expectations", nullptr};
};

TEST_F(AutomationTestBaseTest, EachExpectationPassesOrRecordsItsMessage)
{
    // NaN differs from everything, itself included, so comparing it with itself must fail.
    const float Nan = std::numeric_limits<float>::quiet_NaN();
    // Infinity minus infinity is NaN, which is within no tolerance. The case passes only if equal
    // values are accepted without relying on their difference.
    const double Infinity = std::numeric_limits<double>::infinity();
    // Gives the null check a real address to fail on.
    const int32 Value = 7;
    // Two strings with the same text at different addresses. Comparing the char pointers
    // themselves would fail, so the case proves that the texts are compared; two equal literals
    // might share one address and prove nothing.
    const std::string Left = "same text";
    const std::string Right = "same text";
    // The actual value comes first and the expected one second: TestEqual("count", 3, 4) reports 4
    // as wanted and 3 as found. The usual conversions would turn -1 into the largest uint64 and
    // call the two equal, so mixed signs need care. The default tolerance is 0.0001, which
    // 1.00005f is within and 1.001f is not; as a float it prints as 9.99999975e-05. The edge cases
    // use 0.5, 0.75 and 0.25, which binary holds exactly, so the difference is exactly the
    // tolerance and must pass.
    const FExpectationCase Cases[] = {
        {"true passes", [](FAutomationTestBase& C) { return C.TestTrue("it holds", true); }, ""},
        {"true fails", [](FAutomationTestBase& C) { return C.TestTrue("it holds", false); },
         "Expected 'it holds' to be true."},
        {"false fails", [](FAutomationTestBase& C) { return C.TestFalse("it is off", true); },
         "Expected 'it is off' to be false."},
        {"int32 equal", [](FAutomationTestBase& C) { return C.TestEqual("count", 3, 3); }, ""},
        {"int32 differs", [](FAutomationTestBase& C) { return C.TestEqual("count", 3, 4); },
         "Expected 'count' to be 4, but it was 3."},
        {"int64 extremes",
         [](FAutomationTestBase& C) { return C.TestEqual("index", std::numeric_limits<int64>::max(), int64(-1)); },
         "Expected 'index' to be -1, but it was 9223372036854775807."},
        {"int64 against an int literal",
         [](FAutomationTestBase& C) { return C.TestEqual("best", int64(10099), 10099); }, ""},
        {"negative never equals a huge unsigned",
         [](FAutomationTestBase& C) { return C.TestEqual("mixed", -1, std::numeric_limits<uint64>::max()); },
         "Expected 'mixed' to be 18446744073709551615, but it was -1."},
        {"uint8 against int32", [](FAutomationTestBase& C) { return C.TestEqual("byte", uint8(200), 200); }, ""},
        {"float within the default tolerance",
         [](FAutomationTestBase& C) { return C.TestEqual("crowd", 1.0f, 1.00005f); }, ""},
        {"float beyond the default tolerance",
         [](FAutomationTestBase& C) { return C.TestEqual("crowd", 1.0f, 1.001f); },
         "Expected 'crowd' to be 1.00100005, but it was 1 within tolerance 9.99999975e-05."},
        {"a difference equal to the tolerance passes",
         [](FAutomationTestBase& C) { return C.TestEqual("edge", 0.5f, 0.75f, 0.25f); }, ""},
        {"a difference just over the tolerance fails",
         [](FAutomationTestBase& C) { return C.TestEqual("edge", 0.5f, 0.75f, 0.125f); },
         "Expected 'edge' to be 0.75, but it was 0.5 within tolerance 0.125."},
        {"float against a double literal", [](FAutomationTestBase& C) { return C.TestEqual("ask", 0.35f, 0.35); }, ""},
        {"double sums", [](FAutomationTestBase& C) { return C.TestEqual("sum", 0.1 + 0.2, 0.3); }, ""},
        {"double beyond", [](FAutomationTestBase& C) { return C.TestEqual("sum", 1.0, 1.0002); },
         "Expected 'sum' to be 1.0002, but it was 1 within tolerance 0.0001."},
        {"NaN equals nothing", [Nan](FAutomationTestBase& C) { return C.TestEqual("nan", Nan, Nan); },
         "Expected 'nan' to be nan, but it was nan within tolerance 9.99999975e-05."},
        {"infinity equals itself",
         [Infinity](FAutomationTestBase& C) { return C.TestEqual("far", Infinity, Infinity); }, ""},
        {"strings ignore case",
         [](FAutomationTestBase& C) { return C.TestEqual("name", FString("Captain"), FString("CAPTAIN")); }, ""},
        {"strings differ", [](FAutomationTestBase& C) { return C.TestEqual("name", FString("Ghost"), "Captain"); },
         "Expected 'name' to be \"Captain\", but it was \"Ghost\"."},
        {"char pointers compare their texts",
         [&Left, &Right](FAutomationTestBase& C) { return C.TestEqual("text", Left.c_str(), Right.c_str()); }, ""},
        {"texts compare as strings",
         [](FAutomationTestBase& C)
         { return C.TestEqual("title", FText::FromString("Victory"), FText::FromString("VICTORY")); },
         ""},
        {"names compare as strings",
         [](FAutomationTestBase& C) { return C.TestEqual("kind", FName("Wall"), FName("Tower")); },
         "Expected 'kind' to be \"Tower\", but it was \"Wall\"."},
        {"lists equal as wholes",
         [](FAutomationTestBase& C) {
             return C.TestEqual("order", TArray<int32>{1, 2}, TArray<int32>{1, 2});
         },
         ""},
        {"lists in another order",
         [](FAutomationTestBase& C) {
             // The same elements in another order are a different list. The message names no
             // values, unlike the one for numbers and strings.
             return C.TestEqual("order", TArray<int32>{1, 2}, TArray<int32>{2, 1});
         },
         "order: The two values are not equal."},
        {"booleans", [](FAutomationTestBase& C) { return C.TestEqual("it learns", true, false); },
         "it learns: The two values are not equal."},
        {"enumerations", [](FAutomationTestBase& C) { return C.TestEqual("phrase", EPhrase::First, EPhrase::Second); },
         "phrase: The two values are not equal."},
        {"strings that differ only in case are not different",
         [](FAutomationTestBase& C) { return C.TestNotEqual("differs", FString("abc"), FString("ABC")); },
         "Expected 'differs' to differ from \"ABC\", but it was \"abc\"."},
        {"different strings differ", [](FAutomationTestBase& C) { return C.TestNotEqual("differs", "abc", "abd"); },
         ""},
        {"equal integers", [](FAutomationTestBase& C) { return C.TestNotEqual("seeds", int64(5), 5); },
         "seeds: The two values are equal."},
        {"different integers", [](FAutomationTestBase& C) { return C.TestNotEqual("seeds", 5u, 6); }, ""},
        {"equal enumerations",
         [](FAutomationTestBase& C) { return C.TestNotEqual("kinds", EPhrase::Second, EPhrase::Second); },
         "kinds: The two values are equal."},
        {"null passes", [](FAutomationTestBase& C) { return C.TestNull("none", static_cast<const int32*>(nullptr)); },
         ""},
        {"not null fails on null",
         [](FAutomationTestBase& C) { return C.TestNotNull("Splash is there", static_cast<const int32*>(nullptr)); },
         "Expected 'Splash is there' to be not null."},
        {"null fails on an object", [&Value](FAutomationTestBase& C) { return C.TestNull("no such reason", &Value); },
         "Expected 'no such reason' to be null."},
    };
    for (const FExpectationCase& Case : Cases)
    {
        // Without this the errors of earlier cases would still be on the shared check and be
        // counted against this one.
        Check.ClearExecutionInfo();
        const bool bPassed = Case.Call(Check);
        const TArray<FString> Errors = Check.GetMessages(EAutomationEventType::Error);
        // The return value and the record must agree: true with no error, false with one.
        EXPECT_EQ(bPassed, Case.Error.empty()) << Case.Label;
        if (Case.Error.empty())
        {
            EXPECT_TRUE(Errors.empty()) << Case.Label;
        }
        else
        {
            // Compares the whole list, so a second message from the same call would fail the case
            // too.
            EXPECT_EQ(BwToStdStrings(Errors), std::vector<std::string>{Case.Error}) << Case.Label;
        }
    }
}

// The return values are ignored on purpose: a failed expectation doesn't end the check, and the
// later ones still run. "second" passes and so leaves no message between the others.
TEST_F(AutomationTestBaseTest, FailedExpectationsNeverStopAndKeepTheirOrder)
{
    Check.TestTrue("first", false);
    Check.TestEqual("second", 1, 1);
    Check.TestEqual("third", FString("a"), FString("b"));
    Check.TestFalse("fourth", true);

    EXPECT_TRUE(Check.HasAnyErrors());
    EXPECT_EQ(
        BwToStdStrings(Check.GetMessages(EAutomationEventType::Error)),
        (std::vector<std::string>{"Expected 'first' to be true.", "Expected 'third' to be \"b\", but it was \"a\".",
                                  "Expected 'fourth' to be false."}));
}

TEST_F(AutomationTestBaseTest, WarningsAndInfosAreNoErrors)
{
    Check.AddWarning("a warning");
    Check.AddInfo("the share line");
    // A warning doesn't make the check fail, although it is kept as an event.
    EXPECT_FALSE(Check.HasAnyErrors());
    const TArray<FAutomationEvent> Events = Check.GetEvents();
    // ASSERT, because the lines below index into the list and would read past its end if it were
    // shorter.
    ASSERT_EQ(Events.size(), 2u);
    EXPECT_EQ(Events[0].Type, EAutomationEventType::Warning);
    EXPECT_EQ(Events[1].Type, EAutomationEventType::Info);
    EXPECT_EQ(Events[1].Message.ToStdString(), "the share line");

    Check.AddError("an error");
    EXPECT_TRUE(Check.HasAnyErrors());
    // Clears warnings and infos along with the errors, so the check can be used again as if new.
    Check.ClearExecutionInfo();
    EXPECT_FALSE(Check.HasAnyErrors());
    EXPECT_TRUE(Check.GetEvents().empty());
}
} // namespace BwAutomationTestBaseTest
