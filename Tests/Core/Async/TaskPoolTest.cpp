/*
 * Checks what a pool owes its tasks at the end of its life: shutting it down or destroying it
 * first finishes the work it holds, and work added after a shutdown runs on the caller.
 */
#include "Async/TaskPool.h"

#include "HAL/PlatformProcess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(TaskPoolTest, ShutdownFinishesQueuedTasksThenRunsNewOnesInPlace)
{
    std::atomic<int32> Ran{0};
    std::atomic<int32> OnWorkers{0};
    {
        FTaskPool Pool;
        for (int32 Index = 0; Index < 200; ++Index)
        {
            Pool.Enqueue(
                [&Ran, &OnWorkers, &Pool]
                {
                    // The short sleep makes it likely that tasks are still queued when Shutdown is
                    // called.
                    FPlatformProcess::Sleep(0.0005f);
                    OnWorkers += Pool.IsWorkerThread() ? 1 : 0;
                    ++Ran;
                });
        }
        Pool.Shutdown();
        EXPECT_EQ(Ran.load(), 200);
        EXPECT_EQ(OnWorkers.load(), 200);

        const std::thread::id Caller = std::this_thread::get_id();
        std::thread::id RanOn;
        // Enqueue returns only after the task has run, so RanOn can be read at once without a
        // lock.
        Pool.Enqueue([&RanOn] { RanOn = std::this_thread::get_id(); });
        EXPECT_EQ(RanOn, Caller);
        EXPECT_FALSE(Pool.IsWorkerThread());
    }
}

TEST(TaskPoolTest, DestroyingAPoolJoinsItsWorkers)
{
    std::atomic<bool> bFinished{false};
    {
        FTaskPool Pool;
        Pool.Enqueue(
            [&bFinished]
            {
                FPlatformProcess::Sleep(0.02f);
                bFinished = true;
            });
    }
    EXPECT_TRUE(bFinished.load());
    EXPECT_GE(FTaskPool::GetNumWorkers(), 1);
}
