#pragma once

#include "Engine/Engine.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"

// GEngine for one test: made and started (with its game instance and local player), then ended and freed.
class FTravelTestEngine
{
public:
    FTravelTestEngine()
    {
        GEngine = NewObject<UEngine>(GetTransientPackage());
        GEngine->AddToRoot();
        GEngine->Init();
    }
    ~FTravelTestEngine()
    {
        GEngine->PreExit();
        GEngine->RemoveFromRoot();
        GEngine = nullptr;
        CollectGarbage();
    }
    FTravelTestEngine(const FTravelTestEngine&) = delete;
    FTravelTestEngine& operator=(const FTravelTestEngine&) = delete;

    FWorldContext& Context() const { return *GEngine->GetGameWorldContext(); }
    UWorld* World() const { return Context().World(); }

    // Opens the address now; false, with the reason, as Browse gives it.
    bool Open(const FString& Address, FString& OutError) const
    {
        FURL URL;
        return FURL::Parse(Address, URL, OutError) && GEngine->Browse(Context(), URL, OutError);
    }
};
