/*
 * Keeps the table of named checks and drives one run at a time through start, latent commands and
 * stop. StartTest claims CurrentTest, calls the guards, attaches the log capture and runs the
 * body; the body may queue latent commands, which ExecuteLatentCommands works through from the
 * front; StopTest detaches the capture, settles the result and frees CurrentTest. RunTest strings
 * these steps together, and a loop that drives its own frames must keep the same order.
 * CurrentTest is atomic because logged lines can arrive from any thread.
 */
#include "AutomationTestFramework.h"

#include "AutomationLog.h"
#include "AutomationTestBase.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"
#include "Log/Log.h"

#include <algorithm>

// Hands the warnings and errors logged during a run, on any thread, to the running check.
class FAutomationTestFramework::FLogCapture : public FOutputDevice
{
public:
    explicit FLogCapture(const FAutomationTestFramework& InFramework) : Framework(InFramework) {}

    void Serialize(const char* Message, ELogVerbosity Verbosity, const char* Category) override
    {
        (void)Category;
        if (Verbosity == ELogVerbosity::Warning || Verbosity == ELogVerbosity::Error ||
            Verbosity == ELogVerbosity::Fatal)
        {
            // Error and Fatal both count as errors; a warning is the one level passed on with
            // false.
            Framework.OnLoggedLine(Message, Verbosity != ELogVerbosity::Warning);
        }
    }

private:
    const FAutomationTestFramework& Framework;
};

FAutomationTestFramework& FAutomationTestFramework::Get()
{
    // Checks register from static initialisers in every module, so the registry is made on first use.
    static FAutomationTestFramework Framework;
    return Framework;
}

FAutomationTestFramework::FAutomationTestFramework() : LogCapture(MakeUnique<FLogCapture>(*this)) {}

FAutomationTestFramework::~FAutomationTestFramework()
{
    // A run still open here can have the capture attached, and the log must let go of it before
    // LogCapture is destroyed with this object.
    if (CurrentTest.load() != nullptr)
    {
        BwLog::RemoveOutputDevice(LogCapture.get());
    }
}

bool FAutomationTestFramework::RegisterAutomationTest(const FString& InTestNameToRegister,
                                                      FAutomationTestBase* InTestToRegister)
{
    if (InTestToRegister == nullptr || InTestNameToRegister.IsEmpty())
    {
        UE_LOG(LogAutomation, Error, "An automation check without a name or object was not registered.");
        return false;
    }
    // The emplace leaves an existing entry untouched, so the check that came first keeps the name.
    if (!Tests.emplace(InTestNameToRegister, InTestToRegister).second)
    {
        UE_LOG(LogAutomation, Error, "Automation check %s is registered twice; the second is ignored.",
               *InTestNameToRegister);
        return false;
    }
    return true;
}

bool FAutomationTestFramework::UnregisterAutomationTest(const FString& InTestNameToUnregister,
                                                        const FAutomationTestBase* InTest)
{
    const auto Found = Tests.find(InTestNameToUnregister);
    // A check refused as a duplicate shares its name with the registered one. Comparing the
    // pointers keeps its removal from taking out the other check.
    if (Found == Tests.end() || Found->second != InTest)
    {
        return false;
    }
    Tests.erase(Found);
    return true;
}

bool FAutomationTestFramework::ContainsTest(const FString& InTestName) const
{
    return Tests.find(InTestName) != Tests.end();
}

