/*
 * Loads lists of assets a slice at a time on the core ticker, with the caller's handle carrying
 * the progress and the results. The manager keeps only weak references, so dropping the handle
 * abandons the request. The ticker runs just while requests remain: the first request starts it,
 * and the tick that leaves none ends it. Completions run after all the loading of their tick.
 */
#include "Assets/StreamableManager.h"

#include "Containers/Ticker.h"
#include "HAL/PlatformTime.h"
#include "UObject/Object.h"

#include <algorithm>

float FStreamableHandle::GetProgress() const
{
    if (bCompleted || Paths.empty())
    {
        return 1.0f;
    }
    return static_cast<float>(NextPath) / static_cast<float>(Paths.size());
}

// Objects loaded so far stay held until ReleaseHandle or the handle's end.
void FStreamableHandle::CancelHandle()
{
    if (!bCompleted)
    {
        bCanceled = true;
    }
    // Cleared for a finished handle too: a completion can cancel another handle that finished in
    // the same tick, whose own is then not called.
    Complete = nullptr;
}

void FStreamableHandle::ReleaseHandle()
{
    CancelHandle();
    Loaded.clear();
}

TArray<UObject*> FStreamableHandle::GetLoadedAssets() const
{
    TArray<UObject*> Objects;
    for (const TStrongObjectPtr<UObject>& Object : Loaded)
    {
        if (Object)
        {
            Objects.push_back(Object.Get());
        }
    }
    return Objects;
}

TSharedPtr<FStreamableHandle> FStreamableManager::RequestAsyncLoad(TArray<FSoftObjectPath> Paths,
                                                                   FStreamableDelegate Complete, const int32 Priority)
{
    const TSharedPtr<FStreamableHandle> Handle = MakeShared<FStreamableHandle>();
    Handle->Paths = std::move(Paths);
    Handle->Complete = std::move(Complete);
    Handle->Priority = Priority;
    Requests.push_back(Handle);
    // Among equals the older request goes first.
    std::stable_sort(Requests.begin(), Requests.end(),
                     [](const TWeakPtr<FStreamableHandle>& A, const TWeakPtr<FStreamableHandle>& B)
                     {
                         const TSharedPtr<FStreamableHandle> PinnedA = A.lock();
                         const TSharedPtr<FStreamableHandle> PinnedB = B.lock();
                         return PinnedA && PinnedB && PinnedA->Priority > PinnedB->Priority;
                     });
    if (!bTicking)
    {
        bTicking = true;
        FTSTicker::GetCoreTicker().AddTicker(
            FTickerDelegate::CreateLambda([this](const float DeltaTime) { return Tick(DeltaTime); }));
    }
    return Handle;
}

TSharedPtr<FStreamableHandle> FStreamableManager::RequestSyncLoad(TArray<FSoftObjectPath> Paths)
{
    const TSharedPtr<FStreamableHandle> Handle = MakeShared<FStreamableHandle>();
    Handle->Paths = std::move(Paths);
    while (Handle->NextPath < static_cast<int32>(Handle->Paths.size()))
    {
        LoadNext(*Handle);
    }
    Handle->bCompleted = true;
    return Handle;
}

int32 FStreamableManager::GetNumActiveRequests() const
{
    int32 Active = 0;
    for (const TWeakPtr<FStreamableHandle>& Request : Requests)
    {
        const TSharedPtr<FStreamableHandle> Handle = Request.lock();
        Active += Handle && Handle->IsActive() ? 1 : 0;
    }
    return Active;
}

bool FStreamableManager::Tick(float)
{
    const double Until = FPlatformTime::Seconds() + TickBudgetSeconds;
    // A completion may ask for more: it is added to the list and handled on a later tick.
    TArray<TSharedPtr<FStreamableHandle>> Finished;
    // Taken out first, so that requests made while this loop runs go into a fresh list and don't
    // disturb the iteration.
    TArray<TWeakPtr<FStreamableHandle>> Working = std::move(Requests);
    Requests.clear();
    bool bOutOfTime = false;
    for (const TWeakPtr<FStreamableHandle>& Request : Working)
    {
        const TSharedPtr<FStreamableHandle> Handle = Request.lock();
        if (!Handle || !Handle->IsActive())
        {
            continue;
        }
        // The clock is read after each load, so a tick with paths left loads at least one, however
        // slow it is. Once time is up, later requests are only carried over, though one with no
        // paths still completes.
        while (!bOutOfTime && Handle->NextPath < static_cast<int32>(Handle->Paths.size()))
        {
            LoadNext(*Handle);
            bOutOfTime = FPlatformTime::Seconds() >= Until;
        }
        if (Handle->NextPath >= static_cast<int32>(Handle->Paths.size()))
        {
            Handle->bCompleted = true;
            Finished.push_back(Handle);
        }
        else
        {
            Requests.push_back(Handle);
        }
    }
    for (const TSharedPtr<FStreamableHandle>& Handle : Finished)
    {
        // Moved out before the call, so the completion may release its own handle without
        // destroying the function that is running.
        FStreamableDelegate Complete = std::move(Handle->Complete);
        Handle->Complete = nullptr;
        if (Complete)
        {
            Complete();
        }
    }
    // bTicking stays true during the completions, so a request made by one adds no second ticker;
    // it lands in Requests and keeps this one going.
    bTicking = !Requests.empty();
    return bTicking;
}

void FStreamableManager::LoadNext(FStreamableHandle& Handle)
{
    // NextPath moves on before the load, so a failed path isn't tried again.
    const FSoftObjectPath& Path = Handle.Paths[static_cast<size_t>(Handle.NextPath++)];
    if (UObject* const Object = Path.IsNull() ? nullptr : Path.TryLoad())
    {
        Handle.Loaded.push_back(TStrongObjectPtr<UObject>(Object));
    }
}
