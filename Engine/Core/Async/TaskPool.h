#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"

// A pool of worker threads that runs queued tasks in the order they were queued; Get gives the process's own.
// Workers start on first use. Shutdown lets them finish every task already queued and joins them (the launcher
// calls it for the process's pool on the way out; destruction does it too). A task queued after that runs at
// once on the thread that queues it.
class FTaskPool
{
public:
    static FTaskPool& Get();

    FTaskPool();
    ~FTaskPool();
    FTaskPool(const FTaskPool&) = delete;
    FTaskPool& operator=(const FTaskPool&) = delete;

    // The number of worker threads the pool runs: one fewer than the processor's threads, at least one.
    static int32 GetNumWorkers();

    void Enqueue(TFunction<void()> Task);
    void Shutdown();
    // True on one of this pool's worker threads.
    bool IsWorkerThread() const;

private:
    struct FState;

    void StartWorkers();
    void RunWorker();

    TUniquePtr<FState> State;
};
