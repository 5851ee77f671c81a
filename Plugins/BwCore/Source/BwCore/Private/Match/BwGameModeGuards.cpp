/*
 * Answers whether a player may act at the moment, as a refusal text that is empty when nothing
 * stands in the way.
 */
#include "GameFramework/PlayerController.h"
#include "Match/BwGameMode.h"
#include "Players/BwActionRefusals.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwGameRules.h"

FString ABwGameMode::GetWatchRefusal(const AController* Controller) const
{
    // Only player controllers are held back while watching; a null controller or one of another
    // kind passes.
    return bWatch && Cast<APlayerController>(Controller) ? FString(BwActionRefusals::Watching) : FString();
}

FString ABwGameMode::GetMatchOverRefusal(const bool bReady) const
{
    // An empty answer also promises that LoadedRules and the game state exist, and callers
    // dereference both on the strength of it.
    return !bReady || !LoadedRules || !GetBwGameState() || IsMatchOver() ? FString(BwActionRefusals::MatchOver)
                                                                         : FString();
}

FString ABwGameMode::CheckPlayerAction(const AController* Controller, const bool bReady) const
{
    if (FString Refusal = GetWatchRefusal(Controller); !Refusal.IsEmpty())
    {
        return Refusal;
    }
    return GetMatchOverRefusal(bReady);
}

FBwPermission ABwGameMode::GetOwnerVerdict(const EBwTowerAction Action, const ABwTowerBase* Tower,
                                           const AController* Controller) const
{
    const ABwGameState* const State = GetBwGameState();
    // The last argument is true only when a game state exists and gold is not shared.
    return BwPermissions::CheckOwner(Action, Tower, BwGetPlayerState(Controller),
                                     State && State->GoldMode != EBwGoldMode::Shared);
}
