/*
 * Answers what can be done with a node and in which words: its rank, its next price, what locks it
 * and whether ranks can go up or come back. Ranks are read through GetNodeRank, so those answers
 * follow the View or the tree on show. An empty text from GetLockText or GetTakeBackRefusal means
 * that check found no obstacle. The methods only read the panel and the profile.
 */
#include "MenuScreens/SBwSkillsPanel.h"
#include "Profile/BwPlayerProfile.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwSkillTypes.h"
#include "TowerNumbers/BwSkillTexts.h"

#include <algorithm>
#include <limits>

#define LOCTEXT_NAMESPACE "BwSkills"

// The function holds the panel's pointer, so it mustn't be kept longer than the panel lives.
TFunction<int32(FName)> SBwSkillsPanel::RankSource() const
{
    return [this](const FName Node) { return GetNodeRank(Node); };
}

int32 SBwSkillsPanel::GetNodeRank(const FName Node) const
{
    // A View's ranks stand in for the tower skills only; the enemy tree still reads the profile.
    if (View && !bEnemyTree && View->GetRank)
    {
        return View->GetRank(Node);
    }
    if (!Profile)
    {
        return 1;
    }
    return bEnemyTree ? Profile->GetEnemySkillRank(Node) : Profile->GetSkillRank(Node);
}

int32 SBwSkillsPanel::GetNextRankCost(const FName Node) const
{
    if (!Rules || !Profile)
    {
        return 0;
    }
    const int32 MaxRank = Rules->GetSkillMaxRank(Node);
    // The outer max keeps the rank at 1 or more even if the rules give a top rank of 0.
    const int32 Rank = std::max(std::min(GetNodeRank(Node), MaxRank), 1);
    return Rank < MaxRank ? Rules->GetSkillRankPrice(Node, Rank) : 0;
}

