/*
 * Compares the ground before and after a plan on a deep copy: count the cut-off probes, exchange
 * the blockers, rebuild the cost field if that marked it changed, and count again.
 */
#include "Sim/Movement/BwGroundGrid.h"

namespace BwGroundGridWallOff
{
// Planned towers are counted in under keys no tower or obstacle uses.
constexpr uint64 FirstPlannedKey = uint64{1} << 60;
} // namespace BwGroundGridWallOff

FBwWallOffCheck FBwGroundGrid::TestWallOff(const TArray<FBwPlannedSpot>& Spots, const TArray<uint64>& IgnoredKeys,
                                           const TArray<FVector2D>& Probes) const
{
    FBwWallOffCheck Check;
    Check.Probes = static_cast<int32>(Probes.size());
    FBwGroundGrid Copy = *this;
    if (Copy.bDirty)
    {
        Copy.Rebuild();
    }
    Check.CutOffBefore = Copy.CountCutOffPoints(Probes);
    for (const uint64 Key : IgnoredKeys)
    {
        Copy.RemoveBlocker(Key);
    }
    for (size_t Index = 0; Index < Spots.size(); ++Index)
    {
        Copy.AddBlocker(BwGroundGridWallOff::FirstPlannedKey + Index, Spots[Index].Location, Spots[Index].Radius);
    }
    // The second count reads the stored costs, so without this rebuild it would still see the
    // ground before the plan.
    if (Copy.bDirty)
    {
        Copy.Rebuild();
    }
    Check.CutOffAfter = Copy.CountCutOffPoints(Probes);
    return Check;
}
