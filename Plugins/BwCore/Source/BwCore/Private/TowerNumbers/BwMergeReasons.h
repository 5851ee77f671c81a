#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "Text/Name.h"
#include "Text/String.h"

struct FBwMergeRules;
struct FBwTowerSpec;
struct FBwTowerStats;
class UBwGameRules;

// What a merge changes about a tower, in lines: the traits it gains or loses and the role figures that go up or
// down. The merge approval and the merge judge read the lines; the HUD and the AI show them.

// One change line.
struct FBwMergeChange
{
    FString Text;
    // A trait line; else a role-figure line.
    bool bTrait = false;
    EBwTrait Trait = EBwTrait::Splash;
    // A role figure's label as a name ("Damage", "Crowd", "Range", "Speed", "Control", "Support"); none for a trait.
    FName Stat;
};

// The gains and losses from the old tower to the new one: traits first, then the role figures by how much they
// move, largest first. Both lists are emptied first.
void CollectMergeReasons(const FBwTowerSpec& OldSpec, const FBwTowerStats& OldStats, const FBwTowerSpec& NewSpec,
                         const FBwTowerStats& NewStats, const UBwGameRules* Rules, TArray<FBwMergeChange>& OutGains,
                         TArray<FBwMergeChange>& OutLosses);

// The same lines as texts only.
void BwExplainMerge(const FBwTowerSpec& OldSpec, const FBwTowerStats& OldStats, const FBwTowerSpec& NewSpec,
                    const FBwTowerStats& NewStats, const UBwGameRules* Rules, TArray<FString>& OutGains,
                    TArray<FString>& OutLosses);

// What a tower's merge weight does, in one line; empty for a weight of 0 or less.
FString BwDescribeMergeWeight(int32 Weight, const FBwMergeRules& Merge);
