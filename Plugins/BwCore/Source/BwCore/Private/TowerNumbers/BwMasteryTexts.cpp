/*
 * Puts a tower's mastery bonuses into words. Both describing functions find an amount for each
 * modifier, word it through BwStatBonusPhrase and join the phrases with commas. They differ in the
 * amount: one measures the change on the tower's stats at its mastery level, the other asks the
 * spec for the modifier's amount under a merged mastery and a rank.
 */
#include "TowerNumbers/BwMasteryTexts.h"

#include "Containers/Containers.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "TowerNumbers/BwNumberText.h"
#include "TowerNumbers/BwStatModifier.h"
#include "TowerNumbers/BwTraitTexts.h"

#include <cmath>

namespace BwMasteryTextsPrivate
{
// The number forms of one bonus.
struct FForms
{
    // Several spellings of the same amount are prepared together, so that each stat's case can
    // simply pick the one that fits its sentence.
    FString Signed;
    FString SignedPercent;
    // The amount with its sign turned round, for intervals and delays where a negative change is
    // the gain.
    FString Sooner;
    FString Percent;
    // Both endings point at string literals, so there is nothing to free and they outlive the
    // struct.
    const char* Plural;
    const char* Enemy;
};

FForms MakeForms(const float A)
{
    // Only the plus has to be added here; a negative number brings its own minus.
    const char* const Sign = A >= 0.0f ? "+" : "";
    // Just 1 and -1 take the singular: 1 gives "+1 dart a shot", while 2 and 1.5 give "darts".
    const bool bOne = std::fabs(A) == 1.0f;
    return FForms{FString(Sign) + BwNumberText(A),
                  FString(Sign) + BwNumberText(A * 100.0f) + "%",
                  BwNumberText(-A),
                  BwNumberText(A * 100.0f) + "%",
                  bOne ? "" : "s",
                  bOne ? "y" : "ies"};
}
} // namespace BwMasteryTextsPrivate

FString BwStatBonusPhrase(const EBwStat Stat, const float Amount)
{
    const BwMasteryTextsPrivate::FForms F = BwMasteryTextsPrivate::MakeForms(Amount);
    // The slow multiplier falls as the slow gets stronger, so its sign is turned: -0.1 reads as
    // "slows 10% harder". SlowDepth rises with the strength and uses the plain percentage.
    const FString SlowerBy = BwNumberText(-Amount * 100.0f) + "%";
    switch (Stat)
    {
    case EBwStat::Damage:
        return "damage " + F.Signed;
    case EBwStat::Range:
        return "range " + F.Signed + " (cm)";
    case EBwStat::FireInterval:
        // This interval keeps its sign, so a faster tower shows a minus: -0.2 reads as "-0.2 s
        // between attacks".
        return FString::Printf("%s s between attacks", *F.Signed);
    case EBwStat::SplashRadius:
        return "splash " + F.Signed + " (cm)";
    case EBwStat::ChainJumps:
        return "chain jumps " + F.Signed;
    case EBwStat::BurnDamagePerSecond:
        return FString::Printf("burn %s/s", *F.Signed);
    case EBwStat::BurnMaxStacks:
        return "burn stacks " + F.Signed;
    case EBwStat::BurnDamageAmpPerStack:
        return FString::Printf("%s damage taken per burn stack", *F.SignedPercent);
    case EBwStat::SlowMultiplier:
        return FString::Printf("slows %s harder", *SlowerBy);
    case EBwStat::CritInterval:
        // The interval counts attacks, so a change of -2 reads as "crits 2 attacks sooner".
        return FString::Printf("crits %s attacks sooner", *F.Sooner);
    case EBwStat::CritMultiplier:
        return "crit multiplier " + F.Signed;
    case EBwStat::NovaSeconds:
        return FString::Printf("frost nova %s s sooner", *F.Sooner);
    case EBwStat::NovaFreezeDuration:
        return FString::Printf("deep chill %s s", *F.Signed);
    case EBwStat::NovaDamage:
        return "nova damage " + F.Signed;
    case EBwStat::RampPerShot:
        return "ramp per attack " + F.SignedPercent;
    case EBwStat::RampMaxBonus:
        return "ramp cap " + F.SignedPercent;
    case EBwStat::ArmorPierce:
        return "armour pierce " + F.Signed;
    case EBwStat::FireRateBonus:
        return "aura " + F.SignedPercent;
    case EBwStat::AuraGlobal:
        // Worded as a switch, like the sunder reach further down: the amount doesn't appear in the
        // text.
        return "aura reaches every tower on the map";
    case EBwStat::IncomePerWave:
        return FString::Printf("%s gold per wave", *F.Signed);
    case EBwStat::RangeBonus:
        return "reach " + F.SignedPercent;
    case EBwStat::SunderArmor:
        return "sunder " + F.Signed;
    case EBwStat::SunderDuration:
        return FString::Printf("sunder lasts %s s", *F.Signed);
    case EBwStat::ChainRange:
        return "jump reach " + F.Signed + " (cm)";
    case EBwStat::PoisonDamagePerSecond:
        return FString::Printf("poison %s/s", *F.Signed);
    case EBwStat::PoisonMaxStacks:
        return "poison stacks " + F.Signed;
    case EBwStat::PoisonEffectAmpPerStack:
        return FString::Printf("%s stronger effects per poison stack", *F.SignedPercent);
    case EBwStat::SummonHealth:
        return "summon health " + F.Signed;
    case EBwStat::SummonMaxCount:
        return FString::Printf("%s summon%s at a time", *F.Signed, F.Plural);
    case EBwStat::SummonInterval:
        return FString::Printf("summons %s s sooner", *F.Sooner);
    case EBwStat::PierceCount:
    case EBwStat::PierceWidth:
        // The pierce stats have no wording, so the caller gets an empty phrase for them.
        return FString();
    case EBwStat::PoisonContagion:
        return FString::Printf("%s chance a second a poisoned enemy passes a stack on", *F.SignedPercent);
    case EBwStat::EatDamagePerSecond:
        return FString::Printf("chew %s/s", *F.Signed);
    case EBwStat::EatCount:
        return FString::Printf("%s eaten at a time", *F.Signed);
    case EBwStat::DetonateBonus:
        return "burst " + F.SignedPercent;
    case EBwStat::GooSeconds:
        return FString::Printf("goo lasts %s s", *F.Signed);
    case EBwStat::BleedPerMetre:
        return FString::Printf("bleed %s a metre", *F.SignedPercent);
    case EBwStat::BleedSeconds:
        return FString::Printf("bleed lasts %s s", *F.Signed);
    case EBwStat::ThrowHits:
        // The ending completes the stem "enem": "+1 enemy a throw", "+2 enemies a throw".
        return FString::Printf("%s enem%s a throw", *F.Signed, F.Enemy);
    case EBwStat::ThrowWidth:
        return "throw width " + F.Signed + " (cm)";
    case EBwStat::ChainDamageKept:
        return FString::Printf("each jump keeps %s more damage", *F.Percent);
    case EBwStat::BurnSeconds:
        return FString::Printf("burns last %s s", *F.Signed);
    case EBwStat::CritRate:
        return FString::Printf("crits %s more often", *F.Percent);
    case EBwStat::SlowDepth:
        return FString::Printf("slows %s harder", *F.Percent);
    case EBwStat::HealthBite:
        return "health bite " + F.SignedPercent;
    case EBwStat::IncomeLeech:
        return "leech " + F.SignedPercent;
    case EBwStat::IncomeDelayWaves:
        return FString::Printf("first pays %s waves sooner", *F.Sooner);
    case EBwStat::EatSeconds:
        return FString::Printf("chews %s s longer", *F.Signed);
    case EBwStat::EatsPerLife:
        return FString::Printf("a life back %s sooner", *F.Sooner);
    case EBwStat::ShotCount:
        return FString::Printf("%s dart%s a shot", *F.Signed, F.Plural);
    case EBwStat::PoisonSpreadRadius:
        return "poison spreads " + F.Signed + " (cm)";
    case EBwStat::PoisonStacksPerHit:
        return FString::Printf("%s poison stack%s a dart", *F.Signed, F.Plural);
    case EBwStat::BrittleHit:
        return "brittle hit " + F.Signed;
    case EBwStat::SunderInRange:
        return "sunder reaches every enemy in range";
    case EBwStat::IncomeGoldShare:
        return FString::Printf("pays %s of the gold you hold", *F.Percent);
    case EBwStat::IncomeShareFromWave:
        // The amount is a wave number and not a change, so it is printed without a plus.
        return FString::Printf("pays its share from wave %s", *BwNumberText(Amount));
    }
    return FString();
}

