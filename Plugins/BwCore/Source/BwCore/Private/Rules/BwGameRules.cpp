/*
 * Answers questions about a match's rules by searching the arrays the rules object carries:
 * presets, skill nodes, towers and AI kinds. The searches are linear and the first match wins, so
 * array order matters when entries share a key. Skill prices build on one another: GetNodeRankCost
 * asks GetSkillPriceTier, which walks links through FindSkillNode. The player colour rule is a
 * global shared by all rules objects.
 */
#include "Rules/BwGameRules.h"

#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTraining.h"
#include "UObject/ObjectGlobals.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace BwGameRulesPrivate
{
// The most skill points a custom difficulty can stand for.
constexpr int32 MaxCustomSkillPoints = 10000;

// The result points into Nodes, so it must not be kept across a change to that array.
const FBwSkillNode* FindNodeIn(const TArray<FBwSkillNode>& Nodes, const FName NodeId)
{
    const auto Found =
        std::find_if(Nodes.begin(), Nodes.end(), [NodeId](const FBwSkillNode& Node) { return Node.Id == NodeId; });
    return Found == Nodes.end() ? nullptr : &*Found;
}

// Starts at the plain rule and is never set to null, so GetPlayerColour can call it unchecked.
FLinearColor (*PlayerColourRule)(const TArray<FLinearColor>&, int32) = &BwPlainPlayerColour;
} // namespace BwGameRulesPrivate

FLinearColor BwPlainPlayerColour(const TArray<FLinearColor>& Colours, const int32 Slot)
{
    // Must come before the modulo below, which would otherwise divide by zero. With four colours,
    // slot -5 gives 5 % 4 = 1, the second colour.
    if (Colours.empty())
    {
        return FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    }
    // 64-bit, so the lowest slot has an absolute value too.
    return Colours[static_cast<size_t>(std::llabs(static_cast<int64>(Slot)) % static_cast<int64>(Colours.size()))];
}

void BwSetPlayerColourRule(FLinearColor (*Rule)(const TArray<FLinearColor>& Colours, int32 Slot))
{
    // Passing null puts the plain rule back.
    BwGameRulesPrivate::PlayerColourRule = Rule ? Rule : &BwPlainPlayerColour;
}

FLinearColor UBwGameRules::GetPlayerColour(const int32 Slot) const
{
    return BwGameRulesPrivate::PlayerColourRule(PlayerColors, Slot);
}

const FBwAIPersonality* UBwGameRules::FindAIPersonality(const FName Id) const
{
    const auto Found = std::find_if(AIPlayers.begin(), AIPlayers.end(),
                                    [Id](const FBwAIPersonality& Personality) { return Personality.Id == Id; });
    return Found != AIPlayers.end() ? &*Found : nullptr;
}

const FBwDifficultyPreset* UBwGameRules::FindDifficultyPreset(const FString& Name) const
{
    if (const FBwDifficultyPreset* const Own = BwFindPresetByName(DifficultyPresets, Name))
    {
        return Own;
    }
    return FindHighPresetByValues(Name);
}

const FBwDifficultyPreset* UBwGameRules::FindHighPresetByValues(const FString& Name) const
{
    // Compares names only, no difficulty values. The rules' own presets are searched again because
    // this method can also be called directly, not just after FindDifficultyPreset has missed.
    return BwFindPresetByName(DifficultyPresets, Name) ? nullptr : BwFindPresetByName(BwHighDifficultyPresets(), Name);
}

int32 UBwGameRules::ResolveDifficultySkillPoints(const FString& Name, const FBwDifficulty& CustomValues,
                                                 const int32 SkillLevel) const
{
    // The name lookup runs first, so a preset that is itself named Custom wins over the custom
    // handling below.
    if (const FBwDifficultyPreset* const Preset = FindDifficultyPreset(Name))
    {
        return Preset->SkillPoints;
    }
    if (Name == "Custom")
    {
        // Only the rules' own presets: custom values never pass for one of the higher built-in presets.
        if (const FBwDifficultyPreset* const Same = BwFindDifficultyPreset(DifficultyPresets, CustomValues))
        {
            return Same->SkillPoints;
        }
        if (SkillLevel > 0)
        {
            // A level of 12000 gives 10000. A level of 0 or less does not get here and falls
            // through to Medium.
            return std::min(SkillLevel, BwGameRulesPrivate::MaxCustomSkillPoints);
        }
    }
    // Unknown names end up here too, not only custom values without a usable level.
    const FBwDifficultyPreset* const Medium = FindDifficultyPreset("Medium");
    return Medium ? Medium->SkillPoints : 0;
}

FBwDifficulty UBwGameRules::GetDifficultyForSkillPoints(const int32 Points) const
{
    return BwDifficultyForSkillPoints(DifficultyPresets, Points);
}