void FAutomationTestFramework::GetValidTestNames(TArray<FAutomationTestInfo>& OutTestInfo,
                                                 EAutomationTestFlags ApplicationContext) const
{
    TArray<const FAutomationTestBase*> Offered;
    for (const auto& [Name, Test] : Tests)
    {
        // Masking leaves only context bits, so a shared filter can't get a check listed. With
        // 0x4000003 asked for, the mask leaves 0x3, and a check flagged 0x4000004 (server,
        // product) is passed over although both carry the product bit.
        if (EnumHasAnyFlags(Test->GetTestFlags(), ApplicationContext & EAutomationTestFlags::ApplicationContextMask))
        {
            Offered.push_back(Test);
        }
    }
    // By character code, as the game's table of checks is sorted ("Brambleward.HUD.WindowRoom" before
    // "Brambleward.Hud.CardSearch").
    std::stable_sort(
        Offered.begin(), Offered.end(),
        [](const FAutomationTestBase* A, const FAutomationTestBase* B)
        { return A->GetBeautifiedTestName().Compare(B->GetBeautifiedTestName(), ESearchCase::CaseSensitive) < 0; });

    OutTestInfo.clear();
    for (const FAutomationTestBase* Test : Offered)
    {
        TArray<FString> ShownNames;
        TArray<FString> Commands;
        Test->GetTests(ShownNames, Commands);
        const FString CheckName = Test->GetBeautifiedTestName();
        // Names and commands are paired by index; when one list is longer, its surplus entries are
        // dropped.
        const size_t Runs = std::min(ShownNames.size(), Commands.size());
        for (size_t Index = 0; Index < Runs; ++Index)
        {
            FAutomationTestInfo Info;
            Info.DisplayName = Commands[Index].IsEmpty() ? CheckName : CheckName + "." + ShownNames[Index];
            Info.TestName = Test->GetTestName();
            Info.TestParameter = Commands[Index];
            Info.TestFlags = Test->GetTestFlags();
            Info.SourceFile = Test->GetTestSourceFileName();
            Info.SourceFileLine = Test->GetTestSourceFileLine();
            OutTestInfo.push_back(std::move(Info));
        }
    }
}

bool FAutomationTestFramework::RunTest(const FString& InTestName, const FString& Parameters,
                                       FAutomationTestExecutionInfo& OutInfo, const FAutomationRunSettings& Settings)
{
    // Clears what an earlier run left, so a refused start reports exactly one event, its error.
    OutInfo = FAutomationTestExecutionInfo();
    FString Error;
    if (!StartTest(InTestName, Parameters, Error))
    {
        OutInfo.Events.push_back({EAutomationEventType::Error, Error});
        return false;
    }
    WaitForLatentCommands(Settings);
    return StopTest(OutInfo);
}

bool FAutomationTestFramework::StartTest(const FString& InTestName, const FString& Parameters, FString& OutError)
{
    const auto Found = Tests.find(InTestName);
    if (Found == Tests.end())
    {
        OutError = FString::Printf("No automation check is registered as %s.", *InTestName);
        return false;
    }
    FAutomationTestBase* const Test = Found->second;
    FAutomationTestBase* Running = nullptr;
    // Claims the single run slot in one step. On failure the exchange writes the present holder
    // into Running, which the message then names. A check started from inside another check's body
    // is refused here too.
    if (!CurrentTest.compare_exchange_strong(Running, Test))
    {
        OutError = FString::Printf("%s can't start while %s runs: checks run one at a time.", *InTestName,
                                   *Running->GetTestName());
        return false;
    }
    // Done only once the slot is claimed, so a refused start leaves the running check's events and
    // queue alone.
    Test->ClearExecutionInfo();
    LatentCommands.clear();
    // Taken before the guards and the body, so their time counts in both the duration and the
    // latent timeout.
    CurrentStartSeconds = FPlatformTime::Seconds();
    CurrentRunName =
        Parameters.IsEmpty() ? Test->GetBeautifiedTestName() : Test->GetBeautifiedTestName() + "." + Parameters;
    // Outside the log capture: what the guards log is not the check's.
    for (IAutomationRunGuard* const Guard : RunGuards)
    {
        Guard->BeforeRun(CurrentRunName);
    }
    BwLog::AddOutputDevice(LogCapture.get());
    // CurrentTest is already set, so commands the body queues are accepted. A false result doesn't
    // make StartTest fail; it is kept for StopTest to weigh.
    bCurrentRunResult = Test->RunTest(Parameters);
    return true;
}

