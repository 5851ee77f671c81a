#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Match/BwGameMode.h"
#include "Match/Purses/BwPurses.h"
#include "Players/BwGoldLedger.h"
#include "UObject/WeakObjectPtr.h"

class ABwPlayerState;

// One player's purse and ledger as they were.
struct FBwKeptPurse
{
    TWeakObjectPtr<ABwPlayerState> Player;
    int64 Gold = 0;
    FBwGoldLedger Ledger;
};

// The gold and score a self test's kills and builds move, as they were: every player's purse and ledger (a kill
// shared out reaches them all), the team's, the gold a join split off and the team's score.
struct FBwKeptGold
{
    TArray<FBwKeptPurse> Players;
    int64 Team = 0;
    FBwGoldLedger TeamLedger;
    FBwSplitGifts SplitGifts;
    int64 Score = 0;
};

FBwKeptGold BwKeepGold(const ABwGameMode& GameMode);
// Players that left since are passed over.
void BwPutBackGold(ABwGameMode& GameMode, const FBwKeptGold& Kept);
