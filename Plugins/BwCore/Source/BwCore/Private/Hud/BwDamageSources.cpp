/*
 * Turns a tower's damage totals, one per trait number, into labelled shares for display. A first
 * pass sums the damage, a second makes an entry for each kind above 0, and a sort puts the largest
 * first. The wording of an entry depends on whether its kind is the tower's primary trait.
 */
#include "Hud/BwDamageSources.h"

#include "Hud/BwTowerTexts.h"
#include "Rules/BwTowerSpec.h"

#include <algorithm>

namespace BwDamageSourcesPrivate
{
// The primary trait's wording mostly takes in the tower's plain shots too, so Splash reads "shots
// and splash" as primary and "splash" otherwise. A kind without a case of its own reads "shots".
FString SourceWord(const EBwTrait Kind, const bool bPrimary, const FBwTowerSpec& Spec)
{
    switch (Kind)
    {
    case EBwTrait::Splash:
        return bPrimary ? "shots and splash" : "splash";
    case EBwTrait::Chain:
        return bPrimary ? "shots and chain jumps" : "chain jumps";
    case EBwTrait::Burn:
        return bPrimary ? "shots and burn ticks" : "burn ticks";
    case EBwTrait::FrostNova:
        return Spec.HasTrait(EBwTrait::Splash) || Spec.HasTrait(EBwTrait::Chain) ? "nova and its combos" : "nova";
    case EBwTrait::Crit:
        return bPrimary ? "shots and crits" : "crit bonus";
    case EBwTrait::Poison:
        return bPrimary ? "shots and poison ticks" : "poison ticks";
    case EBwTrait::Summon:
        return "summons";
    case EBwTrait::Pierce:
        return bPrimary ? "shots through lines" : "shots past their target";
    case EBwTrait::Eat:
        return "chewing";
    case EBwTrait::Detonate:
        return bPrimary ? "shots and bursts" : "bursts";
    case EBwTrait::Boomerang:
        return bPrimary ? "throws and bleeding" : "bleeding";
    default:
        return "shots";
    }
}
} // namespace BwDamageSourcesPrivate

TArray<FBwDamageSource> BwDamageSources(const UBwGameRules* Rules, const FBwTowerSpec& Spec,
                                        const TArray<float>& DamageByKind)
{
    TArray<FBwDamageSource> Sources;
    float Total = 0.0f;
    for (const float Damage : DamageByKind)
    {
        Total += Damage;
    }
    // "Not above 0" rather than "at most 0", so a split holding a NaN gives no shares instead of NaN ones.
    if (!(Total > 0.0f))
    {
        return Sources;
    }
    const TOptional<EBwTrait> Primary = Spec.GetPrimaryTrait();
    for (size_t Index = 0; Index < DamageByKind.size(); ++Index)
    {
        const float Damage = DamageByKind[Index];
        // Also skips a NaN, which is never above 0.
        if (!(Damage > 0.0f))
        {
            continue;
        }
        // The index is the trait's number, so the array must be in the order of EBwTrait.
        const EBwTrait Kind = static_cast<EBwTrait>(Index);
        FBwDamageSource Source;
        Source.Kind = static_cast<uint8>(Index);
        // Primary may be unset, so it is tested before it is read; without one, no kind gets the
        // primary wording.
        Source.Source = BwDamageSourcesPrivate::SourceWord(Kind, Primary && *Primary == Kind, Spec);
        Source.PartName = BwPrimaryTraitKindName(Rules, Kind);
        Source.Damage = Damage;
        // Damage of 30, 0 and 10 totals 40 and gives two entries, with shares 0.75 and 0.25.
        Source.Share = Damage / Total;
        Sources.push_back(std::move(Source));
    }
    std::stable_sort(Sources.begin(), Sources.end(),
                     [](const FBwDamageSource& A, const FBwDamageSource& B) { return A.Damage > B.Damage; });
    return Sources;
}
