/*
 * Passes work from other threads to one chosen thread. Callers push functions into a mutex-guarded
 * queue, and the thread whose id is stored here takes the whole batch and runs it in order.
 * Draining is refused on a thread whose id doesn't match, so the stored id must be right before
 * the first drain.
 */
#include "Async/TaskGraph.h"

#include "Log/Log.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

namespace BwTaskGraphPrivate
{
// Set while the engine library loads, which happens on the process's main thread.
std::atomic<std::thread::id> GGameThreadId{std::this_thread::get_id()};

struct FGameThreadQueue
{
    std::mutex Mutex;
    std::deque<TFunction<void()>> Tasks;
};

FGameThreadQueue& GetGameThreadQueue()
{
    // Built on the first call, so a task queued during static initialization already finds a live
    // queue.
    static FGameThreadQueue Queue;
    return Queue;
}
} // namespace BwTaskGraphPrivate

void FTaskGraph::SetGameThread()
{
    BwTaskGraphPrivate::GGameThreadId.store(std::this_thread::get_id());
}

bool FTaskGraph::IsGameThread()
{
    return BwTaskGraphPrivate::GGameThreadId.load() == std::this_thread::get_id();
}

void FTaskGraph::QueueGameThreadTask(TFunction<void()> Task)
{
    if (!Task)
    {
        return;
    }
    BwTaskGraphPrivate::FGameThreadQueue& Queue = BwTaskGraphPrivate::GetGameThreadQueue();
    std::lock_guard<std::mutex> Lock(Queue.Mutex);
    Queue.Tasks.push_back(std::move(Task));
}

int32 FTaskGraph::ProcessGameThreadTasks()
{
    if (!IsGameThread())
    {
        UE_LOG(LogCore, Error, "Game-thread tasks can only be run on the game thread.");
        return 0;
    }
    BwTaskGraphPrivate::FGameThreadQueue& Queue = BwTaskGraphPrivate::GetGameThreadQueue();
    // Most frames have no task: then no batch is made (a new deque allocates even when empty).
    {
        std::lock_guard<std::mutex> Lock(Queue.Mutex);
        if (Queue.Tasks.empty())
        {
            return 0;
        }
    }
    std::deque<TFunction<void()>> Batch;
    {
        std::lock_guard<std::mutex> Lock(Queue.Mutex);
        // The swap empties the shared queue under the lock, and the tasks run after its release; a
        // task can therefore queue another without deadlocking on this mutex.
        Batch.swap(Queue.Tasks);
    }
    for (TFunction<void()>& Task : Batch)
    {
        Task();
    }
    return static_cast<int32>(Batch.size());
}

bool IsInGameThread()
{
    return FTaskGraph::IsGameThread();
}
