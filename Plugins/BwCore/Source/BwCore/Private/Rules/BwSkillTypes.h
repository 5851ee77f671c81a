#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "Text/Name.h"
#include "Text/Text.h"
#include "UObject/ObjectMacros.h"

#include "BwSkillTypes.generated.h"

// One node of a skill tree (the towers' or the enemies'). Ranks are kept by Id; every node starts at rank 1.
USTRUCT()
struct FBwSkillNode
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly) FName Id;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FText DisplayName;
    // The node's multiplier at rank 1, 2, ...; their number is its highest rank unless ScalePerRankPast is set.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<float> RankScales = {1.0f};
    // Added to the last rank scale for each rank past the listed ones; above 0 the node rises to rank 1000000.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float ScalePerRankPast = 0.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bTraitNode = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bStatNode = false;
    // A stat node for one tower kind: the kind whose leading trait is Trait.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bKindStat = false;
    // A stat node for every tower (a hub node), scaling Stat and AlsoStats.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bAllTowers = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) EBwStat Stat = EBwStat::Damage;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<EBwStat> AlsoStats;
    // The trait it scales, the kind it belongs to, or the kind whose merge weight it raises.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) EBwTrait Trait = EBwTrait::Crit;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FText Description;
    // Its place in the tree's view.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float TreeX = 0.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float TreeY = 0.0f;
    // The node it hangs from, and the ranks of that node needed to open it.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FName LinkedFrom;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 RanksToOpen = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 PriceTier = 0;
    // A fixed price instead of the tier's.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 FixedPrice = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FName Spoke;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bUnique = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) EBwUniqueSkill UniqueSkill = EBwUniqueSkill::None;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) EBwAttackModifier AttackModifier = EBwAttackModifier::None;
    // Points to be spent in its spoke before it opens.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 SpokePointsToOpen = 0;
    // In the enemies' tree: what the node strengthens, and for Frequency the enemy kind (VisualId).
    UPROPERTY(EditAnywhere, BlueprintReadOnly) EBwEnemySkill EnemySkill = EBwEnemySkill::None;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FName EnemyKind;
};

// An old node of an earlier tree and what took its place.
USTRUCT()
struct FBwSkillLegacy
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly) FName OldNode;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FName NewNode;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 FromTier = 1;
};

// One breakpoint of the skill-point curve: at a lifetime score, the skill points earned per point of score.
USTRUCT()
struct FBwSkillPointRate
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly) int64 Score = 1;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) double Rate = 0.04;
};

// One skill rank a player owns: the node and the rank reached on it.
USTRUCT()
struct FBwSkillRank
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite) FName Node;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 Rank = 0;
};
