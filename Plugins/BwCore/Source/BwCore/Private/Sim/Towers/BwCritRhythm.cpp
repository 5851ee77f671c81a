/*
 * Decides crits without keeping state: the caller supplies the running count, and the stats only
 * set the period passed to BwIsEveryNth.
 */
#include "Sim/Towers/BwCritRhythm.h"

#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "Sim/State/BwLookups.h"

namespace BwCritRhythmPrivate
{
constexpr float CritRateFloor = 0.0001f;
} // namespace BwCritRhythmPrivate

bool BwIsCritInRhythm(const FBwTowerSpec& Spec, const FBwTowerStats& Stats, const int64 Count)
{
    if (!Spec.HasTrait(EBwTrait::Crit))
    {
        return false;
    }
    const float Interval = static_cast<float>(Stats.CritInterval);
    // Interval 5 at rate 2 gives 2.5, kept fractional; the floor prevents division by a zero rate.
    const float Period = Stats.CritRate > BwCritRhythmPrivate::CritRateFloor ? Interval / Stats.CritRate : Interval;
    return BwIsEveryNth(Count, Period);
}