int64 UBwGameRules::GetSkillPointsForScore(const int64 Score) const
{
    return BwGetSkillPointsForScore(SkillPointRates, Score);
}

int64 UBwGameRules::GetScoreForSkillPoints(const int64 Points) const
{
    return BwGetScoreForSkillPoints(SkillPointRates, Points);
}

int32 UBwGameRules::GetFlatSkillPointsForScore(const int64 Score) const
{
    // The divisor is raised to at least 1, so a rate of 0 or less in an asset cannot divide by
    // zero. At 50000 a point, a score of 149999 gives 2.
    const int64 Points = Score / std::max<int64>(1, ScorePerSkillPoint);
    // Clamped while still 64-bit, because narrowing first could wrap a huge score; a negative
    // result becomes 0.
    return static_cast<int32>(std::clamp<int64>(Points, 0, std::numeric_limits<int32>::max()));
}

int32 UBwGameRules::GetSkillRankCost(const int32 BasePrice, const int32 Rank) const
{
    return BwGetSkillRankCost(SkillRankCostGrowth, BasePrice, Rank);
}

const FBwSkillNode* UBwGameRules::FindSkillNode(const FName NodeId) const
{
    // An id present in both trees resolves to the towers' node.
    if (const FBwSkillNode* const TowerNode = BwGameRulesPrivate::FindNodeIn(SkillNodes, NodeId))
    {
        return TowerNode;
    }
    return BwGameRulesPrivate::FindNodeIn(EnemySkillNodes, NodeId);
}

float UBwGameRules::GetSkillRankScale(const FName NodeId, const int32 Rank) const
{
    const FBwSkillNode* const Node = FindSkillNode(NodeId);
    return Node ? BwGetSkillNodeRankScale(*Node, Rank) : 1.0f;
}

int32 UBwGameRules::GetSkillMaxRank(const FName NodeId) const
{
    const FBwSkillNode* const Node = FindSkillNode(NodeId);
    return Node ? BwGetSkillNodeMaxRank(*Node) : 1;
}

int32 UBwGameRules::GetSkillPriceTier(const FName NodeId) const
{
    const FBwSkillNode* Node = FindSkillNode(NodeId);
    if (!Node)
    {
        return 1;
    }
    // Only the asked node's own tier counts; tiers set on the nodes it hangs from are ignored by
    // the walk below.
    if (Node->PriceTier > 0)
    {
        return Node->PriceTier;
    }
    // A loop of links ends once it has followed more links than there are nodes.
    const size_t MaxLinks = SkillNodes.size() + EnemySkillNodes.size() + 1;
    // A node linked from nothing stays at 1; C linked from B linked from A gives 3.
    int32 Depth = 1;
    // Links may cross from one tree to the other, since each step searches both. With ten nodes in
    // all, a node linked from itself stops after 11 links at depth 12.
    for (size_t Links = 0; Links < MaxLinks && !Node->LinkedFrom.IsNone(); ++Links)
    {
        Node = FindSkillNode(Node->LinkedFrom);
        if (!Node)
        {
            // A link to an id in neither tree ends the walk without adding to the depth.
            break;
        }
        ++Depth;
    }
    return Depth;
}

int32 UBwGameRules::GetNodeRankCost(const FName NodeId, const int32 Rank) const
{
    const FBwSkillNode* const Node = FindSkillNode(NodeId);
    if (Node && Node->FixedPrice > 0)
    {
        // The fixed price is paid once, not per rank: at a price of 40, rank 1 costs 0, and ranks
        // 2 and 5 both cost 40.
        return Rank < 2 ? 0 : Node->FixedPrice;
    }
    return GetSkillRankCost(GetSkillPriceTier(NodeId), Rank);
}

FBwTraining UBwGameRules::MakeTraining(const TFunction<int32(FName)>& RankOf) const
{
    return BwMakeTraining(*this, RankOf);
}

const UBwTowerDefinition* UBwGameRules::FindTowerByLook(const EBwTowerRole Look) const
{
    for (const TObjectPtr<UBwTowerDefinition>& Tower : Towers)
    {
        // The null test must stay first, as entries of Towers may be unset.
        if (Tower && !Tower->Spec.Traits.empty() && Tower->Spec.Look == Look)
        {
            return Tower;
        }
    }
    return nullptr;
}

const UBwTowerDefinition* UBwGameRules::FindTowerWithTrait(const EBwTrait Trait) const
{
    for (const TObjectPtr<UBwTowerDefinition>& Tower : Towers)
    {
        if (Tower && Tower->Spec.HasTrait(Trait))
        {
            return Tower;
        }
    }
    return nullptr;
}

const UBwGameRules& BwGetRulesOrDefaults(const UBwGameRules* const Rules)
{
    // The defaults are one shared object, so the returned reference is valid without anything
    // being created for the caller.
    return Rules ? *Rules : *GetDefault<UBwGameRules>();
}
