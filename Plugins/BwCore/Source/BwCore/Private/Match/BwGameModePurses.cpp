#include "Match/BwGameMode.h"

#include "Players/BwPlayerState.h"

// Filled by the purses: booking gold into a purse and its ledger.
void ABwGameMode::AddGold(ABwPlayerState*, int64, EBwGoldSource) {}

// Filled by the purses: gold that belongs to everyone.
void ABwGameMode::AddTeamGold(int64, EBwGoldSource) {}

// Filled by the purses: gold a tower earned.
void ABwGameMode::PayTowerGold(ABwTowerBase*, int64, EBwGoldSource, const TOptional<FVector>&) {}

// Filled by the purses: tempo gold for skipped seconds.
int64 ABwGameMode::PaySkipGold(double, const FString&)
{
    return 0;
}

// Filled by the purses: a joiner's purse split off the others'.
void ABwGameMode::SplitGoldForJoiner(ABwPlayerState*, const FBwPurseRules&) {}

// Filled by the purses: the split gold going back.
void ABwGameMode::ReturnSplitGold(ABwPlayerState*) {}

// Filled by the gifts.
FString ABwGameMode::TryGiveGold(AController*, ABwPlayerState*, int64)
{
    return FString();
}

// Filled by the gifts.
FString ABwGameMode::TryGiveTower(AController*, ABwTowerBase*, ABwPlayerState*)
{
    return FString();
}
