/*
 * Merges a running status into another enemy's and clears one that has ended or been cured.
 */
#include "Sim/Statuses/BwDamageOverTime.h"

#include "Math/MathUtility.h"

bool FBwDamageOverTime::ShareFrom(const FBwDamageOverTime& From, const int32 SourceTowerId, const double Now)
{
    if (From.Stacks <= 0 || From.EndTime <= Now)
    {
        return false;
    }
    // The rate and end survive Expire, so a status without stacks must take the giver's numbers
    // rather than compare with its own leftovers.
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
