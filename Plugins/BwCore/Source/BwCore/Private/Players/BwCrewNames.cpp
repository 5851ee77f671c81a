/*
 * Collects the match's bots from the player array into a sorted list of names.
 */
#include "Players/BwCrewNames.h"

#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"

#include <algorithm>

TArray<FString> BwGetAICrewNames(const ABwGameState& GameState)
{
    TArray<FString> Crew;
    for (const TObjectPtr<APlayerState>& Entry : GameState.PlayerArray)
    {
        const APlayerState* const Player = Entry.Get();
        if (!Player || !Player->IsABot())
        {
            continue;
        }
        const ABwPlayerState* const BwPlayer = Cast<ABwPlayerState>(Player);
        Crew.push_back(BwPlayer && !BwPlayer->AIKind.IsEmpty() ? BwPlayer->AIKind : Player->GetPlayerName());
    }
    // Sorting makes the list the same whatever order the bots stand in PlayerArray; two bots of
    // one kind stay as two entries.
    std::stable_sort(Crew.begin(), Crew.end());
    return Crew;
}
