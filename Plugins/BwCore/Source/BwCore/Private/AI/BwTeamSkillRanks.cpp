#include "AI/BwTeamSkillRanks.h"

#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwSkillTypes.h"

#include <algorithm>

TArray<FBwSkillRank> BwGetTeamSkillRanks(const ABwGameState& GameState)
{
    TArray<FBwSkillRank> Common;
    if (GameState.bPureMode)
    {
        return Common;
    }
    TArray<const ABwPlayerState*> Humans;
    for (const APlayerState* const Entry : GameState.PlayerArray)
    {
        const ABwPlayerState* const Player = Cast<ABwPlayerState>(Entry);
        if (Player && !Player->IsABot())
        {
            Humans.push_back(Player);
        }
    }
    if (Humans.empty())
    {
        return Common;
    }
    for (const FBwSkillRank& First : Humans.front()->SkillRanks)
    {
        int32 Rank = First.Rank;
        for (const ABwPlayerState* const Human : Humans)
        {
            Rank = std::min(Rank, Human->GetSkillRank(First.Node));
        }
        if (Rank > 1)
        {
            FBwSkillRank& Entry = Common.emplace_back();
            Entry.Node = First.Node;
            Entry.Rank = Rank;
        }
    }
    return Common;
}
