/*
 * Measures a tower on six axes and squeezes each measure into a weight from 0 towards 1. Damage
 * and crowd come from the DPS estimates, range is read straight from the stats, and the helpers
 * here work out speed, control and support from the traits and stats. The measures then meet their
 * names and half points by index.
 */
#include "TowerNumbers/BwRoleWeights.h"

#include "Rules/BwGameRules.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "TowerNumbers/BwCascadeDps.h"
#include "TowerNumbers/BwEffectiveDamage.h"
#include "TowerNumbers/BwTraitTexts.h"

#include <algorithm>

namespace BwRoleWeightsPrivate
{
struct FAxis
{
    const char* Name;
    float HalfPoint;
};

// The order is bound to the Measures indices 0 to 5 in BwDescribeTowerRoles; moving an entry here
// alone would weigh a measure against another axis's half point.
constexpr FAxis Axes[BwRoleAxisCount] = {{"Damage", 35.0f}, {"Crowd", 90.0f},  {"Range", 1000.0f},
                                         {"Speed", 1.0f},   {"Control", 0.5f}, {"Support", 0.35f}};

float Speed(const FBwTowerSpec& Spec, const FBwTowerStats& Stats, const UBwGameRules* const Rules,
            const float RateScale)
{
    if (Spec.Delivery != EBwDelivery::None)
    {
        const float Ramp = Spec.HasTrait(EBwTrait::Ramp) ? 1.0f + Stats.RampMaxBonus : 1.0f;
        // The lower bound on the interval keeps a zero from dividing.
        float Rate = Ramp * RateScale / std::max(Stats.FireInterval, 1e-4f);
        if (Rules && Rules->Tamed.bOn && Rules->Tamed.FireFloorSeconds > 0.0f)
        {
            // A fire floor of 0.1 s caps the rate at 10 a second, ramp and rate scale included.
            // Summoners below don't pass through this cap.
            Rate = std::min(Rate, 1.0f / Rules->Tamed.FireFloorSeconds);
        }
        return Rate;
    }
    return Spec.HasTrait(EBwTrait::Summon) ? RateScale / std::max(Stats.SummonInterval, 0.05f) : 0.0f;
}

// Adds the share of speed a slow takes away to the share of time a nova freezes, weighted by the
// chill strength. A slow multiplier of 0.6 gives 0.4; a 1 s freeze every 4 s at strength 0.6 adds
// 0.15, for 0.55 in all.
float Control(const FBwTowerSpec& Spec, const FBwTowerStats& Stats, const UBwGameRules* const Rules)
{
    float Value = Spec.HasTrait(EBwTrait::Slow) ? 1.0f - Stats.SlowMultiplier : 0.0f;
    if (Spec.HasTrait(EBwTrait::FrostNova) && Stats.NovaSeconds > 0.0f)
    {
        const float Chill = Rules ? Rules->NovaChillStrength : 0.6f;
        Value += std::min(Stats.NovaFreezeDuration / Stats.NovaSeconds, 1.0f) * Chill;
    }
    return Value;
}

// Sums bonuses of different units, so the factors bring them to a like size: an income of 20 a
// wave counts 0.2, as does a sunder of 10 armor.
float Support(const FBwTowerSpec& Spec, const FBwTowerStats& Stats)
{
    float Value = 0.0f;
    Value += Spec.HasTrait(EBwTrait::Aura) ? Stats.FireRateBonus : 0.0f;
    Value += Spec.HasTrait(EBwTrait::Reach) ? Stats.RangeBonus : 0.0f;
    Value += Spec.HasTrait(EBwTrait::Detonate) ? BwSoftenScale(Stats.DetonateBonus) : 0.0f;
    if (Spec.HasTrait(EBwTrait::Income))
    {
        Value += static_cast<float>(Stats.IncomePerWave) * 0.01f + Stats.IncomeLeech;
    }
    Value += Spec.HasTrait(EBwTrait::Sunder) ? Stats.SunderArmor * 0.02f : 0.0f;
    return Value;
}
} // namespace BwRoleWeightsPrivate

TArray<FBwRoleWeight> BwDescribeTowerRoles(const FBwTowerSpec& Spec, const FBwTowerStats& Stats,
                                           const UBwGameRules* const Rules, const float RateScale)
{
    using namespace BwRoleWeightsPrivate;
    // Starts at zero, so a tower that is no fighter keeps 0 for damage and crowd.
    float Measures[BwRoleAxisCount] = {};
    if (Spec.IsFighter())
    {
        const FBwDpsTarget Plain{0.0f, 0.2f, 0.0f, 1.0f};
        const FBwTowerDps Estimate = BwEstimateTowerDps(Spec, Stats, Plain, RateScale, Rules);
        Measures[0] = Estimate.Single;
        Measures[1] = Estimate.Group;
        // Needs the first estimate's crowd size, so it has to come after it.
        const FBwTowerDps Cascade = BwEstimateCascadeDps(Spec, Stats, Plain, RateScale, Rules, Estimate.CrowdSize);
        if (Cascade.Single > 0.0f || Cascade.Group > 0.0f || Cascade.Crowd > 0.0f)
        {
            Measures[0] += Cascade.Single;
            Measures[1] += Cascade.Group;
        }
    }
    Measures[2] = Stats.Range;
    Measures[3] = Speed(Spec, Stats, Rules, RateScale);
    Measures[4] = Control(Spec, Stats, Rules);
    Measures[5] = Support(Spec, Stats);

    TArray<FBwRoleWeight> Weights;
    Weights.reserve(BwRoleAxisCount);
    for (int32 Axis = 0; Axis < BwRoleAxisCount; ++Axis)
    {
        FBwRoleWeight Weight;
        Weight.Name = Axes[Axis].Name;
        Weight.HalfPoint = Axes[Axis].HalfPoint;
        // Written as a test for greater than 0 so that NaN becomes 0 as well as negative values.
        Weight.Value = Measures[Axis] > 0.0f ? Measures[Axis] : 0.0f;
        // Half points are above 0, so this never divides by zero. Damage of 35 weighs 0.5 and 105
        // weighs 0.75.
        Weight.Weight = Weight.Value / (Weight.HalfPoint + Weight.Value);
        Weights.push_back(Weight);
    }
    return Weights;
}
