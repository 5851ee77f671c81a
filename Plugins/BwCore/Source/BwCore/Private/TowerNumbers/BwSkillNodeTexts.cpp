/*
 * Writes what a skill node does by running the tower stat calculation at two training scales and
 * putting the difference into words. BwDescribeSkillNode picks the path by kind of node: unique
 * nodes have their own text, every-tower stat nodes go through BwSkillNodeReach, and the rest are
 * shown on the tower FindExampleTower gives. BwSkillNodeReach repeats the comparison on every
 * tower of the rules, and its result feeds both the tooltip and the summary. Nothing is kept
 * between calls, so each text costs fresh stat calculations.
 */
#include "TowerNumbers/BwSkillNodeTexts.h"

#include "Rules/BwGameRules.h"
#include "Rules/BwSkillTypes.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTraining.h"
#include "TowerNumbers/BwMasteryTexts.h"
#include "TowerNumbers/BwStatChangeRows.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "TowerNumbers/BwTraitTexts.h"
#include "TowerNumbers/BwUniqueSkillTexts.h"

namespace BwSkillNodeTextsPrivate
{
// The tower a trait or stat node is shown on: the first led by its trait, else the first that has the trait at
// all. Any other node is shown on the tower whose mastery it is.
const UBwTowerDefinition* FindExampleTower(const UBwGameRules& Rules, const FBwSkillNode& Node)
{
    // Trait and stat nodes are matched by trait, so their example may be a tower that merely has
    // the trait. Null comes back when no tower does.
    if (Node.bTraitNode || Node.bStatNode)
    {
        const TArray<const UBwTowerDefinition*> Towers(Rules.Towers.begin(), Rules.Towers.end());
        if (const UBwTowerDefinition* const Led = BwFindTowerOfTrait(Towers, Node))
        {
            return Led;
        }
        return Rules.FindTowerWithTrait(Node.Trait);
    }
    for (const TObjectPtr<UBwTowerDefinition>& Tower : Rules.Towers)
    {
        if (Tower && Tower->Spec.Mastery.SkillNode == Node.Id)
        {
            return Tower.Get();
        }
    }
    return nullptr;
}

// A level-1 tower's numbers with only this node trained, at a scale.
FBwTowerStats TrainedAt(const UBwGameRules& Rules, const FBwTowerSpec& Spec, const FBwSkillNode& Node,
                        const float Scale)
{
    // Both sides of a comparison come through here with the same level arguments, so the node's
    // scale is the only thing that differs between them.
    const FBwTraining Training = BwMakeNodeTraining(Node, Scale);
    return BwGetTrainedTowerStats(Spec, 1, 1, &Rules, &Training);
}
} // namespace BwSkillNodeTextsPrivate

FString BwDescribeSkillNode(const UBwGameRules& Rules, const FBwSkillNode& Node, const int32 Rank,
                            const int32 HighestRank, const FBwActiveTheme& ActiveTheme)
{
    using namespace BwSkillNodeTextsPrivate;
    // Tested first, so a unique node gets its own text whatever other flags it carries.
    if (Node.bUnique)
    {
        return BwDescribeUniqueSkillNode(Rules, Node, Rank, HighestRank, ActiveTheme);
    }
    if (Node.bStatNode && Node.bAllTowers)
    {
        return BwSkillNodeReachSummary(Rules, Node, Rank, HighestRank, ActiveTheme);
    }
    const UBwTowerDefinition* const Tower = FindExampleTower(Rules, Node);
    if (!Tower)
    {
        return FString();
    }
    const FBwTowerSpec& Spec = Tower->Spec;
    const FString Prefix = FString::Printf("On a %s: ", *BwGetTowerDisplayName(Spec, ActiveTheme));
    const float Scale = Rules.GetSkillRankScale(Node.Id, Rank);
    // At the highest rank there is no next step, so the texts below describe the present rank
    // alone.
    const bool bHasNext = Rank < HighestRank;
    // What is left here is a mastery node, described from the tower's spec and the scale without
    // working out trained stats.
    if (!Node.bTraitNode && !Node.bStatNode)
    {
        const FString Now = BwDescribeMastery(Spec, Scale);
        // A mastery without modifiers has nothing to say on its tower.
        if (Now.IsEmpty())
        {
            return FString();
        }
        return bHasNext ? Prefix + Now +
                              ", next rank: " + BwDescribeMastery(Spec, Rules.GetSkillRankScale(Node.Id, Rank + 1))
                        : Prefix + Now;
    }
    const FBwTowerStats Now = TrainedAt(Rules, Spec, Node, Scale);
    if (bHasNext)
    {
        TArray<FString> Rows;
        // Rows hold only the numbers that differ between this rank and the next, each with the
        // size of its change.
        BwTowerStatRows(Rows, Spec, Now, TrainedAt(Rules, Spec, Node, Rules.GetSkillRankScale(Node.Id, Rank + 1)), true,
                        &Rules);
        // A next rank that changes nothing on this tower leaves Rows empty, and the text falls
        // through to the trait at its present numbers.
        if (!Rows.empty())
        {
            return Prefix + FString::Join(Rows, ", ");
        }
    }
    return Prefix + BwDescribeTrait(Node.Trait, Now, &Rules);
}

