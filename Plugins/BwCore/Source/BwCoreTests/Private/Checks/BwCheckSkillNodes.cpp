/*
 * Builds the small inputs of the skill checks: a rank lookup over a map and a skill node with
 * evenly rising scales.
 */
#include "Checks/BwCheckSkillNodes.h"

#include "Rules/BwSkillTypes.h"

TFunction<int32(FName)> BwCheckRankOf(const FBwCheckRanks& Ranks)
{
    // Holds a reference, not a copy: ranks changed later are seen by the next call.
    return [&Ranks](const FName Node)
    {
        const auto Found = Ranks.find(Node);
        return Found == Ranks.end() ? 1 : Found->second;
    };
}

FBwSkillNode BwMakeCheckSkillNode(const char* const Id, const int32 Scales, const char* const LinkedFrom,
                                  const int32 RanksToOpen, const float ScalePerRankPast)
{
    FBwSkillNode Node;
    Node.Id = FName(Id);
    Node.RankScales.clear();
    for (int32 Index = 0; Index < Scales; ++Index)
    {
        // Three scales give 1.0, 1.1 and 1.2; zero or fewer leave the list empty.
        Node.RankScales.push_back(1.0f + 0.1f * static_cast<float>(Index));
    }
    Node.LinkedFrom = LinkedFrom ? FName(LinkedFrom) : FName();
    Node.RanksToOpen = RanksToOpen;
    Node.ScalePerRankPast = ScalePerRankPast;
    return Node;
}
