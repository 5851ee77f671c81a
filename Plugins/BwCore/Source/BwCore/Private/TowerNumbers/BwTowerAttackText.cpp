/*
 * Builds the English lines that tell what a tower does from its spec and its computed stats. The
 * delivery chooses between shooting, pulsing and not attacking; within these the traits are tested
 * from special combinations down to the plainest case, so the order of the tests decides which
 * wording wins. Lines about eating end in a shared tail made of clauses that bring their own
 * separators. The functions keep no state of their own.
 */
#include "TowerNumbers/BwTowerAttackText.h"

#include "Containers/Containers.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "TowerNumbers/BwHitEffectTexts.h"
#include "TowerNumbers/BwNumberText.h"
#include "TowerNumbers/BwTraitTexts.h"

namespace BwTowerAttackTextPrivate
{
// The result is a temporary string, and *N(...) points into it only until the full expression
// ends. That is why it is passed straight to Printf and not kept in a pointer.
FString N(const float Value)
{
    return BwNumberText(Value);
}

bool Has(const FBwTowerSpec& Spec, const EBwTrait Trait)
{
    return Spec.HasTrait(Trait) != nullptr;
}

// Piercing is tested before multiple shots, so a tower with both is described by its pierce. A
// trait alone isn't enough: with a PierceCount or ShotCount of 1 the text falls through to the
// single-enemy line.
FString DescribeProjectile(const FBwTowerSpec& Spec, const FBwTowerStats& S, const UBwGameRules* const Rules)
{
    if (S.PierceCount > 1 && Has(Spec, EBwTrait::Pierce))
    {
        if (Has(Spec, EBwTrait::Chain))
        {
            // This form alone gives the range without its unit.
            return FString::Printf("Fires %s damage as a chain of up to %d jumps every %.2f s, range %s (stops at "
                                   "the first it doesn't kill)",
                                   *N(S.Damage), S.ChainJumps, S.FireInterval, *N(S.Range));
        }
        return FString::Printf("Fires %s damage through up to %d enemies every %.2f s, range %s", *N(S.Damage),
                               S.PierceCount, S.FireInterval, *BwDistanceText(S.Range));
    }
    if (S.ShotCount > 1 && Has(Spec, EBwTrait::Poison))
    {
        const float Strength = Spec.GetTraitStrength(EBwTrait::Poison, Rules);
        // From a strength of 1 on, the shots are described as equal. Below it the first shot keeps
        // the full damage: with strength 0.5 and 40 damage the text says 40 to the first and 20 to
        // each other.
        if (Strength >= 1.0f)
        {
            return FString::Printf("Shoots %d enemies at once: %s damage each every %.2f s, range %s", S.ShotCount,
                                   *N(S.Damage), S.FireInterval, *BwDistanceText(S.Range));
        }
        return FString::Printf("Shoots %d enemies at once: %s damage to the first, %s to each other, every %.2f s, "
                               "range %s",
                               S.ShotCount, *N(S.Damage), *N(Strength * S.Damage), S.FireInterval,
                               *BwDistanceText(S.Range));
    }
    return FString::Printf("Shoots one enemy: %s damage every %.2f s, range %s", *N(S.Damage), S.FireInterval,
                           *BwDistanceText(S.Range));
}

// Summoners whose summons eat come first, because the tests for Summon and Eat further down could
// match them too and would give them the wrong sentence.
FString DescribeNoAttack(const FBwTowerSpec& Spec, const FBwTowerStats& S, const UBwGameRules* const Rules)
{
    if (Spec.HasEatingSummons(Rules))
    {
        return FString::Printf("Doesn't attack: %s, and takes up to %d enem%s itself within %s, each chewed for up to "
                               "%s s%s",
                               *BwDescribeEatingSummons(S), S.EatCount, BwPluralEnemy(S.EatCount),
                               *BwDistanceText(S.Range), *N(S.EatSeconds), *BwDescribeEaterTake(Spec, S, Rules));
    }
    const bool bSummon = Has(Spec, EBwTrait::Summon);
    // More than one trait means that something is merged into the summoner. A pure summoner skips
    // this and gets the shorter line near the end.
    if (bSummon && Spec.Traits.size() > 1)
    {
        // The eating clause is built apart and left empty without the Eat trait, so one format
        // serves both cases.
        const FString Eats = Has(Spec, EBwTrait::Eat)
                                 ? FString::Printf(", and eats up to %d, %s s each%s", S.EatCount, *N(S.EatSeconds),
                                                   *BwDescribeEaterTake(Spec, S, Rules))
                                 : FString();
        return FString::Printf("Doesn't attack: summons guard within %s, then hunt anywhere, hitting with its other "
                               "traits%s",
                               *BwDistanceText(S.Range), *Eats);
    }
    if (Has(Spec, EBwTrait::Eat))
    {
        // The word is cut as "enem" in the format, and BwPluralEnemy supplies the ending that fits
        // the count.
        return FString::Printf("Doesn't attack: eats up to %d enem%s within %s, chewing each up to %s s%s", S.EatCount,
                               BwPluralEnemy(S.EatCount), *BwDistanceText(S.Range), *N(S.EatSeconds),
                               *BwDescribeEaterTake(Spec, S, Rules));
    }
    if (bSummon)
    {
        return FString::Printf("Doesn't attack: summons guard within %s, then hunt anywhere", *BwDistanceText(S.Range));
    }
    return "Doesn't attack";
}

// Each clause starts with "; ", so any of them can be left out, and the tail may be empty before
// the first one.
void AppendRopes(const FBwTowerSpec& Spec, const FBwTowerStats& S, const UBwGameRules* const Rules, FString& Tail)
{
    if (Has(Spec, EBwTrait::Splash) && S.SplashRadius > 0.0f)
    {
        Tail += FString::Printf("; each take also takes enemies within %s", *BwDistanceText(S.SplashRadius));
    }
    if (Has(Spec, EBwTrait::Ramp))
    {
        Tail += FString::Printf("; +%s chew speed a take, up to +%s (resets after %s s empty)",
                                *BwPercentText(S.RampPerShot), *BwPercentText(S.RampMaxBonus), *N(S.RampResetDelay));
    }
    if (Has(Spec, EBwTrait::ArmorPierce))
    {
        Tail += FString::Printf("; pierces %s armour (a crit take ignores it)", *N(S.ArmorPierce));
    }
    if (Has(Spec, EBwTrait::Summon))
    {
        Tail += "; its summons' targets are eaten too";
    }
    if (Has(Spec, EBwTrait::Chain) && S.ChainJumps > 0)
    {
        Tail += FString::Printf("; each take jumps to %d more enem%s within %s", S.ChainJumps,
                                BwPluralEnemy(S.ChainJumps), *BwDistanceText(S.ChainRange));
    }
    if (Has(Spec, EBwTrait::Pierce) && S.PierceCount > 1)
    {
        Tail +=
            FString::Printf("; each take pierces a %s line, %d enemies", *BwDistanceText(S.PierceWidth), S.PierceCount);
        if (S.MaxHealthDamage > 0.0f)
        {
            // The bite is the pierce's strength times MaxHealthDamage, and a boss loses a quarter
            // of that. A strength of 0.5 with 0.08 gives 0.04, and 0.01 for a boss.
            const float Share = Spec.GetTraitStrength(EBwTrait::Pierce, Rules) * S.MaxHealthDamage;
            Tail += FString::Printf(", each losing %s of its health (boss %s)", *BwPercentText(Share),
                                    *BwPercentText(Share * 0.25f));
        }
    }
}
} // namespace BwTowerAttackTextPrivate

