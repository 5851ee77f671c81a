#include "TowerNumbers/BwTraitTexts.h"

#include "Rules/BwGameRules.h"
#include "Rules/BwTowerStats.h"
#include "TowerNumbers/BwNumberText.h"
#include "TowerNumbers/BwStatusCurve.h"

#include <algorithm>
#include <cmath>

namespace BwTraitTextsPrivate
{
// The rules' values the texts read, or their built-in defaults.
struct FTextRules
{
    bool bEatBosses = true;
    float GooSealShare = 0.5f;
    float BleedArmorBonus = 2.0f;
};

FTextRules ReadRules(const UBwGameRules* const Rules)
{
    FTextRules Read;
    if (Rules)
    {
        Read.bEatBosses = Rules->bEatBosses;
        Read.GooSealShare = Rules->GooSealShare;
        Read.BleedArmorBonus = Rules->BleedArmorBonus;
    }
    return Read;
}

FString N(const float Value)
{
    return BwNumberText(Value);
}

bool IsKnown(const EBwTrait Trait)
{
    return static_cast<int32>(Trait) <= static_cast<int32>(EBwTrait::Boomerang);
}

FString DescribeBurn(const FBwTowerStats& S)
{
    FString Text = FString::Printf("Burn: %s/s per stack, %d stack%s per hit (max %d)", *N(S.BurnDamagePerSecond),
                                   S.BurnStacksPerHit, BwPluralS(S.BurnStacksPerHit), S.BurnMaxStacks);
    if (S.BurnDamageAmpPerStack > 0.0f)
    {
        Text += FString::Printf(", +%s damage taken a stack (fades past +%s)", *BwPercentText(S.BurnDamageAmpPerStack),
                                *BwPercentText(BwGetStatusCurveTrial().Knee));
    }
    return Text;
}

FString DescribeFrostNova(const FBwTowerStats& S)
{
    FString Text =
        FString::Printf("Frost nova every %s s: %s wide, %s s deep chill (iced over, much slower), %s damage",
                        *N(S.NovaSeconds), *BwDistanceText(S.NovaRadius), *N(S.NovaFreezeDuration), *N(S.NovaDamage));
    if (S.BrittleHit > 0.0f)
    {
        Text +=
            FString::Printf("; every shot is a flat %s hit that strips as much armour (for half a second, each shot "
                            "refreshing it)",
                            *N(S.BrittleHit));
    }
    return Text;
}

FString DescribeIncome(const FBwTowerStats& S)
{
    const FString Gold = BwWholeNumberString(static_cast<double>(S.IncomePerWave));
    FString Text = S.IncomeDelayWaves < 1
                       ? FString::Printf("Income: +%s gold every cleared wave", *Gold)
                       : FString::Printf("Income: +%s gold every cleared wave, once it has stood through %d waves",
                                         *Gold, S.IncomeDelayWaves);
    if (S.IncomeGoldShare > 0.0f)
    {
        Text += FString::Printf("; from wave %d it pays %s of the gold its owner holds when that is more, never more "
                                "than 3 times the flat pay",
                                S.IncomeShareFromWave, *BwPercentText(S.IncomeGoldShare));
    }
    if (S.IncomeLeech > 0.0f)
    {
        Text += FString::Printf("; leech: its hits earn %s of an enemy's gold in all", *BwPercentText(S.IncomeLeech));
    }
    return Text;
}

FString DescribePoison(const FBwTowerStats& S)
{
    const FString PerHit =
        S.PoisonStacksPerHit == 1 ? FString("a stack") : FString::Printf("%d stacks", S.PoisonStacksPerHit);
    FString Text = FString::Printf("Poison: %s/s a stack for %s s, %s per hit (max %d); each stack makes other effects "
                                   "on it %s stronger (slow, freeze, burn, sunder, chain)",
                                   *N(S.PoisonDamagePerSecond), *N(S.PoisonDuration), *PerHit, S.PoisonMaxStacks,
                                   *BwPercentText(S.PoisonEffectAmpPerStack));
    if (S.ShotCount > 1)
    {
        Text += FString::Printf("; %d darts an attack, each at another enemy with the whole shot (merged: darts after "
                                "the first hit for 100%% / 60%% / 30%% if Poison leads / is second / third)",
                                S.ShotCount);
    }
    if (S.PoisonSpreadRadius > 0.0f)
    {
        Text += FString::Printf("; spreads to enemies within %s of the hit", *BwDistanceText(S.PoisonSpreadRadius));
        if (S.PoisonContagion > 0.0f)
        {
            Text += FString::Printf(", %s a second to pass a stack to a neighbour", *BwPercentText(S.PoisonContagion));
        }
    }
    return Text;
}

FString DescribePierce(const FBwTowerStats& S)
{
    FString Text = FString::Printf("Pierce: a %s-wide line through up to %d enemies, each taking what's left of the "
                                   "shot, which stops at one it doesn't kill (merged: past the first, 100%% / 60%% / "
                                   "30%% of what's left if Pierce leads / is second / third)",
                                   *BwDistanceText(S.PierceWidth), S.PierceCount);
    if (S.MaxHealthDamage > 0.0f)
    {
        Text += FString::Printf("; survivors lose %s of their health over the next second (boss %s), stacks once",
                                *BwPercentText(S.MaxHealthDamage), *BwPercentText(S.MaxHealthDamage * 0.25f));
    }
    return Text;
}

FString DescribeEat(const FBwTowerStats& S, const FTextRules& Rules)
{
    const float Chew = S.EatSeconds * S.EatDamagePerSecond;
    const FString Boss =
        Rules.bEatBosses
            ? FString::Printf("Boss or miniboss: chewed like any enemy; eaten only within one chew of its health (%s, "
                              "%s armoured), else spat out wounded",
                              *N(Chew), *N(Chew * 0.5f))
            : FString::Printf("Boss or miniboss: eaten only within one chew of its health (%s damage, %s armoured)",
                              *N(Chew), *N(Chew * 0.5f));
    FString Text = FString::Printf("Eat: holds up to %d enem%s, chewing each up to %s s at %s/s (armour ignored; %s "
                                   "less on armoured). Killed in its mouth: eaten, bounty and score kept. Alive: spat "
                                   "out, can't be retaken for %s s. %s. Never a Centipede.",
                                   S.EatCount, BwPluralEnemy(S.EatCount), *N(S.EatSeconds), *N(S.EatDamagePerSecond),
                                   *BwPercentText(0.5f), *N(3.0f), *Boss);
    if (S.EatsPerLife > 0)
    {
        Text += FString::Printf("; every %d eaten gives a life back (x%s as many for each life back in a wave)",
                                S.EatsPerLife, *N(1.5f));
    }
    return Text;
}

FString DescribeDetonate(const FBwTowerStats& S, const FTextRules& Rules)
{
    return FString::Printf(
        "Detonate: coats its target in goo for %s s and sets off the burn and poison on it at once, %s more than "
        "they would have dealt (the stacks are used up), and cashes in a bleed as if it walked every metre of road "
        "ahead in range. Goo: a Berserker's throw lands short, a Glutton can't swallow it, a Paladin doesn't guard "
        "it, a Plague Doctor's cure strips it first, and burn and poison on it last %s longer",
        *N(S.GooSeconds), *BwPercentText(BwSoftenScale(S.DetonateBonus)), *BwPercentText(Rules.GooSealShare));
}

FString DescribeBoomerang(const FBwTowerStats& S, const FTextRules& Rules)
{
    return FString::Printf(
        "Boomerang: thrown in a wide arc (%s wide) that comes back, hitting up to %d enem%s a throw, the first it "
        "was aimed at for sure (only where it leads: merged under another tower's attack it throws nothing). Every "
        "enemy it hits bleeds: it loses %s of the health it has for every metre it walks, for %s s (armour makes it "
        "bite harder, toward x%s; a boss takes a quarter; one bleed at a time, a new hit starts the time again)",
        *BwDistanceText(S.ThrowWidth), S.ThrowHits, BwPluralEnemy(S.ThrowHits), *BwPercentText(S.BleedPerMetre),
        *N(S.BleedSeconds), *N(Rules.BleedArmorBonus + 1.0f));
}

// "everywhere", or the range with " around".
FString Around(const FBwTowerStats& S)
{
    return S.bAuraGlobal ? FString("everywhere") : BwDistanceText(S.Range) + " around";
}
} // namespace BwTraitTextsPrivate

