#include "Players/BwPlayerState.h"

#include "GameFramework/Controller.h"
#include "Net/UnrealNetwork.h"

ABwPlayerState::ABwPlayerState() = default;

// Filled by the player state: the twenty replicated fields in order.
void ABwPlayerState::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
}

// Filled by the player state: the skill rank in force.
int32 ABwPlayerState::GetSkillRank(FName) const
{
    return 1;
}

// Filled by the player keys.
bool ABwPlayerState::HasKey(const FString&) const
{
    return false;
}

// Filled by the player keys.
bool ABwPlayerState::MatchesName(const FString&) const
{
    return false;
}

// Filled by the player state's setters.
void ABwPlayerState::SetColorIndex(const int32 Index)
{
    ColorIndex = Index;
}

// Filled by the player state's setters.
void ABwPlayerState::SetGold(const int64 InGold)
{
    Gold = InGold;
}

// Filled by the player state's setters.
void ABwPlayerState::AddKillScore(int64) {}

// Filled by the player state's setters.
void ABwPlayerState::AddMergeApproved() {}

// Filled by the player state's setters: the count and the favourite tower.
void ABwPlayerState::NoteTowerBuilt(const FString&) {}

// Filled by the player keys.
void ABwPlayerState::AddKnownKey(const FString&) {}

// Filled by the player keys.
void ABwPlayerState::AddOtherKey(const FString&) {}

// Filled by the player state's setters: the rules' nodes with their caps.
void ABwPlayerState::SetSkillRanks(const TArray<FBwSkillRank>& Ranks)
{
    SkillRanks = Ranks;
}

// Filled by the player state's setters.
void ABwPlayerState::SetSavingQueue(const FBwSavingList& Queue)
{
    SavingQueue = Queue;
}

// Filled by the random skill tree of the RandomSkillTree mutator.
void ABwPlayerState::RollRandomSkillTree() {}

// Filled by the player lookups.
ABwPlayerState* BwGetPlayerState(const AController* Controller)
{
    return Controller ? Cast<ABwPlayerState>(Controller->PlayerState.Get()) : nullptr;
}
