/*
 * Holds the state of the whole process: its run modes, the request to exit, and the record of
 * outputs that couldn't be written. The modes are plain values without a lock, while the exit
 * request is atomic and the lost outputs sit behind a mutex, so those two can be used from several
 * threads. At the end of a run FinishWithLostOutputs turns the exit code asked for and the record
 * into the code to return.
 */
#include "Misc/App.h"

#include "Log/Log.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace BwAppPrivate
{
struct FAppModes
{
    bool bUnattended = false;
    bool bBenchmarking = false;
    bool bUseFixedTimeStep = false;
    bool bCanEverRender = true;
    double FixedDeltaTime = 1.0 / 30.0;
    double DeltaTime = 1.0 / 30.0;
};

// A static inside the function is made on the first call, so the modes exist even when another
// file's static initialiser asks for them.
FAppModes& GetModes()
{
    static FAppModes Modes;
    return Modes;
}

std::atomic<bool> GExitRequested{false};
std::atomic<int32> GRequestedExitCode{0};

// A list searched from the front and not a map, because the entries are reported in the order they
// were noted.
struct FLostOutputs
{
    std::mutex Lock;
    // Key and what, in the order first noted.
    TArray<std::pair<FString, FString>> Entries;
};

FLostOutputs& GetLostOutputsRecord()
{
    static FLostOutputs Lost;
    return Lost;
}
} // namespace BwAppPrivate

bool FApp::IsUnattended()
{
    return BwAppPrivate::GetModes().bUnattended;
}

void FApp::SetUnattended(const bool bInUnattended)
{
    BwAppPrivate::GetModes().bUnattended = bInUnattended;
}

bool FApp::IsBenchmarking()
{
    return BwAppPrivate::GetModes().bBenchmarking;
}

void FApp::SetBenchmarking(const bool bInBenchmarking)
{
    BwAppPrivate::GetModes().bBenchmarking = bInBenchmarking;
}

double FApp::GetDeltaTime()
{
    return BwAppPrivate::GetModes().DeltaTime;
}

void FApp::SetDeltaTime(const double Seconds)
{
    BwAppPrivate::GetModes().DeltaTime = Seconds;
}

bool FApp::UseFixedTimeStep()
{
    return BwAppPrivate::GetModes().bUseFixedTimeStep;
}

void FApp::SetUseFixedTimeStep(const bool bInUseFixedTimeStep)
{
    BwAppPrivate::GetModes().bUseFixedTimeStep = bInUseFixedTimeStep;
}

double FApp::GetFixedDeltaTime()
{
    return BwAppPrivate::GetModes().FixedDeltaTime;
}

// Infinity is refused too, by the same finite check that stops a NaN.
void FApp::SetFixedDeltaTime(const double Seconds)
{
    if (std::isfinite(Seconds) && Seconds > 0.0)
    {
        BwAppPrivate::GetModes().FixedDeltaTime = Seconds;
    }
}

bool FApp::CanEverRender()
{
    return BwAppPrivate::GetModes().bCanEverRender;
}

void FApp::SetCanEverRender(const bool bInCanEverRender)
{
    BwAppPrivate::GetModes().bCanEverRender = bInCanEverRender;
}

// The exchange lets one caller through, so with codes 3 and then 5 the run keeps 3, and the second
// request isn't logged. After ClearEngineExitRequest the next request counts as the first again.
void RequestEngineExit(const FString& Reason, const int32 ExitCode)
{
    bool bExpected = false;
    if (BwAppPrivate::GExitRequested.compare_exchange_strong(bExpected, true))
    {
        BwAppPrivate::GRequestedExitCode = ExitCode;
        UE_LOG(LogCore, Log, "Engine exit requested (reason: %s)", *Reason);
    }
}

void RequestExit(const bool bForce, const FString& Reason, const int32 ExitCode)
{
    if (!bForce)
    {
        RequestEngineExit(Reason, ExitCode);
        return;
    }
    UE_LOG(LogCore, Log, "Forced exit (reason: %s)", *Reason);
    // _Exit runs no destructors and no atexit handlers, so log lines still waiting would be lost
    // without this flush.
    BwLog::Flush();
    std::_Exit(ExitCode);
}

bool IsEngineExitRequested()
{
    return BwAppPrivate::GExitRequested;
}

int32 GetRequestedExitCode()
{
    return BwAppPrivate::GRequestedExitCode;
}

void ClearEngineExitRequest()
{
    BwAppPrivate::GExitRequested = false;
    BwAppPrivate::GRequestedExitCode = 0;
}

// A key noted again takes the new text but keeps its old place. One that was forgotten in between
// goes to the end of the list.
void NoteLostOutput(const FString& Key, const FString& What)
{
    BwAppPrivate::FLostOutputs& Lost = BwAppPrivate::GetLostOutputsRecord();
    const std::lock_guard<std::mutex> Guard(Lost.Lock);
    const auto Found = std::find_if(Lost.Entries.begin(), Lost.Entries.end(),
                                    [&Key](const std::pair<FString, FString>& Entry) { return Entry.first == Key; });
    if (Found != Lost.Entries.end())
    {
        Found->second = What;
        return;
    }
    Lost.Entries.emplace_back(Key, What);
}

void ForgetLostOutput(const FString& Key)
{
    BwAppPrivate::FLostOutputs& Lost = BwAppPrivate::GetLostOutputsRecord();
    const std::lock_guard<std::mutex> Guard(Lost.Lock);
    std::erase_if(Lost.Entries, [&Key](const std::pair<FString, FString>& Entry) { return Entry.first == Key; });
}

// Returns a copy made under the lock, so the caller can walk it while other threads note more. The
// mutex isn't recursive: code already holding it must not call this.
TArray<FString> GetLostOutputs()
{
    BwAppPrivate::FLostOutputs& Lost = BwAppPrivate::GetLostOutputsRecord();
    const std::lock_guard<std::mutex> Guard(Lost.Lock);
    TArray<FString> Whats;
    for (const auto& [Key, What] : Lost.Entries)
    {
        Whats.push_back(What);
    }
    return Whats;
}

void ClearLostOutputs()
{
    BwAppPrivate::FLostOutputs& Lost = BwAppPrivate::GetLostOutputsRecord();
    const std::lock_guard<std::mutex> Guard(Lost.Lock);
    Lost.Entries.clear();
}

// An unattended run asking for 0 with two entries logs "a; b" as an error and returns 4. Asking
// for 1 it logs a warning and returns 1, and with an empty record it logs nothing.
int32 FinishWithLostOutputs(const int32 ExitCode)
{
    const TArray<FString> Lost = GetLostOutputs();
    if (Lost.empty())
    {
        return ExitCode;
    }
    FString List;
    for (const FString& What : Lost)
    {
        List += List.IsEmpty() ? What : "; " + What;
    }
    // A failure asked for already says more than this one; a player at the game has seen the warnings.
    if (ExitCode != 0 || !FApp::IsUnattended())
    {
        UE_LOG(LogCore, Warning, "This run lost what it was to write: %s.", *List);
        return ExitCode;
    }
    UE_LOG(LogCore, Error, "This run lost what it was to write: %s; it ends with exit code %d.", *List,
           ExitCodeLostOutput);
    return ExitCodeLostOutput;
}
