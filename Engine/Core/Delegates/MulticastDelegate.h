#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Delegates/DelegateHandle.h"
#include "Delegates/SinglecastDelegate.h"

#include <algorithm>
#include <atomic>
#include <utility>

template <class Signature>
class TMulticastDelegate;

namespace BwDelegatePrivate
{
// Atomic because a delegate may gain a binding on any thread; only a change of it matters, so no order is asked.
extern std::atomic<uint64> GMulticastBindingsMade;
} // namespace BwDelegatePrivate

// Changes each time any multicast delegate gains a binding (added or copied in): while it stays the same, no
// delegate that had no live binding has one now, so whoever found a set of them unbound may trust that still.
inline uint64 GetMulticastBindingsMade()
{
    return BwDelegatePrivate::GMulticastBindingsMade.load(std::memory_order_relaxed);
}

// A multicast delegate: any number of bindings, each named by the handle Add gave it, called in the order they
// were added. A binding whose owner is gone calls nothing and is dropped. Bindings may be added and removed
// from inside a Broadcast: one removed is not called afterwards, one added waits for the next Broadcast.
// Game thread only.
template <class... Args>
class TMulticastDelegate<void(Args...)>
{
public:
    using FDelegate = TDelegate<void(Args...)>;

    TMulticastDelegate() = default;
    // A copy holds the bindings that are live now, under the same handles.
    TMulticastDelegate(const TMulticastDelegate& Other) { CopyLiveEntries(Other); }
    TMulticastDelegate& operator=(const TMulticastDelegate& Other)
    {
        if (this != &Other)
        {
            Clear();
            CopyLiveEntries(Other);
        }
        return *this;
    }

    // An unbound delegate adds nothing and gives an invalid handle.
    FDelegateHandle Add(FDelegate Delegate)
    {
        if (!Delegate.IsBound())
        {
            return FDelegateHandle();
        }
        const FDelegateHandle Handle(FDelegateHandle::GenerateNewHandle);
        Entries.push_back(MakeUnique<FEntry>(FEntry{Handle, std::move(Delegate)}));
        BwDelegatePrivate::GMulticastBindingsMade.fetch_add(1, std::memory_order_relaxed);
        return Handle;
    }

    template <class LambdaType>
    FDelegateHandle AddLambda(LambdaType&& Lambda)
    {
        return Add(FDelegate::CreateLambda(std::forward<LambdaType>(Lambda)));
    }
    template <class UserClass, class LambdaType>
    FDelegateHandle AddWeakLambda(UserClass* Object, LambdaType&& Lambda)
    {
        return Add(FDelegate::CreateWeakLambda(Object, std::forward<LambdaType>(Lambda)));
    }
    template <class FunctionType, class... VarTypes>
    FDelegateHandle AddStatic(FunctionType Function, VarTypes&&... Vars)
    {
        return Add(FDelegate::CreateStatic(Function, std::forward<VarTypes>(Vars)...));
    }
    template <class UserClass, class MethodType, class... VarTypes>
    FDelegateHandle AddRaw(UserClass* Object, MethodType Method, VarTypes&&... Vars)
    {
        return Add(FDelegate::CreateRaw(Object, Method, std::forward<VarTypes>(Vars)...));
    }
    template <class OwnerType, class MethodType, class... VarTypes>
    FDelegateHandle AddSP(const OwnerType& Object, MethodType Method, VarTypes&&... Vars)
    {
        return Add(FDelegate::CreateSP(Object, Method, std::forward<VarTypes>(Vars)...));
    }
    template <class UserClass, class MethodType, class... VarTypes>
    FDelegateHandle AddUObject(UserClass* Object, MethodType Method, VarTypes&&... Vars)
    {
        return Add(FDelegate::CreateUObject(Object, Method, std::forward<VarTypes>(Vars)...));
    }

    // Answers whether the handle named a binding here.
    bool Remove(const FDelegateHandle Handle)
    {
        if (!Handle.IsValid())
        {
            return false;
        }
        for (const TUniquePtr<FEntry>& Entry : Entries)
        {
            if (Entry->Handle == Handle)
            {
                RemoveEntry(*Entry);
                CompactIfIdle();
                return true;
            }
        }
        return false;
    }

    // Removes every binding owned by the object (raw, shared or UObject owner); answers how many.
    int32 RemoveAll(const void* Object)
    {
        int32 NumRemoved = 0;
        for (const TUniquePtr<FEntry>& Entry : Entries)
        {
            if (Entry->Handle.IsValid() && Entry->Delegate.IsBoundToObject(Object))
            {
                RemoveEntry(*Entry);
                ++NumRemoved;
            }
        }
        CompactIfIdle();
        return NumRemoved;
    }

    void Clear()
    {
        for (const TUniquePtr<FEntry>& Entry : Entries)
        {
            RemoveEntry(*Entry);
        }
        CompactIfIdle();
    }

    // Some binding would be called by a Broadcast now.
    bool IsBound() const
    {
        return std::any_of(Entries.begin(), Entries.end(),
                           [](const TUniquePtr<FEntry>& Entry) { return IsLive(*Entry); });
    }

    void Broadcast(Args... InArgs) const
    {
        // Bindings added by the calls below sit past Count; removed ones stay in place, marked, until the
        // outermost Broadcast ends, so the entry being called never moves or dies under its own call.
        const SIZE_T Count = Entries.size();
        ++BroadcastDepth;
        for (SIZE_T Index = 0; Index < Count; ++Index)
        {
            FEntry& Entry = *Entries[Index];
            if (!Entry.Handle.IsValid())
            {
                continue;
            }
            if (!Entry.Delegate.IsBound())
            {
                RemoveEntry(Entry);
                continue;
            }
            Entry.Delegate.Execute(InArgs...);
        }
        --BroadcastDepth;
        CompactIfIdle();
    }

private:
    struct FEntry
    {
        // Reset once the binding is removed.
        FDelegateHandle Handle;
        FDelegate Delegate;
    };

    static bool IsLive(const FEntry& Entry) { return Entry.Handle.IsValid() && Entry.Delegate.IsBound(); }

    void CopyLiveEntries(const TMulticastDelegate& Other)
    {
        for (const TUniquePtr<FEntry>& Entry : Other.Entries)
        {
            if (IsLive(*Entry))
            {
                Entries.push_back(MakeUnique<FEntry>(*Entry));
                BwDelegatePrivate::GMulticastBindingsMade.fetch_add(1, std::memory_order_relaxed);
            }
        }
    }

    // Only marks the entry: the list is compacted by CompactIfIdle, never while someone walks it.
    void RemoveEntry(FEntry& Entry) const
    {
        Entry.Handle.Reset();
        bHasRemovedEntries = true;
    }

    void CompactIfIdle() const
    {
        if (BroadcastDepth > 0 || !bHasRemovedEntries)
        {
            return;
        }
        std::erase_if(Entries, [](const TUniquePtr<FEntry>& Entry) { return !Entry->Handle.IsValid(); });
        bHasRemovedEntries = false;
    }

    // Broadcast is const as the engine's is, yet drops the bindings whose owners are gone.
    mutable TArray<TUniquePtr<FEntry>> Entries;
    mutable int32 BroadcastDepth = 0;
    mutable bool bHasRemovedEntries = false;
};
