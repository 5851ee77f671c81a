#include "HAL/PlatformTime.h"
#include "HAL/PlatformProcess.h"

#include <cmath>
#include <ctime>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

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

namespace PlatformTimeTestPrivate
{
double MonotonicSeconds()
{
    timespec Now{};
    clock_gettime(CLOCK_MONOTONIC, &Now);
    return static_cast<double>(Now.tv_sec) + static_cast<double>(Now.tv_nsec) * 1e-9;
}

// A reading of the clock between two of CLOCK_MONOTONIC: a pre-emption between the reads widens the bracket
// and can't make two clocks that agree look apart.
struct FBracketedReading
{
    double MonotonicBefore = 0.0;
    double Clock = 0.0;
    double MonotonicAfter = 0.0;
};

FBracketedReading ReadBracketed()
{
    FBracketedReading Reading;
    Reading.MonotonicBefore = MonotonicSeconds();
    Reading.Clock = FPlatformTime::Seconds();
    Reading.MonotonicAfter = MonotonicSeconds();
    return Reading;
}

// Whether the clock's time between two readings lies within what CLOCK_MONOTONIC allows, give or take Slack.
testing::AssertionResult KeptPace(const FBracketedReading& Start, const FBracketedReading& End, const double Slack)
{
    const double Passed = End.Clock - Start.Clock;
    const double Least = End.MonotonicBefore - Start.MonotonicAfter - Slack;
    const double Most = End.MonotonicAfter - Start.MonotonicBefore + Slack;
    if (Passed >= Least && Passed <= Most)
    {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << Passed << " s passed on the clock, " << Least << " to " << Most
                                       << " on CLOCK_MONOTONIC";
}

// What one thread saw while reading the clock as fast as it could.
struct FReadRun
{
    bool bBackwards = false;
    FBracketedReading Start;
    FBracketedReading End;
};

FReadRun ReadFor(const double Seconds)
{
    FReadRun Run;
    Run.Start = ReadBracketed();
    double Last = Run.Start.Clock;
    while (MonotonicSeconds() - Run.Start.MonotonicAfter < Seconds)
    {
        const double Now = FPlatformTime::Seconds();
        Run.bBackwards = Run.bBackwards || Now < Last;
        Last = Now;
    }
    Run.End = ReadBracketed();
    Run.bBackwards = Run.bBackwards || Run.End.Clock < Last;
    return Run;
}

// The kernel's own word on whether the time-stamp counter can be trusted: the CPU's flags and its clock source.
bool IsCounterTrustedByTheKernel()
{
    std::ifstream CpuInfo("/proc/cpuinfo");
    std::string Line;
    while (std::getline(CpuInfo, Line) && Line.rfind("flags", 0) != 0)
    {
    }
    const auto HasFlag = [&Line](const char* Flag)
    { return (" " + Line + " ").find(std::string(" ") + Flag + " ") != std::string::npos; };
    std::ifstream Source("/sys/devices/system/clocksource/clocksource0/current_clocksource");
    std::string SourceName;
    std::getline(Source, SourceName);
    return HasFlag("constant_tsc") && HasFlag("nonstop_tsc") && SourceName == "tsc";
}
} // namespace PlatformTimeTestPrivate

TEST(PlatformTimeTest, ReadsNeverGoBackAndKeepPaceWhileTheClockCalibrates)
{
    using namespace PlatformTimeTestPrivate;
    // Started at once, the threads read through the first calibration (each test runs in a process of its
    // own) and across the switch to the counter.
    std::vector<FReadRun> Runs(4);
    std::vector<std::thread> Threads;
    for (FReadRun& Run : Runs)
    {
        Threads.emplace_back([&Run]() { Run = ReadFor(0.03); });
    }
    for (std::thread& Thread : Threads)
    {
        Thread.join();
    }
    for (const FReadRun& Run : Runs)
    {
        EXPECT_FALSE(Run.bBackwards);
        // A jump or a stall at the switch would show as a gap between the two clocks.
        EXPECT_TRUE(KeptPace(Run.Start, Run.End, 50e-6));
    }
    FPlatformTime::FinishCalibration();
    EXPECT_EQ(FPlatformTime::IsCounterClock(), IsCounterTrustedByTheKernel());
}

TEST(PlatformTimeTest, RunsAtTheMonotonicClocksRate)
{
    using namespace PlatformTimeTestPrivate;
    FPlatformTime::FinishCalibration();
    const FBracketedReading Start = ReadBracketed();
    FPlatformProcess::Sleep(0.3f);
    const FBracketedReading End = ReadBracketed();
    // A rate measured over the 10 ms calibration is good to a few parts in a million; a wrong one (the
    // ticks of the wrong reads, the rate upside down) shows at once.
    EXPECT_TRUE(KeptPace(Start, End, 30e-6 + 0.3 * 1e-4));
    EXPECT_NEAR(static_cast<double>(FPlatformTime::Cycles64()) * FPlatformTime::GetSecondsPerCycle64(),
                FPlatformTime::Seconds(), 0.001);
}
