#include "TowerNumbers/BwStatModifier.h"

#include "Rules/BwStatsByName.h"
#include "Rules/BwTowerStats.h"
#include "TowerNumbers/BwSoftCaps.h"

namespace BwStatModifierPrivate
{
// A negative amount deepens the slow softly toward the deepest slow; a positive one weakens it in full.
float ModifySlowMultiplier(const float Multiplier, const float Amount)
{
    if (Amount >= 0.0f)
    {
        return Multiplier + Amount;
    }
    const float MaxSlowDepth = BwGetStatMax(EBwStat::SlowDepth);
    const float Room = MaxSlowDepth - (1.0f - Multiplier);
    const float Depth = MaxSlowDepth - Room * Room / (Room - Amount);
    return 1.0f - Depth;
}
} // namespace BwStatModifierPrivate

void ApplyModifier(FBwTowerStats& Stats, const EBwStat Stat, const float Amount)
{
    const float Value = Stats.GetStat(Stat);
    switch (Stat)
    {
    case EBwStat::NovaFreezeDuration:
        Stats.SetStat(Stat, BwSoftAdd(Value, Amount, BwGetStatMax(EBwStat::NovaFreezeDuration)));
        break;
    case EBwStat::SlowMultiplier:
        // A slow at or past the deepest isn't deepened further, and keeps the value it has.
        if (Amount < 0.0f && Value <= BwGetStatMin(EBwStat::SlowMultiplier))
        {
            break;
        }
        Stats.SetStat(Stat, BwStatModifierPrivate::ModifySlowMultiplier(Value, Amount));
        break;
    default:
        Stats.SetStat(Stat, Value + Amount);
        break;
    }
}
