#include "Misc/App.h"

#include "Log/Log.h"

#include <atomic>
#include <cmath>
#include <cstdlib>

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
    double GameThreadTime = 0.0;
};

FAppModes& GetModes()
{
    static FAppModes Modes;
    return Modes;
}

std::atomic<bool> GExitRequested{false};
std::atomic<int32> GRequestedExitCode{0};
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

double FApp::GetGameThreadTime()
{
    return BwAppPrivate::GetModes().GameThreadTime;
}

void FApp::SetGameThreadTime(const double Seconds)
{
    BwAppPrivate::GetModes().GameThreadTime = Seconds;
}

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
