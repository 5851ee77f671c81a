#include "HAL/PlatformTime.h"
#include "HAL/PlatformProcess.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(PlatformTimeTest, SleepWaitsOnTheMonotonicClock)
{
    const double Start = FPlatformTime::Seconds();
    const uint64 StartCycles = FPlatformTime::Cycles64();
    FPlatformProcess::Sleep(0.05f);
    const double Slept = FPlatformTime::Seconds() - Start;
    const double SleptByCycles =
        static_cast<double>(FPlatformTime::Cycles64() - StartCycles) * FPlatformTime::GetSecondsPerCycle64();
    EXPECT_GE(Slept, 0.05);
    EXPECT_LT(Slept, 2.0);
    EXPECT_NEAR(SleptByCycles, Slept, 0.01);
}

TEST(PlatformTimeTest, SleepIgnoresNothingToWaitFor)
{
    const double Start = FPlatformTime::Seconds();
    FPlatformProcess::Sleep(0.0f);
    FPlatformProcess::Sleep(-3.0f);
    FPlatformProcess::Sleep(std::nanf(""));
    EXPECT_LT(FPlatformTime::Seconds() - Start, 0.5);
}
