#include "TowerNumbers/BwStatModifier.h"

#include "Rules/BwTowerStats.h"
#include "TowerNumbers/BwSoftCaps.h"

namespace BwStatModifierPrivate
{
// The deepest a slow may go (a multiplier of 0.35).
constexpr float MaxSlowDepth = 0.65f;

// A negative amount deepens the slow softly toward the deepest slow; a positive one weakens it in full.
float ModifySlowMultiplier(const float Multiplier, const float Amount)
{
    if (Amount >= 0.0f)
    {
        return Multiplier + Amount;
    }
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
        Stats.SetStat(Stat, BwSoftAdd(Value, Amount, 0.96f));
        break;
    case EBwStat::SlowMultiplier:
        // A slow at or past the deepest isn't deepened further, and keeps the value it has.
        if (Amount < 0.0f && Value <= 1.0f - BwStatModifierPrivate::MaxSlowDepth)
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
