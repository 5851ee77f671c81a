/*
 * Exercises the framework with three simple checks: one queues two latent commands that depend on
 * each other, one logs lines it has declared beforehand, and one fails on purpose. The latent
 * check's body only queues work, and its expectations run later from the second command, which
 * reads the state of the first through a shared pointer.
 */
#include "AutomationLog.h"
#include "AutomationTest.h"

// The framework's own checks, run through the game's runner so that its reports are proved end to end: the
// "Automation.Framework" checks must pass, the "Automation.Negative" check must fail.

namespace BwAutomationFrameworkChecks
{
constexpr EAutomationTestFlags PassingFlags =
    EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext | EAutomationTestFlags::EngineFilter;
constexpr EAutomationTestFlags NegativeFlags =
    EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext | EAutomationTestFlags::NegativeFilter;

// Done at its third update.
class FCountUpdatesCommand : public IAutomationLatentCommand
{
public:
    // Returns false at updates 1 and 2 and true at 3, so the command holds the front of the queue
    // for two passes of ExecuteLatentCommands and leaves it in the third.
    bool Update() override { return ++Updates == 3; }
    double GetStartTime() const { return StartTime; }

    int32 Updates = 0;
};

class FCheckCountedCommand : public IAutomationLatentCommand
{
public:
    FCheckCountedCommand(FAutomationTestBase& InTest, TSharedPtr<FCountUpdatesCommand> InCounter)
        : Test(InTest), Counter(std::move(InCounter))
    {
    }

    bool Update() override
    {
        // A count below 3 would mean this command ran too early, one above 3 that the counter was
        // updated after it was done.
        Test.TestEqual("a latent command is updated until it says it is done", Counter->Updates, 3);
        Test.TestTrue("its start time is stamped at its first update", Counter->GetStartTime() > 0.0);
        Test.TestTrue("the next command starts after it", StartTime >= Counter->GetStartTime());
        return true;
    }

private:
    FAutomationTestBase& Test;
    TSharedPtr<FCountUpdatesCommand> Counter;
};
} // namespace BwAutomationFrameworkChecks

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FAutomationLatentCommandsTest, "Automation.Framework.LatentCommands",
                                 BwAutomationFrameworkChecks::PassingFlags)

bool FAutomationLatentCommandsTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwAutomationFrameworkChecks;
    const TSharedPtr<FCountUpdatesCommand> Counter = MakeShared<FCountUpdatesCommand>();
    // Order matters: the counter must be queued first, since the second command expects it to have
    // finished.
    FAutomationTestFramework::Get().EnqueueLatentCommand(Counter);
    ADD_LATENT_AUTOMATION_COMMAND(FCheckCountedCommand(*this, Counter));
    return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FAutomationExpectedErrorsTest, "Automation.Framework.ExpectedErrors",
                                 BwAutomationFrameworkChecks::PassingFlags)

bool FAutomationExpectedErrorsTest::RunTest(const FString& /*Parameters*/)
{
    // Declared before the logging below, so both lines are counted instead of recorded. Each
    // contains the pattern once, one as a warning and one as an error, which gives the 2 asked
    // for.
    AddExpectedError("expected by Automation.Framework.ExpectedErrors", EAutomationExpectedErrorFlags::Contains, 2,
                     false);
    UE_LOG(LogAutomation, Warning, "A warning expected by Automation.Framework.ExpectedErrors.");
    UE_LOG(LogAutomation, Error, "An error expected by Automation.Framework.ExpectedErrors.");
    // Looks only for errors recorded so far; the match count itself is settled later, in StopTest.
    return !HasAnyErrors();
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FAutomationNegativeTest, "Automation.Negative.FailedExpectation",
                                 BwAutomationFrameworkChecks::NegativeFlags)

bool FAutomationNegativeTest::RunTest(const FString& /*Parameters*/)
{
    TestTrue("a failed expectation fails its check", false);
    // Returning true leaves the recorded error as the sole reason for the run to fail.
    return true;
}
