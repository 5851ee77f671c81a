#include "HAL/PlatformProcess.h"

#include "HAL/SteppedClock.h"
#include "Log/Log.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <dlfcn.h>

void FPlatformProcess::Sleep(float Seconds)
{
    if (!(Seconds > 0.0f) || FSteppedClock::Advance(static_cast<double>(Seconds)))
    {
        return;
    }
    // A float reaches 3.4e38 (and infinity); keep the seconds within what time_t can count.
    const double Held = std::fmin(static_cast<double>(Seconds), 1e15);
    const double Whole = std::floor(Held);
    timespec Left{};
    Left.tv_sec = static_cast<time_t>(Whole);
    Left.tv_nsec = std::min(static_cast<long>((Held - Whole) * 1e9), 999'999'999L);
    // A signal cuts the sleep short; carry on with what is left of it.
    while (nanosleep(&Left, &Left) != 0 && errno == EINTR)
    {
    }
}

void* FPlatformProcess::GetDllHandle(const char* const FileName, FString& OutError)
{
    // Bound at once: a function missing from the library shows at the opening, not at some later call.
    void* const Handle = dlopen(FileName, RTLD_NOW | RTLD_LOCAL);
    if (!Handle)
    {
        const char* const Reason = dlerror();
        OutError = FString(Reason ? Reason : "the loader gave no reason");
    }
    return Handle;
}

void* FPlatformProcess::GetDllExport(void* const DllHandle, const char* const ProcName)
{
    return DllHandle ? dlsym(DllHandle, ProcName) : nullptr;
}

void* FPlatformProcess::GetDllHandleOnFirstUse(const char* const FileName, FString* const OutError)
{
    FString Reason;
    void* const Handle = GetDllHandle(FileName, Reason);
    if (!Handle)
    {
        const FString Error = FString::Printf("%s could not be opened: %s", FileName, *Reason);
        UE_LOG(LogCore, Warning, "%s", *Error);
        if (OutError)
        {
            *OutError = Error;
        }
    }
    return Handle;
}
