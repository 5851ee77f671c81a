/*
 * Keeps timers in a map by handle and, beside it, a queue sorted by due time. Setting a timer goes
 * through AddTimer to Schedule, which queues it; Tick advances the clock and hands each due entry
 * to FireTimer, which runs the callback and then schedules the timer again or removes it. While
 * Tick runs, Schedule parks handles in SetWhileTicking instead, and Tick queues them at its end.
 * The bQueued flag must match the queue's contents, since removal relies on it.
 */
#include "TimerManager.h"

#include "Math/MathUtility.h"

#include <cmath>

FTimerManager::FTimerManager() = default;
FTimerManager::~FTimerManager() = default;

void FTimerManager::SetTimer(FTimerHandle& InOutHandle, const FTimerDelegate& Delegate, const float InRate,
                             const bool bInLoop, const float InFirstDelay)
{
    // Cleared before the checks, so a call with a bad rate or an unbound delegate still stops the
    // old timer.
    ClearTimer(InOutHandle);
    // Written as a negated comparison so that a NaN rate is turned away too.
    if (!(InRate > 0.0f) || !Delegate.IsBound())
    {
        return;
    }
    const double FirstDelay = InFirstDelay >= 0.0f ? InFirstDelay : InRate;
    InOutHandle = AddTimer(Delegate, InRate, bInLoop, FirstDelay);
}

void FTimerManager::SetTimer(FTimerHandle& InOutHandle, TFunction<void()> Callback, const float InRate,
                             const bool bInLoop, const float InFirstDelay)
{
    SetTimer(InOutHandle, FTimerDelegate::CreateLambda(std::move(Callback)), InRate, bInLoop, InFirstDelay);
}

FTimerHandle FTimerManager::SetTimerForNextTick(const FTimerDelegate& Delegate)
{
    // The rate of 0 is harmless because the timer doesn't loop, and FireTimer divides by the rate
    // only for loops.
    return Delegate.IsBound() ? AddTimer(Delegate, 0.0, false, 0.0) : FTimerHandle();
}

FTimerHandle FTimerManager::SetTimerForNextTick(TFunction<void()> Callback)
{
    return SetTimerForNextTick(FTimerDelegate::CreateLambda(std::move(Callback)));
}

FTimerHandle FTimerManager::AddTimer(const FTimerDelegate& Delegate, const double Rate, const bool bLoop,
                                     const double Delay)
{
    // Counting up before use makes 1 the first handle, and a handle is not used again after its
    // timer ends.
    const uint64 Handle = ++LastHandle;
    FTimerData& Timer = Timers[Handle];
    Timer.Delegate = Delegate;
    Timer.Rate = Rate;
    Timer.bLoop = bLoop;
    Timer.Entry.Handle = Handle;
    Schedule(Timer, InternalTime + Delay);

    FTimerHandle Result;
    Result.Handle = Handle;
    return Result;
}

void FTimerManager::Schedule(FTimerData& Timer, const double ExpireTime)
{
    if (Timer.bQueued)
    {
        // The queue finds an entry by its due time and order, so it has to come out before either
        // is changed.
        Queue.erase(Timer.Entry);
        Timer.bQueued = false;
    }
    Timer.Entry.ExpireTime = ExpireTime;
    Timer.Entry.Order = ++LastOrder;
    // While ticking, a timer due at once would run in the same tick (and one that sets itself again, forever).
    if (bTicking)
    {
        SetWhileTicking.push_back(Timer.Entry.Handle);
        return;
    }
    Queue.insert(Timer.Entry);
    Timer.bQueued = true;
}

void FTimerManager::RemoveTimer(const uint64 Handle)
{
    const auto Found = Timers.find(Handle);
    if (Found == Timers.end())
    {
        return;
    }
    // A handle still parked in SetWhileTicking may stay there: Tick looks it up, finds no timer
    // and skips it.
    if (Found->second.bQueued)
    {
        Queue.erase(Found->second.Entry);
    }
    Timers.erase(Found);
}

void FTimerManager::ClearTimer(FTimerHandle& InOutHandle)
{
    RemoveTimer(InOutHandle.Handle);
    InOutHandle.Invalidate();
}

void FTimerManager::ClearAllTimersForObject(const void* Object)
{
    if (!Object)
    {
        return;
    }
    // Handles are gathered first because RemoveTimer erases from the map being walked.
    TArray<uint64> Bound;
    for (const auto& [Handle, Timer] : Timers)
    {
        if (Timer.Delegate.IsBoundToObject(Object))
        {
            Bound.push_back(Handle);
        }
    }
    for (const uint64 Handle : Bound)
    {
        RemoveTimer(Handle);
    }
}

