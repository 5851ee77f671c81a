#include "Async/ParallelFor.h"

#include "Async/TaskPool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace BwParallelForPrivate
{
// Shared by the caller and the helpers it queues. A helper that starts after every index was handed out finds
// nothing to do and never touches the body, which only lives as long as the caller waits.
struct FLoop
{
    const TFunction<void(int32)>* Body = nullptr;
    int64 Num = 0;
    int64 BatchSize = 1;
    // 64-bit so that helpers overshooting the end can't wrap round.
    std::atomic<int64> NextIndex{0};
    std::atomic<int64> Completed{0};
    std::mutex Mutex;
    std::condition_variable AllDone;

    void RunBatches()
    {
        for (;;)
        {
            const int64 Start = NextIndex.fetch_add(BatchSize);
            if (Start >= Num)
            {
                return;
            }
            const int64 End = std::min(Start + BatchSize, Num);
            for (int64 Index = Start; Index < End; ++Index)
            {
                (*Body)(static_cast<int32>(Index));
            }
            if (Completed.fetch_add(End - Start) + (End - Start) == Num)
            {
                std::lock_guard<std::mutex> Lock(Mutex);
                AllDone.notify_all();
            }
        }
    }

    void WaitForAll()
    {
        std::unique_lock<std::mutex> Lock(Mutex);
        AllDone.wait(Lock, [this] { return Completed.load() == Num; });
    }
};
} // namespace BwParallelForPrivate

void ParallelFor(int32 Num, const TFunction<void(int32)>& Body, bool bForceSingleThread)
{
    ParallelFor("ParallelFor", Num, 1, Body,
                bForceSingleThread ? EParallelForFlags::ForceSingleThread : EParallelForFlags::None);
}

void ParallelFor(const TCHAR* /*DebugName*/, int32 Num, int32 MinBatchSize, const TFunction<void(int32)>& Body,
                 EParallelForFlags Flags)
{
    if (Num <= 0 || !Body)
    {
        return;
    }
    const int64 BatchSize = std::max(1, MinBatchSize);
    const int64 Batches = (Num + BatchSize - 1) / BatchSize;
    if (Flags == EParallelForFlags::ForceSingleThread || Batches < 2)
    {
        for (int32 Index = 0; Index < Num; ++Index)
        {
            Body(Index);
        }
        return;
    }
    TSharedPtr<BwParallelForPrivate::FLoop> Loop = MakeShared<BwParallelForPrivate::FLoop>();
    Loop->Body = &Body;
    Loop->Num = Num;
    Loop->BatchSize = BatchSize;
    const int64 Helpers = std::min<int64>(FTaskPool::GetNumWorkers(), Batches - 1);
    for (int64 Helper = 0; Helper < Helpers; ++Helper)
    {
        FTaskPool::Get().Enqueue([Loop] { Loop->RunBatches(); });
    }
    Loop->RunBatches();
    Loop->WaitForAll();
}
