/*
 * Asks the engine to travel to a map and follows the outcome through two delegates. Open checks
 * the address, binds both handlers and then leaves the travel in the world context; whichever
 * handler settles the request first unbinds both. The destructor unbinds as well, for a request
 * dropped while still waiting.
 */
#include "AutomationOpenMap.h"

#include "Engine/CoreUObjectDelegates.h"
#include "Engine/Engine.h"
#include "Engine/URL.h"
#include "Engine/World.h"
#include "Maps/MapLoader.h"

FAutomationOpenMap::FAutomationOpenMap(const FString& InMapPackage) : MapPackage(InMapPackage) {}

FAutomationOpenMap::~FAutomationOpenMap()
{
    Unbind();
}

TSharedPtr<FAutomationOpenMap> FAutomationOpenMap::Open(const FString& MapAddress, FString& OutError)
{
    FWorldContext* const Context = GEngine ? GEngine->GetGameWorldContext() : nullptr;
    if (!Context)
    {
        OutError = "The engine has not started.";
        return nullptr;
    }
    FURL URL;
    FString Package;
    if (!FURL::Parse(MapAddress, URL, OutError) || !FMapLoader::FindMapPackage(URL.Map, Package, OutError))
    {
        return nullptr;
    }
    const TSharedPtr<FAutomationOpenMap> Request(new FAutomationOpenMap(Package));
    // The handlers hold the request weakly; a strong capture would keep it alive, and its
    // destructor from running, for as long as they are bound.
    const TWeakPtr<FAutomationOpenMap> Weak = Request;
    Request->LoadedHandle = FCoreUObjectDelegates::PostLoadMapWithWorld.AddLambda(
        [Weak, Context](UWorld* const World)
        {
            const TSharedPtr<FAutomationOpenMap> Pinned = Weak.lock();
            // Other worlds may load in the meantime: only one in the same context and with this
            // map's package, letter case ignored, settles the request.
            if (!Pinned || !World || Pinned->IsDone() || !GEngine ||
                GEngine->GetWorldContextFromWorld(World) != Context ||
                !World->GetMapPath().Equals(Pinned->MapPackage, ESearchCase::IgnoreCase))
            {
                return;
            }
            Pinned->World = World;
            Pinned->bLoaded = true;
            Pinned->Unbind();
        });
    Request->FailedHandle = GEngine->OnTravelFailure().AddLambda(
        [Weak](UWorld*, ETravelFailure::Type, const FString& Reason)
        {
            const TSharedPtr<FAutomationOpenMap> Pinned = Weak.lock();
            if (Pinned && !Pinned->IsDone())
            {
                // IsDone recognises a failure by a non-empty Error, so a blank reason needs a text
                // or the request would never count as done.
                Pinned->Error = Reason.IsEmpty() ? FString("The travel failed.") : Reason;
                Pinned->Unbind();
            }
        });
    // Travel happens between frames; an absolute travel opens the map anew even when it is open already.
    Context->TravelURL = MapAddress;
    Context->TravelType = TRAVEL_Absolute;
    return Request;
}

void FAutomationOpenMap::Unbind()
{
    FCoreUObjectDelegates::PostLoadMapWithWorld.Remove(LoadedHandle);
    LoadedHandle.Reset();
    // The engine may be gone by the time a request is destroyed.
    if (GEngine)
    {
        GEngine->OnTravelFailure().Remove(FailedHandle);
    }
    FailedHandle.Reset();
}
