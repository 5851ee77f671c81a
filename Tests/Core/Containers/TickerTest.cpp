/*
 * Drives tickers by hand with fixed frame times, so the timing tests don't depend on the real
 * clock. AddTicker takes a callback and an optional delay; Tick runs what is due, a callback that
 * returns false is finished, and one that returns true runs again after its delay. A ticker also
 * ends through RemoveTicker or when the object it is weakly bound to goes away. In each case its
 * handle turns invalid, which is how callers can tell.
 */
#include "Containers/Ticker.h"

#include "HAL/PlatformProcess.h"
#include "Text/String.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace TickerTestPrivate
{
// Ticks a ticker with a fixed frame time, as a fake clock, and lists the frames (counted from 1) on which
// Fired grew.
TArray<int32> FramesThatFire(FTSTicker& Ticker, float FrameSeconds, int32 Frames, const int32& Fired)
{
    TArray<int32> FiringFrames;
    for (int32 Frame = 1; Frame <= Frames; ++Frame)
    {
        const int32 Before = Fired;
        Ticker.Tick(FrameSeconds);
        if (Fired > Before)
        {
            FiringFrames.push_back(Frame);
        }
    }
    return FiringFrames;
}
} // namespace TickerTestPrivate

TEST(TickerTest, RepeatingTickersRunAtTheirIntervalsWithTheFrameDelta)
{
    struct FCase
    {
        const char* What;
        float Delay;
        float FrameSeconds;
        TArray<int32> Frames;
    };
    // Delay divided by frame time gives the step: 0.25 s at 1/60 s is 15 frames. With 0.3 s frames
    // and a 0.5 s delay, the first run comes at 0.6 s and the next is due at 1.1 s, so it lands on
    // frame 4 at 1.2 s, then on frame 6. Counted from the due times 0.5, 1.0 and 1.5, the third
    // run would already come on frame 5.
    const FCase Cases[] = {
        {"every frame", 0.0f, 0.016f, {1, 2, 3, 4, 5, 6}},
        {"the LAN ticker at 60 frames a second", 0.25f, 1.0f / 60.0f, {15, 30, 45}},
        {"the join watch at 8 frames a second", 0.5f, 0.125f, {4, 8, 12}},
        // The next run counts from when the last one ran, not from when it was due.
        {"a delay the frames overshoot", 0.5f, 0.3f, {2, 4, 6}},
    };
    for (const FCase& Case : Cases)
    {
        FTSTicker Ticker;
        int32 Fired = 0;
        float LastDelta = -1.0f;
        Ticker.AddTicker(FTickerDelegate::CreateLambda(
                             [&Fired, &LastDelta](float DeltaTime)
                             {
                                 ++Fired;
                                 LastDelta = DeltaTime;
                                 return true;
                             }),
                         Case.Delay);
        const int32 Frames = Case.Frames.back();
        EXPECT_EQ(TickerTestPrivate::FramesThatFire(Ticker, Case.FrameSeconds, Frames, Fired), Case.Frames)
            << Case.What;
        // The callback gets the length of the current frame, not the time since it last ran: 1/60
        // s for the 0.25 s ticker.
        EXPECT_EQ(LastDelta, Case.FrameSeconds) << Case.What;
    }
}

TEST(TickerTest, AOneShotRunsOnceAfterItsDelay)
{
    // The host's leave: 0.4 s after it was asked for, at 20 frames a second.
    FTSTicker Ticker;
    int32 Fired = 0;
    const FTSTicker::FDelegateHandle Handle = Ticker.AddTicker("HostLeave", 0.4f,
                                                               [&Fired](float)
                                                               {
                                                                   ++Fired;
                                                                   return false;
                                                               });
    EXPECT_TRUE(Handle.IsValid());
    // 0.4 s at 0.05 s a frame is frame 8. Going on to frame 20 shows that nothing runs on frame
    // 16.
    EXPECT_EQ(TickerTestPrivate::FramesThatFire(Ticker, 0.05f, 20, Fired), (TArray<int32>{8}));
    EXPECT_FALSE(Handle.IsValid());
}

TEST(TickerTest, TickersAddedDuringATickStartOnTheNextOne)
{
    FTSTicker Ticker;
    TArray<FString> Log;
    Ticker.AddTicker(FTickerDelegate::CreateLambda(
        [&Ticker, &Log](float)
        {
            Log.push_back("outer");
            Ticker.AddTicker(FTickerDelegate::CreateLambda(
                [&Log](float)
                {
                    Log.push_back("inner");
                    return false;
                }));
            return false;
        }));
    // Inner has no delay, yet it doesn't join the tick that added it; otherwise a callback that
    // keeps adding tickers could hold up one tick without end.
    Ticker.Tick(0.1f);
    EXPECT_EQ(Log, (TArray<FString>{"outer"}));
    Ticker.Tick(0.1f);
    EXPECT_EQ(Log, (TArray<FString>{"outer", "inner"}));
    Ticker.Tick(0.1f);
    EXPECT_EQ(Log.size(), 2u);
}