FString BwTraitDisplayName(const EBwTrait Trait)
{
    switch (Trait)
    {
    case EBwTrait::Splash:
        return "Splash";
    case EBwTrait::Chain:
        return "Chain";
    case EBwTrait::Burn:
        return "Burn";
    case EBwTrait::Slow:
        return "Slow";
    case EBwTrait::FrostNova:
        return "Frost nova";
    case EBwTrait::Crit:
        return "Crit";
    case EBwTrait::Ramp:
        return "Ramp";
    case EBwTrait::ArmorPierce:
        return "Armour pierce";
    case EBwTrait::Aura:
        return "Aura";
    case EBwTrait::Income:
        return "Income";
    case EBwTrait::Reach:
        return "Reach";
    case EBwTrait::Sunder:
        return "Sunder";
    case EBwTrait::Poison:
        return "Poison";
    case EBwTrait::Summon:
        return "Summon";
    case EBwTrait::Pierce:
        return "Pierce";
    case EBwTrait::Eat:
        return "Eat";
    case EBwTrait::Detonate:
        return "Detonate";
    case EBwTrait::Boomerang:
        return "Boomerang";
    }
    return FString();
}

FBwTowerStats BwStatsAsHeld(const FBwTowerStats& Stats, const UBwGameRules* const Rules)
{
    FBwTowerStats Held = Stats;
    if (Rules && Rules->Tamed.bOn && Rules->Tamed.StatusStackCap >= 1)
    {
        const int32 Cap = Rules->Tamed.StatusStackCap;
        if (Held.BurnMaxStacks > Cap)
        {
            Held.BurnDamagePerSecond *= static_cast<float>(Held.BurnMaxStacks) / static_cast<float>(Cap);
            Held.BurnMaxStacks = Cap;
        }
        if (Held.PoisonMaxStacks > Cap)
        {
            Held.PoisonDamagePerSecond *= static_cast<float>(Held.PoisonMaxStacks) / static_cast<float>(Cap);
            Held.PoisonMaxStacks = Cap;
        }
    }
    Held.BurnStacksPerHit = std::clamp(Stats.BurnStacksPerHit, 1, std::max(1, Held.BurnMaxStacks));
    Held.PoisonStacksPerHit = std::clamp(Stats.PoisonStacksPerHit, 1, std::max(1, Held.PoisonMaxStacks));
    return Held;
}

