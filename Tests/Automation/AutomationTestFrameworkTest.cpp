/*
 * Exercises the automation test framework through its singleton, using checks registered in two
 * ways: statics made by macros, and FBwTestCheck objects built inside a test and gone at its end.
 * ListRuns, RunCheck and Messages turn the framework's listings and run results into plain
 * strings, so most tests build a check, run it by name and compare exact text. Later tests follow
 * queued latent commands, step a run by hand, and wrap runs in a guard. The registry, the current
 * check and the latent queue are shared by all tests here, so names must not clash and a run must
 * be ended before the next can start.
 */
#include "AutomationTestSupport.h"

#include "Log/Log.h"

#include <gtest/gtest.h>

#include <thread>

// Checks registered the way the game's modules register theirs: by macro, as statics.
namespace BwAutomationTestFrameworkTest
{
// Written by the complex macro check and read back after its run, which shows that the parameter
// given to the framework reached RunTest.
FString GLastComplexParameter;
constexpr EAutomationTestFlags MacroFlags = FBwTestCheck::DefaultFlags;
// The macro must stay on the very next line. This constant is compared with the source line the
// macro recorded, so even a comment put between the two would break MacroChecksDescribeThemselves.
constexpr int32 SimpleMacroLine = __LINE__ + 1;
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwTestMacroSimpleCheck, "BwTestFramework.Macro.Simple", MacroFlags)
IMPLEMENT_COMPLEX_AUTOMATION_TEST(FBwTestMacroComplexCheck, "BwTestFramework.Macro.Complex", MacroFlags)
} // namespace BwAutomationTestFrameworkTest

bool BwAutomationTestFrameworkTest::FBwTestMacroSimpleCheck::RunTest(const FString& Parameters)
{
    // A parameter that isn't empty makes this check fail, so the later plain RunCheck by name also
    // proves that nothing is passed to a simple check.
    return TestTrue("a simple check is run without a parameter", Parameters.IsEmpty());
}

void BwAutomationTestFrameworkTest::FBwTestMacroComplexCheck::GetTests(TArray<FString>& OutBeautifiedNames,
                                                                       TArray<FString>& OutTestCommands) const
{
    for (const char* Case : {"Walking", "Waves"})
    {
        // The two arrays run in parallel: entry N of the first is shown for the command at entry N
        // of the second. "Walking" is therefore listed as BwTestFramework.Macro.Complex.Walking
        // and run with the parameter "Walking".
        OutBeautifiedNames.push_back(Case);
        OutTestCommands.push_back(Case);
    }
}

bool BwAutomationTestFrameworkTest::FBwTestMacroComplexCheck::RunTest(const FString& Parameters)
{
    GLastComplexParameter = Parameters;
    return true;
}

namespace BwAutomationTestFrameworkTest
{
FAutomationTestFramework& Framework()
{
    return FAutomationTestFramework::Get();
}

// The offered runs whose names start with the prefix, as "DisplayName|TestName|Parameter".
std::vector<std::string> ListRuns(const char* Prefix, EAutomationTestFlags Context)
{
    // The framework lists whatever is registered in the process, the macro statics included, so
    // callers pass a prefix that picks out their own checks. A run without a parameter ends in a
    // bare bar, as in "BwTestFramework.List.B|FBwListB|".
    TArray<FAutomationTestInfo> Infos;
    Framework().GetValidTestNames(Infos, Context);
    std::vector<std::string> Runs;
    for (const FAutomationTestInfo& Info : Infos)
    {
        if (Info.DisplayName.StartsWith(Prefix, ESearchCase::CaseSensitive))
        {
            Runs.push_back(std::string(*Info.DisplayName) + "|" + *Info.TestName + "|" + *Info.TestParameter);
        }
    }
    return Runs;
}

// Runs one check from start to finish and returns its record by value, so results of several runs
// can be held side by side. It also expects, on each call, that the framework's return value
// agrees with the success flag in the record.
FAutomationTestExecutionInfo RunCheck(const FString& Name, const FString& Parameters = FString(),
                                      const FAutomationRunSettings& Settings = {})
{
    FAutomationTestExecutionInfo Info;
    const bool bPassed = Framework().RunTest(Name, Parameters, Info, Settings);
    EXPECT_EQ(bPassed, Info.bSuccessful);
    return Info;
}

// Keeps the order in which the events were recorded. Converting to std::string makes the
// comparisons exact, since FString's own == ignores case.
std::vector<std::string> Messages(const FAutomationTestExecutionInfo& Info, EAutomationEventType Type)
{
    std::vector<std::string> Out;
    for (const FAutomationEvent& Event : Info.Events)
    {
        if (Event.Type == Type)
        {
            Out.push_back(Event.Message.ToStdString());
        }
    }
    return Out;
}

// Done at its third update; records its updates in a shared list.
class FCountingCommand : public IAutomationLatentCommand
{
public:
    // The log is held by reference and the name as a bare pointer, so both must outlive the
    // command, which sits in the framework's queue after the check's body has returned.
    FCountingCommand(std::vector<std::string>& InLog, const char* InName, int32 InUpdatesNeeded = 3)
        : Log(InLog), Name(InName), UpdatesNeeded(InUpdatesNeeded)
    {
    }
    bool Update() override
    {
        Log.push_back(Name);
        // StartTime comes from the base class. Noting it at each update lets a test see that it is
        // set before the first update and stays the same afterwards.
        StartTimes.push_back(StartTime);
        // True on exactly one update: with 3 needed, the answers are false, false, true. The match
        // is exact, so a count of 0 would not finish the command.
        return ++Updates == UpdatesNeeded;
    }