int32 SBwSkillsPanel::GetPointsToSpend() const
{
    if (!Rules || !Profile)
    {
        return 0;
    }
    if (bEnemyTree)
    {
        // Can be negative when more is spent than earned. Subtracted in 64 bits and clamped, so
        // extreme counts don't wrap around.
        const int64 Left =
            static_cast<int64>(Profile->GetEnemySkillPointsEarned(*Rules)) - Profile->GetEnemySkillPointsSpent(*Rules);
        return static_cast<int32>(
            std::clamp<int64>(Left, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
    }
    return Profile->GetSkillPointsToSpend(*Rules);
}

bool SBwSkillsPanel::CanChangeRank(const FName Node, const int32 Step) const
{
    if (!Rules || !Profile || View)
    {
        return false;
    }
    const int32 MaxRank = Rules->GetSkillMaxRank(Node);
    const int32 Current = std::clamp(GetNodeRank(Node), 1, MaxRank);
    // A step past either end is cut short: from 5 of 6, a step of 3 gives 6. If nothing is left of
    // the step, the change is refused.
    const int32 Next = std::clamp(Current + Step, 1, MaxRank);
    const FBwSkillNode* const Found = Rules->FindSkillNode(Node);
    if (Next == Current || !Found)
    {
        return false;
    }
    if (Next < Current)
    {
        return GetTakeBackRefusal(Node).IsEmpty();
    }
    // The price of a step is the difference of two totals: with 10 at rank 2 and 22 at rank 3,
    // going from 2 to 3 costs 12.
    const int64 Cost = static_cast<int64>(Rules->GetNodeRankCost(Node, Next)) - Rules->GetNodeRankCost(Node, Current);
    if (GetPointsToSpend() < Cost)
    {
        return false;
    }
    return GetLockText(Found).IsEmpty();
}

// Climbs from the node through its links and returns the first obstacle. A parent with enough
// ranks doesn't end the climb, as its own gate and link are tested next.
FText SBwSkillsPanel::GetLockText(const FBwSkillNode* const Node) const
{
    if (!Node || !Rules)
    {
        return FText::GetEmpty();
    }
    const FBwSkillNode* Link = Node;
    size_t Count = 0;
    // Links that form a ring would never end, so the climb stops after as many steps as there are
    // nodes.
    const size_t Bound = GetShownNodes().size();
    while (Count <= Bound)
    {
        if (!bEnemyTree)
        {
            // The node's own gate says its price too; a gate further up the links only what it waits for.
            const FText Gate = BwSkillsViewSpokeGateText(*Rules, *Link, RankSource(), Link == Node);
            if (!Gate.IsEmpty())
            {
                return Gate;
            }
        }
        const int32 Need = Rules->GetLinkRankToOpen(*Link);
        if (Need < 2)
        {
            break;
        }
        const FBwSkillNode* const Parent = Rules->FindSkillNode(Link->LinkedFrom);
        if (!Parent)
        {
            break;
        }
        const int32 Have = GetNodeRank(Parent->Id);
        ++Count;
        if (Have < Need)
        {
            // Stored ranks, less 1 for the reader: a need of 4 with 2 held reads "has 3 ranks (1
            // now)".
            return FText::Format(LOCTEXT("Locked", "Locked: opens once {0} has {1} ranks ({2} now)."),
                                 BwSkillNodeTitle(*Parent), Need - 1, Have - 1);
        }
        Link = Parent;
    }
    return FText::GetEmpty();
}

FText SBwSkillsPanel::GetTakeBackRefusal(const FName Node) const
{
    if (!Rules)
    {
        return FText::GetEmpty();
    }
    const int32 Held = GetNodeRank(Node);
    for (const FBwSkillNode& Child : GetShownNodes())
    {
        // Tests one rank less than held. If a bought child needs 3, holding 3 is refused (2 is too
        // few) and holding 4 is allowed.
        if (Child.LinkedFrom == Node && GetNodeRank(Child.Id) > 1 && Held - 1 < Rules->GetLinkRankToOpen(Child))
        {
            return FText::Format(LOCTEXT("Holding", "{0} needs these ranks: take its ranks back first."),
                                 BwSkillNodeTitle(Child));
        }
    }
    return FText::GetEmpty();
}

FText SBwSkillsPanel::GetRaiseLabel() const
{
    const FBwSkillNode* const Node = Rules && Profile ? Rules->FindSkillNode(SelectedNode) : nullptr;
    if (!Node)
    {
        return LOCTEXT("RaiseNone", "+ Spend points");
    }
    const int32 MaxRank = Rules->GetSkillMaxRank(SelectedNode);
    const int32 Rank = std::max(std::min(GetNodeRank(SelectedNode), MaxRank), 1);
    if (Rank < MaxRank && Rules->GetSkillRankPrice(SelectedNode, Rank) > 0)
    {
        // Points aren't checked here, so the price shows even when it can't be paid; CanChangeRank
        // makes that check.
        if (GetLockText(Node).IsEmpty())
        {
            return FText::Format(LOCTEXT("Raise", "+ Spend {0} {0}|plural(one=point,other=points)"),
                                 GetNextRankCost(SelectedNode));
        }
        return LOCTEXT("RaiseLocked", "+ Locked");
    }
    return LOCTEXT("RaiseMaxed", "+ No more ranks");
}

FText SBwSkillsPanel::GetNodeCardText(const FBwSkillNode& Node) const
{
    if (View || !Rules)
    {
        return FText::GetEmpty();
    }
    // The lock replaces the price, so a closed card says what it waits for.
    const FText Lock = GetLockText(&Node);
    if (!Lock.IsEmpty())
    {
        return Lock;
    }
    const int32 MaxRank = Rules->GetSkillMaxRank(Node.Id);
    const int32 Rank = std::max(GetNodeRank(Node.Id), 1);
    if (Node.FixedPrice >= 1)
    {
        return Rank < 2 ? FText::Format(LOCTEXT("CardOnceLine", "Costs {0} {0}|plural(one=point,other=points), once."),
                                        Node.FixedPrice)
                        : LOCTEXT("CardBoughtLine", "Bought.");
    }
    if (Rank < MaxRank)
    {
        return FText::Format(LOCTEXT("CardNextCostLine", "Next rank: {0} {0}|plural(one=point,other=points)."),
                             GetNextRankCost(Node.Id));
    }
    return MaxRank > 1 ? LOCTEXT("CardTopLine", "Top rank.") : LOCTEXT("CardSameLine", "The same for everyone.");
}

bool SBwSkillsPanel::CanPrestige() const
{
    // The same threshold as Need in RebuildHeader: prestige 2 needs 600 points spent.
    return Rules && Profile && Profile->GetSkillPointsSpent(*Rules) >= 200 * (std::max(Profile->PrestigeLevel, 0) + 1);
}

const FBwSkillNode* SBwSkillsPanel::FindRowByName(const TArray<FBwSkillNode>& Rows, const FText& Text)
{
    const FName Wanted(Text.ToString());
    const auto Found =
        std::find_if(Rows.begin(), Rows.end(), [Wanted](const FBwSkillNode& Row) { return Row.Id == Wanted; });
    // Points into Rows, so it is good only while that array is unchanged; null when no id matches.
    return Found != Rows.end() ? &*Found : nullptr;
}

#undef LOCTEXT_NAMESPACE