FString BwDescribeTrait(const EBwTrait Trait, const FBwTowerStats& Stats, const UBwGameRules* const Rules)
{
    using namespace BwTraitTextsPrivate;
    if (!IsKnown(Trait))
    {
        return FString();
    }
    const FBwTowerStats S = BwStatsAsHeld(Stats, Rules);
    const FTextRules Read = ReadRules(Rules);
    switch (Trait)
    {
    case EBwTrait::Splash:
        return FString::Printf("Splash: hits everything within %s of the target", *BwDistanceText(S.SplashRadius));
    case EBwTrait::Chain:
        return FString::Printf("Chain: jumps to %d more enemies, %s weaker each jump", S.ChainJumps,
                               *BwPercentText(1.0f - S.ChainDamageFalloff));
    case EBwTrait::Burn:
        return DescribeBurn(S);
    case EBwTrait::Slow:
        return FString::Printf("Slow: a %s slow for %s s", *BwPercentText(1.0f - S.SlowMultiplier), *N(S.SlowDuration));
    case EBwTrait::FrostNova:
        return DescribeFrostNova(S);
    case EBwTrait::Crit:
        return FString::Printf("Every %s attack is a crit: x%s damage", *BwCritIntervalText(S), *N(S.CritMultiplier));
    case EBwTrait::Ramp:
        return FString::Printf("Ramp: +%s fire rate per attack while firing, up to +%s", *BwPercentText(S.RampPerShot),
                               *BwPercentText(S.RampMaxBonus));
    case EBwTrait::ArmorPierce:
        return FString::Printf("Armour pierce: ignores %s armour", *N(S.ArmorPierce));
    case EBwTrait::Aura:
        return S.bAuraGlobal ? FString::Printf("Aura: +%s fire rate to every tower on the map (more add less each)",
                                               *BwPercentText(S.FireRateBonus))
                             : FString::Printf("Aura: +%s fire rate to towers within %s (auras stack)",
                                               *BwPercentText(S.FireRateBonus), *BwDistanceText(S.Range));
    case EBwTrait::Income:
        return DescribeIncome(S);
    case EBwTrait::Reach:
        return S.bAuraGlobal
                   ? FString::Printf("Reach: +%s range to every other tower on the map, auras and beams too (stacks)",
                                     *BwPercentText(S.RangeBonus))
                   : FString::Printf("Reach: +%s range to other towers within %s, auras and beams too (stacks)",
                                     *BwPercentText(S.RangeBonus), *BwDistanceText(S.Range));
    case EBwTrait::Sunder:
        return S.bSunderInRange
                   ? FString::Printf("Sunder: -%s armour for %s s on every enemy within %s; below zero each point adds "
                                     "a point to every hit (stacks like auras)",
                                     *N(S.SunderArmor), *N(S.SunderDuration), *BwDistanceText(S.Range))
                   : FString::Printf("Sunder: -%s armour for %s s on enemies its beams touch or hits land on; below "
                                     "zero each point adds a point to every hit (stacks like auras)",
                                     *N(S.SunderArmor), *N(S.SunderDuration));
    case EBwTrait::Poison:
        return DescribePoison(S);
    case EBwTrait::Summon:
        return FString::Printf("Summons: up to %d, one every %s s, %s health each; they wait within %s, then charge "
                               "the nearest enemy anywhere and trade health for health (armour ignored)",
                               S.SummonMaxCount, *N(S.SummonInterval), *N(S.SummonHealth), *BwDistanceText(S.Range));
    case EBwTrait::Pierce:
        return DescribePierce(S);
    case EBwTrait::Eat:
        return DescribeEat(S, Read);
    case EBwTrait::Detonate:
        return DescribeDetonate(S, Read);
    case EBwTrait::Boomerang:
        return DescribeBoomerang(S, Read);
    }
    return FString();
}

