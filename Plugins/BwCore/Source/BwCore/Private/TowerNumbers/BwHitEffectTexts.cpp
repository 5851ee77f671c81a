/*
 * Turns a tower's spec, stats and rule numbers into the short English texts that explain how its
 * traits and attack modifiers behave. The functions work on their arguments alone and keep no
 * state between calls. Where there is nothing to say they return an empty string or an empty
 * array, so a caller can leave the line out. Damage and distances in the nova lines are multiplied
 * out from the stats passed in, so those stats should be the ones the player is meant to see.
 */
#include "TowerNumbers/BwHitEffectTexts.h"

#include "Rules/BwFusionRules.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwModifierRules.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "TowerNumbers/BwNumberText.h"
#include "TowerNumbers/BwTraitTable.h"
#include "TowerNumbers/BwTraitTexts.h"

namespace BwHitEffectTextsPrivate
{
FString N(const float Value)
{
    return BwNumberText(Value);
}

// Rule radii are stored in centimetres and read in metres: 250 becomes 2.5 before the number is
// formatted.
FString Metres(const float Centimetres)
{
    return BwNumberText(Centimetres * 0.01f) + " m";
}

const FBwNovaFusions& NovaFusions(const UBwGameRules* const Rules)
{
    // The defaults are static because the function returns a reference, which has to outlive the
    // call when there are no rules. With rules, the reference is only good for as long as the
    // rules object lives.
    static const FBwNovaFusions Defaults;
    return Rules ? Rules->NovaFusions : Defaults;
}
} // namespace BwHitEffectTextsPrivate

FString BwTraitTierWord(const EBwTraitTier Tier)
{
    switch (Tier)
    {
    case EBwTraitTier::Primary:
        return "primary";
    case EBwTraitTier::Secondary:
        return "secondary";
    case EBwTraitTier::Tertiary:
        return "tertiary";
    }
    return FString();
}

FString BwJoinWithAnd(const TArray<FString>& Words)
{
    // Handles zero and one word here, so that below there is a last word to split off and at least
    // one word before it.
    if (Words.size() < 2)
    {
        return Words.empty() ? FString() : Words[0];
    }
    // The last word is held back for the "and": for a, b and c the head joins to "a, b", then "
    // and c" follows.
    const TArray<FString> Head(Words.begin(), Words.end() - 1);
    return FString::Join(Head, ", ") + " and " + Words.back();
}

FString BwDescribeHitEffects(const FBwTowerSpec& Spec)
{
    // Carriers are the ways a tower hits beyond its plain shot. They come from traits except for
    // pulses, which are a delivery, so a pulse tower counts as a carrier without any of the three
    // traits.
    TArray<FString> Carriers;
    if (Spec.HasTrait(EBwTrait::Splash))
    {
        Carriers.push_back("splash");
    }
    if (Spec.HasTrait(EBwTrait::Chain))
    {
        Carriers.push_back("chain jumps");
    }
    if (Spec.Delivery == EBwDelivery::Pulse)
    {
        Carriers.push_back("pulses");
    }
    if (Spec.HasTrait(EBwTrait::FrostNova))
    {
        Carriers.push_back("novas");
    }
    TArray<FString> Effects;
    for (const FBwTowerTrait& Entry : Spec.GetSortedTraits())
    {
        // The lookup can come back null, and a trait without table info is left out of the list,
        // as is one not marked as on-hit.
        const FBwTraitInfo* const Info = BwFindTraitInfo(Entry.Trait);
        if (Info && Info->bOnHit)
        {
            Effects.push_back(
                FString::Printf("%s (%s)", *BwTraitDisplayName(Entry.Trait), *BwTraitTierWord(Entry.Tier)));
        }
    }
    // The sentence needs both halves. A tower with Burn but no carrier gets no text, because "too"
    // would have nothing to point at.
    if (Carriers.empty() || Effects.empty())
    {
        return FString();
    }
    // The carriers are joined with commas alone, the effects with a final "and", as in "Every hit
    // (splash, pulses too) applies ...".
    return FString::Printf("Every hit (%s too) applies %s", *FString::Join(Carriers, ", "), *BwJoinWithAnd(Effects));
}

TArray<FString> BwDescribeCritVariants(const FBwTowerSpec& Spec, const FBwTowerStats& Stats,
                                       const UBwGameRules* const Rules)
{
    TArray<FString> Lines;
    if (!Spec.HasTrait(EBwTrait::Crit))
    {
        return Lines;
    }
    const FBwCritVariants& Variants = BwGetCritVariants(Rules);
    for (const FBwTowerTrait& Entry : Spec.GetSortedTraits())
    {
        const FBwTraitInfo* const Info = BwFindTraitInfo(Entry.Trait);
        // CritPhrase is optional in the trait table; a trait without one has no crit variant to
        // describe.
        if (!Info || !Info->CritPhrase)
        {
            continue;
        }
        const FString Phrase = Info->CritPhrase(Spec, Stats, Variants, Rules);
        // A phrase function may still return nothing for this particular spec, stats and rules.
        // Dropping the empty phrase avoids a line that ends after its colon.
        if (!Phrase.IsEmpty())
        {
            Lines.push_back(FString::Printf("Crit + %s: %s", Info->Label, *Phrase));
        }
    }
    return Lines;
}

