/*
 * Checks that ParallelFor visits each index once for various sizes and batch limits, keeps to the
 * caller's thread and in order when asked to run single-threaded, and finishes even when the
 * pool's workers are themselves waiting for loops.
 */
#include "Async/ParallelFor.h"

#include "Async/Async.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

TEST(ParallelForTest, RunsEveryIndexExactlyOnce)
{
    struct FCase
    {
        int32 Num;
        int32 MinBatchSize;
    };
    // The pairs cover an empty loop, a count that batches of 3 don't divide (7), batches as large
    // as the loop (1000) and a minimum of 0, which still has to run all 5 indices.
    const FCase Cases[] = {{0, 1}, {1, 1}, {2, 1}, {7, 3}, {1000, 1}, {1000, 7}, {1000, 1000}, {5, 0}};
    for (const FCase& Case : Cases)
    {
        const std::unique_ptr<std::atomic<int32>[]> Hits(new std::atomic<int32>[Case.Num > 0 ? Case.Num : 1]());
        ParallelFor("ParallelFor Task", Case.Num, Case.MinBatchSize, [&Hits](int32 Index) { ++Hits[Index]; });
        for (int32 Index = 0; Index < Case.Num; ++Index)
        {
            EXPECT_EQ(Hits[Index].load(), 1) << Case.Num << "/" << Case.MinBatchSize << " index " << Index;
        }
    }
}

TEST(ParallelForTest, SingleThreadedRunsInOrderOnTheCaller)
{
    // Appending without a lock works only because the last argument, true, keeps the loop on one
    // thread.
    TArray<int32> Order;
    const std::thread::id Caller = std::this_thread::get_id();
    bool bAllOnCaller = true;
    ParallelFor(
        5,
        [&](int32 Index)
        {
            Order.push_back(Index);
            bAllOnCaller = bAllOnCaller && std::this_thread::get_id() == Caller;
        },
        true);
    EXPECT_EQ(Order, (TArray<int32>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(bAllOnCaller);
}

TEST(ParallelForTest, LoopsStartedOnEveryWorkerAtOnceStillFinish)
{
    // Each pool task waits for its own loop; if loops needed free workers this would never end.
    const int32 Loops = FTaskPool::GetNumWorkers() * 2;
    TArray<TFuture<int32>> Futures;
    for (int32 Loop = 0; Loop < Loops; ++Loop)
    {
        Futures.push_back(Async(EAsyncExecution::ThreadPool,
                                []
                                {
                                    std::atomic<int32> Sum{0};
                                    ParallelFor(64, [&Sum](int32 Index) { Sum += Index; });
                                    return Sum.load();
                                }));
    }
    for (TFuture<int32>& Future : Futures)
    {
        ASSERT_TRUE(Future.WaitFor(FTimespan::FromSeconds(60)));
        // The indices 0 to 63 add up to 2016.
        EXPECT_EQ(Future.Get(), 64 * 63 / 2);
    }
}
