/*
 * Joins two separate damage estimates, the model's and the cascade's, into one set of figures, and
 * works out how much of a damage-over-time stack a card counts. The joining step is its own
 * function, so a caller that already holds both estimates can add them without running either
 * again.
 */
#include "TowerNumbers/BwTowerDps.h"

#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "TowerNumbers/BwCascadeDps.h"
#include "TowerNumbers/BwTraitTexts.h"

#include <algorithm>

FBwTowerDps BwTowerDps(const FBwTowerSpec& Spec, const FBwTowerStats& Stats, const FBwDpsTarget Target,
                       const float RateScale, const UBwGameRules* const Rules)
{
    const FBwTowerDps Estimate = BwEstimateTowerDps(Spec, Stats, Target, RateScale, Rules);
    // Needs the first estimate's CrowdSize, so the order of these two calls is fixed.
    const FBwTowerDps Cascade = BwEstimateCascadeDps(Spec, Stats, Target, RateScale, Rules, Estimate.CrowdSize);
    return BwAddCascadeDps(Estimate, Cascade);
}

FBwTowerDps BwAddCascadeDps(const FBwTowerDps& Estimate, const FBwTowerDps& Cascade)
{
    FBwTowerDps Result = Estimate;
    Result.CascadeSingle = 0.0f;
    Result.CascadeGroup = 0.0f;
    // Written as negated comparisons so that a NaN counts as nothing, like zero or a negative
    // figure.
    if (!(Cascade.Single > 0.0f) && !(Cascade.Group > 0.0f) && !(Cascade.Crowd > 0.0f))
    {
        return Result;
    }
    Result.CascadeSingle = Cascade.Single;
    Result.CascadeGroup = Cascade.Group;
    // Keeps the ratio of Start to Single: with Start 50, Single 100 and a cascade Single of 20,
    // Start gains 10, giving 60 to 120.
    Result.Start += Estimate.Single > 0.0f ? Cascade.Single * Estimate.Start / Estimate.Single : Cascade.Single;
    Result.Single += Cascade.Single;
    Result.Crowd += Cascade.Crowd;
    Result.Group += Cascade.Group;
    return Result;
}

float BwCardStackPayShare(const EBwStackPay Pay, const FBwTowerSpec& Spec, const FBwTowerStats& Stats,
                          const UBwGameRules* const Rules)
{
    switch (Pay)
    {
    case EBwStackPay::Half:
        return 0.5f;
    case EBwStackPay::Detonated:
    {
        const bool bDetonator = Spec.HasTrait(EBwTrait::Detonate);
        const float Strength =
            bDetonator ? std::clamp(Spec.GetTraitStrength(EBwTrait::Detonate, Rules), 0.0f, 1.0f) : 1.0f;
        const float Burst = BwSoftenScale(bDetonator ? Stats.DetonateBonus : FBwTowerStats().DetonateBonus);
        // Strength blends the burst payout with a plain one: Burst 1 and Strength 0.5 give 2 x 0.5
        // + 0.5 = 1.5, so the share is 0.25 + 0.75 x 1.5 = 1.375. At Strength 0 the share is
        // exactly 1.
        return 0.25f + 0.75f * ((Burst + 1.0f) * Strength + (1.0f - Strength));
    }
    case EBwStackPay::Whole:
    default:
        return 1.0f;
    }
}
