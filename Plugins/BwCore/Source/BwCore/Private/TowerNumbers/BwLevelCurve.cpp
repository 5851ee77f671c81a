/*
 * Raises a tower's stats for the levels it holds beyond its last upgrade. The constructor works
 * out the level power and the growth factors that follow from it, and ApplyTo hands them to the
 * helpers through one FCurveInputs. The helpers run in a fixed order: each trait's key numbers
 * first, then the damage, counts and durations of the whole tower, then the income payback where
 * it applies. The curve keeps a reference to the spec and a pointer to the rules, so both must
 * outlive it, and the spec's traits must not change in between.
 */
#include "TowerNumbers/BwLevelCurve.h"

#include "Math/MathUtility.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMoneyRounding.h"
#include "Rules/BwStatsByName.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "TowerNumbers/BwSoftCaps.h"
#include "TowerNumbers/BwTraitKeyNumbers.h"
#include "TowerNumbers/BwTraitTable.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace BwLevelCurvePrivate
{
// Growth factors stop here, so that a huge level power can't reach infinity.
constexpr float MaxGrowth = 1e30f;
// Slack for counts that levels add: 3 × 0.34 is a whole 1.02, not 1.0199999.
constexpr float CountSlack = 0.0001f;
// The income per wave that payback may reach: a sum of a few of them still fits in int64.
constexpr int64 MaxIncome = (int64(1) << 62) - 1;

using FTraitBoost = FBwLevelCurve::FTraitGrowth;

// What the level curve needs to know of one tower, worked out once.
struct FCurveInputs
{
    // The two references have no default, so they must stay the first members: ApplyTo fills them
    // by position in its braces and sets the others by name.
    const FBwLevelRules& Levels;
    const FBwTamedScalingRules& Tamed;
    float Power = 0.0f;
    // The boost of the levels, Power^BoostExponent, and the crit's boost (full to the knee, a share beyond).
    float Boost = 0.0f;
    float CritBoost = 0.0f;
    bool bPureSummoner = false;
    bool bPayback = false;
    float SlowGrowth = 1.0f;
    float TowerGrowth = 1.0f;
};

FTraitBoost MakeTraitBoost(const FBwLevelRules& Levels, const float Falloff, const float Power,
                           const FBwTowerTrait& Entry, const int32 Place)
{
    FTraitBoost Result;
    // A tier that is neither primary nor secondary gets the tertiary boost.
    Result.TierBoost = Entry.Tier == EBwTraitTier::Primary     ? Levels.PrimaryBoost
                       : Entry.Tier == EBwTraitTier::Secondary ? Levels.SecondaryBoost
                                                               : Levels.TertiaryBoost;
    // Places count from 0, so the first three traits keep their full boost and the falloff starts
    // with the fourth. With a falloff of 0.5, place 3 gets 0.5 and place 4 gets 0.25.
    Result.PlaceFalloff = Place >= 3 ? std::pow(Falloff, static_cast<float>(Place - 2)) : 1.0f;
    // Strength measures the trait against a primary one in an early place, which has 1. With a
    // primary boost of 0.4 and a secondary boost of 0.2, an early secondary trait has 0.5. The
    // test avoids a division by zero.
    Result.Strength = Levels.PrimaryBoost > 0.0f ? Result.TierBoost / Levels.PrimaryBoost * Result.PlaceFalloff : 0.0f;
    // Only the traits whose damage number grows need the power.
    const FBwTraitInfo* const Info = BwFindTraitInfo(Entry.Trait);
    if (Info && Info->DamageKey >= 0)
    {
        // With strength 0.5, damage growth 0.2 and power 2 this is 1.1 squared, or 1.21. An
        // infinite power result is brought down to MaxGrowth.
        Result.DamageFactor = std::min(std::pow(1.0f + Result.Strength * Levels.DamageGrowth, Power), MaxGrowth);
    }
    return Result;
}

float WholeLevelsOf(const float Amount)
{
    // Floor rounds downwards, so a negative amount such as -0.5 takes away a whole one.
    return std::floor(Amount + CountSlack);
}

// A count plus the whole levels of an amount, kept within the int32 range.
int32 AddWholeLevels(const int32 Count, const float Amount)
{
    // The sum is made in double because a float can't hold every int32 exactly and an int32
    // addition could overflow.
    const double Sum = static_cast<double>(Count) + static_cast<double>(WholeLevelsOf(Amount));
    // A bad amount adds nothing.
    return std::isnan(Sum) ? Count : FMath::TruncToInt32(Sum);
}

// The soft cap a number respects on the level curve, the same as training's; 0 for none.
float GetLevelCap(const FCurveInputs& In, const EBwTrait Trait, const int32 Index)
{
    // While the tamed rules are on and set a positive aura cap, it replaces the training cap for
    // the aura's first number.
    if (Trait == EBwTrait::Aura && Index == 0 && In.Tamed.bOn && In.Tamed.AuraCap > 0.0f)
    {
        return In.Tamed.AuraCap;
    }
    return BwTrainingCap(Trait, Index);
}

// A trait's damage number grows like the tower's damage; a pure summoner's summons grow with the tower instead.
bool IsGrowthNumber(const FCurveInputs& In, const EBwTrait Trait, const int32 Index)
{
    const FBwTraitInfo* const Info = BwFindTraitInfo(Trait);
    // A negative DamageKey means the trait has no damage number, and no index ever matches it. A
    // pure summoner's summon number falls through to the ordinary boost at the end of
    // LevelKeyNumber, while GrowWholeTower multiplies SummonHealth by the tower's growth.
    return Info && Index == Info->DamageKey && !(Trait == EBwTrait::Summon && In.bPureSummoner);
}

// One key number of a trait raised by the levels: the first rule that applies.
float LevelKeyNumber(const FCurveInputs& In, const EBwTrait Trait, const int32 Index, const FTraitBoost& Boost,
                     const float Value)
{
    const float P = In.Power;
    if (Trait == EBwTrait::Income && Index == 0 && In.bPayback)
    {
        // Paid back from the gold spent on the levels instead, after the traits.
        return Value;
    }
    if (Trait == EBwTrait::Slow && Index == 0)
    {
        // Slow strength grows by an addition that doesn't look at the trait's tier or place; only
        // the level power and SlowGrowth steer it.
        return BwSoftAdd(Value, P * In.Levels.SlowStrengthPerLevel * In.SlowGrowth, BwGetStatMax(EBwStat::SlowDepth));
    }
    // These numbers don't level here. Detonate towers gain goo time in GrowWholeTower instead.
    if ((Trait == EBwTrait::Eat && Index == 1) || Trait == EBwTrait::Detonate)
    {
        return Value;
    }
    if (Trait == EBwTrait::Boomerang && Index == 1)
    {
        // Only whole hits are added: power 5 at 0.3 hits per level and strength 1 gives 1.5, which
        // adds 1.
        return Value + WholeLevelsOf(P * In.Levels.ThrowHitsPerLevel * Boost.Strength);
    }
    // The tamed rules must be tested before the growth and boost rules below. They replace
    // multiplication with a flat gain per level for chain, pierce and splash; with the rules off,
    // those traits fall through.
    if (In.Tamed.bOn && Index == 0)
    {
        if (Trait == EBwTrait::Chain || Trait == EBwTrait::Pierce)
        {
            return Value + WholeLevelsOf(P * In.Tamed.CountPerLevel * Boost.Strength);
        }
        if (Trait == EBwTrait::Splash)
        {
            return Value + P * In.Tamed.SplashRadiusPerLevel * Boost.Strength;
        }
    }
    if (IsGrowthNumber(In, Trait, Index))
    {
        return Value * Boost.DamageFactor;
    }
    const float LevelBoost = Trait == EBwTrait::Crit ? In.CritBoost : In.Boost;
    const bool bStatusAmp = Index == 1 && (Trait == EBwTrait::Burn || Trait == EBwTrait::Poison);
    const float AmpShare = bStatusAmp && In.Tamed.bOn ? In.Tamed.StatusAmpBoostShare : 1.0f;
    // With a boost of 3, a tier boost of 0.2 and no falloff or amp share the increase is 0.6, so
    // an uncapped 50 becomes 80. The second number of Burn and Poison takes just a share of this
    // while the tamed rules are on.
    const float Increase = LevelBoost * Boost.TierBoost * Boost.PlaceFalloff * AmpShare;
    const float Cap = GetLevelCap(In, Trait, Index);
    return Cap > 0.0f ? BwSoftScale(Value, 1.0f + Increase, Cap) : Value * (1.0f + Increase);
}

template <class FBoostOf>
void LevelTraits(const FCurveInputs& In, const FBwTowerSpec& Spec, const FBoostOf& BoostOf, FBwTowerStats& Stats)
{
    for (int32 Place = 0; Place < static_cast<int32>(Spec.Traits.size()); ++Place)
    {
        const FBwTowerTrait& Entry = Spec.Traits[static_cast<size_t>(Place)];
        const FTraitBoost Boost = BoostOf(Place);
        // Numbers are read from the stats, raised and written back before the next trait is read,
        // so a later trait sees what earlier ones changed.
        FBwTraitKeyNumbers Numbers = BwReadTraitKeyNumbers(Entry.Trait, Stats);
        for (int32 Index = 0; Index < Numbers.Num; ++Index)
        {
            Numbers.Values[Index] = LevelKeyNumber(In, Entry.Trait, Index, Boost, Numbers.Values[Index]);
        }
        BwSetTraitKeyNumbers(Entry.Trait, Stats, Numbers.AsSpan());
    }
}

void GrowWholeTower(const FCurveInputs& In, const FBwTowerSpec& Spec, FBwTowerStats& Stats)
{
    const float P = In.Power;
    const FBwLevelRules& Levels = In.Levels;
    const float Growth = In.TowerGrowth;
    Stats.Damage *= Growth;
    if (In.bPureSummoner)
    {
        Stats.SummonHealth *= Growth;
    }
    if (Spec.HasTrait(EBwTrait::Sunder))
    {
        Stats.SunderDuration += P * Levels.SunderSecondsPerLevel;
        Stats.SunderArmor += P * Levels.SunderArmorPerLevel;
    }
    if (Spec.HasTrait(EBwTrait::Slow))
    {
        Stats.SlowDuration += P * Levels.SlowSecondsPerLevel * In.SlowGrowth;
    }
    if (Spec.HasTrait(EBwTrait::Detonate))
    {
        Stats.GooSeconds = BwSoftAdd(Stats.GooSeconds, P * Levels.GooSecondsPerLevel, 16.0f);
    }
    if (Spec.HasTrait(EBwTrait::Burn))
    {
        // Ten stacks at 0.34 per level and power 3 gain 1.02, which counts as one whole stack and
        // gives 11.
        Stats.BurnMaxStacks = AddWholeLevels(Stats.BurnMaxStacks, P * Levels.BurnStacksPerLevel);
    }
    if (Spec.HasTrait(EBwTrait::Poison))
    {
        Stats.PoisonMaxStacks = AddWholeLevels(Stats.PoisonMaxStacks, P * Levels.PoisonStacksPerLevel);
    }
    if (Spec.HasTrait(EBwTrait::Summon))
    {
        Stats.SummonMaxCount = AddWholeLevels(Stats.SummonMaxCount, P * Levels.SummonsPerLevel);
    }
}

int64 SaturatingSubtract(const int64 A, const int64 B)
{
    // Negating the smallest int64 would overflow, so the largest value stands in for it.
    return BwSaturatingAdd(A, B == std::numeric_limits<int64>::min() ? std::numeric_limits<int64>::max() : -B);
}

// The gold put into the levels pays itself back over IncomePaybackWaves waves.
void PayBackIncome(const FBwLevelRules& Levels, const FBwTowerSpec& Spec, const int32 Tier,
                   const UBwGameRules* const Rules, FBwTowerStats& Stats)
{
    // The first tier needs no upgrade, hence the plus one: three upgrades end at tier 4. Clamping
    // the size first keeps the result within int32.
    const int32 LastUpgradeTier = static_cast<int32>(std::min<size_t>(Spec.Upgrades.size(), 0x7ffffffe)) + 1;
    // Taking off the cost up to the last upgrade leaves the gold that went into levels alone.
    int64 Gold = SaturatingSubtract(Spec.GetCostToTier(Tier, Rules), Spec.GetCostToTier(LastUpgradeTier, Rules));
    if (Spec.ValueLevels > 0.0f)
    {
        const int64 Base = Spec.LevelCostBase >= 1 ? Spec.LevelCostBase : Spec.GetTotalCost();
        // For levels recorded by merging, the gold is the worth at those levels minus the base
        // they were bought on. That base is the total cost when the spec records none.
        const double Recorded =
            Spec.GetWorthAt(static_cast<double>(Spec.ValueLevels), Levels) - static_cast<double>(Base);
        Gold = BwSaturatingAdd(Gold, BwRoundToInt64(Recorded));
    }
    // The division relies on IncomePaybackWaves being above zero, which bPayback has checked. With
    // 1000 gold over 20 waves and an income of 30, the tower pays 80 a wave.
    const double Income = static_cast<double>(Gold) / static_cast<double>(Levels.IncomePaybackWaves) +
                          static_cast<double>(Stats.IncomePerWave);
    Stats.IncomePerWave = std::min(BwRoundToInt64(Income), MaxIncome);
}
} // namespace BwLevelCurvePrivate

