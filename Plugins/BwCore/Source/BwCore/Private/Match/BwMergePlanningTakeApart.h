#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "Rules/BwTowerSpec.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "UObject/SubclassOf.h"

class UBwGameRules;
struct FBwNamingRules;

// Taking one kind of part out of a merged tower with the tower extractor: which two towers come out, at what
// level and worth. Only plans; the match flow takes the tower down and builds the two.

// One tower made again from parts of a merged one.
struct FBwRebuiltTower
{
    FBwTowerSpec Spec;
    int32 Level = 1;
    int32 Branch = -1;
    // The gold its parts were worth.
    int64 Spent = 0;
    // The actor class to spawn for it; none when it can't be made.
    TSubclassOf<UObject> TowerClass;
    // How many parts went into it; 0 when the rules have no tower for one of them.
    int32 PartCount = 0;
};

struct FBwTakeApartPlan
{
    // Empty when the plan stands.
    FString Refusal;
    // The kind taken out.
    FBwRebuiltTower Taken;
    // What stays.
    FBwRebuiltTower Rest;
};

// What rebuilding merged towers needs beyond the rules.
struct FBwPartRebuilding
{
    // The player's rank of a skill node; empty (no player) counts every rank as 1.
    TFunction<int32(FName)> SkillRankOf;
    // The active theme's naming rules for the towers merged again from several parts; null for none.
    const FBwNamingRules* ThemeNaming = nullptr;
};

// Why the tower spec can't be taken apart, by its merge record; meaningful only for one that can't.
FString BwWhyCantTakeApart(const FBwTowerSpec& Spec);

// The two towers that taking the parts of Role out of the merged spec makes. TotalSpent is the tower's worth:
// parts worth more are scaled down to it, and gold paid for upgrades after merging buys levels for both,
// shared by the parts' worth.
FBwTakeApartPlan BwTakeApartTower(const FBwTowerSpec& Spec, int64 TotalSpent, EBwTowerRole Role,
                                  const UBwGameRules* Rules, const FBwPartRebuilding& Rebuilding);

// A tower made again from parts, with ExtraGold to spend on its levels.
FBwRebuiltTower BwRebuildTowerFromParts(const TArray<FBwMergedPart>& Parts, int64 ExtraGold, const UBwGameRules* Rules,
                                        const FBwPartRebuilding& Rebuilding);

// A part in levelled form: its kind's spec at the part's level and way, the stats there with the player's
// rank of the spec's mastery (no training), its Spent as value.
FBwLevelledTower BwMakeLevelledPart(const FBwTowerSpec& KindSpec, const FBwMergedPart& Part, const UBwGameRules* Rules,
                                    const TFunction<int32(FName)>& SkillRankOf);
