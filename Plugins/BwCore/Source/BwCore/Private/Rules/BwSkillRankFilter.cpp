/*
 * Checks a list of skill ranks against the skill trees and totals the points it costs. Filtering
 * first drops repeats and limits the ranks, then tests which nodes are open, so those tests see
 * only capped ranks. The total covers the towers' tree alone and clamps ranks itself, so it
 * doesn't depend on the filter for that.
 */
#include "Rules/BwGameRules.h"
#include "Rules/BwSkillPoints.h"

#include <algorithm>
#include <limits>

TArray<FBwSkillRank> UBwGameRules::FilterOpenRanks(const TArray<FBwSkillRank>& Ranks) const
{
    TArray<FBwSkillRank> Kept;
    // A list from outside is never longer than the trees: a longer one is refused whole, so a joiner's claims
    // cost the host no more than one pass per node.
    if (Ranks.size() > SkillNodes.size() + EnemySkillNodes.size())
    {
        return Kept;
    }
    TArray<FBwSkillRank> Capped;
    Capped.reserve(Ranks.size());
    for (const FBwSkillRank& Claimed : Ranks)
    {
        const bool bRepeated = std::any_of(
            Capped.begin(), Capped.end(), [&Claimed](const FBwSkillRank& Other) { return Other.Node == Claimed.Node; });
        if (!bRepeated)
        {
            // The first claim on a node wins. std::clamp needs the highest rank to be at least 1.
            Capped.push_back({Claimed.Node, std::clamp(Claimed.Rank, 1, GetSkillMaxRank(Claimed.Node))});
        }
    }
    const auto IsUnique = [this](const FName Node)
    {
        const FBwSkillNode* const Found = FindSkillNode(Node);
        return Found && Found->UniqueSkill != EBwUniqueSkill::None;
    };
    const auto InList = [&Capped](const FName Node) { return BwSkillRankIn(Capped, Node); };
    for (const FBwSkillRank& Rank : Capped)
    {
        if (!IsUnique(Rank.Node) && IsSkillNodeOpen(Rank.Node, InList))
        {
            Kept.push_back(Rank);
        }
    }
    // Unique nodes come second because they are tested against the ranks kept so far, where a
    // dropped claim counts only as rank 1. The result therefore lists ordinary nodes first, not in
    // the order claimed.
    for (const FBwSkillRank& Rank : Capped)
    {
        const auto InKept = [&Kept](const FName Node) { return BwSkillRankIn(Kept, Node); };
        if (IsUnique(Rank.Node) && IsSkillNodeOpen(Rank.Node, InKept))
        {
            Kept.push_back(Rank);
        }
    }
    return Kept;
}

int32 UBwGameRules::GetPointsSpent(const TArray<FBwSkillRank>& Ranks) const
{
    // Summed in 64 bits so that a large total can be capped at the end instead of overflowing on
    // the way.
    int64 Total = 0;
    for (const FBwSkillRank& Rank : Ranks)
    {
        const bool bTowersTree = std::any_of(SkillNodes.begin(), SkillNodes.end(),
                                             [&Rank](const FBwSkillNode& Node) { return Node.Id == Rank.Node; });
        if (bTowersTree)
        {
            Total += GetNodeRankCost(Rank.Node, std::clamp(Rank.Rank, 1, GetSkillMaxRank(Rank.Node)));
        }
    }
    return static_cast<int32>(std::min<int64>(Total, std::numeric_limits<int32>::max()));
}
