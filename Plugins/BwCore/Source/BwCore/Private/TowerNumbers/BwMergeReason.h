#pragma once

#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"

#include "BwMergeReason.generated.h"

struct FBwLevelledTower;
struct FBwTowerStats;
class UBwGameRules;

// One reason why a merge changes a tower the way it does, or why a player turned it down.
USTRUCT()
struct FBwMergeReason
{
    GENERATED_BODY()

    // The reason's key, read back by FromKey: "skills", "owner", "trait:Crit", "stat:Damage", "none".
    FString ToString() const;
    // The reason of a key, letter case ignored; None for anything it doesn't know.
    static FBwMergeReason FromKey(const FString& Key);
    // Equal kinds, and for Trait and Stat the same trait or stat.
    bool operator==(const FBwMergeReason& Other) const;
    // Whether merging Tower (fighting with TowerStats) into Result takes from it what this Trait or Stat reason
    // names: a lost trait, or a role figure of that name that goes down. What is gained is never a reason; the
    // other kinds never hold here.
    bool CompareTowers(const FBwLevelledTower& Tower, const FBwTowerStats& TowerStats, const FBwLevelledTower& Result,
                       const UBwGameRules* Rules) const;

    UPROPERTY(BlueprintReadOnly) EBwMergeReasonKind Kind = EBwMergeReasonKind::None;
    // The trait, for the Trait kind.
    UPROPERTY(BlueprintReadOnly) EBwTrait Trait = EBwTrait::Splash;
    // The stat, for the Stat kind.
    UPROPERTY(BlueprintReadOnly) FName Stat;
};
