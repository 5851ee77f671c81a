#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"
#include "TowerNumbers/BwTowerNames.h"

struct FBwSkillNode;
class UBwGameRules;

// The effect sentences of the towers' skill nodes on the skills screen: what a node does to an example tower now
// and at its next rank, or which towers an every-tower stat node reaches. Ranks are the ranks shown (1 = nothing
// bought), within 1 and the node's highest rank.

// Which towers an every-tower stat node's next rank changes, in the rules' order of towers.
struct FBwSkillNodeReach
{
    // The names of the towers that have a number the node lifts.
    TArray<FString> Names;
    // One per reached tower: "name: row, row".
    TArray<FString> Lines;
    // Every tower of the rules, reached or not.
    int32 Towers = 0;
};

// The node's effect: a unique node's own text, an every-tower stat node's reach, else its example tower's numbers
// now and at the next rank; empty when no tower shows the node.
FString BwDescribeSkillNode(const UBwGameRules& Rules, const FBwSkillNode& Node, int32 Rank, int32 HighestRank,
                            const FBwActiveTheme& ActiveTheme = {});

FBwSkillNodeReach BwSkillNodeReach(const UBwGameRules& Rules, const FBwSkillNode& Node, int32 Rank, int32 HighestRank,
                                   const FBwActiveTheme& ActiveTheme = {});

// The hover text of an every-tower stat card: how many towers it reaches, then each reached tower's next rank.
FString BwSkillNodeReachTooltip(const UBwGameRules& Rules, const FBwSkillNode& Node, int32 Rank, int32 HighestRank,
                                const FBwActiveTheme& ActiveTheme = {});

// The effect of an every-tower stat node: the few towers it reaches, or how many and one for example; empty when
// it reaches none.
FString BwSkillNodeReachSummary(const UBwGameRules& Rules, const FBwSkillNode& Node, int32 Rank, int32 HighestRank,
                                const FBwActiveTheme& ActiveTheme = {});
