/*
 * Turns skill nodes and their ranks into a training: scales indexed by trait or stat number,
 * scales bound to one kind, attack modifiers and kind weights. BwMakeTraining fills it from every
 * node of the rules, BwMakeNodeTraining from a single one, and both share the same helpers. The
 * training's own methods then match its attack modifiers against a tower's traits, through the
 * table that pairs modifiers with traits.
 */
#include "Rules/BwTraining.h"

#include "Rules/BwGameRules.h"
#include "Rules/BwSkillTypes.h"
#include "Rules/BwTowerSpec.h"

#include <algorithm>
#include <iterator>

namespace BwTrainingPrivate
{
// By EBwAttackModifier number; None has no trait of its own and reads as Crit.
constexpr EBwTrait ModifierTraits[] = {
    EBwTrait::Crit,   EBwTrait::Crit, EBwTrait::Splash,   EBwTrait::FrostNova, EBwTrait::Aura,
    EBwTrait::Chain,  EBwTrait::Burn, EBwTrait::Poison,   EBwTrait::Summon,    EBwTrait::Pierce,
    EBwTrait::Income, EBwTrait::Eat,  EBwTrait::Detonate, EBwTrait::Boomerang,
};

// Sets the scale at an enumerator's number, growing the array with 1s (no change) as far as needed.
template <class E>
void SetScaleAt(TArray<float>& Scales, const E Index, const float Scale)
{
    const size_t Number = static_cast<size_t>(Index);
    if (Scales.size() <= Number)
    {
        Scales.resize(Number + 1, 1.0f);
    }
    Scales[Number] = Scale;
}

// bAllTowers is tested before bKindStat, and AlsoStats counts only for such nodes. Indexed scales
// are overwritten, so the last node for a stat wins, while kind scales are appended and may
// repeat.
void AddStatNode(FBwTraining& Training, const FBwSkillNode& Node, const float Scale)
{
    if (Node.bAllTowers)
    {
        SetScaleAt(Training.HubStatScales, Node.Stat, Scale);
        for (const EBwStat Stat : Node.AlsoStats)
        {
            SetScaleAt(Training.HubStatScales, Stat, Scale);
        }
    }
    else if (Node.bKindStat)
    {
        FBwKindStatScale& KindScale = Training.KindStatScales.emplace_back();
        KindScale.Primary = Node.Trait;
        KindScale.Stat = Node.Stat;
        KindScale.Scale = Scale;
    }
    else
    {
        SetScaleAt(Training.StatScales, Node.Stat, Scale);
    }
}

void AddUniqueNode(FBwTraining& Training, const FBwSkillNode& Node, const int32 Rank, const UBwGameRules& Rules)
{
    // Rank 1 is where every node starts: nothing bought yet.
    if (Node.UniqueSkill == EBwUniqueSkill::AttackModifier)
    {
        TArray<EBwAttackModifier>& Modifiers = Training.AttackModifiers;
        // A modifier is listed once, however many nodes grant it.
        if (Rank >= 2 && Node.AttackModifier != EBwAttackModifier::None &&
            std::find(Modifiers.begin(), Modifiers.end(), Node.AttackModifier) == Modifiers.end())
        {
            Modifiers.push_back(Node.AttackModifier);
        }
    }
    else if (Node.UniqueSkill == EBwUniqueSkill::Weight)
    {
        // The lower limit is applied last, so a maximum rank of 0 still gives 1, which adds no
        // weight. With a maximum of 5, rank 9 is stored as 5.
        const int32 WeightRank = std::max(1, std::min(Rank, Rules.GetSkillMaxRank(Node.Id)));
        if (WeightRank >= 2)
        {
            FBwKindWeight& Weight = Training.KindWeights.emplace_back();
            Weight.Primary = Node.Trait;
            Weight.Rank = WeightRank;
        }
    }
}
} // namespace BwTrainingPrivate

// Looks for entries, not for effect: a single scale of 1 already makes the training non-empty.
bool FBwTraining::IsEmpty() const
{
    return TraitScales.empty() && StatScales.empty() && KindStatScales.empty() && HubStatScales.empty() &&
           AttackModifiers.empty() && KindWeights.empty();
}

