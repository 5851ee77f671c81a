#pragma once

#include "Async/Future.h"
#include "Async/TaskGraph.h"
#include "Async/TaskPool.h"

#include <type_traits>

// Where Async runs its work. The game uses the thread pool only.
enum class EAsyncExecution : uint8
{
    ThreadPool,
};

// The threads a task may be sent to with AsyncTask.
namespace ENamedThreads
{
enum Type : uint8
{
    // A worker of the thread pool.
    AnyThread,
    // The game thread, at its next pump of game-thread tasks.
    GameThread,
};
} // namespace ENamedThreads

namespace BwAsyncPrivate
{
// The queues hold copyable functions; a callable that owns move-only state (a promise, a unique pointer) is
// kept behind a shared pointer so that it can stand in one.
template <class CallableType>
TFunction<void()> MakeQueuedFunction(CallableType&& Callable)
{
    auto Shared = MakeShared<std::decay_t<CallableType>>(std::forward<CallableType>(Callable));
    return [Shared]() { (*Shared)(); };
}
} // namespace BwAsyncPrivate

// Runs the callable on the thread pool and returns the future of its result. The completion callback, when
// given, runs on the same worker right after the result is set.
template <class CallableType>
auto Async(EAsyncExecution /*Execution*/, CallableType&& Callable, TFunction<void()> CompletionCallback = nullptr)
    -> TFuture<std::invoke_result_t<std::decay_t<CallableType>&>>
{
    using FResult = std::invoke_result_t<std::decay_t<CallableType>&>;
    TPromise<FResult> Promise;
    TFuture<FResult> Future = Promise.GetFuture();
    auto Work = [Function = std::forward<CallableType>(Callable), Promise = std::move(Promise),
                 Completion = std::move(CompletionCallback)]() mutable
    {
        if constexpr (std::is_void_v<FResult>)
        {
            Function();
            Promise.SetValue();
        }
        else
        {
            Promise.SetValue(Function());
        }
        if (Completion)
        {
            Completion();
        }
    };
    FTaskPool::Get().Enqueue(BwAsyncPrivate::MakeQueuedFunction(std::move(Work)));
    return Future;
}

// Sends a task to a thread: the game thread runs it when the main loop next pumps its tasks.
template <class CallableType>
void AsyncTask(ENamedThreads::Type Thread, CallableType&& Function)
{
    TFunction<void()> Task = BwAsyncPrivate::MakeQueuedFunction(std::forward<CallableType>(Function));
    if (Thread == ENamedThreads::GameThread)
    {
        FTaskGraph::QueueGameThreadTask(std::move(Task));
    }
    else
    {
        FTaskPool::Get().Enqueue(std::move(Task));
    }
}