FString BwDescribeTraitShort(const EBwTrait Trait, const FBwTowerStats& Stats, const UBwGameRules* const Rules)
{
    using namespace BwTraitTextsPrivate;
    if (!IsKnown(Trait))
    {
        return FString();
    }
    const FBwTowerStats S = BwStatsAsHeld(Stats, Rules);
    switch (Trait)
    {
    case EBwTrait::Splash:
        return FString::Printf("%s around", *BwDistanceText(S.SplashRadius));
    case EBwTrait::Chain:
        return FString::Printf("%d jumps, -%s each", S.ChainJumps, *BwPercentText(1.0f - S.ChainDamageFalloff));
    case EBwTrait::Burn:
    {
        FString Text = FString::Printf("%s/s x %d stacks, %d a hit", *N(S.BurnDamagePerSecond), S.BurnMaxStacks,
                                       S.BurnStacksPerHit);
        if (S.BurnDamageAmpPerStack > 0.0f)
        {
            Text += FString::Printf(", +%s taken a stack", *BwPercentText(S.BurnDamageAmpPerStack));
        }
        return Text;
    }
    case EBwTrait::Slow:
        return FString::Printf("%s slow for %s s", *BwPercentText(1.0f - S.SlowMultiplier), *N(S.SlowDuration));
    case EBwTrait::FrostNova:
        return FString::Printf("every %s s: %s wide, %s s deep chill", *N(S.NovaSeconds), *BwDistanceText(S.NovaRadius),
                               *N(S.NovaFreezeDuration));
    case EBwTrait::Crit:
        return FString::Printf("every %s: x%s", *BwCritIntervalText(S), *N(S.CritMultiplier));
    case EBwTrait::Ramp:
        return FString::Printf("+%s an attack, up to +%s", *BwPercentText(S.RampPerShot),
                               *BwPercentText(S.RampMaxBonus));
    case EBwTrait::ArmorPierce:
        return FString::Printf("ignores %s armour", *N(S.ArmorPierce));
    case EBwTrait::Aura:
        return FString::Printf("+%s fire rate, %s", *BwPercentText(S.FireRateBonus), *Around(S));
    case EBwTrait::Income:
    {
        const FString Gold = BwWholeNumberString(static_cast<double>(S.IncomePerWave));
        return S.IncomeLeech > 0.0f ? FString::Printf("+%s a wave, leech %s", *Gold, *BwPercentText(S.IncomeLeech))
                                    : FString::Printf("+%s a wave", *Gold);
    }
    case EBwTrait::Reach:
        return FString::Printf("+%s range, %s", *BwPercentText(S.RangeBonus), *Around(S));
    case EBwTrait::Sunder:
        return FString::Printf("-%s armour for %s s", *N(S.SunderArmor), *N(S.SunderDuration));
    case EBwTrait::Poison:
    {
        FString Text =
            FString::Printf("%s/s x %d stacks, %s s, +%s effects a stack", *N(S.PoisonDamagePerSecond),
                            S.PoisonMaxStacks, *N(S.PoisonDuration), *BwPercentText(S.PoisonEffectAmpPerStack));
        if (S.ShotCount >= 2)
        {
            Text += FString::Printf(", %d darts", S.ShotCount);
        }
        return Text;
    }
    case EBwTrait::Summon:
        return FString::Printf("%d out, %s health, every %s s", S.SummonMaxCount, *N(S.SummonHealth),
                               *N(S.SummonInterval));
    case EBwTrait::Pierce:
        return FString::Printf("through up to %d enemies, what it has left each, %s wide", S.PierceCount,
                               *BwDistanceText(S.PierceWidth));
    case EBwTrait::Eat:
        return S.EatsPerLife < 1 ? FString::Printf("%d at once, %s/s, %s s each", S.EatCount, *N(S.EatDamagePerSecond),
                                                   *N(S.EatSeconds))
                                 : FString::Printf("%d at once, %s/s, %s s each, a life per %d eaten", S.EatCount,
                                                   *N(S.EatDamagePerSecond), *N(S.EatSeconds), S.EatsPerLife);
    case EBwTrait::Detonate:
        return FString::Printf("goo %s s, bursts stacks +%s", *N(S.GooSeconds),
                               *BwPercentText(BwSoftenScale(S.DetonateBonus)));
    case EBwTrait::Boomerang:
        return FString::Printf("%d hit%s a throw, bleed %s a metre for %s s", S.ThrowHits, BwPluralS(S.ThrowHits),
                               *BwPercentText(S.BleedPerMetre), *N(S.BleedSeconds));
    }
    return FString();
}

