#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "Text/Name.h"
#include "UObject/ObjectMacros.h"

#include "BwTraining.generated.h"

struct FBwSkillNode;
struct FBwTowerSpec;
class UBwGameRules;

// A stat scale for one tower kind, the kind named by its leading trait.
USTRUCT()
struct FBwKindStatScale
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadOnly) EBwTrait Primary = EBwTrait::Crit;
    UPROPERTY(BlueprintReadOnly) EBwStat Stat = EBwStat::Damage;
    UPROPERTY(BlueprintReadOnly) float Scale = 1.0f;
};

// Extra merge weight for one tower kind, the kind named by its leading trait.
USTRUCT()
struct FBwKindWeight
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadOnly) EBwTrait Primary = EBwTrait::Crit;
    UPROPERTY(BlueprintReadOnly) int32 Rank = 1;
};

// What a player's ranks in the towers' skill tree give their towers (UBwGameRules::MakeTraining). Each tower
// record that uses it keeps its own copy. The scale arrays are indexed by enumerator number; an entry past
// the end reads as 1, so an empty training changes nothing.
USTRUCT()
struct FBwTraining
{
    GENERATED_BODY()

    // Whether none of its lists holds anything: such a training leaves a tower's numbers as they are. A list of
    // scales of 1 is still training.
    bool IsEmpty() const;
    // Whether the training carries a modifier that acts on this tower: a delivery modifier only on a tower
    // led by its trait, any other on a tower that has its share trait at any tier. Inline: most trainings carry
    // none, and every shot asks.
    bool HasAttackModifier(const FBwTowerSpec& Spec, const EBwAttackModifier Modifier) const
    {
        return !AttackModifiers.empty() && CarriesAttackModifier(Spec, Modifier);
    }
    // HasAttackModifier past its test of an empty list.
    bool CarriesAttackModifier(const FBwTowerSpec& Spec, EBwAttackModifier Modifier) const;
    // 0..1: 1 for a carried delivery modifier, the tower's strength in the share trait for the others, 0 when
    // the modifier doesn't act on the tower.
    float GetAttackModifierStrength(const FBwTowerSpec& Spec, EBwAttackModifier Modifier,
                                    const UBwGameRules* Rules) const;

    // By EBwTrait number.
    UPROPERTY(BlueprintReadOnly) TArray<float> TraitScales;
    // By EBwStat number.
    UPROPERTY(BlueprintReadOnly) TArray<float> StatScales;
    UPROPERTY(BlueprintReadOnly) TArray<FBwKindStatScale> KindStatScales;
    // By EBwStat number, for every tower.
    UPROPERTY(BlueprintReadOnly) TArray<float> HubStatScales;
    // Each at most once.
    UPROPERTY(BlueprintReadOnly) TArray<EBwAttackModifier> AttackModifiers;
    UPROPERTY(BlueprintReadOnly) TArray<FBwKindWeight> KindWeights;
};

// The training that a player's ranks give under the rules (UBwGameRules::MakeTraining): the towers' tree is
// walked in order, each node giving its scale at the rank RankOf reports for its id.
FBwTraining BwMakeTraining(const UBwGameRules& Rules, const TFunction<int32(FName)>& RankOf);

// What one trait or stat node alone gives at a scale, as the skills screen measures a node against a tower:
// the node's hub, kind, stat or trait scale, every other list empty.
FBwTraining BwMakeNodeTraining(const FBwSkillNode& Node, float Scale);

// The trait an attack modifier is bound to: its kind of tower. None, and numbers past the table, give Crit.
EBwTrait BwAttackModifierTrait(EBwAttackModifier Modifier);
// The other way round: the first modifier (in their order) whose kind is the trait; None for a trait without one.
EBwAttackModifier BwAttackModifierForTrait(EBwTrait Trait);

// The modifiers that act only on the lead shot of their own kind of tower: FocusFire, ClusterShell,
// Overload, Ricochet and Orbit.
bool BwIsDeliveryModifier(EBwAttackModifier Modifier);

// The trait whose share in a tower sets how strongly a modifier acts on it: Slow for ColdStacks, else the
// bound trait.
EBwTrait BwAttackModifierShareTrait(EBwAttackModifier Modifier);