float BwGetLevelPower(const FBwTowerSpec& Spec, const int32 Tier)
{
    // Tiers up to the last upgrade count as zero. With three upgrades, tier 6 and 1.5 value
    // levels, the power is 2 + 1.5 = 3.5. The subtraction runs in int64 so that extreme tiers
    // can't overflow.
    const int64 PastUpgrades = std::max<int64>(int64(Tier) - static_cast<int64>(Spec.Upgrades.size()) - 1, 0);
    return static_cast<float>(PastUpgrades) + std::max(Spec.ValueLevels, 0.0f);
}

FBwLevelCurve::FBwLevelCurve(const FBwTowerSpec& InSpec, const int32 InTier, const UBwGameRules* const InRules)
    : Spec(InSpec), Tier(InTier), Rules(InRules)
{
    using namespace BwLevelCurvePrivate;
    Power = BwGetLevelPower(Spec, Tier);
    // An inactive curve leaves the other members at their defaults, and ApplyTo returns before it
    // touches Rules, which may be null.
    bActive = Rules && Power > 0.0f;
    if (!bActive)
    {
        return;
    }
    const FBwLevelRules& Levels = Rules->Levels;
    Boost = std::pow(Power, Levels.BoostExponent);
    // Below the knee both powers are equal and the crit gets the full boost. With exponent 1, a
    // knee of 10, a share of 0.25 and power 14, it gets 10 + 4 × 0.25 = 11.
    const float Knee = std::pow(std::min(Levels.CritBoostKnee, Power), Levels.BoostExponent);
    CritBoost = Knee + (Boost - Knee) * Levels.CritBoostShare;
    TowerGrowth = std::min(std::pow(1.0f + Levels.DamageGrowth, Power), MaxGrowth);
    // A pure summoner has no attack of its own, so its summons take over the tower's growth.
    bPureSummoner = Spec.Delivery == EBwDelivery::None && Spec.HasTrait(EBwTrait::Summon);
    bPayback = Levels.IncomePaybackWaves > 0.0f && Spec.GetPrimaryTrait() == EBwTrait::Income;
    if (Spec.Generation > 0 && Spec.HasTrait(EBwTrait::Slow))
    {
        // A merged slow grows by the share of the slow it carries.
        SlowGrowth =
            std::pow(std::max(Spec.GetTraitStrength(EBwTrait::Slow, Rules), 0.0001f), Levels.SlowGrowthTierPower);
    }
    const int32 Kept = std::min(static_cast<int32>(Spec.Traits.size()), KeptTraits);
    for (int32 Place = 0; Place < Kept; ++Place)
    {
        Traits[Place] = MakeTraitBoost(Levels, Rules->Merge.ExtraTraitFalloff, Power,
                                       Spec.Traits[static_cast<size_t>(Place)], Place);
    }
}

