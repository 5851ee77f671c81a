#include "Async/Async.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace AsyncTestPrivate
{
// Pumps the game-thread queue until the condition holds, as the main loop would frame by frame.
template <class ConditionType>
bool PumpUntil(ConditionType Condition)
{
    for (int32 Frame = 0; Frame < 20000 && !Condition(); ++Frame)
    {
        FTaskGraph::ProcessGameThreadTasks();
        std::this_thread::yield();
    }
    return Condition();
}
} // namespace AsyncTestPrivate

TEST(AsyncTest, ThreadPoolWorkRunsOffTheGameThreadAndDeliversItsResult)
{
    ASSERT_TRUE(IsInGameThread());
    TFuture<bool> OnGameThread = Async(EAsyncExecution::ThreadPool, [] { return IsInGameThread(); });
    TFuture<int32> Sum = Async(EAsyncExecution::ThreadPool, [] { return 40 + 2; });
    EXPECT_FALSE(OnGameThread.Get());
    EXPECT_EQ(Sum.Get(), 42);

    // Move-only state can travel with the work; the completion runs after it, on the same worker.
    TUniquePtr<int32> Owned = MakeUnique<int32>(7);
    std::atomic<bool> bWorkDone{false};
    TSharedPtr<TPromise<bool>> CompletionSaw = MakeShared<TPromise<bool>>();
    TFuture<bool> CompletionFuture = CompletionSaw->GetFuture();
    TFuture<int32> Doubled = Async(
        EAsyncExecution::ThreadPool,
        [Owned = std::move(Owned), &bWorkDone]
        {
            bWorkDone = true;
            return *Owned * 2;
        },
        [CompletionSaw, &bWorkDone] { CompletionSaw->SetValue(bWorkDone.load() && !IsInGameThread()); });
    EXPECT_EQ(Doubled.Get(), 14);
    EXPECT_TRUE(CompletionFuture.Get());
}

TEST(AsyncTest, GameThreadTasksWaitForThePumpAndRunInOrder)
{
    FTaskGraph::ProcessGameThreadTasks();
    TArray<int32> Order;
    AsyncTask(ENamedThreads::GameThread, [&Order] { Order.push_back(1); });
    AsyncTask(ENamedThreads::GameThread,
              [&Order]
              {
                  Order.push_back(2);
                  // Queued while pumping: waits for the next pump.
                  AsyncTask(ENamedThreads::GameThread, [&Order] { Order.push_back(3); });
              });
    EXPECT_TRUE(Order.empty());
    EXPECT_EQ(FTaskGraph::ProcessGameThreadTasks(), 2);
    EXPECT_EQ(Order, (TArray<int32>{1, 2}));
    EXPECT_EQ(FTaskGraph::ProcessGameThreadTasks(), 1);
    EXPECT_EQ(Order, (TArray<int32>{1, 2, 3}));
    EXPECT_EQ(FTaskGraph::ProcessGameThreadTasks(), 0);
}

TEST(AsyncTest, PoolWorkHandsItsResultBackToTheGameThread)
{
    // The game's pattern: decode on the pool, then a game-thread task holding the owner weakly.
    TSharedPtr<int32> Owner = MakeShared<int32>(0);
    TWeakPtr<int32> WeakOwner = Owner;
    std::atomic<bool> bDeliveredOnGameThread{false};
    std::atomic<bool> bPosted{false};
    AsyncTask(ENamedThreads::AnyThread,
              [WeakOwner, &bDeliveredOnGameThread, &bPosted]
              {
                  // A constant needs no capture.
                  const int32 Decoded = 5;
                  AsyncTask(ENamedThreads::GameThread,
                            [WeakOwner, &bDeliveredOnGameThread]
                            {
                                if (const TSharedPtr<int32> Pinned = WeakOwner.lock())
                                {
                                    *Pinned = Decoded;
                                    bDeliveredOnGameThread = IsInGameThread();
                                }
                            });
                  bPosted = true;
              });
    // The game thread may run the delivery before the pool task has marked it posted: wait for both, so the pool
    // task is done with the flags before they go out of scope.
    EXPECT_TRUE(AsyncTestPrivate::PumpUntil([&Owner, &bPosted] { return *Owner == 5 && bPosted.load(); }));
    EXPECT_TRUE(bDeliveredOnGameThread.load());
    EXPECT_TRUE(bPosted.load());
}

TEST(AsyncTest, OnlyTheGameThreadPumpsItsTasks)
{
    bool bRan = false;
    AsyncTask(ENamedThreads::GameThread, [&bRan] { bRan = true; });
    int32 RanElsewhere = -1;
    std::thread([&RanElsewhere] { RanElsewhere = FTaskGraph::ProcessGameThreadTasks(); }).join();
    EXPECT_EQ(RanElsewhere, 0);
    EXPECT_FALSE(bRan);
    EXPECT_EQ(FTaskGraph::ProcessGameThreadTasks(), 1);
    EXPECT_TRUE(bRan);
}
