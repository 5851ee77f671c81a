#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"

struct FBwSkillRank;

// Decides which of the skill ranks a player claims the host applies. It may answer later; the callback gets the
// ranks to apply.
class IBwSkillRankService
{
public:
    virtual ~IBwSkillRankService() = default;
    virtual void CheckSkillRanks(const FString& PlayerKey, const TArray<FBwSkillRank>& Claimed,
                                 TFunction<void(const TArray<FBwSkillRank>&)> OnDecided) = 0;
};

// Plugs a service in for the life of the process; null unplugs it.
void BwSetSkillRankService(TSharedPtr<IBwSkillRankService> Service);
// The plugged-in service, else the built-in one, which answers at once with the claimed ranks.
IBwSkillRankService& BwGetSkillRankService();
