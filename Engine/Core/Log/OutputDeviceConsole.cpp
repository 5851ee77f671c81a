#include "Log/OutputDeviceConsole.h"

#include "Text/String.h"

#include <cstdio>

void FOutputDeviceConsole::Serialize(const char* Message, ELogVerbosity Verbosity, const char* Category)
{
    const FString Line = BwLog::FormatLogLine(Message, Verbosity, Category);
    std::fprintf(stdout, "%s\n", *Line);
    // Flushed at once, so that the lines of a run that crashes or is killed are not lost in a buffer.
    std::fflush(stdout);
}

void FOutputDeviceConsole::Flush()
{
    std::fflush(stdout);
}
