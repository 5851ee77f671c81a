/*
 * Reads and sets the ranks of the two trees, trades the tower ranks for a prestige level and tells
 * whether some rank can be bought. Both setters share one helper, which leaves a node with at most
 * one entry and stores nothing for rank 1, the rank a missing entry stands for.
 */
#include "Profile/BwPlayerProfile.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwSkillPoints.h"

#include <algorithm>
#include <limits>

namespace BwPlayerProfileSkillsPrivate
{
void SetRankIn(TArray<FBwSkillRank>& Ranks, const FName Node, const int32 Rank)
{
    Ranks.erase(
        std::remove_if(Ranks.begin(), Ranks.end(), [Node](const FBwSkillRank& Entry) { return Entry.Node == Node; }),
        Ranks.end());
    if (Rank >= 2)
    {
        Ranks.push_back({Node, Rank});
    }
}
} // namespace BwPlayerProfileSkillsPrivate

int32 UBwPlayerProfile::GetSkillRank(const FName Node) const
{
    return BwSkillRankIn(SkillRanks, Node);
}

int32 UBwPlayerProfile::GetEnemySkillRank(const FName Node) const
{
    return BwSkillRankIn(EnemySkillRanks, Node);
}

int32 UBwPlayerProfile::SetSkillRank(const FName Node, const int32 Rank)
{
    BwPlayerProfileSkillsPrivate::SetRankIn(SkillRanks, Node, Rank);
    return Rank;
}

void UBwPlayerProfile::SetEnemySkillRank(const FName Node, const int32 Rank)
{
    BwPlayerProfileSkillsPrivate::SetRankIn(EnemySkillRanks, Node, Rank);
}

bool UBwPlayerProfile::TryPrestige(const UBwGameRules& Rules)
{
    const int32 Spent = GetSkillPointsSpent(Rules);
    if (Spent < 200 * std::max(PrestigeLevel, 0) + 200)
    {
        return false;
    }
    // At level 0 with 250 earned and 210 spent, 40 + 210 + 0 = 250 points are banked, so nothing
    // is left to spend until more is earned. If more was spent than earned, the smaller Earned
    // wins, though the bank never falls below its old value.
    const int64 Banked = static_cast<int64>(std::max(GetSkillPointsToSpend(Rules), 0)) + Spent + PrestigePoints;
    const int64 Earned = std::max<int64>(GetSkillPointsEarned(Rules), PrestigePoints);
    PrestigePoints =
        static_cast<int32>(std::min({Banked, Earned, static_cast<int64>(std::numeric_limits<int32>::max())}));
    SkillRanks.clear();
    ++PrestigeLevel;
    return true;
}

bool UBwPlayerProfile::CanBuyAnyRank(const UBwGameRules& Rules) const
{
    return Rules.CanAffordAnyRank(GetSkillPointsToSpend(Rules),
                                  [this](const FName Node) { return GetSkillRank(Node); });
}