float BwSoftenScale(const float X)
{
    if (!(X >= 0.0f))
    {
        return 0.0f;
    }
    const float Capped = std::min(X, 6.0f);
    if (Capped <= 1.5f)
    {
        return Capped;
    }
    if (Capped <= 3.0f)
    {
        return 1.5f + (Capped - 1.5f) * 0.5f;
    }
    return 2.25f + (Capped - 3.0f) * 0.25f;
}

FString BwOrdinalText(const int32 N)
{
    const int64 Last2 = std::abs(static_cast<int64>(N)) % 100;
    const int64 Last = Last2 % 10;
    const char* Suffix = "th";
    if (Last2 < 11 || Last2 > 13)
    {
        Suffix = Last == 1 ? "st" : Last == 2 ? "nd" : Last == 3 ? "rd" : "th";
    }
    return FString::Printf("%d%s", N, Suffix);
}

FString BwPercentText(const float Value)
{
    return BwNumberText(Value * 100.0f) + "%";
}

FString BwDistanceText(const float Value)
{
    return BwNumberText(Value) + " (cm)";
}

float BwCritEvery(const FBwTowerStats& Stats)
{
    const float Interval = static_cast<float>(Stats.CritInterval);
    return Stats.CritRate > 0.0001f ? Interval / Stats.CritRate : Interval;
}

FString BwCritIntervalText(const FBwTowerStats& Stats)
{
    if (std::fabs(Stats.CritRate - 1.0f) <= 1e-8f)
    {
        return BwOrdinalText(Stats.CritInterval);
    }
    return BwNumberText(BwCritEvery(Stats));
}

const char* BwPluralS(const int64 Count)
{
    return Count == 1 ? "" : "s";
}

const char* BwPluralEnemy(const int64 Count)
{
    return Count == 1 ? "y" : "ies";
}
