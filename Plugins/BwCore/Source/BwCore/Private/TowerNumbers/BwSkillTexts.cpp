/*
 * Words the skill screens: node titles, spoke gates, help lines, the views of AI seats and AI
 * kinds, and the rank line of a card. The functions keep no state and work only from their
 * arguments, some of them looking up nodes, towers and costs in the rules. Ranks count from 1,
 * where 1 means nothing bought, so the texts that print a rank subtract one and the first purchase
 * is rank 2. Texts returned as FText go through NSLOCTEXT, with whole sentences as keys' defaults,
 * while those returned as FString are plain strings.
 */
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
    // The order of Rules.SkillNodes matters: the spoke's first node that is neither trait, stat
    // nor unique decides the name.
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
        // Only that first node is tried. If no tower has it as its mastery, the spoke's own name
        // is used and later nodes of the spoke aren't looked at.
        break;
    }
    return Spoke.ToString();
}

FText BwSkillsViewSpokeGateText(const UBwGameRules& Rules, const FBwSkillNode& Node,
                                const TFunction<int32(FName)>& RankOf, const bool bWithPrice)
{
    // A threshold of zero or less means the node has no gate, so the spent points needn't be
    // counted.
    if (Node.SpokePointsToOpen <= 0)
    {
        return FText::GetEmpty();
    }
    // The points are counted from the ranks RankOf reports, so the answer belongs to whichever set
    // of ranks the caller passes in.
    const int32 Spent = Rules.GetSpokePointsSpent(Node.Spoke, RankOf);
    if (Spent >= Node.SpokePointsToOpen)
    {
        return FText::GetEmpty();
    }
    // {0} appears twice, once as the number and once to pick "point" or "points". It is the whole
    // threshold, not what is still missing: with 20 needed and 5 spent the line says 20, and 5 as
    // the present count.
    const FText Line =
        FText::Format(NSLOCTEXT("BwSkillsView", "SpokeGate",
                                "Locked: {0} {0}|plural(one=point,other=points) spent on {1} skills ({2} now)."),
                      Node.SpokePointsToOpen, FText::FromString(BwSpokeDisplayName(Rules, Node.Spoke)), Spent);
    if (!bWithPrice)
    {
        return Line;
    }
    // A fixed price is the whole cost of the node. Otherwise the cost asked for is that of rank 2,
    // the first one bought, since rank 1 is the unbought state. The finished gate line goes in as
    // {0}, so the price follows it.
    return Node.FixedPrice >= 1
               ? FText::Format(NSLOCTEXT("BwSkillsView", "SpokeGatePrice", "{0} Costs {1}."), Line, Node.FixedPrice)
               : FText::Format(NSLOCTEXT("BwSkillsView", "SpokeGateFirstRank", "{0} Its first rank costs {1}."), Line,
                               Rules.GetNodeRankCost(Node.Id, 2));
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

FText BwSkillsViewPointsText(const int32 Points)
{
    // Zero and negative counts share the second text, so a negative number is never printed.
    return Points > 0 ? FText::Format(NSLOCTEXT("BwSkillsView", "Points",
                                                "{0} skill {0}|plural(one=point,other=points) unspent. They can't "
                                                "change this game: spend them from the end screen or the main menu."),
                                      Points)
                      : NSLOCTEXT("BwSkillsView", "NoPoints",
                                  "No unspent skill points. This game's score turns into points when it ends.");
}

FText BwSkillsViewSeatTitle(const FText& Name)
{
    return FText::Format(NSLOCTEXT("BwSkillsView", "SeatTitle", "{0}'s skills (AI)"), Name);
}

FText BwSkillsViewSeatLine(const FText& Name, const int32 Points, const bool bPure, const bool bFocused)
{
    // Tested before the points, so a pure game says the trees are off even for a seat that has
    // points.
    if (bPure)
    {
        return NSLOCTEXT("BwSkillsView", "SeatPureLine",
                         "Skill trees are off in this game: every tower is built at rank 1, the AI's too.");
    }
    if (Points <= 0)
    {
        return FText::Format(NSLOCTEXT("BwSkillsView", "SeatUntrained",
                                       "{0} has no skills trained: this game's difficulty gives an AI none."),
                             Name);
    }
    // bFocused changes only the end of the sentence, but each case is a complete text with its own
    // key, so a translation can order its words freely. Both take the name as {0} and the points
    // as {1}.
    return FText::Format(bFocused ? NSLOCTEXT("BwSkillsView", "SeatFocused",
                                              "{0} joined trained with {1} skill {1}|plural(one=point,other=points), "
                                              "put into the towers its kind favours.")
                                  : NSLOCTEXT("BwSkillsView", "SeatTrained",
                                              "{0} joined trained with {1} skill {1}|plural(one=point,other=points), "
                                              "spread over the tree."),
                         Name, Points);
}

FText BwSkillsViewSeatHelpText(const FText& Name, const bool bPure)
{
    // Both texts take the name as {0}, so one argument list serves either choice.
    return FText::Format(bPure ? NSLOCTEXT("BwSkillsView", "SeatPure",
                                           "This game is pure: trees are off, so {0}'s towers are built at rank 1. "
                                           "Click a node to see what it does.")
                               : NSLOCTEXT("BwSkillsView", "SeatRanks",
                                           "{0}'s towers' ranks this game, fixed when it joined by difficulty. Click a "
                                           "node to see what it does now and at the next rank."),
                         Name);
}

FText BwSkillsViewAIPreviewTitle(const FText& KindName)
{
    return FText::Format(NSLOCTEXT("BwSkillsView", "PreviewTitle", "{0} AI teammate's skills"), KindName);
}

FText BwSkillsViewAIPreviewText(const FText& DifficultyName, const int32 Points, const bool bFocused)
{
    // Without points the kind's focus has no bearing on the text, so bFocused isn't read here.
    if (Points <= 0)
    {
        return FText::Format(
            NSLOCTEXT("BwSkillsView", "PreviewNone", "On {0} an AI teammate plays untrained: no skill points."),
            DifficultyName);
    }
    return FText::Format(bFocused ? NSLOCTEXT("BwSkillsView", "PreviewFocused",
                                              "On {0} this AI teammate joins trained with {1} skill "
                                              "{1}|plural(one=point,other=points), put into the towers its kind "
                                              "favours.")
                                  : NSLOCTEXT("BwSkillsView", "PreviewPoints",
                                              "On {0} this AI teammate joins trained with {1} skill "
                                              "{1}|plural(one=point,other=points), spread over the tree."),
                         DifficultyName, Points);
}

FText BwSkillsViewAIUniqueNote(const int32 Points)
{
    // 999 points give the first text and 1,000 the second. The second also spells the number out
    // in its words, so threshold and text have to change together.
    return Points < 1000 ? NSLOCTEXT("BwSkillsView", "PreviewNoUnique",
                                     "Unique skills cost more than this difficulty gives an AI: it buys none.")
                         : NSLOCTEXT("BwSkillsView", "PreviewUnique",
                                     "From 1,000 points up each kind of AI also buys the unique skills its plan "
                                     "names: a game's own view of that AI lists them.");
}

FText BwSkillsViewAIHelpText(const bool bPure)
{
    // In a pure game the preview still describes the ranks the kind would have with trees on, and
    // the text has to say so.
    return bPure ? NSLOCTEXT("BwSkillsView", "PreviewPure",
                             "Pure: trees are off, so AI towers are built at rank 1. This is what this kind would "
                             "have with trees on. Click a node to see what it does.")
                 : NSLOCTEXT("BwSkillsView", "PreviewRanks",
                             "Each kind of AI teammate joins with ranks of its own, set by the difficulty and the "
                             "kind's skill plan. Click a node to see what it does now and at the next rank.");
}

FText BwRandomSkillTreeNotice(const int32 Points)
{
    // Zero has no text of its own here: 1 reads "1 skill point" and 0 reads "0 skill points".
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
        // An entry whose node the rules don't know is skipped, as is any node that isn't unique.
        if (!Node || !Node->bUnique)
        {
            continue;
        }
        // The stored rank is held to the node's highest rank: an entry of 9 on a node with at most
        // 4 counts as 4.
        const int32 Rank = std::min(Entry.Rank, Rules.GetSkillMaxRank(Node->Id));
        // Rank 1 is the unbought state, so it isn't listed.
        if (Rank <= 1)
        {
            continue;
        }
        const FString Name = BwSkillNodeTitle(*Node).ToString();
        // A Weight skill carries its spoke's name and its number of bought ranks: rank 3 on the
        // Marksman spoke with the title Weight reads "Marksman Weight 2". The others are listed by
        // title alone.
        Items.push_back(Node->UniqueSkill == EBwUniqueSkill::Weight
                            ? FString::Printf("%s %s %d", *Node->Spoke.ToString(), *Name, Rank - 1)
                            : Name);
    }
    // Reached for an empty list and also when every entry was skipped above.
    if (Items.empty())
    {
        return NSLOCTEXT("BwSkillsView", "NoUnique", "No unique skills.");
    }
    return FText::Format(NSLOCTEXT("BwSkillsView", "Unique", "Unique skills: {0}."),
                         FText::FromString(FString::Join(Items, ", ")));
}

FString BwSkillNodeRankLine(const FBwSkillNode& Node, const int32 Rank, const int32 MaxRank)
{
    // A node with a fixed price is bought or not, so its ranks aren't shown: rank 1 gives the
    // price, rank 2 and up "Bought.".
    if (Node.FixedPrice >= 1)
    {
        return Rank < 2 ? FString::Printf("Not bought: costs %d.", Node.FixedPrice) : FString("Bought.");
    }
    // With a highest rank of 1 there is nothing to buy beyond the starting state.
    if (MaxRank <= 1)
    {
        return "No ranks: the same for everyone.";
    }
    // A highest rank of 11 means ten bought ranks, so rank 4 reads "Rank 3 of 10.". From 12 up the
    // total is left out and it reads "Rank 3.".
    if (MaxRank <= 11)
    {
        return FString::Printf("Rank %d of %d.", Rank - 1, MaxRank - 1);
    }
    // A rank below 1 is raised to 1 first, so the lowest line is "Rank 0." and never a negative
    // number.
    return FString::Printf("Rank %d.", std::max(Rank, 1) - 1);
}