const FTimerManager::FTimerData* FTimerManager::FindTimer(const FTimerHandle Handle) const
{
    const auto Found = Timers.find(Handle.Handle);
    return Found != Timers.end() ? &Found->second : nullptr;
}

bool FTimerManager::TimerExists(const FTimerHandle Handle) const
{
    return FindTimer(Handle) != nullptr;
}

float FTimerManager::GetTimerRate(const FTimerHandle Handle) const
{
    const FTimerData* Timer = FindTimer(Handle);
    return Timer ? static_cast<float>(Timer->Rate) : -1.0f;
}

float FTimerManager::GetTimerRemaining(const FTimerHandle Handle) const
{
    const FTimerData* Timer = FindTimer(Handle);
    // An overdue timer reports 0: due at 5.0 with the clock at 5.2, the difference of -0.2 is
    // raised to 0. A looping timer sees this inside its own callback, as it is rescheduled only
    // afterwards.
    return Timer ? static_cast<float>(FMath::Max(Timer->Entry.ExpireTime - InternalTime, 0.0)) : -1.0f;
}

float FTimerManager::GetTimerElapsed(const FTimerHandle Handle) const
{
    const FTimerData* Timer = FindTimer(Handle);
    return Timer ? static_cast<float>(Timer->Rate) - GetTimerRemaining(Handle) : -1.0f;
}

void FTimerManager::Tick(const float DeltaTime)
{
    // A callback that ticks the manager again returns here, without moving the clock.
    if (bTicking)
    {
        return;
    }
    if (DeltaTime > 0.0f)
    {
        InternalTime += DeltaTime;
    }
    bTicking = true;
    // The front is read afresh on each pass, since a callback may have cleared queued timers. The
    // loop ends because nothing is inserted into the queue while bTicking is set.
    while (!Queue.empty() && Queue.begin()->ExpireTime <= InternalTime)
    {
        FireTimer(Queue.begin()->Handle);
    }
    bTicking = false;

    TArray<uint64> Waiting;
    Waiting.swap(SetWhileTicking);
    for (const uint64 Handle : Waiting)
    {
        const auto Found = Timers.find(Handle);
        // Skips timers cleared since they were parked, and keeps a timer from being queued twice.
        if (Found != Timers.end() && !Found->second.bQueued)
        {
            Queue.insert(Found->second.Entry);
            Found->second.bQueued = true;
        }
    }
}

void FTimerManager::FireTimer(const uint64 Handle)
{
    FTimerData& Timer = Timers.at(Handle);
    // Leaves the queue before any callback runs, so a callback that clears this timer finds
    // bQueued false and erases only the map entry.
    Queue.erase(Timer.Entry);
    Timer.bQueued = false;

    const double ExpireTime = Timer.Entry.ExpireTime;
    // Counts the due times passed, the first included. Due at 3.0 with a rate of 1.0 and the clock
    // at 5.5, the division gives 2.5, cut to 2, plus 1 makes 3 calls: for 3.0, 4.0 and 5.0.
    const int32 CallCount = Timer.bLoop ? FMath::TruncToInt32((InternalTime - ExpireTime) / Timer.Rate) + 1 : 1;
    int32 Calls = 0;
    for (; Calls < CallCount; ++Calls)
    {
        // Looked up each time: a callback may clear this timer, or set others.
        const auto Found = Timers.find(Handle);
        if (Found == Timers.end() || !Found->second.Delegate.IsBound())
        {
            break;
        }
        // A copy, so that a callback that clears its own timer doesn't destroy the function it is running.
        const FTimerDelegate Delegate = Found->second.Delegate;
        Delegate.Execute();
    }

    const auto Found = Timers.find(Handle);
    if (Found == Timers.end())
    {
        return;
    }
    // Calls falls short of CallCount when the delegate came unbound part-way, which ends a looping
    // timer as well.
    if (!Found->second.bLoop || Calls < CallCount || !Found->second.Delegate.IsBound())
    {
        RemoveTimer(Handle);
        return;
    }
    // Counted from the old due time rather than the clock, so late frames don't make the timer
    // drift: 3.0 + 3 * 1.0 gives 6.0, not 6.5.
    Schedule(Found->second, ExpireTime + CallCount * Found->second.Rate);
}
