#include "AI/BwAIPlayer.h"

#include "Rules/BwMergeReason.h"

ABwAIPlayer::ABwAIPlayer() = default;

void ABwAIPlayer::PostInitializeComponents()
{
    Super::PostInitializeComponents();
    if (HasAuthority())
    {
        InitPlayerState();
    }
}

void ABwAIPlayer::SetUp(const FBwAIPersonality& InPersonality, const int32 InSeat, const int32 InSeed)
{
    Personality = InPersonality;
    Seat = InSeat;
    Seed = InSeed;
}

void ABwAIPlayer::SetCrewMember(const FBwCrewMember& Member)
{
    CrewMember = Member;
    bHasCrewMember = true;
}

void ABwAIPlayer::JudgeMergeRequest(const int32 MergeId, AController*, ABwTowerBase*, const TArray<ABwTowerBase*>&)
{
    AskedMerges.push_back(MergeId);
}

void ABwAIPlayer::PraiseMerge(ABwPlayerState*, ABwTowerBase*, double) {}

void ABwAIPlayer::ExplainMergeRefusal(bool, ABwPlayerState*, const FBwMergeReason&) {}
