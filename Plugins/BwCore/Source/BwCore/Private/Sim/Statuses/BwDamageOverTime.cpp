#include "Sim/Statuses/BwDamageOverTime.h"

#include "Math/MathUtility.h"
#include "TowerNumbers/BwStatusCurve.h"

float FBwDamageOverTime::GetAmp(const FBwStatusCurve& Curve) const
{
    return 1.0f + BwApplyStatusCurve(static_cast<float>(Stacks) * AmpPerStack, Curve);
}

int32 FBwDamageOverTime::AddDose(const float InDamagePerSecond, const float InAmpPerStack, const int32 Added,
                                 const int32 Cap, const int32 SourceTowerId, const double InEndTime)
{
    const int32 OldStacks = Stacks;
    if (OldStacks <= 0)
    {
        DamagePerSecond = InDamagePerSecond;
        AmpPerStack = InAmpPerStack;
    }
    else
    {
        DamagePerSecond = FMath::Max(DamagePerSecond, InDamagePerSecond);
        AmpPerStack = FMath::Max(AmpPerStack, InAmpPerStack);
    }
    Stacks = FMath::Min(OldStacks + FMath::Max(Added, 1), FMath::Max(Cap, 1));
    TowerId = SourceTowerId;
    EndTime = InEndTime;
    return OldStacks;
}

bool FBwDamageOverTime::ShareFrom(const FBwDamageOverTime& From, const int32 SourceTowerId, const double Now)
{
    if (From.Stacks <= 0 || From.EndTime <= Now)
    {
        return false;
    }
    const bool bFresh = Stacks <= 0;
    DamagePerSecond = bFresh ? From.DamagePerSecond : FMath::Max(DamagePerSecond, From.DamagePerSecond);
    AmpPerStack = bFresh ? From.AmpPerStack : FMath::Max(AmpPerStack, From.AmpPerStack);
    Stacks = FMath::Max(Stacks, From.Stacks);
    EndTime = bFresh ? From.EndTime : FMath::Max(EndTime, From.EndTime);
    TowerId = SourceTowerId;
    return true;
}

void FBwDamageOverTime::Expire()
{
    Stacks = 0;
    AmpPerStack = 0.0f;
    Ticks = 0;
}

void FBwDamageOverTime::Remove()
{
    Expire();
    EndTime = 0.0;
}