TArray<FString> BwDescribeNovaFusions(const FBwTowerSpec& Spec, const FBwTowerStats& Stats,
                                      const UBwGameRules* const Rules)
{
    using namespace BwHitEffectTextsPrivate;
    TArray<FString> Lines;
    if (!Spec.HasTrait(EBwTrait::FrostNova))
    {
        return Lines;
    }
    const FBwNovaFusions& NF = NovaFusions(Rules);
    // Both shares must be above zero, since a shatter with no reach or no damage would be an empty
    // promise. Setting either share to 0 in the rules therefore removes the line.
    if (Spec.HasTrait(EBwTrait::Splash) && NF.ShatterRadiusShare > 0.0f && NF.ShatterDamageShare > 0.0f)
    {
        // The shares scale the tower's own numbers: a damage share of 0.5 on 40 damage reads as
        // 20, and the radius share works on the splash radius in the same way.
        Lines.push_back(FString::Printf("Nova + Splash: novaed enemies shatter, %s damage within %s",
                                        *N(NF.ShatterDamageShare * Stats.Damage),
                                        *BwDistanceText(NF.ShatterRadiusShare * Stats.SplashRadius)));
    }
    // Arc damage is the tower's damage times the chain falloff, applied once: 50 damage with a
    // falloff of 0.7 reads as 35.
    if (Spec.HasTrait(EBwTrait::Chain) && NF.bArc)
    {
        Lines.push_back(FString::Printf("Nova + Chain: lightning arcs from each novaed enemy to the nearest one "
                                        "missed, %s damage",
                                        *N(Stats.ChainDamageFalloff * Stats.Damage)));
    }
    return Lines;
}

FString BwDescribeAttackModifier(const EBwAttackModifier Modifier, const FBwModifierRules& MR)
{
    using namespace BwHitEffectTextsPrivate;
    // Whole-number rules go straight into %d, while fractional ones are first turned into text by
    // N, Metres or BwPercentText and go into %s. If a rule field changes its type, its placeholder
    // has to change with it.
    switch (Modifier)
    {
    case EBwAttackModifier::FocusFire:
        return FString::Printf("each shot in a row on one enemy hits %s harder, up to %d shots; a new target starts "
                               "over",
                               *BwPercentText(MR.FocusStep), MR.FocusMaxStacks);
    case EBwAttackModifier::ClusterShell:
        return FString::Printf("each blast splits into %d smaller blasts of an equal share of its damage: worse on one "
                               "enemy, better on a crowd",
                               MR.ClusterBlasts);
    case EBwAttackModifier::ColdStacks:
        return FString::Printf("slows stack up to %d times on one enemy, each deepening the slow by %s of a stack, to "
                               "%s of its speed at most; one stack every %s s",
                               MR.ColdMaxStacks, *BwPercentText(MR.ColdDepthStep), *BwPercentText(MR.ColdMaxSlow),
                               *N(MR.ColdStackSeconds));
    case EBwAttackModifier::Overcharge:
        return FString::Printf("its aura reaches only the %d fighting towers in reach with the most gold in them, at "
                               "%sx",
                               MR.OverchargeTowers, *N(MR.OverchargeMultiplier));
    // This text uses no rule number, so changes to the modifier rules leave it as it is.
    case EBwAttackModifier::Overload:
        return "no jumps: the damage every jump would have dealt lands on its one target in a single hit";
    case EBwAttackModifier::Wildfire:
        return FString::Printf("a burning enemy that dies lights the enemies within %s with %s of its stacks",
                               *Metres(MR.WildfireRadius), *BwPercentText(MR.WildfireStackShare));
    case EBwAttackModifier::Festering:
        return FString::Printf("poison ticks hit harder the longer they stay on one enemy, up to %sx after %s s",
                               *N(MR.FesterMaxMultiplier), *N(MR.FesterSeconds));
    case EBwAttackModifier::Martyrs:
        return FString::Printf("a summon bursts on the first enemy it meets, splashing its health (at most %s "
                               "ordinary summons') to the enemies within %s",
                               *N(MR.MartyrMaxSummons), *Metres(MR.MartyrRadius));
    case EBwAttackModifier::Ricochet:
        return FString::Printf("the slug comes back along its line for %s of its damage; the enemies late in the line "
                               "take both passes",
                               *BwPercentText(MR.RicochetShare));
    case EBwAttackModifier::ProtectionRacket:
        return FString::Printf("pays nothing a wave; the towers merged into it earn %sx as much from kills (a "
                               "Treasury keeps its pay and has no bonus)",
                               *N(MR.RacketKillMultiplier));
    case EBwAttackModifier::Feast:
        return FString::Printf("waits for an empty belly, then takes a gulp of %sx its slots at once",
                               *N(MR.FeastRopeMultiplier));
    case EBwAttackModifier::TimeFuse:
        return FString::Printf("its shots plant a fuse: every burn, poison and bleed on the enemy bursts %s s later, "
                               "%s bigger",
                               *N(MR.FuseSeconds), *BwPercentText(MR.FuseBurstBonus));
    case EBwAttackModifier::Orbit:
        return FString::Printf("stays out circling for %s s instead of returning, hitting everything that crosses it "
                               "once each %s s",
                               *N(MR.OrbitSeconds), *N(MR.OrbitHitSeconds));
    // A modifier added to the enum without a case here lands in this branch and shows no
    // description.
    default:
        return FString();
    }
}