    std::vector<double> StartTimes;

private:
    std::vector<std::string>& Log;
    const char* Name;
    int32 UpdatesNeeded;
    int32 Updates = 0;
};

TEST(AutomationTestFrameworkTest, FlagsHoldTheEngineValues)
{
    using enum EAutomationTestFlags;
    // The numbers are written out so that a changed enum value fails here. Each mask is the union
    // of its group: 0x1, 0x2, 0x4 and 0x8 give 0xF, and the six filters from 0x1000000 to
    // 0x20000000 give 0x3F000000.
    const std::pair<EAutomationTestFlags, uint32> Pinned[] = {
        {EditorContext, 0x1u},
        {ClientContext, 0x2u},
        {ServerContext, 0x4u},
        {CommandletContext, 0x8u},
        {ApplicationContextMask, 0xFu},
        {SmokeFilter, 0x1000000u},
        {EngineFilter, 0x2000000u},
        {ProductFilter, 0x4000000u},
        {PerfFilter, 0x8000000u},
        {StressFilter, 0x10000000u},
        {NegativeFilter, 0x20000000u},
        {FilterMask, 0x3F000000u},
        {EditorContext | ClientContext | ProductFilter, 0x4000003u},
        {ClientContext | ProductFilter, 0x4000002u},
    };
    for (const auto& [Flags, Value] : Pinned)
    {
        EXPECT_EQ(static_cast<uint32>(Flags), Value);
    }
    // Any against all: 0x4000002 shares bit 0x2 with the mask 0xF, which is enough for the first.
    // The second wants both bits of 0x3, and only 0x2 is there.
    EXPECT_TRUE(EnumHasAnyFlags(ClientContext | ProductFilter, ApplicationContextMask));
    EXPECT_FALSE(EnumHasAllFlags(ClientContext | ProductFilter, EditorContext | ClientContext));
}

TEST(AutomationTestFrameworkTest, ChecksRegisterWhileTheyLive)
{
    {
        // The inner scope ends the check's life before the last expectation. A null body is fine
        // for a check that is listed, and one that is run simply passes.
        FBwTestCheck Check("FBwRegisteredCheck", "BwTestFramework.Registered", nullptr);
        EXPECT_TRUE(Framework().ContainsTest("FBwRegisteredCheck"));
        // Names are looked up without regard to case.
        EXPECT_TRUE(Framework().ContainsTest("fbwregisteredcheck"));
        {
            // A second check under a taken name is refused, and its end leaves the first registered.
            FBwTestCheck Duplicate("FBwRegisteredCheck", "BwTestFramework.Duplicate", nullptr);
            EXPECT_EQ(ListRuns("BwTestFramework.Duplicate", EAutomationTestFlags::ClientContext).size(), 0u);
        }
        // Asked after the duplicate is gone: its destructor must not take out the entry that
        // merely shares its name.
        EXPECT_EQ(ListRuns("BwTestFramework.Registered", EAutomationTestFlags::ClientContext),
                  std::vector<std::string>{"BwTestFramework.Registered|FBwRegisteredCheck|"});
    }
    EXPECT_FALSE(Framework().ContainsTest("FBwRegisteredCheck"));
}

TEST(AutomationTestFrameworkTest, ListsRunsByContextInNameOrder)
{
    // Built out of order on purpose: B, a, C, A. The listing has to come from sorting, not from
    // the order of registration.
    FBwTestCheck Simple("FBwListB", "BwTestFramework.List.B", nullptr);
    FBwTestCheck Lower("FBwListLower", "BwTestFramework.List.a", nullptr);
    FBwTestCheck EditorOnly("FBwListEditor", "BwTestFramework.List.C", nullptr,
                            EAutomationTestFlags::EditorContext | EAutomationTestFlags::ProductFilter);
    // The commands are given as Waves, Walking and are expected back in that order, so sorting
    // applies to the checks' names while the runs within one check keep the order GetTests gave
    // them.
    FBwTestCheck Complex("FBwListA", "BwTestFramework.List.A", nullptr, FBwTestCheck::DefaultFlags,
                         {"Waves", "Walking"});

    // The order is by character code: the capitals A and B come before the lower-case a. List.C is
    // left out because it has the editor context but not the client one.
    EXPECT_EQ(ListRuns("BwTestFramework.List.", EAutomationTestFlags::ClientContext),
              (std::vector<std::string>{"BwTestFramework.List.A.Waves|FBwListA|Waves",
                                        "BwTestFramework.List.A.Walking|FBwListA|Walking",
                                        "BwTestFramework.List.B|FBwListB|", "BwTestFramework.List.a|FBwListLower|"}));
    // The longer prefix is needed here: the other three checks carry the editor context as well
    // and would be listed too.
    EXPECT_EQ(ListRuns("BwTestFramework.List.C", EAutomationTestFlags::EditorContext),
              std::vector<std::string>{"BwTestFramework.List.C|FBwListEditor|"});
    EXPECT_TRUE(ListRuns("BwTestFramework.List.", EAutomationTestFlags::ServerContext).empty());
}

TEST(AutomationTestFrameworkTest, MacroChecksDescribeThemselves)
{
    EXPECT_EQ(ListRuns("BwTestFramework.Macro.", EAutomationTestFlags::ClientContext),
              (std::vector<std::string>{"BwTestFramework.Macro.Complex.Walking|FBwTestMacroComplexCheck|Walking",
                                        "BwTestFramework.Macro.Complex.Waves|FBwTestMacroComplexCheck|Waves",
                                        "BwTestFramework.Macro.Simple|FBwTestMacroSimpleCheck|"}));
    TArray<FAutomationTestInfo> Infos;
    Framework().GetValidTestNames(Infos, EAutomationTestFlags::ClientContext);
    for (const FAutomationTestInfo& Info : Infos)
    {
        // If the name weren't found, the expectations inside would be skipped silently. The
        // listing compared above already proves that the check is offered in this context.
        if (Info.TestName == "FBwTestMacroSimpleCheck")
        {
            EXPECT_EQ(Info.SourceFile.ToStdString(), __FILE__);
            EXPECT_EQ(Info.SourceFileLine, SimpleMacroLine);
            EXPECT_EQ(Info.TestFlags, MacroFlags);
        }
    }
    // Checks are run by their class name, not by the dotted name they are displayed under.
    EXPECT_TRUE(RunCheck("FBwTestMacroSimpleCheck").bSuccessful);
    EXPECT_TRUE(RunCheck("FBwTestMacroComplexCheck", "Waves").bSuccessful);
    EXPECT_EQ(GLastComplexParameter.ToStdString(), "Waves");
}

TEST(AutomationTestFrameworkTest, ACheckPassesOnlyWhenItReturnsTrueWithoutErrors)
{
    FBwTestCheck Passes("FBwRunPasses", "BwTestFramework.Run.Passes",
                        [](FBwTestCheck&, const FString&) { return true; });
    FBwTestCheck ReturnsFalse("FBwRunFalse", "BwTestFramework.Run.False",
                              [](FBwTestCheck&, const FString&) { return false; });
    FBwTestCheck RecordsError("FBwRunError", "BwTestFramework.Run.Error",
                              [](FBwTestCheck& Check, const FString&)
                              {
                                  // The actual value comes first and the expected one second,
                                  // hence "to be 3, but it was 2". The body still returns true, so
                                  // the recorded error alone is what fails this run.
                                  Check.TestEqual("its towers", 2, 3);
                                  return true;
                              });

    EXPECT_TRUE(RunCheck("FBwRunPasses").bSuccessful);
    // A false return without an error would leave a failure with no reason, so the framework is
    // expected to add an error of its own.
    const FAutomationTestExecutionInfo False = RunCheck("FBwRunFalse");
    EXPECT_FALSE(False.bSuccessful);
    EXPECT_EQ(Messages(False, EAutomationEventType::Error),
              std::vector<std::string>{"The check returned false without recording an error."});
    const FAutomationTestExecutionInfo Error = RunCheck("FBwRunError");
    EXPECT_FALSE(Error.bSuccessful);
    EXPECT_EQ(Messages(Error, EAutomationEventType::Error),
              std::vector<std::string>{"Expected 'its towers' to be 3, but it was 2."});
    // Each run starts with an empty record.
    EXPECT_EQ(RunCheck("FBwRunError").GetErrorTotal(), 1);

    // An unknown name is reported through the record like any other failure, so a caller can treat
    // both the same way.
    const FAutomationTestExecutionInfo Unknown = RunCheck("FBwNoSuchCheck");
    EXPECT_FALSE(Unknown.bSuccessful);
    EXPECT_EQ(Messages(Unknown, EAutomationEventType::Error),
              std::vector<std::string>{"No automation check is registered as FBwNoSuchCheck."});
}

TEST(AutomationTestFrameworkTest, OneCheckRunsAtATime)
{
    FBwTestCheck Inner("FBwRunInner", "BwTestFramework.Run.Inner", nullptr);
    FAutomationTestBase* SeenCurrent = nullptr;
    FAutomationTestExecutionInfo InnerInfo;
    // Starts as true so that finding it false afterwards proves that the nested call was made and
    // refused.
    bool bInnerRan = true;
    FBwTestCheck Outer("FBwRunOuter", "BwTestFramework.Run.Outer",
                       [&](FBwTestCheck&, const FString&)
                       {
                           SeenCurrent = Framework().GetCurrentTest();
                           // Calls the framework directly, not through RunCheck, because the
                           // return value and the record are examined separately after the outer
                           // run.
                           bInnerRan = Framework().RunTest("FBwRunInner", FString(), InnerInfo);
                           return true;
                       });

    EXPECT_EQ(Framework().GetCurrentTest(), nullptr);
    // The refusal goes into the inner call's record. The outer check gets no error from it and
    // still passes.
    EXPECT_TRUE(RunCheck("FBwRunOuter").bSuccessful);
    EXPECT_EQ(SeenCurrent, &Outer);
    EXPECT_FALSE(bInnerRan);
    EXPECT_EQ(Messages(InnerInfo, EAutomationEventType::Error),
              std::vector<std::string>{"FBwRunInner can't start while FBwRunOuter runs: checks run one at a time."});
    EXPECT_EQ(Framework().GetCurrentTest(), nullptr);
    // Refused while another ran, the inner check still runs on its own.
    EXPECT_TRUE(RunCheck("FBwRunInner").bSuccessful);
}

TEST(AutomationTestFrameworkTest, LoggedErrorsFailTheCheckAndWarningsWarn)
{
    FBwTestCheck Logs("FBwLogsCheck", "BwTestFramework.Logs",
                      [](FBwTestCheck&, const FString& Parameters)
                      {
                          UE_LOG(LogCore, Display, "a display line is no event");
                          UE_LOG(LogCore, Warning, "a warning from the game");
                          std::thread Worker([] { UE_LOG(LogCore, Warning, "a warning from a worker"); });
                          // Joining before the body returns makes the worker's warning arrive
                          // while the check is still running, and after the first warning, so the
                          // order expected below is fixed.
                          Worker.join();
                          if (Parameters == "Error")
                          {
                              UE_LOG(LogCore, Error, "an error from the game");
                          }
                          return true;
                      });

    const FAutomationTestExecutionInfo Warned = RunCheck("FBwLogsCheck");
    EXPECT_TRUE(Warned.bSuccessful);
    EXPECT_EQ(Messages(Warned, EAutomationEventType::Warning),
              (std::vector<std::string>{"a warning from the game", "a warning from a worker"}));
    // Two events in all: the two warnings. The display line must leave no event of any type.
    EXPECT_EQ(Warned.Events.size(), 2u);

    const FAutomationTestExecutionInfo Failed = RunCheck("FBwLogsCheck", "Error");
    EXPECT_FALSE(Failed.bSuccessful);
    EXPECT_EQ(Messages(Failed, EAutomationEventType::Error), std::vector<std::string>{"an error from the game"});

    // Outside a run the log reaches no check.
    UE_LOG(LogCore, Error, "an error after the run");
    // The check keeps the record of its last run after that run ends. The one error here is from
    // the "Error" run; had the line logged afterwards been recorded, there would be two.
    EXPECT_EQ(Logs.GetMessages(EAutomationEventType::Error).size(), 1u);
}

TEST(AutomationTestFrameworkTest, ExpectedErrorsAreCountedInsteadOfRecorded)
{
    int32 Skips = 4;
    // Skips is captured by reference, so the test changes it between runs without building a new
    // check.
    FBwTestCheck Scan("FBwExpectedCheck", "BwTestFramework.Expected",
                      [&Skips](FBwTestCheck& Check, const FString& Parameters)
                      {
                          if (Parameters != "Undeclared")
                          {
                              Check.AddExpectedError("skipped", EAutomationExpectedErrorFlags::Contains, 4, false);
                          }
                          // Logs one line fewer than Skips, because the AddError below supplies
                          // the last match. With Skips at 4 that is three warnings and one error,
                          // four matches; with 3 it is two and one, which falls short of the four
                          // declared.
                          for (int32 Index = 0; Index < Skips - 1; ++Index)
                          {
                              UE_LOG(LogCore, Warning, "Persona folder %d skipped: not an id", Index);
                          }
                          // An error the check adds itself is matched as a logged one is.
                          Check.AddError("the last persona skipped");
                          return true;
                      });

    const FAutomationTestExecutionInfo Four = RunCheck("FBwExpectedCheck");
    EXPECT_TRUE(Four.bSuccessful);
    // Matched errors and warnings leave no events behind, not even as warnings.
    EXPECT_TRUE(Four.Events.empty());

    Skips = 3;
    const FAutomationTestExecutionInfo Three = RunCheck("FBwExpectedCheck");
    EXPECT_FALSE(Three.bSuccessful);
    EXPECT_EQ(
        Messages(Three, EAutomationEventType::Error),
        std::vector<std::string>{
            "Expected an error or warning that contains the text 'skipped' 4 time(s), but it was found 3 time(s)."});

    // Declarations last for one run only.
    Skips = 4;
    const FAutomationTestExecutionInfo Undeclared = RunCheck("FBwExpectedCheck", "Undeclared");
    // The same four messages as in the first run, now undeclared: the three logged lines are kept
    // as warnings and the added one as an error.
    EXPECT_EQ(Undeclared.GetWarningTotal(), 3);
    EXPECT_EQ(Messages(Undeclared, EAutomationEventType::Error), std::vector<std::string>{"the last persona skipped"});
}

TEST(AutomationTestFrameworkTest, ABadPatternFailsTheCheck)
{
    FBwTestCheck Check("FBwBadPatternCheck", "BwTestFramework.BadPattern",
                       [](FBwTestCheck& Self, const FString&)
                       {
                           // An open group is not a valid regular expression. The body returns
                           // true, so the failure can come only from the pattern.
                           Self.AddExpectedError("unclosed (group");
                           return true;
                       });
    const FAutomationTestExecutionInfo Info = RunCheck("FBwBadPatternCheck");
    EXPECT_FALSE(Info.bSuccessful);
    // Stops the test before Events[0] is read from an empty list. A total of one also shows that
    // the refused pattern isn't reported a second time as an expected error that was not found.
    ASSERT_EQ(Info.GetErrorTotal(), 1);
    EXPECT_TRUE(Info.Events[0].Message.StartsWith("Expected error pattern 'unclosed (group' is no valid",
                                                  ESearchCase::CaseSensitive));
}

TEST(AutomationTestFrameworkTest, LatentCommandsRunInOrderBetweenFrames)
{
    std::vector<std::string> Updates;
    // Held outside the body so the command's recorded start times can still be read after the
    // framework has finished with it.
    TSharedPtr<FCountingCommand> First;
    FBwTestCheck Check("FBwLatentCheck", "BwTestFramework.Latent",
                       [&](FBwTestCheck& Self, const FString&)
                       {
                           First = MakeShared<FCountingCommand>(Updates, "first");
                           Framework().EnqueueLatentCommand(First);
                           ADD_LATENT_AUTOMATION_COMMAND(FCountingCommand(Updates, "second", 1));
                           // Queuing must not run anything: both commands wait until the body has
                           // returned.
                           EXPECT_TRUE(Updates.empty());
                           Self.AddInfo("queued");
                           return true;
                       });
    int32 Frames = 0;
    FAutomationRunSettings Settings;
    // Called by the framework between passes over the queue; counting the calls shows how many
    // frames the latent commands took.
    Settings.TickFrame = [&Frames] { ++Frames; };

    const FAutomationTestExecutionInfo Info = RunCheck("FBwLatentCheck", FString(), Settings);
    EXPECT_TRUE(Info.bSuccessful);
    // Pass by pass: first, frame, first, frame, first and second. The second command waits for the
    // whole of the first although it needs just one update.
    EXPECT_EQ(Updates, (std::vector<std::string>{"first", "first", "first", "second"}));
    // A frame passes between the first command's updates; the second starts in the frame the first ends.
    EXPECT_EQ(Frames, 2);
    // Guards the reads at index 0 and 2 that follow.
    ASSERT_EQ(First->StartTimes.size(), 3u);
    EXPECT_GT(First->StartTimes[0], 0.0);
    // The start time is stamped once. Were it renewed at each update, a command measuring its own
    // waiting time would not get any further.
    EXPECT_EQ(First->StartTimes[0], First->StartTimes[2]);
}

TEST(AutomationTestFrameworkTest, LatentCommandsReportToTheirCheckAndTimeOut)
{
    class FFailingCommand : public IAutomationLatentCommand
    {
    public:
        bool Update() override
        {
            // A latent command has no link to the check that queued it, so it asks the framework.
            // This relies on the check staying current until its queue is done, even though its
            // body has returned.
            FAutomationTestFramework::Get().GetCurrentTest()->AddError("no match with rules");
            return true;
        }
    };
    class FNeverDoneCommand : public IAutomationLatentCommand
    {
    public:
        bool Update() override { return false; }
    };

    FBwTestCheck Check("FBwLatentReportCheck", "BwTestFramework.LatentReport",
                       [](FBwTestCheck&, const FString& Parameters)
                       {
                           if (Parameters == "Fail")
                           {
                               ADD_LATENT_AUTOMATION_COMMAND(FFailingCommand());
                           }
                           else if (Parameters == "Hang")
                           {
                               ADD_LATENT_AUTOMATION_COMMAND(FNeverDoneCommand());
                           }
                           return true;
                       });
    FAutomationRunSettings Settings;
    // Short, so that the hanging command ends quickly. The other runs share the setting and finish
    // without reaching it.
    Settings.LatentTimeoutSeconds = 0.05;

    // The body had already returned true when this error was added, so the result can't be settled
    // before the latent commands are done.
    EXPECT_EQ(Messages(RunCheck("FBwLatentReportCheck", "Fail", Settings), EAutomationEventType::Error),
              std::vector<std::string>{"no match with rules"});
    const FAutomationTestExecutionInfo Hung = RunCheck("FBwLatentReportCheck", "Hang", Settings);
    EXPECT_FALSE(Hung.bSuccessful);
    EXPECT_EQ(Messages(Hung, EAutomationEventType::Error),
              std::vector<std::string>{"Latent commands were still running after 0.05 s."});
    // The queue is emptied with the time-out: the next run has nothing left over.
    EXPECT_TRUE(RunCheck("FBwLatentReportCheck", FString(), Settings).bSuccessful);

    // A command queued outside any run is dropped, not run in a later check.
    ADD_LATENT_AUTOMATION_COMMAND(FFailingCommand());
    // Had the command dropped above been kept, it would run here, add its error and fail a run
    // that queues nothing itself.
    EXPECT_TRUE(RunCheck("FBwLatentReportCheck", FString(), Settings).bSuccessful);
}

TEST(AutomationTestFrameworkTest, StoppingWithCommandsLeftFailsTheCheck)
{
    FBwTestCheck Check("FBwSteppedCheck", "BwTestFramework.Stepped",
                       [](FBwTestCheck&, const FString&)
                       {
                           class FWaitCommand : public IAutomationLatentCommand
                           {
                           public:
                               bool Update() override { return false; }
                           };
                           ADD_LATENT_AUTOMATION_COMMAND(FWaitCommand());
                           return true;
                       });
    FString Error;
    // Steps through by hand what RunCheck does in one call: start, update the queue, stop. An
    // assertion, since the steps after it make no sense without a started run.
    ASSERT_TRUE(Framework().StartTest("FBwSteppedCheck", FString(), Error));
    // False means that commands are still waiting. This one doesn't finish, so it is certain to be
    // left over when the run is stopped.
    EXPECT_FALSE(Framework().ExecuteLatentCommands());
    FAutomationTestExecutionInfo Info;
    EXPECT_FALSE(Framework().StopTest(Info));
    EXPECT_EQ(Messages(Info, EAutomationEventType::Error),
              std::vector<std::string>{"1 latent command(s) were left unfinished."});
    // Stopping clears the current check even when the run failed, otherwise later runs would be
    // refused. With nothing running, a further stop returns false.
    EXPECT_EQ(Framework().GetCurrentTest(), nullptr);
    EXPECT_FALSE(Framework().StopTest(Info));
}
} // namespace BwAutomationTestFrameworkTest