bool FBwTraining::CarriesAttackModifier(const FBwTowerSpec& Spec, const EBwAttackModifier Modifier) const
{
    if (Modifier == EBwAttackModifier::None ||
        std::find(AttackModifiers.begin(), AttackModifiers.end(), Modifier) == AttackModifiers.end())
    {
        return false;
    }
    if (BwIsDeliveryModifier(Modifier))
    {
        // A delivery modifier needs its trait to be the leading one; having it further down the
        // list is not enough.
        const TOptional<EBwTrait> Primary = Spec.GetPrimaryTrait();
        return Primary && *Primary == BwAttackModifierTrait(Modifier);
    }
    return Spec.HasTrait(BwAttackModifierShareTrait(Modifier)) != nullptr;
}

float FBwTraining::GetAttackModifierStrength(const FBwTowerSpec& Spec, const EBwAttackModifier Modifier,
                                             const UBwGameRules* const Rules) const
{
    if (!HasAttackModifier(Spec, Modifier))
    {
        return 0.0f;
    }
    if (BwIsDeliveryModifier(Modifier))
    {
        // The tower leads with the trait here, so no share is worked out.
        return 1.0f;
    }
    // Written so that a NaN strength from odd rules counts as 0.
    const float Strength = Spec.GetTraitStrength(BwAttackModifierShareTrait(Modifier), Rules);
    return Strength > 0.0f ? std::min(Strength, 1.0f) : 0.0f;
}

FBwTraining BwMakeTraining(const UBwGameRules& Rules, const TFunction<int32(FName)>& RankOf)
{
    using namespace BwTrainingPrivate;
    FBwTraining Training;
    for (const FBwSkillNode& Node : Rules.SkillNodes)
    {
        // Without a rank function every node counts as rank 1. Unique nodes then add nothing, but
        // trait and stat nodes still write their scale.
        const int32 Rank = RankOf ? RankOf(Node.Id) : 1;
        if (Node.bTraitNode)
        {
            SetScaleAt(Training.TraitScales, Node.Trait, Rules.GetSkillRankScale(Node.Id, Rank));
        }
        else if (Node.bStatNode)
        {
            AddStatNode(Training, Node, Rules.GetSkillRankScale(Node.Id, Rank));
        }
        else if (Node.bUnique)
        {
            AddUniqueNode(Training, Node, Rank, Rules);
        }
    }
    return Training;
}

FBwTraining BwMakeNodeTraining(const FBwSkillNode& Node, const float Scale)
{
    using namespace BwTrainingPrivate;
    FBwTraining Training;
    // A node that is not a stat node is treated as a trait node, whatever its other flags say.
    if (Node.bStatNode)
    {
        AddStatNode(Training, Node, Scale);
    }
    else
    {
        SetScaleAt(Training.TraitScales, Node.Trait, Scale);
    }
    return Training;
}

EBwTrait BwAttackModifierTrait(const EBwAttackModifier Modifier)
{
    using namespace BwTrainingPrivate;
    const size_t Index = static_cast<size_t>(Modifier);
    return Index < std::size(ModifierTraits) ? ModifierTraits[Index] : EBwTrait::Crit;
}

EBwAttackModifier BwAttackModifierForTrait(const EBwTrait Trait)
{
    using namespace BwTrainingPrivate;
    // Starts at 1 to skip None: its placeholder Crit would otherwise match first and hide the real
    // Crit modifier. A trait missing from the table, such as Slow, gives None.
    for (size_t Index = 1; Index < std::size(ModifierTraits); ++Index)
    {
        if (ModifierTraits[Index] == Trait)
        {
            return static_cast<EBwAttackModifier>(Index);
        }
    }
    return EBwAttackModifier::None;
}

bool BwIsDeliveryModifier(const EBwAttackModifier Modifier)
{
    switch (Modifier)
    {
    case EBwAttackModifier::FocusFire:
    case EBwAttackModifier::ClusterShell:
    case EBwAttackModifier::Overload:
    case EBwAttackModifier::Ricochet:
    case EBwAttackModifier::Orbit:
        return true;
    default:
        return false;
    }
}

EBwTrait BwAttackModifierShareTrait(const EBwAttackModifier Modifier)
{
    // ColdStacks is weighed by the tower's Slow trait instead of its table entry, so this is not
    // the inverse of BwAttackModifierForTrait.
    return Modifier == EBwAttackModifier::ColdStacks ? EBwTrait::Slow : BwAttackModifierTrait(Modifier);
}
