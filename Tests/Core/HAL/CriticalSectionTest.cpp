/*
 * Checks that FCriticalSection shuts other threads out while letting its holder lock it again.
 */
#include "HAL/CriticalSection.h"

#include "CoreTypes.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(CriticalSectionTest, ScopeLockKeepsThreadsFromInterleaving)
{
    FCriticalSection Lock;
    int64 Counter = 0;
    std::vector<std::thread> Threads;
    for (int32 Thread = 0; Thread < 4; ++Thread)
    {
        Threads.emplace_back(
            [&Lock, &Counter]
            {
                for (int32 Step = 0; Step < 20000; ++Step)
                {
                    FScopeLock ScopeLock(&Lock);
                    ++Counter;
                }
            });
    }
    for (std::thread& Thread : Threads)
    {
        Thread.join();
    }
    // 4 threads times 20000 steps; unguarded increments could overwrite each other and fall short.
    EXPECT_EQ(Counter, 80000);
}

TEST(CriticalSectionTest, TheHolderMayTakeItAgain)
{
    FCriticalSection Lock;
    FScopeLock Outer(&Lock);
    {
        FScopeLock Inner(&Lock);
        EXPECT_TRUE(Lock.TryLock());
        // Undoes only the TryLock; Outer still holds the lock when the other thread tries.
        Lock.Unlock();
    }
    // Starts true, so only a refused TryLock can clear it.
    bool bOtherThreadGotIt = true;
    std::thread([&Lock, &bOtherThreadGotIt] { bOtherThreadGotIt = Lock.TryLock(); }).join();
    EXPECT_FALSE(bOtherThreadGotIt);
}