namespace BwAutomationRunGuardTest
{
// Notes each call, and fails a run whose body bumped the counter it watches.
class FCounterGuard : public IAutomationRunGuard
{
public:
    // Keeps a reference, so the guard sees changes made by a check's body; the counter must
    // outlive the guard.
    explicit FCounterGuard(int32& InCounter) : Counter(InCounter) {}

    void BeforeRun(const FString& RunName) override
    {
        Calls.push_back("before " + RunName.ToStdString());
        // Taken afresh before each run, so a change left by an earlier run isn't blamed on the
        // next one. After the first run takes the counter from 0 to 1, the second starts from 1.
        Before = Counter;
    }
    void AfterRun(const FString& RunName, FAutomationTestBase& Test) override
    {
        Calls.push_back("after " + RunName.ToStdString());
        if (Counter != Before)
        {
            // An error added here still counts towards the run that has just ended, which is how a
            // guard can fail a check whose body passed.
            Test.AddError(FString::Printf("%s left %s changed", *RunName, "the counter"));
        }
    }

    std::vector<std::string> Calls;

private:
    int32& Counter;
    int32 Before = 0;
};
} // namespace BwAutomationRunGuardTest

TEST(AutomationTestFrameworkTest, RunGuardsWrapEveryRunAndCanFailIt)
{
    using namespace BwAutomationRunGuardTest;
    using namespace BwAutomationTestFrameworkTest;
    int32 Counter = 0;
    FBwTestCheck Leaves("FBwGuardLeaves", "BwTestFramework.Guard.Leaves",
                        [&Counter](FBwTestCheck&, const FString&)
                        {
                            ++Counter;
                            return true;
                        });
    // Leaves the counter alone and so passes under the same guard. Its command shows that a guard
    // is given the full name of the run, ending in ".Walking".
    FBwTestCheck Cases("FBwGuardCases", "BwTestFramework.Guard.Cases",
                       [](FBwTestCheck&, const FString&) { return true; }, FBwTestCheck::DefaultFlags, {"Walking"});
    FCounterGuard Guard(Counter);
    // This local hides the helper function of the same name for the rest of the test.
    FAutomationTestFramework& Framework = FAutomationTestFramework::Get();
    // Added twice on purpose. The call list below has one before and one after for each run, so
    // the second registration must have no effect.
    Framework.AddRunGuard(&Guard);
    Framework.AddRunGuard(&Guard);

    const FAutomationTestExecutionInfo Changed = RunCheck("FBwGuardLeaves");
    EXPECT_FALSE(Changed.bSuccessful);
    EXPECT_EQ(Messages(Changed, EAutomationEventType::Error),
              std::vector<std::string>{"BwTestFramework.Guard.Leaves left the counter changed"});
    EXPECT_TRUE(RunCheck("FBwGuardCases", "Walking").bSuccessful);
    EXPECT_EQ(Guard.Calls,
              (std::vector<std::string>{"before BwTestFramework.Guard.Leaves", "after BwTestFramework.Guard.Leaves",
                                        "before BwTestFramework.Guard.Cases.Walking",
                                        "after BwTestFramework.Guard.Cases.Walking"}));

    // One removal undoes both additions. It has to come before the end of the test, because the
    // framework was given the address of a local object.
    Framework.RemoveRunGuard(&Guard);
    Guard.Calls.clear();
    // The body still raises the counter, from 1 to 2, but with the guard removed nothing objects.
    EXPECT_TRUE(RunCheck("FBwGuardLeaves").bSuccessful);
    EXPECT_TRUE(Guard.Calls.empty());
}