FString BwDescribeMastery(const FBwTowerSpec& Spec, const float RankScale)
{
    TArray<FString> Phrases;
    const FBwTowerStats& LevelStats = Spec.GetStatsAtTier(Spec.Mastery.Level);
    for (const FBwStatModifier& Modifier : Spec.Mastery.Modifiers)
    {
        // Each modifier starts from a fresh copy of the level's stats. With one shared copy, a
        // second modifier on the same stat would build on the first, and its phrase could show the
        // wrong gain.
        FBwTowerStats Changed = LevelStats;
        const float Before = Changed.GetStat(Modifier.Stat);
        // RankScale touches only the modifiers that ask for it; the others keep their fixed amount
        // at any rank.
        ApplyModifier(Changed, Modifier.Stat, Modifier.bScalesWithRank ? Modifier.Amount * RankScale : Modifier.Amount);
        // The phrase words the measured difference and not the modifier's raw amount: a stat that
        // goes from 10 to 13 reads as +3.
        Phrases.push_back(BwStatBonusPhrase(Modifier.Stat, Changed.GetStat(Modifier.Stat) - Before));
    }
    return FString::Join(Phrases, ", ");
}

FString BwDescribeMasteryForSpec(const FBwTowerSpec& Spec, const FBwMergedMastery& Merged,
                                 const UBwGameRules* const Rules, const float Rank)
{
    TArray<FString> Phrases;
    for (const FBwStatModifier& Modifier : Merged.Mastery.Modifiers)
    {
        const float Amount = Spec.GetMasteryModifierAmount(Merged, Modifier, Rules, Rank);
        // An amount of zero would give a pointless "+0" phrase. NaN compares unequal to zero, so
        // it needs its own test.
        if (Amount == 0.0f || std::isnan(Amount))
        {
            continue;
        }
        const FString Phrase = BwStatBonusPhrase(Modifier.Stat, Amount);
        // An empty phrase, such as the one for pierce, would leave a stray comma in the joined
        // text.
        if (!Phrase.IsEmpty())
        {
            Phrases.push_back(Phrase);
        }
    }
    return FString::Join(Phrases, ", ");
}

FString BwMasteryKey(const FName SkillNode)
{
    FString Key = SkillNode.ToString();
    // "Mastery.Frost" becomes "Frost", whatever the case of the prefix; a name without the prefix
    // comes back whole.
    Key.RemoveFromStart("Mastery.", ESearchCase::IgnoreCase);
    return Key;
}
