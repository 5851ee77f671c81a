#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Delegates/Delegate.h"
#include "Engine/TimerHandle.h"
#include "UObject/Object.h"

#include <type_traits>

// What a timer calls. Bound to an object (CreateUObject, CreateWeakLambda), the timer runs only while the
// object lives.
DECLARE_DELEGATE(FTimerDelegate);

// A world's timers, counted in the world's dilated game time: the world ticks its timer manager once a frame
// unless it is paused, so timers stop with the world. A timer fires on the first tick at which its delay has
// passed; timers due on the same tick fire in the order they fall due (ties in the order they were set).
// Timers set while the manager ticks (next-tick ones included) first run on a later tick. Game thread only.
class FTimerManager
{
public:
    FTimerManager();
    ~FTimerManager();
    FTimerManager(const FTimerManager&) = delete;
    FTimerManager& operator=(const FTimerManager&) = delete;

    // Calls Method on Object after InFirstDelay seconds (InRate when it is below 0), then every InRate seconds
    // while bInLoop. The timer holds Object weakly: once the object is gone or marked for destruction the timer
    // ends without calling. A handle that names a timer has that timer cleared first; a rate of 0 or less (or
    // not a number), or a delegate that is not bound, only clears it and leaves the handle empty.
    template <class UserClass>
    void SetTimer(FTimerHandle& InOutHandle, UserClass* Object, std::type_identity_t<void (UserClass::*)()> Method,
                  const float InRate, const bool bInLoop = false, const float InFirstDelay = -1.0f)
    {
        SetTimer(InOutHandle, MakeObjectDelegate(Object, Method), InRate, bInLoop, InFirstDelay);
    }
    template <class UserClass>
    void SetTimer(FTimerHandle& InOutHandle, const UserClass* Object,
                  std::type_identity_t<void (UserClass::*)() const> Method, const float InRate,
                  const bool bInLoop = false, const float InFirstDelay = -1.0f)
    {
        SetTimer(InOutHandle, MakeObjectDelegate(Object, Method), InRate, bInLoop, InFirstDelay);
    }
    void SetTimer(FTimerHandle& InOutHandle, const FTimerDelegate& Delegate, float InRate, bool bInLoop,
                  float InFirstDelay = -1.0f);
    // A function that belongs to no object: it runs until the timer ends or is cleared.
    void SetTimer(FTimerHandle& InOutHandle, TFunction<void()> Callback, float InRate, bool bInLoop,
                  float InFirstDelay = -1.0f);

    // Calls once, on the next tick (an object's method held weakly, as SetTimer does).
    template <class UserClass>
    FTimerHandle SetTimerForNextTick(UserClass* Object, std::type_identity_t<void (UserClass::*)()> Method)
    {
        return SetTimerForNextTick(MakeObjectDelegate(Object, Method));
    }
    FTimerHandle SetTimerForNextTick(const FTimerDelegate& Delegate);
    FTimerHandle SetTimerForNextTick(TFunction<void()> Callback);

    // Ends the timer (nothing when the handle names none) and empties the handle. Safe from inside any timer.
    void ClearTimer(FTimerHandle& InOutHandle);
    // Ends every timer bound to the object.
    void ClearAllTimersForObject(const void* Object);

    // The handle names a timer that has not ended.
    bool TimerExists(FTimerHandle Handle) const;
    // As TimerExists: timers here run whenever their manager ticks.
    bool IsTimerActive(FTimerHandle Handle) const { return TimerExists(Handle); }
    // The seconds between calls (0 for a next-tick timer); -1 when the handle names no timer.
    float GetTimerRate(FTimerHandle Handle) const;
    // The seconds until the timer next fires; -1 when the handle names no timer.
    float GetTimerRemaining(FTimerHandle Handle) const;
    // The seconds since the timer was set or last fired (its rate minus what remains); -1 when there is none.
    float GetTimerElapsed(FTimerHandle Handle) const;

    // Moves the manager's clock on and runs the timers that fell due; a negative step (or not a number) counts
    // as 0. A looping timer that fell due several times in one step runs that many times.
    void Tick(float DeltaTime);

private:
    struct FQueueEntry
    {
        double ExpireTime = 0.0;
        uint64 Order = 0;
        uint64 Handle = 0;
        friend bool operator<(const FQueueEntry& A, const FQueueEntry& B)
        {
            return A.ExpireTime != B.ExpireTime ? A.ExpireTime < B.ExpireTime : A.Order < B.Order;
        }
    };
    struct FTimerData
    {
        FTimerDelegate Delegate;
        double Rate = 0.0;
        bool bLoop = false;
        // When it falls due, and whether it stands in Queue yet (not while it waits for the end of a Tick).
        FQueueEntry Entry;
        bool bQueued = false;
    };

    template <class UserClass, class MethodType>
    static FTimerDelegate MakeObjectDelegate(UserClass* Object, MethodType Method)
    {
        static_assert(std::is_base_of_v<UObject, std::remove_const_t<UserClass>>,
                      "Timers bind objects weakly: the object must be a UObject");
        return FTimerDelegate::CreateUObject(Object, Method);
    }

    FTimerHandle AddTimer(const FTimerDelegate& Delegate, double Rate, bool bLoop, double Delay);
    void Schedule(FTimerData& Timer, double ExpireTime);
    void RemoveTimer(uint64 Handle);
    // Runs one due timer (as often as it fell due), then reschedules or ends it.
    void FireTimer(uint64 Handle);
    const FTimerData* FindTimer(FTimerHandle Handle) const;

    TMap<uint64, FTimerData> Timers;
    // Scheduled timers by when they fall due.
    TSet<FQueueEntry> Queue;
    // Timers set during Tick: scheduled once it has run the due ones.
    TArray<uint64> SetWhileTicking;
    double InternalTime = 0.0;
    uint64 LastHandle = 0;
    uint64 LastOrder = 0;
    bool bTicking = false;
};
