#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "UObject/ObjectMacros.h"

#include "BwGoldLedger.generated.h"

// Where a purse's gold came from and went to: the team's in the game state, a player's in their player state.
USTRUCT()
struct FBwGoldLedger
{
    GENERATED_BODY()

    // Books an amount under its source; amounts of 0 or less are ignored, every sum saturates.
    void Add(EBwGoldSource Source, int64 Amount);
    // What one source booked: Spent for Spending, Given for GiftsGiven, else its Earned entry (0 before any).
    int64 GetAmount(EBwGoldSource Source) const;
    // Everything earned, over every source; the sum saturates.
    int64 GetTotalEarned() const;
    // The gold the purse started with, worked back from what it holds now: current + spent + given - earned,
    // saturating.
    int64 GetStartingGold(int64 CurrentGold) const;

    // Gold taken in, by EBwGoldSource; grown with zeros to reach a source when it is first booked.
    UPROPERTY() TArray<int64> Earned;
    // Gold spent (the Spending source).
    UPROPERTY() int64 Spent = 0;
    // Gold given to teammates (the GiftsGiven source).
    UPROPERTY() int64 Given = 0;
};

// The income a tower pays when its share of its owner's gold applies: unchanged when the gold or the share is not
// above 0, else at least the income and at most three times it.
int64 BwIncomeWithGoldShare(int64 Income, int64 OwnerGold, float Share);
