#include "HAL/PlatformTime.h"

#include <ctime>

namespace BwPlatformTimePrivate
{
timespec ReadMonotonicClock()
{
    timespec Now{};
    clock_gettime(CLOCK_MONOTONIC, &Now);
    return Now;
}
} // namespace BwPlatformTimePrivate

double FPlatformTime::Seconds()
{
    const timespec Now = BwPlatformTimePrivate::ReadMonotonicClock();
    return static_cast<double>(Now.tv_sec) + static_cast<double>(Now.tv_nsec) * 1e-9;
}

uint64 FPlatformTime::Cycles64()
{
    // One cycle is one nanosecond.
    const timespec Now = BwPlatformTimePrivate::ReadMonotonicClock();
    return static_cast<uint64>(Now.tv_sec) * 1'000'000'000ull + static_cast<uint64>(Now.tv_nsec);
}

double FPlatformTime::GetSecondsPerCycle64()
{
    return 1e-9;
}
