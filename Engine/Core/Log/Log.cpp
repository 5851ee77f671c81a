#include "Log/Log.h"

#include "Text/String.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

DEFINE_LOG_CATEGORY(LogCore)

const char* ToString(ELogVerbosity Verbosity)
{
    switch (Verbosity)
    {
    case ELogVerbosity::NoLogging: return "NoLogging";
    case ELogVerbosity::Fatal: return "Fatal";
    case ELogVerbosity::Error: return "Error";
    case ELogVerbosity::Warning: return "Warning";
    case ELogVerbosity::Display: return "Display";
    case ELogVerbosity::Log: return "Log";
    case ELogVerbosity::Verbose: return "Verbose";
    case ELogVerbosity::VeryVerbose: return "VeryVerbose";
    }
    return "Log";
}

FLogCategory::FLogCategory(const char* InName, ELogVerbosity InDefault) : Name(InName), Verbosity(InDefault) {}

namespace BwLog
{
void Logf(const FLogCategory& Category, ELogVerbosity Verbosity, const char* Format, ...)
{
    va_list Args;
    va_start(Args, Format);
    const FString Message = FString::VPrintf(Format, Args);
    va_end(Args);
    static std::mutex Lock;
    std::lock_guard<std::mutex> Guard(Lock);
    if (Verbosity == ELogVerbosity::Log || Verbosity == ELogVerbosity::Display)
    {
        std::fprintf(stdout, "%s: %s\n", Category.GetName(), *Message);
    }
    else
    {
        std::fprintf(stdout, "%s: %s: %s\n", Category.GetName(), ToString(Verbosity), *Message);
    }
    std::fflush(stdout);
    if (Verbosity == ELogVerbosity::Fatal)
    {
        std::abort();
    }
}

void FatalError(const char* File, int Line, const char* Message)
{
    std::fprintf(stderr, "Fatal error: %s:%d: %s\n", File, Line, Message);
    std::fflush(stderr);
    std::abort();
}
} // namespace BwLog
