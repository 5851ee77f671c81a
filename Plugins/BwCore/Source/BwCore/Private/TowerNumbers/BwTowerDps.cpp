#include "TowerNumbers/BwTowerDps.h"

#include "TowerNumbers/BwCascadeDps.h"

FBwTowerDps BwTowerDps(const FBwTowerSpec& Spec, const FBwTowerStats& Stats, const FBwDpsTarget Target,
                       const float RateScale, const UBwGameRules* const Rules)
{
    const FBwTowerDps Estimate = BwEstimateTowerDps(Spec, Stats, Target, RateScale, Rules);
    const FBwTowerDps Cascade = BwEstimateCascadeDps(Spec, Stats, Target, RateScale, Rules, Estimate.CrowdSize);
    return BwAddCascadeDps(Estimate, Cascade);
}

FBwTowerDps BwAddCascadeDps(const FBwTowerDps& Estimate, const FBwTowerDps& Cascade)
{
    FBwTowerDps Result = Estimate;
    Result.CascadeSingle = 0.0f;
    Result.CascadeGroup = 0.0f;
    if (!(Cascade.Single > 0.0f) && !(Cascade.Group > 0.0f) && !(Cascade.Crowd > 0.0f))
    {
        return Result;
    }
    Result.CascadeSingle = Cascade.Single;
    Result.CascadeGroup = Cascade.Group;
    Result.Start += Estimate.Single > 0.0f ? Cascade.Single * Estimate.Start / Estimate.Single : Cascade.Single;
    Result.Single += Cascade.Single;
    Result.Crowd += Cascade.Crowd;
    Result.Group += Cascade.Group;
    return Result;
}
