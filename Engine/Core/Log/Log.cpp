/*
 * Formats log messages, hands them to the shared output device redirector and ends the process on
 * a fatal one. The device and file functions forward to that redirector. A fatal message, from
 * Logf or FatalError, goes through SendFatal to the devices and then to StopAfterFatal, which
 * flushes, calls the hook, prints to standard error and aborts.
 */
#include "Log/Log.h"

#include "Files/Paths.h"
#include "Log/OutputDeviceRedirector.h"
#include "Text/String.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

DEFINE_LOG_CATEGORY(LogCore)

const char* ToString(ELogVerbosity Verbosity)
{
    switch (Verbosity)
    {
    case ELogVerbosity::NoLogging:
        return "NoLogging";
    case ELogVerbosity::Fatal:
        return "Fatal";
    case ELogVerbosity::Error:
        return "Error";
    case ELogVerbosity::Warning:
        return "Warning";
    case ELogVerbosity::Display:
        return "Display";
    case ELogVerbosity::Log:
        return "Log";
    case ELogVerbosity::Verbose:
        return "Verbose";
    case ELogVerbosity::VeryVerbose:
        return "VeryVerbose";
    }
    return "Log";
}

FLogCategory::FLogCategory(const char* InName, ELogVerbosity InDefault) : Name(InName), Verbosity(InDefault) {}

namespace BwLogPrivate
{
// A second fatal error while the first is being written (a device that fails) must still stop the process.
std::atomic<bool> GIsStopping{false};
// Atomic, so one thread may set the hook while another is stopping the process.
std::atomic<BwLog::FFatalHook> GFatalHook{nullptr};

[[noreturn]] void StopAfterFatal(const char* Line, const FString& Message)
{
    // exchange returns the old value, so only the first arrival flushes and calls the hook. A
    // fatal error raised inside either step comes back here, skips both and aborts.
    if (!GIsStopping.exchange(true))
    {
        // Comes before the hook, so the log is already flushed if the hook doesn't return.
        FOutputDeviceRedirector::Get().Flush();
        if (const BwLog::FFatalHook Hook = GFatalHook.load())
        {
            Hook(Message);
        }
    }
    // Standard error too, so the reason shows when standard output goes elsewhere.
    std::fprintf(stderr, "%s\n", Line);
    std::fflush(stderr);
    // abort runs no destructors or exit handlers, so whatever must be written has to be flushed
    // before this.
    std::abort();
}

[[noreturn]] void SendFatal(const FLogCategory& Category, const FString& Message)
{
    // This line is for standard error; the devices get the bare message with its verbosity and
    // category.
    const FString Line = BwLog::FormatLogLine(*Message, ELogVerbosity::Fatal, Category.GetName());
    if (!GIsStopping.load())
    {
        FOutputDeviceRedirector::Get().Serialize(*Message, ELogVerbosity::Fatal, Category.GetName());
    }
    StopAfterFatal(*Line, Message);
}
} // namespace BwLogPrivate

namespace BwLog
{
void AddOutputDevice(FOutputDevice* Device)
{
    FOutputDeviceRedirector::Get().AddOutputDevice(Device);
}

void RemoveOutputDevice(FOutputDevice* Device)
{
    FOutputDeviceRedirector::Get().RemoveOutputDevice(Device);
}

bool IsOutputDeviceAdded(const FOutputDevice* Device)
{
    return FOutputDeviceRedirector::Get().IsRedirectingTo(Device);
}

void SetFatalHook(const FFatalHook Hook)
{
    // There is one slot: a new hook replaces the last, and null removes it.
    BwLogPrivate::GFatalHook.store(Hook);
}

bool StartFileLog()
{
    return FOutputDeviceRedirector::Get().StartFileLog(FPaths::Combine(FPaths::ProjectLogDir(), "Brambleward.log"));
}

void StopFileLog()
{
    FOutputDeviceRedirector::Get().StopFileLog();
}

FString GetLogFilename()
{
    return FOutputDeviceRedirector::Get().GetLogFilename();
}

void Flush()
{
    FOutputDeviceRedirector::Get().Flush();
}

FString FormatLogLine(const char* Message, ELogVerbosity Verbosity, const char* Category)
{
    // Ordinary lines leave the verbosity out, as in "LogJson: text"; a warning reads "LogJson:
    // Warning: text".
    if (Verbosity == ELogVerbosity::Log || Verbosity == ELogVerbosity::Display)
    {
        return FString::Printf("%s: %s", Category, Message);
    }
    return FString::Printf("%s: %s: %s", Category, ToString(Verbosity), Message);
}

void Logf(const FLogCategory& Category, ELogVerbosity Verbosity, const char* Format, ...)
{
    va_list Args;
    va_start(Args, Format);
    const FString Message = FString::VPrintf(Format, Args);
    va_end(Args);
    if (Verbosity == ELogVerbosity::Fatal)
    {
        // Doesn't return, so a fatal message never reaches the Serialize call below.
        BwLogPrivate::SendFatal(Category, Message);
    }
    FOutputDeviceRedirector::Get().Serialize(*Message, Verbosity, Category.GetName());
}

void FatalError(const char* File, int Line, const char* Message)
{
    // No category is passed in, so LogCore stands in, and the place is added to the text: "text
    // [File:a.cpp] [Line: 12]".
    BwLogPrivate::SendFatal(LogCore, FString::Printf("%s [File:%s] [Line: %d]", Message, File, Line));
}
} // namespace BwLog
