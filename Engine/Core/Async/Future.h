#pragma once

#include "Containers/Containers.h"
#include "Time/Timespan.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <type_traits>

namespace BwFuturePrivate
{
// What a promise and its future share: the result once it is set, and a way to wait for it.
template <class ResultType>
class TFutureState
{
public:
    using FStored = std::conditional_t<std::is_void_v<ResultType>, bool, ResultType>;

    bool IsComplete() const
    {
        std::lock_guard<std::mutex> Lock(Mutex);
        return Result.has_value();
    }

    void Wait() const
    {
        std::unique_lock<std::mutex> Lock(Mutex);
        Completed.wait(Lock, [this] { return Result.has_value(); });
    }

    bool WaitFor(double Seconds) const
    {
        std::unique_lock<std::mutex> Lock(Mutex);
        return Completed.wait_for(Lock, std::chrono::duration<double>(Seconds > 0.0 ? Seconds : 0.0),
                                  [this] { return Result.has_value(); });
    }

    // The first result set wins; a promise sets only one.
    template <class... ArgTypes>
    void SetResult(ArgTypes&&... Args)
    {
        {
            std::lock_guard<std::mutex> Lock(Mutex);
            if (Result.has_value())
            {
                return;
            }
            if constexpr (std::is_void_v<ResultType>)
            {
                Result.emplace(true);
            }
            else
            {
                Result.emplace(std::forward<ArgTypes>(Args)...);
            }
        }
        Completed.notify_all();
    }

    // Only after Wait: the result never changes once set.
    const FStored& GetResult() const { return *Result; }
    FStored& GetResult() { return *Result; }

private:
    mutable std::mutex Mutex;
    mutable std::condition_variable Completed;
    TOptional<FStored> Result;
};
} // namespace BwFuturePrivate

// The reading end of a result that another thread delivers. Move-only; Get waits for the result.
template <class ResultType>
class TFuture
{
public:
    using FState = BwFuturePrivate::TFutureState<ResultType>;
    // What Get gives: a reference to the result, or nothing for a future of void.
    using FGetType = typename std::conditional_t<std::is_void_v<ResultType>, std::type_identity<void>,
                                                 std::add_lvalue_reference<const ResultType>>::type;

    TFuture() = default;
    explicit TFuture(TSharedPtr<FState> InState) : State(std::move(InState)) {}
    TFuture(TFuture&&) = default;
    TFuture& operator=(TFuture&&) = default;
    TFuture(const TFuture&) = delete;
    TFuture& operator=(const TFuture&) = delete;

    bool IsValid() const { return State != nullptr; }
    bool IsReady() const { return State && State->IsComplete(); }
    void Wait() const
    {
        if (State)
        {
            State->Wait();
        }
    }
    // True when the result arrived within the time.
    bool WaitFor(const FTimespan& Duration) const { return State && State->WaitFor(Duration.GetTotalSeconds()); }

    // Waits for the result; the future must be valid.
    FGetType Get() const
    {
        State->Wait();
        if constexpr (!std::is_void_v<ResultType>)
        {
            return State->GetResult();
        }
    }
    // Waits, moves the result out and leaves the future invalid.
    ResultType Consume()
    {
        TSharedPtr<FState> Taken = std::move(State);
        Taken->Wait();
        if constexpr (!std::is_void_v<ResultType>)
        {
            return std::move(Taken->GetResult());
        }
    }
    void Reset() { State.reset(); }

private:
    TSharedPtr<FState> State;
};

// The writing end: set the value once, from any thread; every waiter of the future then wakes.
template <class ResultType>
class TPromise
{
public:
    using FState = BwFuturePrivate::TFutureState<ResultType>;

    TPromise() : State(MakeShared<FState>()) {}
    TPromise(TPromise&&) = default;
    TPromise& operator=(TPromise&&) = default;
    TPromise(const TPromise&) = delete;
    TPromise& operator=(const TPromise&) = delete;

    // The one future of this promise; later calls give an invalid future.
    TFuture<ResultType> GetFuture()
    {
        if (bFutureRetrieved || !State)
        {
            return TFuture<ResultType>();
        }
        bFutureRetrieved = true;
        return TFuture<ResultType>(State);
    }

    // SetValue() for a promise of void, SetValue(Value) otherwise.
    template <class... ArgTypes>
    void SetValue(ArgTypes&&... Args)
    {
        State->SetResult(std::forward<ArgTypes>(Args)...);
    }
    template <class... ArgTypes>
    void EmplaceValue(ArgTypes&&... Args)
    {
        State->SetResult(std::forward<ArgTypes>(Args)...);
    }

private:
    TSharedPtr<FState> State;
    bool bFutureRetrieved = false;
};
