#pragma once

#include "AutomationEvent.h"
#include "AutomationLatentCommand.h"
#include "AutomationTestFlags.h"
#include "Containers/Containers.h"
#include "Text/String.h"

#include <atomic>

class FAutomationTestBase;

// One run that a check offers, as the framework lists it.
struct FAutomationTestInfo
{
    // The check's name; for a run with a command, followed by "." and the run's shown name.
    FString DisplayName;
    // The name the check registered under: the key it is run by.
    FString TestName;
    // The command RunTest is given.
    FString TestParameter;
    EAutomationTestFlags TestFlags = EAutomationTestFlags::None;
    FString SourceFile;
    int32 SourceFileLine = 0;
};

struct FAutomationRunSettings
{
    // Latent commands still pending this long after the check started fail it.
    double LatentTimeoutSeconds = 300.0;
    // Advances the game by one frame between latent updates; without it the framework waits a frame's time.
    TFunction<void()> TickFrame;
};

// Work done around every run by whoever installed it: the game holds its process-wide state steady across checks
// this way. BeforeRun comes just before the check's body, AfterRun once its latent commands are done and
// before its result is settled, so an error AfterRun records fails the run; what either logs is not captured as
// the check's. RunName is the run's shown name.
class IAutomationRunGuard
{
public:
    virtual ~IAutomationRunGuard() = default;
    virtual void BeforeRun(const FString& RunName) = 0;
    virtual void AfterRun(const FString& RunName, FAutomationTestBase& Test) = 0;
};

// The registry of automation checks and the one place they run. One check runs at a time in the process: from
// StartTest to StopTest it is the current test, and warnings and errors logged on any thread are its own.
class FAutomationTestFramework
{
public:
    static FAutomationTestFramework& Get();

    // Refuses a second check under a name already taken (names ignore case).
    bool RegisterAutomationTest(const FString& InTestNameToRegister, FAutomationTestBase* InTestToRegister);
    // Takes the check out only if it is the one registered under the name.
    bool UnregisterAutomationTest(const FString& InTestNameToUnregister, const FAutomationTestBase* InTest);
    bool ContainsTest(const FString& InTestName) const;

    // Every run of every check offered in the application context: the checks in the order of their names (by
    // character code), each check's runs in its own order.
    void GetValidTestNames(TArray<FAutomationTestInfo>& OutTestInfo, EAutomationTestFlags ApplicationContext) const;

    // Runs the check's body, then its latent commands until they are done or time out, then settles its expected
    // errors. True when the body returned true and no error was recorded.
    bool RunTest(const FString& InTestName, const FString& Parameters, FAutomationTestExecutionInfo& OutInfo,
                 const FAutomationRunSettings& Settings = {});

    // The steps of RunTest, for a loop that drives the frames itself. StartTest runs the body.
    bool StartTest(const FString& InTestName, const FString& Parameters, FString& OutError);
    // True when no latent command is left.
    bool ExecuteLatentCommands();
    bool StopTest(FAutomationTestExecutionInfo& OutInfo);

    // The running check, or null outside a run.
    FAutomationTestBase* GetCurrentTest() const { return CurrentTest.load(); }
    // Guards run in the order added (AfterRun in the same order); one added twice is kept once. The installer
    // removes its guard before destroying it.
    void AddRunGuard(IAutomationRunGuard* Guard);
    void RemoveRunGuard(IAutomationRunGuard* Guard);

    // Queues a command for the running check; outside a run the command is dropped with a warning.
    void EnqueueLatentCommand(TSharedPtr<IAutomationLatentCommand> NewCommand);

private:
    class FLogCapture;

    FAutomationTestFramework();
    ~FAutomationTestFramework();

    void OnLoggedLine(const char* Message, bool bIsError) const;
    void WaitForLatentCommands(const FAutomationRunSettings& Settings);

    TMap<FString, FAutomationTestBase*> Tests;
    std::atomic<FAutomationTestBase*> CurrentTest{nullptr};
    TArray<TSharedPtr<IAutomationLatentCommand>> LatentCommands;
    TArray<IAutomationRunGuard*> RunGuards;
    FString CurrentRunName;
    bool bCurrentRunResult = false;
    double CurrentStartSeconds = 0.0;
    TUniquePtr<FLogCapture> LogCapture;
};

// Queues a latent command for the running check: ADD_LATENT_AUTOMATION_COMMAND(FWaitForMatch(Row, this)).
#define ADD_LATENT_AUTOMATION_COMMAND(ClassDeclaration)                                                                \
    FAutomationTestFramework::Get().EnqueueLatentCommand(TSharedPtr<IAutomationLatentCommand>(new ClassDeclaration))
