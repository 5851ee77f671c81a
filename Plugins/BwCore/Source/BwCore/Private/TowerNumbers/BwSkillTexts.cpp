#include "TowerNumbers/BwSkillTexts.h"

#include "Rules/BwGameRules.h"
#include "Rules/BwSkillTypes.h"
#include "Rules/BwTowerDefinition.h"
#include "TowerNumbers/BwTowerNames.h"

#include <algorithm>

FText BwSkillNodeTitle(const FBwSkillNode& Node)
{
    return Node.DisplayName.IsEmpty() ? FText::FromString(Node.Id.ToString()) : Node.DisplayName;
}

FString BwSpokeDisplayName(const UBwGameRules& Rules, const FName Spoke)
{
    for (const FBwSkillNode& Node : Rules.SkillNodes)
    {
        if (Node.Spoke != Spoke || Node.bTraitNode || Node.bStatNode || Node.bUnique)
        {
            continue;
        }
        for (const UBwTowerDefinition* const Tower : Rules.Towers)
        {
            if (Tower && Tower->Spec.Mastery.SkillNode == Node.Id)
            {
                return BwGetTowerDisplayName(Tower->Spec);
            }
        }
        break;
    }
    return Spoke.ToString();
}

FText BwSkillsViewSpokeGateText(const UBwGameRules& Rules, const FBwSkillNode& Node,
                                const TFunction<int32(FName)>& RankOf)
{
    if (Node.SpokePointsToOpen <= 0)
    {
        return FText::GetEmpty();
    }
    const int32 Spent = Rules.GetSpokePointsSpent(Node.Spoke, RankOf);
    if (Spent >= Node.SpokePointsToOpen)
    {
        return FText::GetEmpty();
    }
    return FText::Format(NSLOCTEXT("BwSkillsView", "SpokeGate",
                                   "Locked: {0} {0}|plural(one=point,other=points) spent on {1} skills ({2} now)."),
                         Node.SpokePointsToOpen, FText::FromString(BwSpokeDisplayName(Rules, Node.Spoke)), Spent);
}

FText BwSkillsViewPlayerHelpText(const bool bPure)
{
    return bPure ? NSLOCTEXT("BwSkillsView", "Pure",
                             "This game is pure: trees are off, every tower is built at rank 1. Click a node to see "
                             "what it does.")
                 : NSLOCTEXT("BwSkillsView", "Ranks",
                             "Your towers' ranks this game, fixed when you joined. Click a node to see what it does "
                             "now and at the next rank.");
}

FText BwRandomSkillTreeNotice(const int32 Points)
{
    return FText::Format(NSLOCTEXT("BwSkillsView", "RandomTree",
                                   "This game's skills are a random tree (the Random skill tree mutator): {0} skill "
                                   "{0}|plural(one=point,other=points), the number this difficulty is designed for, "
                                   "poured into a few towers. Your own skills are untouched. Click a node to see what "
                                   "it does."),
                         Points);
}

FText BwSkillRanksText(const UBwGameRules& Rules, const TArray<FBwSkillRank>& Ranks)
{
    TArray<FString> Items;
    for (const FBwSkillRank& Entry : Ranks)
    {
        const FBwSkillNode* const Node = Rules.FindSkillNode(Entry.Node);
        if (!Node || !Node->bUnique)
        {
            continue;
        }
        const int32 Rank = std::min(Entry.Rank, Rules.GetSkillMaxRank(Node->Id));
        if (Rank <= 1)
        {
            continue;
        }
        const FString Name = BwSkillNodeTitle(*Node).ToString();
        Items.push_back(Node->UniqueSkill == EBwUniqueSkill::Weight
                            ? FString::Printf("%s %s %d", *Node->Spoke.ToString(), *Name, Rank - 1)
                            : Name);
    }
    if (Items.empty())
    {
        return NSLOCTEXT("BwSkillsView", "NoUnique", "No unique skills.");
    }
    return FText::Format(NSLOCTEXT("BwSkillsView", "Unique", "Unique skills: {0}."),
                         FText::FromString(FString::Join(Items, ", ")));
}

FString BwSkillNodeRankLine(const FBwSkillNode& Node, const int32 Rank, const int32 MaxRank)
{
    if (Node.FixedPrice >= 1)
    {
        return Rank < 2 ? FString::Printf("Not bought: costs %d.", Node.FixedPrice) : FString("Bought.");
    }
    if (MaxRank <= 1)
    {
        return "No ranks: the same for everyone.";
    }
    if (MaxRank <= 11)
    {
        return FString::Printf("Rank %d of %d.", Rank - 1, MaxRank - 1);
    }
    return FString::Printf("Rank %d.", std::max(Rank, 1) - 1);
}
