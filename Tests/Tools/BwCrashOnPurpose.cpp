// A program that crashes on purpose through a real fault, with the game's crash reporter armed as the game arms it,
// so a test can show what the next start of the game does with the crash. Its switches are the engine's
// (-saveddir= says where the crash and the log go).
#include "LaunchCrashFolder.h"
#include "LaunchLog.h"
#include "Log/Log.h"
#include "Misc/CommandLine.h"

#include <cstdio>

int main(int ArgC, char** ArgV)
{
    FCommandLine::Set(FCommandLine::BuildFromArgV(ArgC, ArgV));
    BwLog::StartFileLog();
    BwInstallCrashSignalHandlers();
    UE_LOG(LogLaunch, Display, "BwCrashOnPurpose: writing through a null pointer now.");
    BwLog::Flush();
    volatile int* const Nowhere = nullptr;
    *Nowhere = 1;
    std::printf("BwCrashOnPurpose: still running, which a fault should have stopped.\n");
    return 0;
}
