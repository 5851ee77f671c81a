#pragma once

#include "Containers/Containers.h"

class ABwPlayerState;
struct FBwSkillRank;

// The seam through which the host applies the skill ranks a player sends: it decides which ranks reach the
// player's state and may answer later. The rules' own checks (open nodes, top ranks) come after it, when the ranks
// are applied.
class IBwSkillRankGate
{
public:
    virtual ~IBwSkillRankGate() = default;
    // Calls Done with the ranks to apply, now or later.
    virtual void Apply(ABwPlayerState& Player, const TArray<FBwSkillRank>& Ranks,
                       TFunction<void(const TArray<FBwSkillRank>&)> Done) = 0;
};

// The gate to use: the one installed for the process, else the built-in one, which passes the ranks as sent on at
// once.
IBwSkillRankGate& BwGetSkillRankGate();
// Installs a gate for the life of the process (the automation checks do); null puts the built-in one back.
void BwSetSkillRankGate(TSharedPtr<IBwSkillRankGate> Gate);
