#include "TowerNumbers/BwTowerNumberRows.h"

#include "Rules/BwGameRules.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "TowerNumbers/BwTraitTexts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace BwTowerNumberRowsPrivate
{
constexpr bool Better = true;
constexpr bool Worse = false;

struct FRowList
{
    TArray<FBwTowerNumberRow>& Rows;

    void Add(const char* const Label, const float Value, const int32 Decimals, const char* const Prefix = "",
             const char* const Suffix = "", const bool bHigherIsBetter = Better)
    {
        BwAddTowerNumberRow(Rows, Label, Value, Decimals, Prefix, Suffix, bHigherIsBetter);
    }
};

void AddAttackRows(FRowList& R, const FBwTowerStats& S, const UBwGameRules* const Rules)
{
    const float Interval = std::max(S.FireInterval, 1e-4f);
    float Rate = 1.0f / Interval;
    if (Rules && Rules->Tamed.bOn && Rules->Tamed.FireFloorSeconds > 0.0f)
    {
        Rate = std::min(Rate, 1.0f / Rules->Tamed.FireFloorSeconds);
    }
    // A floored rate deals the same damage a second in larger hits.
    R.Add("Damage per hit", S.Damage / (std::max(Rate, 1e-4f) * Interval), 1);
    R.Add("Attacks a second", Rate, 2);
    R.Add("Range", S.Range, 0, "", " (cm)");
}

void AddBurnRows(FRowList& R, const FBwTowerStats& H, const FBwTowerStats& S)
{
    R.Add("Burn a stack", H.BurnDamagePerSecond, 1, "", "/s");
    R.Add("Stacks a hit", static_cast<float>(H.BurnStacksPerHit), 0);
    R.Add("Max stacks", static_cast<float>(H.BurnMaxStacks), 0);
    R.Add("Burn at max stacks", static_cast<float>(H.BurnMaxStacks) * H.BurnDamagePerSecond, 1, "", "/s");
    const float Hits =
        H.BurnMaxStacks < 1
            ? 1.0f
            : std::ceil(static_cast<float>(H.BurnMaxStacks) / static_cast<float>(std::max(H.BurnStacksPerHit, 1)));
    R.Add("Hits to max stacks", Hits, 0, "", "", Worse);
    if (S.BurnDamageAmpPerStack > 0.0f)
    {
        R.Add("Hits harder a stack", S.BurnDamageAmpPerStack * 100.0f, 0, "+", "%");
    }
}

void AddPoisonRows(FRowList& R, const FBwTowerSpec& Spec, const FBwTowerStats& H, const FBwTowerStats& S)
{
    R.Add("Poison a stack", H.PoisonDamagePerSecond, 1, "", "/s");
    if (H.PoisonStacksPerHit > 1)
    {
        R.Add("Stacks a hit", static_cast<float>(H.PoisonStacksPerHit), 0);
    }
    R.Add("Max stacks", static_cast<float>(H.PoisonMaxStacks), 0);
    R.Add("Poison at max stacks", static_cast<float>(H.PoisonMaxStacks) * H.PoisonDamagePerSecond, 1, "", "/s");
    R.Add("Effects stronger a stack", S.PoisonEffectAmpPerStack * 100.0f, 0, "+", "%");
    if (S.PoisonSpreadRadius > 0.0f)
    {
        R.Add("Poison spreads", S.PoisonSpreadRadius, 0, "", " (cm)");
        if (S.PoisonContagion > 0.0f)
        {
            R.Add("Passes poison on", S.PoisonContagion * 100.0f, 0, "", "% a second");
        }
    }
    if (S.ShotCount >= 2 && Spec.Delivery != EBwDelivery::None)
    {
        R.Add("Darts an attack", static_cast<float>(S.ShotCount), 0);
    }
}

void AddEatRows(FRowList& R, const FBwTowerStats& S, const float ChewSpeed)
{
    R.Add("Chews a second", S.EatDamagePerSecond, 0);
    R.Add("Eats at a time", static_cast<float>(S.EatCount), 0);
    R.Add("Holds each up to", S.EatSeconds / std::max(ChewSpeed, 1e-4f), 1, "", " s");
    const float OneChew = S.EatDamagePerSecond * S.EatSeconds;
    R.Add("Kills outright up to", OneChew, 0, "", " health");
    if (OneChew >= 100.0f)
    {
        const float Speed = S.EatDamagePerSecond * ChewSpeed;
        const float Seconds = Speed > 0.0f ? 100.0f / Speed : std::numeric_limits<float>::max();
        BwAddTowerNumberRow(R.Rows, FString::Printf("Eats %.0f health in", 100.0), Seconds, 2, "", " s", Worse);
    }
    R.Add("Eats for a life", static_cast<float>(S.EatsPerLife), 0, "", "", Worse);
    // The eater's range row alone has no unit.
    R.Add("Range", S.Range, 0);
}

void AddTraitRows(FRowList& R, const FBwTowerSpec& Spec, const EBwTrait Trait, const FBwTowerStats& H,
                  const FBwTowerStats& S, const float ChewSpeed)
{
    switch (Trait)
    {
    case EBwTrait::Splash:
        R.Add("Splash radius", S.SplashRadius, 0, "", " (cm)");
        break;
    case EBwTrait::Chain:
        R.Add("Chain jumps", static_cast<float>(S.ChainJumps), 0);
        R.Add("Damage kept a jump", S.ChainDamageFalloff * 100.0f, 0, "", "%");
        break;
    case EBwTrait::Burn:
        AddBurnRows(R, H, S);
        break;
    case EBwTrait::Slow:
        R.Add("Slows by", (1.0f - S.SlowMultiplier) * 100.0f, 0, "", "%");
        R.Add("Slow lasts", S.SlowDuration, 1, "", " s");
        break;
    case EBwTrait::FrostNova:
        R.Add("Nova every", S.NovaSeconds, 1, "", " s", Worse);
        R.Add("Nova damage", S.NovaDamage, 0);
        R.Add("Nova radius", S.NovaRadius, 0, "", " (cm)");
        R.Add("Deep chill", S.NovaFreezeDuration, 1, "", " s");
        break;
    case EBwTrait::Crit:
        R.Add("Crits every", BwCritEvery(S), std::fabs(S.CritRate - 1.0f) > 1e-8f ? 1 : 0, "", " attacks", Worse);
        R.Add("Crit multiplier", S.CritMultiplier, 2, "x");
        break;
    case EBwTrait::Ramp:
        R.Add("Top speed", S.RampMaxBonus * 100.0f, 0, "+", "% attacks");
        break;
    case EBwTrait::ArmorPierce:
        R.Add("Armour pierce", S.ArmorPierce, 0);
        break;
    case EBwTrait::Aura:
        R.Add("Haste", S.FireRateBonus * 100.0f, 0, "+", "% attacks");
        if (!S.bAuraGlobal)
        {
            R.Add("Aura radius", S.Range, 0, "", " (cm)");
        }
        break;
    case EBwTrait::Income:
        R.Add("Pays a wave", static_cast<float>(S.IncomePerWave), 0, "", " gold");
        R.Add("Waits", static_cast<float>(S.IncomeDelayWaves), 0, "", " waves", Worse);
        if (S.IncomeLeech > 0.0f && Spec.IsFighter())
        {
            R.Add("Leeches", S.IncomeLeech * 100.0f, 0, "", "% of a bounty");
        }
        break;
    case EBwTrait::Reach:
        R.Add("Reach", S.RangeBonus * 100.0f, 0, "+", "% range");
        if (!S.bAuraGlobal && !Spec.HasTrait(EBwTrait::Aura))
        {
            R.Add("Reach radius", S.Range, 0, "", " (cm)");
        }
        break;
    case EBwTrait::Sunder:
        R.Add("Sunders armour", S.SunderArmor, 1, "-");
        R.Add("Sunder lasts", S.SunderDuration, 2, "", " s");
        break;
    case EBwTrait::Poison:
        AddPoisonRows(R, Spec, H, S);
        break;
    case EBwTrait::Summon:
        R.Add("Summon health", S.SummonHealth, 0);
        R.Add("Summons at a time", static_cast<float>(S.SummonMaxCount), 0);
        R.Add("Summons every", S.SummonInterval, 2, "", " s", Worse);
        if (Spec.Delivery == EBwDelivery::None)
        {
            R.Add("Range", S.Range, 0, "", " (cm)");
        }
        break;
    case EBwTrait::Pierce:
        R.Add("Enemies a shot goes through", static_cast<float>(S.PierceCount), 0);
        R.Add("Its line's width", S.PierceWidth, 0, "", " (cm)");
        break;
    case EBwTrait::Eat:
        AddEatRows(R, S, ChewSpeed);
        break;
    case EBwTrait::Detonate:
        R.Add("Burst bonus", BwSoftenScale(S.DetonateBonus) * 100.0f, 0, "+", "%");
        R.Add("Goo coat", S.GooSeconds, 1, "", " s");
        break;
    case EBwTrait::Boomerang:
        R.Add("Bleed a metre", S.BleedPerMetre * 100.0f, 2, "", "% of its health");
        R.Add("Bleed lasts", S.BleedSeconds, 1, "", " s");
        if (Spec.BoomerangLeads())
        {
            R.Add("Enemies a throw", static_cast<float>(S.ThrowHits), 0);
        }
        break;
    }
}
} // namespace BwTowerNumberRowsPrivate