FBwSkillNodeReach BwSkillNodeReach(const UBwGameRules& Rules, const FBwSkillNode& Node, const int32 Rank,
                                   const int32 HighestRank, const FBwActiveTheme& ActiveTheme)
{
    using namespace BwSkillNodeTextsPrivate;
    // Below the highest rank the comparison is with the scale of Rank + 1. At the highest it adds
    // ScalePerRankPast: a scale of 1.5 with 0.1 past gives 1.6, while 0 past gives equal scales,
    // so no tower gets a row and Names and Lines stay empty.
    const float Scale = Rules.GetSkillRankScale(Node.Id, Rank);
    // Past the highest rank only a node that keeps growing has a next step to show.
    const float Next = Rank < HighestRank ? Rules.GetSkillRankScale(Node.Id, Rank + 1) : Scale + Node.ScalePerRankPast;
    FBwSkillNodeReach Reach;
    TArray<FString> Rows;
    for (const TObjectPtr<UBwTowerDefinition>& Tower : Rules.Towers)
    {
        if (!Tower)
        {
            continue;
        }
        // Counted before the rows are tested, so the total includes towers the node doesn't
        // change. Null entries aren't counted.
        ++Reach.Towers;
        const FBwTowerSpec& Spec = Tower->Spec;
        // BwTowerStatRows appends, so without this a tower would also show the rows of the towers
        // before it.
        Rows.clear();
        BwTowerStatRows(Rows, Spec, TrainedAt(Rules, Spec, Node, Scale), TrainedAt(Rules, Spec, Node, Next), true,
                        &Rules);
        if (!Rows.empty())
        {
            const FString Name = BwGetTowerDisplayName(Spec, ActiveTheme);
            // Names and Lines grow together, so the same index means the same tower in both.
            Reach.Names.push_back(Name);
            Reach.Lines.push_back(Name + ": " + FString::Join(Rows, ", "));
        }
    }
    return Reach;
}

FString BwSkillNodeReachTooltip(const UBwGameRules& Rules, const FBwSkillNode& Node, const int32 Rank,
                                const int32 HighestRank, const FBwActiveTheme& ActiveTheme)
{
    const FBwSkillNodeReach Reach = BwSkillNodeReach(Rules, Node, Rank, HighestRank, ActiveTheme);
    const int32 Reached = static_cast<int32>(Reach.Lines.size());
    const FString Head = Reached < Reach.Towers
                             ? FString::Printf("Reaches %d of %d towers, and any merged tower that holds the number. "
                                               "The rest have nothing for it to lift. Next rank:",
                                               Reached, Reach.Towers)
                             : FString::Printf("Reaches every tower (%d). Next rank:", Reach.Towers);
    return Head + "\n" + FString::Join(Reach.Lines, "\n");
}

FString BwSkillNodeReachSummary(const UBwGameRules& Rules, const FBwSkillNode& Node, const int32 Rank,
                                const int32 HighestRank, const FBwActiveTheme& ActiveTheme)
{
    const FBwSkillNodeReach Reach = BwSkillNodeReach(Rules, Node, Rank, HighestRank, ActiveTheme);
    const int32 Reached = static_cast<int32>(Reach.Lines.size());
    if (Reached == 0)
    {
        return FString();
    }
    // Up to four reached towers get a line each. With 5 of 12 reached, the text names the five and
    // gives only the first one's numbers.
    if (Reached <= 4)
    {
        return FString::Printf("Only %d of %d towers have this number, and merges that hold it:\n%s", Reached,
                               Reach.Towers, *FString::Join(Reach.Lines, "\n"));
    }
    const FString First = Reached >= Reach.Towers ? FString("Every tower")
                                                  : FString::Printf("%d of %d towers (%s)", Reached, Reach.Towers,
                                                                    *FString::Join(Reach.Names, ", "));
    // Lines[0] exists because a reach of zero returned above.
    return FString::Printf("%s.\nFor example, %s", *First, *Reach.Lines[0]);
}