FString BwDescribeTowerAttack(const FBwTowerSpec& Spec, const FBwTowerStats& Stats, const UBwGameRules* const Rules)
{
    using namespace BwTowerAttackTextPrivate;
    switch (Spec.Delivery)
    {
    case EBwDelivery::Projectile:
        return DescribeProjectile(Spec, Stats, Rules);
    case EBwDelivery::Pulse:
        // A pulse without damage still gets a line, which names effects only instead of showing a
        // 0.
        return Stats.Damage > 0.0f ? FString::Printf("Pulses everything within %s: %s damage every %.2f s",
                                                     *BwDistanceText(Stats.Range), *N(Stats.Damage), Stats.FireInterval)
                                   : FString::Printf("Pulses everything within %s every %.2f s: effects only",
                                                     *BwDistanceText(Stats.Range), Stats.FireInterval);
    // Any delivery other than the two above counts as not attacking.
    default:
        return DescribeNoAttack(Spec, Stats, Rules);
    }
}

FString BwDescribeEaterTake(const FBwTowerSpec& Spec, const FBwTowerStats& Stats, const UBwGameRules* const Rules)
{
    using namespace BwTowerAttackTextPrivate;
    FString Tail;
    TArray<FString> Statuses;
    // The order of this table is the order of the words in the sentence, whatever order the spec
    // lists its traits in.
    const std::pair<EBwTrait, const char*> StatusWords[] = {{EBwTrait::Poison, "poisoning"},
                                                            {EBwTrait::Slow, "slowing"},
                                                            {EBwTrait::Burn, "burning"},
                                                            {EBwTrait::Sunder, "sundering"}};
    for (const auto& [Trait, Word] : StatusWords)
    {
        if (Has(Spec, Trait))
        {
            Statuses.push_back(Word);
        }
    }
    if (!Statuses.empty())
    {
        // The statuses share one "each" after the joined list, so they are gathered before
        // anything is appended.
        Tail += ", " + BwJoinWithAnd(Statuses) + " each";
    }
    const bool bCrit = Has(Spec, EBwTrait::Crit);
    // An interval of 0 would leave "every" without a meaningful number, so the clause is dropped.
    if (bCrit && Stats.CritInterval > 0)
    {
        Tail += FString::Printf("; every %s chews x%s as hard", *BwCritIntervalText(Stats), *N(Stats.CritMultiplier));
    }
    // Without rules the ropes count as on, whereas the repeated hit and the boss clause need rules
    // to take their numbers from and are left out.
    const bool bRopes = !Rules || Rules->Merge.bEaterRopes;
    if (Rules && Rules->EatHitSeconds > 0.0f)
    {
        const bool bBite = Rules->Merge.bEaterRopes && Has(Spec, EBwTrait::Pierce) && Stats.MaxHealthDamage > 0.0f;
        // The repeat is only told when the take has something to repeat: a status, a crit or the
        // pierce's bite of maximum health.
        if (!Statuses.empty() || bCrit || bBite)
        {
            Tail += FString::Printf("; repeats its hit every %s s", *N(Rules->EatHitSeconds));
        }
    }
    if (bRopes)
    {
        AppendRopes(Spec, Stats, Rules, Tail);
    }
    // All three conditions must hold, since a bonus or a duration of 0 would promise an effect
    // that amounts to nothing.
    if (Rules && Rules->bEatBosses && Rules->EatRendBonus > 0.0f && Rules->EatRendSeconds > 0.0f)
    {
        Tail += FString::Printf("; a boss spat out alive takes +%s damage for %s s",
                                *BwPercentText(Rules->EatRendBonus), *N(Rules->EatRendSeconds));
    }
    return Tail;
}

FString BwDescribeEatingSummons(const FBwTowerStats& Stats)
{
    using namespace BwTowerAttackTextPrivate;
    // The adjacent literals form one format string. Its placeholders take the arguments in this
    // order: count, interval, health, range, damage a second, chewing time; moving a phrase means
    // moving its argument too.
    return FString::Printf(
        "summons eaters (up to %d at a time, one every %s s, each with %s health) that wait within "
        "%s of it and go after enemies anywhere that can be eaten: each takes one, chews it where it "
        "stands (%s damage a second, up to %s s, never more than its health in all) and lets go "
        "when it is eaten or spat out; what is merged in rides on the take",
        Stats.SummonMaxCount, *N(Stats.SummonInterval), *N(Stats.SummonHealth), *BwDistanceText(Stats.Range),
        *N(Stats.EatDamagePerSecond), *N(Stats.EatSeconds));
}