TEST(TickerTest, RemovingIsSafeFromInsideATick)
{
    FTSTicker Ticker;
    int32 SelfRuns = 0;
    int32 LaterRuns = 0;
    // Declared ahead because the first callback captures both handles by reference: Later is
    // filled in only after that callback has been added.
    FTSTicker::FDelegateHandle Self;
    FTSTicker::FDelegateHandle Later;
    Self = Ticker.AddTicker(FTickerDelegate::CreateLambda(
        [&](float)
        {
            ++SelfRuns;
            // The running ticker removes itself and the one after it, yet asks to keep ticking.
            FTSTicker::RemoveTicker(Self);
            FTSTicker::RemoveTicker(Later);
            return true;
        }));
    Later = Ticker.AddTicker(FTickerDelegate::CreateLambda(
        [&LaterRuns](float)
        {
            ++LaterRuns;
            return true;
        }));
    // Later comes after Self in the same tick and must not run even this once; the second tick
    // shows that returning true doesn't bring a removed ticker back.
    Ticker.Tick(0.1f);
    Ticker.Tick(0.1f);
    EXPECT_EQ(SelfRuns, 1);
    EXPECT_EQ(LaterRuns, 0);
    EXPECT_FALSE(Self.IsValid());
    EXPECT_FALSE(Later.IsValid());
    // Removing again, or an empty handle, does nothing.
    FTSTicker::RemoveTicker(Self);
    FTSTicker::RemoveTicker(FTSTicker::FDelegateHandle());
    EXPECT_FALSE(FTSTicker::FDelegateHandle().IsValid());
    EXPECT_TRUE(Self == Self);
    EXPECT_FALSE(Self == Later);
}

TEST(TickerTest, AWeaklyBoundTickerStopsWithItsOwner)
{
    struct FOwner
    {
        int32 Runs = 0;
        bool Tick(float)
        {
            ++Runs;
            return true;
        }
    };
    FTSTicker Ticker;
    TSharedPtr<FOwner> Owner = MakeShared<FOwner>();
    int32 LambdaRuns = 0;
    const FTSTicker::FDelegateHandle Method = Ticker.AddTicker(FTickerDelegate::CreateSP(Owner, &FOwner::Tick));
    const FTSTicker::FDelegateHandle Lambda = Ticker.AddTicker(FTickerDelegate::CreateSPLambda(Owner,
                                                                                               [&LambdaRuns](float)
                                                                                               {
                                                                                                   ++LambdaRuns;
                                                                                                   return true;
                                                                                               }));
    Ticker.Tick(0.1f);
    EXPECT_EQ(Owner->Runs, 1);
    // This is the last strong reference, as the tickers hold the owner only weakly. The next tick
    // then skips both callbacks and retires them.
    Owner.reset();
    Ticker.Tick(0.1f);
    EXPECT_EQ(LambdaRuns, 1);
    EXPECT_FALSE(Method.IsValid());
    EXPECT_FALSE(Lambda.IsValid());
}

TEST(TickerTest, RemovingFromAnotherThreadWaitsForTheRunningTicker)
{
    FTSTicker Ticker;
    std::atomic<bool> bStarted{false};
    std::atomic<bool> bFinished{false};
    std::atomic<int32> Runs{0};
    const FTSTicker::FDelegateHandle Handle = Ticker.AddTicker(FTickerDelegate::CreateLambda(
        [&](float)
        {
            ++Runs;
            bStarted = true;
            FPlatformProcess::Sleep(0.05f);
            bFinished = true;
            return true;
        }));
    bool bFinishedWhenRemoved = false;
    std::thread Remover(
        [&]
        {
            while (!bStarted)
            {
                std::this_thread::yield();
            }
            // The callback has started and is normally still in its 50 ms sleep, so this call has
            // to block until it returns; bFinished is then already true.
            FTSTicker::RemoveTicker(Handle);
            bFinishedWhenRemoved = bFinished;
        });
    Ticker.Tick(0.1f);
    Remover.join();
    // The callback returned true, but it was removed while running, so this tick doesn't call it
    // again.
    Ticker.Tick(0.1f);
    EXPECT_TRUE(bFinishedWhenRemoved);
    EXPECT_EQ(Runs.load(), 1);
}

TEST(TickerTest, TheCoreTickerIsOneForTheProcess)
{
    EXPECT_EQ(&FTSTicker::GetCoreTicker(), &FTSTicker::GetCoreTicker());
    int32 Runs = 0;
    FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateLambda(
        [&Runs](float)
        {
            ++Runs;
            // The core ticker outlives this test, so the callback has to end here; another run
            // would write to a Runs that no longer exists.
            return false;
        }));
    FTSTicker::GetCoreTicker().Tick(0.0f);
    EXPECT_EQ(Runs, 1);
}
