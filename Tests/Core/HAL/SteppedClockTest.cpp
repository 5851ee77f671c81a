/*
 * Checks a clock that moves only when its thread sleeps. Once SetOn(true) succeeds,
 * FPlatformTime::Seconds stands still on that thread until FPlatformProcess::Sleep moves it on by
 * the time asked for, without waiting. The test then compares a second thread, which really waits,
 * and switches back.
 */
#include "HAL/SteppedClock.h"

#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"

#include <gtest/gtest.h>

#include <thread>

// Switches the calling thread's stepped clock off however the test ends.
struct FSteppedClockOff
{
    ~FSteppedClockOff() { FSteppedClock::SetOn(false); }
};

TEST(SteppedClockTest, SleepsMoveItOnExactlyAndOnlyOnItsOwnThread)
{
    const FSteppedClockOff Off;
    if (!FSteppedClock::SetOn(true))
    {
        // A build without the seam: nothing changes, and a sleep still waits.
        EXPECT_FALSE(FSteppedClock::IsOn());
        EXPECT_FALSE(FSteppedClock::Advance(1.0));
        const double Start = FPlatformTime::Seconds();
        FPlatformProcess::Sleep(0.01f);
        EXPECT_GE(FPlatformTime::Seconds() - Start, 0.01);
        return;
    }
    ASSERT_TRUE(FSteppedClock::IsOn());
    const double Start = FPlatformTime::Seconds();
    EXPECT_EQ(FPlatformTime::Seconds(), Start) << "it stands still between sleeps";
    FPlatformProcess::Sleep(0.01f);
    FPlatformProcess::Sleep(0.0f);
    // Zero and negative sleeps must add nothing, so the total stays at 0.01.
    FPlatformProcess::Sleep(-1.0f);
    EXPECT_NEAR(FPlatformTime::Seconds() - Start, 0.01, 1e-9);
    FPlatformProcess::Sleep(30.0f);
    EXPECT_NEAR(FPlatformTime::Seconds() - Start, 30.01, 1e-6) << "and a long sleep returns at once";

    double OtherSlept = 0.0;
    std::thread Other(
        [&OtherSlept]
        {
            const double OtherStart = FPlatformTime::Seconds();
            FPlatformProcess::Sleep(0.02f);
            OtherSlept = FPlatformTime::Seconds() - OtherStart;
        });
    Other.join();
    EXPECT_GE(OtherSlept, 0.02) << "another thread keeps the real clock";
    EXPECT_LT(OtherSlept, 5.0);

    const double Stepped = FPlatformTime::Seconds();
    EXPECT_TRUE(FSteppedClock::SetOn(false));
    EXPECT_FALSE(FSteppedClock::IsOn());
    // The stepped clock is by now about 30 s ahead of real time, so dropping straight back to the
    // real reading would fail here.
    EXPECT_GE(FPlatformTime::Seconds(), Stepped) << "off again, it never reads a time before one it has read";
}
