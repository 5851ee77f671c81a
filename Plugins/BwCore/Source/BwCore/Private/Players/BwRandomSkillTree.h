#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwSkillTypes.h"
#include "Text/Name.h"
#include "Text/String.h"

class UBwGameRules;

// A skill tree drawn at random for a seat of a RandomSkillTree game.
struct FBwRandomSkillTree
{
    // Every node raised above rank 1, in the rules' order of skill nodes.
    TArray<FBwSkillRank> Ranks;
    // The spokes the tree leans on; the first is the seat's main spoke.
    TArray<FName> Towers;
    // The points the ranks cost, and those not spent.
    int32 Spent = 0;
    int32 Left = 0;
};

// Draws a tree worth the points from the rules' skill nodes: the same rules, points, seed and seat always give the
// same tree, and seats of one game start from different spokes.
FBwRandomSkillTree BwBuildRandomSkillTree(const UBwGameRules& Rules, int32 Points, int32 Seed, int32 Seat);

// Where a tree's points went, spoke by spoke, then "All towers %d" for the rest: "Frost 12, All towers 2 (20
// points, 6 left)".
FString BwDescribeSpokePoints(const UBwGameRules& Rules, const FBwRandomSkillTree& Tree, int32 Points);
