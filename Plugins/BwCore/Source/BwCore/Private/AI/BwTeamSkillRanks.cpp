/*
 * Adds up each node's ranks above the first over the human players, divides by the number of
 * humans and adds the first rank back. Bots count neither in the sums nor in the divisor.
 */
#include "AI/BwTeamSkillRanks.h"

#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwMoneyRounding.h"
#include "Rules/BwSkillTypes.h"

#include <algorithm>

TArray<FBwSkillRank> BwHumansAverageSkillRanks(const ABwGameState& GameState)
{
    TArray<FBwSkillRank> Average;
    if (GameState.bPureMode)
    {
        return Average;
    }
    // Node names in the engine's name order, each with the humans' ranks above 1 added up.
    TMap<FName, int64> Extra;
    int32 Humans = 0;
    for (const APlayerState* const Entry : GameState.PlayerArray)
    {
        const ABwPlayerState* const Player = Cast<ABwPlayerState>(Entry);
        if (!Player || Player->IsABot())
        {
            continue;
        }
        ++Humans;
        for (const FBwSkillRank& Rank : Player->SkillRanks)
        {
            // A new key starts at 0. A human without the node adds nothing but still counts in the
            // divisor: ranks 5 and none give 4 / 2 = 2, so rank 3.
            Extra[Rank.Node] += std::max(Rank.Rank - 1, 0);
        }
    }
    if (Humans == 0)
    {
        return Average;
    }
    for (const auto& [Node, Sum] : Extra)
    {
        const int64 Rounded = BwRoundToInt64(static_cast<double>(Sum) / Humans);
        if (Rounded >= 1)
        {
            FBwSkillRank& Entry = Average.emplace_back();
            Entry.Node = Node;
            // The cap keeps the rank within int32 after the 64-bit sum.
            Entry.Rank = static_cast<int32>(std::min<int64>(Rounded + 1, 1 << 30));
        }
    }
    return Average;
}
