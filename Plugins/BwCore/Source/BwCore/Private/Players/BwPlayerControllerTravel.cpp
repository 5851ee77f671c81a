/*
 * Tells the host travel hooks when the local player is about to travel and when they have arrived.
 * Controllers that aren't local stay silent, as do worlds without a game instance.
 */
#include "Engine/World.h"
#include "Players/BwHostTravelHooks.h"
#include "Players/BwPlayerController.h"

void ABwPlayerController::PreClientTravel(const FString& PendingURL, const ETravelType TravelType,
                                          const bool bIsSeamlessTravel)
{
    Super::PreClientTravel(PendingURL, TravelType, bIsSeamlessTravel);
    const UWorld* const World = GetWorld();
    if (!IsLocalController() || !World || !World->GetGameInstance() || !BwHostTravelHooks().OnHostStartingNewGame)
    {
        return;
    }
    BwHostTravelHooks().OnHostStartingNewGame(*World, World->IsNetMode(NM_Client));
}

void ABwPlayerController::TellArrivalOnce()
{
    // A joiner's copy begins play before the joiner owns it, as for SendPlayerToHost.
    if (bToldArrival || !IsLocalController())
    {
        return;
    }
    const UWorld* const World = GetWorld();
    if (!World || !World->GetGameInstance())
    {
        return;
    }
    // Set before the hook is checked, so an arrival with no hook bound still counts as told; the
    // early returns above leave it clear for a later call.
    bToldArrival = true;
    if (BwHostTravelHooks().OnArrivedInHostGame)
    {
        BwHostTravelHooks().OnArrivedInHostGame(*World);
    }
}
