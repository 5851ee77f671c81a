#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/StrongObjectPtr.h"

class FStreamableManager;
class UObject;

using FStreamableDelegate = TFunction<void()>;

// One request of the streamable manager: the paths it loads, how far it is and what loaded. While a handle is
// held its loaded objects are held too; releasing or cancelling it lets them go. Game thread only.
class FStreamableHandle
{
public:
    // Loaded (or failed) paths over all of them; 1 once done, and for a request with no paths.
    float GetProgress() const;
    bool HasLoadCompleted() const { return bCompleted; }
    bool WasCanceled() const { return bCanceled; }
    bool IsActive() const { return !bCompleted && !bCanceled; }
    // Stops loading: the completion is never called.
    void CancelHandle();
    // Lets go of what loaded; a request still loading is cancelled.
    void ReleaseHandle();
    // What loaded, in the order of the paths (failed paths are left out).
    TArray<UObject*> GetLoadedAssets() const;
    const TArray<FSoftObjectPath>& GetRequestedPaths() const { return Paths; }

private:
    friend class FStreamableManager;

    TArray<FSoftObjectPath> Paths;
    int32 NextPath = 0;
    TArray<TStrongObjectPtr<UObject>> Loaded;
    FStreamableDelegate Complete;
    int32 Priority = 0;
    bool bCompleted = false;
    bool bCanceled = false;
};

// Loads assets in the background of the game thread: a request's paths are loaded a few at a time on the core
// ticker, within a time budget per tick, higher priorities first, and its completion runs on the tick its last
// path is done (never inside the request itself). A path that fails to load is logged by the loader and left
// out. Game thread only.
class FStreamableManager
{
public:
    static constexpr int32 DefaultAsyncLoadPriority = 0;
    // Seconds of loading per tick, so that a big theme doesn't stall a frame.
    static constexpr double TickBudgetSeconds = 0.008;

    // A handle even for an empty request (which completes on the next tick).
    TSharedPtr<FStreamableHandle> RequestAsyncLoad(TArray<FSoftObjectPath> Paths, FStreamableDelegate Complete,
                                                   int32 Priority = DefaultAsyncLoadPriority);
    // Loads every path now; the handle is complete on return (the completion isn't called).
    TSharedPtr<FStreamableHandle> RequestSyncLoad(TArray<FSoftObjectPath> Paths);

    // Requests still loading.
    int32 GetNumActiveRequests() const;

private:
    bool Tick(float DeltaTime);
    static void LoadNext(FStreamableHandle& Handle);

    TArray<TWeakPtr<FStreamableHandle>> Requests;
    bool bTicking = false;
};