FBwLevelCurve::FTraitGrowth FBwLevelCurve::GetTraitGrowth(const int32 Place) const
{
    // Place must be a valid index into the spec's traits. From KeptTraits on, the growth is worked
    // out afresh on each call and needs the rules, so this may only run on an active curve.
    if (Place < KeptTraits)
    {
        return Traits[Place];
    }
    return BwLevelCurvePrivate::MakeTraitBoost(Rules->Levels, Rules->Merge.ExtraTraitFalloff, Power,
                                               Spec.Traits[static_cast<size_t>(Place)], Place);
}

FBwTowerStats FBwLevelCurve::Apply(const FBwTowerStats& Stats) const
{
    FBwTowerStats Result = Stats;
    ApplyTo(Result);
    return Result;
}

void FBwLevelCurve::ApplyTo(FBwTowerStats& Result) const
{
    using namespace BwLevelCurvePrivate;
    if (!bActive)
    {
        return;
    }
    FCurveInputs In{Rules->Levels, Rules->Tamed};
    In.Power = Power;
    In.Boost = Boost;
    In.CritBoost = CritBoost;
    In.bPureSummoner = bPureSummoner;
    In.bPayback = bPayback;
    In.SlowGrowth = SlowGrowth;
    In.TowerGrowth = TowerGrowth;
    // Traits come before the whole tower, so that a number touched by both steps is multiplied
    // first and added to afterwards. The other way round, the flat gains would be boosted too.
    LevelTraits(
        In, Spec, [this](const int32 Place) { return GetTraitGrowth(Place); }, Result);
    GrowWholeTower(In, Spec, Result);
    // LevelKeyNumber left the income alone when this flag is set, so the payback is its only gain
    // from the levels.
    if (In.bPayback)
    {
        PayBackIncome(Rules->Levels, Spec, Tier, Rules, Result);
    }
}

FBwTowerStats BwApplyLevelCurve(const FBwTowerStats& Stats, const FBwTowerSpec& Spec, const int32 Tier,
                                const UBwGameRules* const Rules)
{
    return FBwLevelCurve(Spec, Tier, Rules).Apply(Stats);
}
