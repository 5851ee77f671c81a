#include "Launch.h"

#include "AutomationCheckRunner.h"
#include "Config/ConfigCacheIni.h"
#include "LaunchLog.h"
#include "LaunchSwitches.h"
#include "Misc/CommandLine.h"
#include "Misc/EngineVersion.h"
#include "Modules/ModuleManager.h"

#include <cstdio>

namespace BwLaunchPrivate
{
// The launcher's exit code for a command line it refuses.
constexpr int32 ExitCodeBadCommandLine = 2;

int32 RunChecks(const FLaunchSwitches& Switches)
{
    FAutomationCheckRunOptions Options;
    Options.Prefix = Switches.RunChecksPrefix;
    Options.bListOnly = Switches.bListChecks;
    Options.bAllowNoChecks = Switches.bAllowNoChecks;
    return BwRunAutomationChecks(Options,
                                 [](const FString& Line)
                                 {
                                     std::printf("%s\n", *Line);
                                     std::fflush(stdout);
                                 });
}
} // namespace BwLaunchPrivate

int GuardedMain(int ArgC, char** ArgV)
{
    using namespace BwLaunchPrivate;
    FCommandLine::Set(FCommandLine::BuildFromArgV(ArgC, ArgV));
    // The saved folder comes from the command line, so the log file can only start now.
    BwLog::StartFileLog();
    UE_LOG(LogLaunch, Display, "Brambleward %s", BwGetBuildVersion());

    FLaunchSwitches Switches;
    FString Error;
    if (!ParseLaunchSwitches(FCommandLine::Get(), Switches, Error))
    {
        UE_LOG(LogLaunch, Error, "%s", *Error);
        BwLog::StopFileLog();
        return ExitCodeBadCommandLine;
    }

    FConfigCacheIni::InitializeConfigSystem();
    FModuleManager::Get().StartupModules();
    int32 ExitCode = 0;
    if (Switches.bRunChecks || Switches.bListChecks)
    {
        ExitCode = RunChecks(Switches);
    }
    // Without checks to run, the main loop (worlds and frames) belongs here; the game has none yet, so start-up
    // ends the process.
    FModuleManager::Get().ShutdownModules();
    FConfigCacheIni::ExitConfigSystem();
    BwLog::StopFileLog();
    return ExitCode;
}