bool FAutomationTestFramework::ExecuteLatentCommands()
{
    // One call finishes as many commands as it can and stops at the first that isn't done, which
    // stays in front. With an instant command before one needing two updates, the first call
    // removes the instant one and returns false; the second call returns true.
    while (!LatentCommands.empty())
    {
        // Held by value: the update may queue more commands behind it.
        const TSharedPtr<IAutomationLatentCommand> Command = LatentCommands.front();
        if (!Command->InternalUpdate())
        {
            return false;
        }
        LatentCommands.erase(LatentCommands.begin());
    }
    return true;
}

bool FAutomationTestFramework::StopTest(FAutomationTestExecutionInfo& OutInfo)
{
    FAutomationTestBase* const Test = CurrentTest.load();
    if (Test == nullptr)
    {
        return false;
    }
    // Removed first, so no line logged from now on reaches the check's record.
    BwLog::RemoveOutputDevice(LogCapture.get());
    for (IAutomationRunGuard* const Guard : RunGuards)
    {
        Guard->AfterRun(CurrentRunName, *Test);
    }
    // RunTest's wait leaves the queue empty, so this catches a loop that stops early or a guard
    // that queues a command in AfterRun.
    if (!LatentCommands.empty())
    {
        Test->AddError(
            FString::Printf("%d latent command(s) were left unfinished.", static_cast<int32>(LatentCommands.size())));
        LatentCommands.clear();
    }
    // Has to precede the result below, because a wrong match count adds an error that HasAnyErrors
    // must see.
    Test->CheckExpectedErrors();
    if (!bCurrentRunResult && !Test->HasAnyErrors())
    {
        Test->AddError("The check returned false without recording an error.");
    }
    OutInfo.Events = Test->GetEvents();
    OutInfo.Duration = FPlatformTime::Seconds() - CurrentStartSeconds;
    OutInfo.bSuccessful = bCurrentRunResult && !Test->HasAnyErrors();
    // Freed last: once the slot is open, another StartTest may clear the record that was just
    // read.
    CurrentTest.store(nullptr);
    return OutInfo.bSuccessful;
}

void FAutomationTestFramework::AddRunGuard(IAutomationRunGuard* const Guard)
{
    if (Guard != nullptr && std::find(RunGuards.begin(), RunGuards.end(), Guard) == RunGuards.end())
    {
        RunGuards.push_back(Guard);
    }
}

void FAutomationTestFramework::RemoveRunGuard(IAutomationRunGuard* const Guard)
{
    RunGuards.erase(std::remove(RunGuards.begin(), RunGuards.end(), Guard), RunGuards.end());
}

void FAutomationTestFramework::EnqueueLatentCommand(TSharedPtr<IAutomationLatentCommand> NewCommand)
{
    if (!NewCommand)
    {
        return;
    }
    if (CurrentTest.load() == nullptr)
    {
        UE_LOG(LogAutomation, Warning, "A latent command was queued while no automation check runs; it is dropped.");
        return;
    }
    LatentCommands.push_back(std::move(NewCommand));
}

void FAutomationTestFramework::OnLoggedLine(const char* Message, bool bIsError) const
{
    // A single load, so the null test and the call use the same pointer.
    if (FAutomationTestBase* const Test = CurrentTest.load())
    {
        Test->AddLoggedLine(Message, bIsError);
    }
}

void FAutomationTestFramework::WaitForLatentCommands(const FAutomationRunSettings& Settings)
{
    // Counted from the start of the check, not of the wait: with the default 300 s and a body that
    // took 20 s, the commands have about 280 s.
    const double Deadline = CurrentStartSeconds + Settings.LatentTimeoutSeconds;
    while (!ExecuteLatentCommands())
    {
        // Tested after an update, so the first command gets at least one even when the body used
        // up all the time.
        if (FPlatformTime::Seconds() >= Deadline)
        {
            CurrentTest.load()->AddError(
                FString::Printf("Latent commands were still running after %g s.", Settings.LatentTimeoutSeconds));
            // Emptying the queue keeps StopTest from adding a second error about the same
            // unfinished commands.
            LatentCommands.clear();
            return;
        }
        if (Settings.TickFrame)
        {
            Settings.TickFrame();
        }
        else
        {
            FPlatformProcess::Sleep(1.0f / 60.0f);
        }
    }
}
