#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/Name.h"

struct FBwSkillNode;
struct FBwSkillPointRate;
struct FBwSkillRank;

// Skill points are earned from lifetime score along a rate curve, and spent on ranks of skill nodes.

// The rules asset's default skill-point curve: seven breakpoints from 6,000,000 to 4,000,000,000,000.
TArray<FBwSkillPointRate> BwDefaultSkillPointRates();

// The skill points that a lifetime score earns: the integral from 0 to max(Score, 0) of the rate curve
// through the breakpoints. Constant at the first rate up to the first breakpoint, a power law between two,
// the last power law carried on past the end. Breakpoints whose score doesn't rise or whose rate isn't above
// 0 are skipped; no usable breakpoint earns nothing.
double BwIntegrateSkillPointRates(const TArray<FBwSkillPointRate>& Rates, double Score);

// The points at a score, to the nearest whole number (halves up, saturating at the int64 limits).
int64 BwGetSkillPointsForScore(const TArray<FBwSkillPointRate>& Rates, int64 Score);

// The lowest lifetime score at which the curve reaches the points: 0 below 1 point, the int64 maximum for
// points that no score below 9e18 reaches.
int64 BwGetScoreForSkillPoints(const TArray<FBwSkillPointRate>& Rates, int64 Points);

// The points that the ranks below Rank cost on a node of that base price (at least 1), each rank costing
// Growth (at least 1) times the one before; 0 at rank 1 or below, at most the int32 maximum.
int32 BwGetSkillRankCost(float Growth, int32 BasePrice, int32 Rank);

// A node's highest rank: 1000000 when it grows past its table, else the number of its rank scales, at least 1.
int32 BwGetSkillNodeMaxRank(const FBwSkillNode& Node);

// A node's scale at a rank: its rank scale at the rank (ranks below 1 count as 1, past the table the last),
// plus ScalePerRankPast for each rank past the table up to its highest rank; 1 without rank scales.
float BwGetSkillNodeRankScale(const FBwSkillNode& Node, int32 Rank);

// The rank a list of owned ranks holds on a node: 1 when the list doesn't name it.
int32 BwSkillRankIn(const TArray<FBwSkillRank>& Ranks, FName Node);
