#pragma once

#include "CoreTypes.h"

#include <atomic>

class FString;

// Log verbosities, most severe first. A category logs a line when the line's verbosity is at or above
// (numerically at or below) the category's current verbosity.
enum class ELogVerbosity : uint8
{
    NoLogging = 0,
    Fatal,
    Error,
    Warning,
    Display,
    Log,
    Verbose,
    VeryVerbose,
};

const char* ToString(ELogVerbosity Verbosity);

class FLogCategory
{
public:
    FLogCategory(const char* InName, ELogVerbosity InDefault);

    const char* GetName() const { return Name; }
    ELogVerbosity GetVerbosity() const { return Verbosity.load(std::memory_order_relaxed); }
    void SetVerbosity(ELogVerbosity InVerbosity) { Verbosity.store(InVerbosity, std::memory_order_relaxed); }
    // Would a line of this verbosity be written?
    bool IsSuppressed(ELogVerbosity LineVerbosity) const
    {
        return LineVerbosity == ELogVerbosity::NoLogging ||
               static_cast<uint8>(LineVerbosity) > static_cast<uint8>(GetVerbosity());
    }

private:
    const char* Name;
    // Read by every thread that logs, changed rarely.
    std::atomic<ELogVerbosity> Verbosity;
};

// Something that receives every log line that passes its category's verbosity. The log calls its devices
// one line at a time under its own lock, on the thread that logged, so a device needs no lock of its own
// against the log; a device that keeps state shared with other code still guards that state itself.
class FOutputDevice
{
public:
    virtual ~FOutputDevice() = default;
    virtual void Serialize(const char* Message, ELogVerbosity Verbosity, const char* Category) = 0;
    virtual void Flush() {}
    // What the device promises about being called from worker threads. Every device is called from whichever
    // thread logs (one line at a time), so these only record the promise for the device's own users.
    virtual bool CanBeUsedOnAnyThread() const { return false; }
    virtual bool CanBeUsedOnMultipleThreads() const { return false; }
};

namespace BwLog
{
// Devices are kept by pointer; the owner removes a device before destroying it. Once RemoveOutputDevice
// returns, the device is never called again, also when another thread was logging at that moment.
void AddOutputDevice(FOutputDevice* Device);
void RemoveOutputDevice(FOutputDevice* Device);
bool IsOutputDeviceAdded(const FOutputDevice* Device);

// Called once, with the fatal message, after the first fatal line is written and flushed and before the process
// stops: where the game process keeps a record of the crash for its next start.
using FFatalHook = void (*)(const FString& Message);
void SetFatalHook(FFatalHook Hook);

// Starts writing the log to "Logs/Brambleward.log" in the saved folder, keeping the previous file as a
// backup; the lines logged before the file opened are written first. False when the file can't be made.
bool StartFileLog();
void StopFileLog();
// Full path of the file the log is being written to; empty when there is none.
FString GetLogFilename();
// Writes out whatever any device still holds.
void Flush();

// The text of one log line without its line end: "Category: Verbosity: text", or "Category: text" for
// the Log and Display verbosities.
FString FormatLogLine(const char* Message, ELogVerbosity Verbosity, const char* Category);

void Logf(const FLogCategory& Category, ELogVerbosity Verbosity, const char* Format, ...) BW_PRINTF_FORMAT(3, 4);
// Logs the message at Fatal verbosity with where it happened, then stops the process.
[[noreturn]] void FatalError(const char* File, int Line, const char* Message);
} // namespace BwLog

#define DECLARE_LOG_CATEGORY_EXTERN(CategoryName, DefaultVerbosity, CompileTimeVerbosity)                              \
    struct FLogCategory##CategoryName : public FLogCategory                                                            \
    {                                                                                                                  \
        FLogCategory##CategoryName() : FLogCategory(#CategoryName, ELogVerbosity::DefaultVerbosity) {}                 \
    };                                                                                                                 \
    extern FLogCategory##CategoryName CategoryName;

#define DEFINE_LOG_CATEGORY(CategoryName) FLogCategory##CategoryName CategoryName;

// Fatal lines are never suppressed: they stop the process whatever the category's verbosity.
#define UE_LOG(Category, Verbosity, Format, ...)                                                                       \
    do                                                                                                                 \
    {                                                                                                                  \
        if (ELogVerbosity::Verbosity == ELogVerbosity::Fatal || !(Category).IsSuppressed(ELogVerbosity::Verbosity))    \
        {                                                                                                              \
            ::BwLog::Logf((Category), ELogVerbosity::Verbosity, Format, ##__VA_ARGS__);                                \
        }                                                                                                              \
    } while (0)

#define UE_LOG_ACTIVE(Category, Verbosity) (!(Category).IsSuppressed(ELogVerbosity::Verbosity))

DECLARE_LOG_CATEGORY_EXTERN(LogCore, Log, All)
