#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "TowerNumbers/BwMergeReason.h"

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

// One line of what a merge takes from a tower, with the reason an owner may give for turning it down (None for
// a line that can't be one).
struct FBwMergeReasonLine
{
    FString Text;
    FBwMergeReason Reason;
};

// What a merge adds to one owner's tower and what it takes away: the gains' texts, then the losses, each trait
// line with its trait and each role line with its role word as the reason; then, with a skills cut above 0,
// "Weaker skills" (Skills), and with a new owner's name, "Becomes <name>'s" (Owner). Both lists are emptied first.
void BwDescribeMergeReasons(const FBwTowerSpec& OldSpec, const FBwTowerStats& OldStats, const FBwTowerSpec& NewSpec,
                            const FBwTowerStats& NewStats, const UBwGameRules* Rules, float SkillsCut,
                            const FString& NewOwner, TArray<FString>& OutAdds, TArray<FBwMergeReasonLine>& OutLosses);

// What a tower's merge weight does, in one line; empty for a weight of 0 or less.
FString BwDescribeMergeWeight(int32 Weight, const FBwMergeRules& Merge);