void BwAddTowerNumberRow(TArray<FBwTowerNumberRow>& Rows, const FString& Label, const float Value, const int32 Decimals,
                         const FString& Prefix, const FString& Suffix, const bool bHigherIsBetter)
{
    FBwTowerNumberRow Row;
    Row.Label = Label;
    Row.Value = Value;
    Row.Decimals = Decimals;
    Row.Prefix = Prefix;
    Row.Suffix = Suffix;
    Row.bHigherIsBetter = bHigherIsBetter;
    Rows.push_back(std::move(Row));
}

void BwDestroyTowerNumberRows(TArray<FBwTowerNumberRow>& Rows, const int32 Count)
{
    const size_t Removed = std::min(static_cast<size_t>(std::max(Count, 0)), Rows.size());
    Rows.erase(Rows.begin(), Rows.begin() + static_cast<std::ptrdiff_t>(Removed));
}

TArray<FBwTowerNumberRow> BwTowerNumberRows(const FBwTowerSpec& Spec, const FBwTowerStats& Stats, const float ChewSpeed,
                                            const UBwGameRules* const Rules)
{
    using namespace BwTowerNumberRowsPrivate;
    TArray<FBwTowerNumberRow> Rows;
    FRowList R{Rows};
    if (Spec.Delivery != EBwDelivery::None)
    {
        AddAttackRows(R, Stats, Rules);
    }
    const FBwTowerStats Held = BwStatsAsHeld(Stats, Rules);
    for (const FBwTowerTrait& Entry : Spec.Traits)
    {
        AddTraitRows(R, Spec, Entry.Trait, Held, Stats, ChewSpeed);
    }
    return Rows;
}
