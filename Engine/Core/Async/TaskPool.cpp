/*
 * Runs queued functions on threads that share one queue, mutex and condition variable. Enqueue
 * starts the threads with the first task and wakes one per task; each thread takes the front task
 * under the lock and runs it outside. Shutdown goes through two flags: bStopping lets the threads
 * drain the queue and leave, and bStopped, set after the joins, makes Enqueue run the task in its
 * caller.
 */
#include "Async/TaskPool.h"

#include "Log/Log.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

struct FTaskPool::FState
{
    std::mutex Mutex;
    std::condition_variable WorkQueued;
    std::deque<TFunction<void()>> Queue;
    TArray<std::thread> Workers;
    TArray<std::thread::id> WorkerIds;
    bool bStopping = false;
    bool bStopped = false;
};

FTaskPool& FTaskPool::Get()
{
    static FTaskPool Pool;
    return Pool;
}

int32 FTaskPool::GetNumWorkers()
{
    // hardware_concurrency may return 0 when the count is unknown; 0 - 1 = -1 is then raised to 1.
    // With 8 hardware threads the result is 7.
    const int32 Hardware = static_cast<int32>(std::thread::hardware_concurrency());
    return std::max(1, Hardware - 1);
}

FTaskPool::FTaskPool() : State(MakeUnique<FState>()) {}

FTaskPool::~FTaskPool()
{
    Shutdown();
}

void FTaskPool::Enqueue(TFunction<void()> Task)
{
    if (!Task)
    {
        return;
    }
    {
        std::lock_guard<std::mutex> Lock(State->Mutex);
        if (!State->bStopped)
        {
            // Workers is also empty while stopping, because Shutdown has moved the threads out;
            // the second test keeps a late task from starting a new set.
            if (State->Workers.empty() && !State->bStopping)
            {
                StartWorkers();
            }
            State->Queue.push_back(std::move(Task));
            State->WorkQueued.notify_one();
            return;
        }
    }
    // After shutdown nothing would ever run it: run it here rather than lose it.
    Task();
}

void FTaskPool::Shutdown()
{
    TArray<std::thread> Joining;
    {
        std::lock_guard<std::mutex> Lock(State->Mutex);
        if (State->bStopped || State->bStopping)
        {
            return;
        }
        if (std::find(State->WorkerIds.begin(), State->WorkerIds.end(), std::this_thread::get_id()) !=
            State->WorkerIds.end())
        {
            UE_LOG(LogCore, Error, "The task pool can't be shut down from one of its own workers.");
            return;
        }
        State->bStopping = true;
        // Joined from a local array once the lock is released, since a worker needs the mutex to
        // take its remaining tasks and to leave.
        Joining = std::move(State->Workers);
        State->Workers.clear();
    }
    State->WorkQueued.notify_all();
    for (std::thread& Worker : Joining)
    {
        Worker.join();
    }
    std::lock_guard<std::mutex> Lock(State->Mutex);
    State->bStopped = true;
    State->WorkerIds.clear();
}

bool FTaskPool::IsWorkerThread() const
{
    std::lock_guard<std::mutex> Lock(State->Mutex);
    return std::find(State->WorkerIds.begin(), State->WorkerIds.end(), std::this_thread::get_id()) !=
           State->WorkerIds.end();
}

// Called with the lock held.
void FTaskPool::StartWorkers()
{
    const int32 Count = GetNumWorkers();
    for (int32 Index = 0; Index < Count; ++Index)
    {
        // A new thread blocks on the mutex, which Enqueue holds until its task is in the queue.
        State->Workers.emplace_back([this] { RunWorker(); });
        State->WorkerIds.push_back(State->Workers.back().get_id());
    }
}

void FTaskPool::RunWorker()
{
    for (;;)
    {
        TFunction<void()> Task;
        {
            std::unique_lock<std::mutex> Lock(State->Mutex);
            State->WorkQueued.wait(Lock, [this] { return State->bStopping || !State->Queue.empty(); });
            // Stopping still drains the queue, so a result someone waits for is always delivered.
            if (State->Queue.empty())
            {
                return;
            }
            Task = std::move(State->Queue.front());
            State->Queue.pop_front();
        }
        Task();
    }
}
