#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/LinearColor.h"
#include "Text/String.h"
#include "TowerNumbers/BwRoleWeights.h"

// One row of the tower window's details: a thing about the open tower with a short value on the row and its
// explanation unfolding under it. Keys: 900 the DPS or Income row, 901 the Way row, the trait's number for a trait
// row, 1000 + entry for a member of a signature or fusion group, 2000 + group for a group's header.
struct FBwTowerWindowRow
{
    // The trait of a trait row (5 in rows of other kinds, where nothing reads it).
    uint8 Trait = 5;
    int32 Key = 0;
    FLinearColor Color = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    FString Label;
    FString Value;
    FString Share;
    // The wrapped explanation while the row is unfolded; empty while folded.
    TArray<FString> Lines;
    FString Detail;
    bool bHeader = false;
    bool bOpen = false;
    bool bMember = false;
};

// A header line of the details: its text at 0.95 x Scale, with its colour and face, and a tag carried along.
struct FBwTowerWindowLine
{
    FString Text;
    FLinearColor Color = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    float Scale = 1.0f;
    bool bBold = false;
    int32 Tag = 0;
};

// A signature or fusion of the open tower, gathered for the groups: 0 "Signatures", 1 "Fusions", 2 "Crit
// fusions", 3 "Frost nova fusions"; a signature's extra lines are its parts and its effects one by one.
struct FBwFusionEntry
{
    FString Text;
    FLinearColor Color = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    int32 Group = 0;
    TArray<FString> Extra;
};

// What the details of the open tower show this frame, built before the window is placed.
struct FBwTowerDetails
{
    // "Earned ... | dealt ... damage", wrapped.
    TArray<FBwTowerWindowLine> HeaderLines;
    TArray<FBwTowerWindowRow> Rows;
    bool bMouth = false;
    // The role chart (graph view): now, and at the next level when there is one.
    TArray<FBwRoleWeight> Roles;
    TArray<FBwRoleWeight> NextRoles;
    bool bNextRoles = false;
    // The scroll rows: a row's own line, then its lines; their heights and which row and line each is.
    TArray<float> ScrollHeights;
    TArray<int32> ScrollRow;
    TArray<int32> ScrollLine;
    // Each row's first and last scroll row.
    TArray<int32> RowFirst;
    TArray<int32> RowLast;
    // Laid out by the window's height budget.
    float ChartScale = 1.0f;
    float ControlsScale = 1.0f;
    float RowsHeight = 0.0f;
    float ChartHeight = 0.0f;
    float ChartWidth = 0.0f;
    float FixedHeight = 0.0f;
    float Height = 0.0f;
};

// A list of effects with their opened lines as one list of rows: per row its height, its effect and its line (-1
// for the effect's own row); per effect its own row and its last.
struct FBwEffectRows
{
    TArray<float> Heights;
    TArray<int32> RowEffect;
    TArray<int32> RowLine;
    TArray<int32> EffectFirstRow;
    TArray<int32> EffectLastRow;
};

// Each effect's row EffectHeight high, then one LineHeight high per line it holds.
FBwEffectRows BwFlattenEffectRows(const TArray<int32>& LineCounts, float EffectHeight, float LineHeight);

// The rows as scroll rows into Details: a row's own line L high, then one 0.9 L high per line of its explanation,
// each with its row and line (-1 for the row's own), and each row's first and last scroll row.
void BwLayoutScrollRows(FBwTowerDetails& Details, float L);

class ABwTowerBase;

// What the group controls of several selected towers read, gathered once a frame.
struct FBwTowerGroup
{
    // The towers that may be upgraded (not in a pending merge), and whether they all wait at their branch point.
    TArray<ABwTowerBase*> Upgradable;
    bool bAllAtBranch = false;
    // The towers choosing their way with the first one's branches; others' branches set bDifferentWays.
    TArray<ABwTowerBase*> WayTowers;
    bool bDifferentWays = false;
    int32 Ways = 0;
    int32 SellCount = 0;
    int64 SellTotal = 0;
    int32 LowTier = 0;
    int32 HighTier = 0;
    // A level each with the player's gold, as many as the gold buys, and a level each whatever it costs.
    TArray<int32> PlanA;
    TArray<int32> PlanB;
    TArray<int32> PlanEach;
    int64 CostA = 0;
    int64 CostB = 0;
    int64 CostEach = 0;
    // What the three plans were made for (the upgradable towers, the gold, the rules), kept between frames.
    uint64 PlanKey = 0;
    bool bPlansKept = false;
    // What merging them all would take (the controller's PreviewMergeAll), asked again only when the towers, the
    // selected tower or the pending merges change.
    bool bCanMergeAll = false;
    int32 MergeAllPartners = 0;
    bool bMergeAllNeedsBeam = false;
    uint64 MergeAllKey = 0;
    bool bMergeAllKept = false;
};

// One way's plans for the towers choosing their way: a level each, and (with the modifier key) as many as the gold
// buys.
struct FBwWayPlan
{
    TArray<int32> Plan;
    int64 Cost = 0;
    TArray<int32> MaxPlan;
    int64 MaxCost = 0;
};
