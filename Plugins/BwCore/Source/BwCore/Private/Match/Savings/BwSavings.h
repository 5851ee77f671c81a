#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector.h"
#include "Players/BwMatchActions.h"
#include "Text/String.h"

class ABwGameMode;
class ABwPlayerState;
class ABwTowerBase;
class AController;
struct FBwSavingFor;

// The players' savings lists on the host: a player puts a build or a level-up they can't pay yet on their list
// (the list itself is their player state's, which replicates it), their gold is then set aside for the first
// entry, which every other spending of theirs meets as the saving hold, and the list buys that entry as soon as
// their purse holds its price. A build of exactly the first entry by hand crosses it off; other players'
// saved builds under a new tower are dropped.
class FBwSavings : public IBwSavingActions
{
public:
    explicit FBwSavings(ABwGameMode& InGameMode);

    // ---- The hold on a player's gold
    // The refusal while the player's gold is set aside for their first savings goal; empty otherwise, and for the
    // planned action when it is that very goal.
    FString GetSavingHoldRefusal(const AController* Controller, const FBwSavingFor* Planned = nullptr) const;

    // ---- A player's list (refusal texts, empty when done)
    FString TrySaveForBuild(AController* Controller, const FVector& Location, int32 TowerIndex, int32 Level,
                            int32 BranchIndex, const TArray<int32>& ComboParts) override;
    FString TrySaveForUpgrade(AController* Controller, ABwTowerBase* Tower, int32 BranchIndex) override;
    // -1 crosses off every entry after the first, 0 the last, another value the entry with that Id.
    void CancelSaving(AController* Controller, int32 Id) override;

    // ---- Buying, each frame
    // Every player's list buys its first entry once their purse holds its price.
    void WorkSavingLists();
    // Buys the player's first entry once their purse holds its price.
    void BuyFromSavingList(ABwPlayerState* PlayerState);
    // A build by hand of exactly the first entry crosses it off.
    void NoteSavingBought(AController* Controller, const FBwSavingFor& Built);
    // Other players' saved builds where a tower now stands are dropped, and their owners told.
    void DropSavingsAtSpot(const FVector& Location, float Radius, ABwPlayerState* Builder, const FString& BuilderName);

private:
    ABwGameMode& GameMode;
    // A savings list is buying its first entry: its own hold lets it through.
    bool bBuyingSaving = false;
};
