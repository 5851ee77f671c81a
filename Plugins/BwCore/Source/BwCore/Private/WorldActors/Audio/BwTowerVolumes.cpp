/*
 * Keeps a sparse store of volumes below 1, per tower id and per kind key, and answers how loud a
 * tower sounds as the smaller of the two. Reading a tower's own volume can write: on a miss it
 * falls back to the ids the tower was merged from and stores the quietest, which is why those
 * readers take the store by non-const reference. A part's kind volume reaches the merged tower
 * only if KeepOnEndPlay has stored it under the part's id before the merged tower is first asked.
 */
#include "WorldActors/Audio/BwTowerVolumes.h"

#include "Math/MathUtility.h"
#include "Rules/BwTowerSpec.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>

namespace BwTowerVolumesPrivate
{
// A kind with a second look sits above the sixteen looks alone.
constexpr int32 SecondLookStride = 16;

float Find(const TMap<int32, float>& Volumes, const int32 Key)
{
    const auto Found = Volumes.find(Key);
    return Found != Volumes.end() ? Found->second : 1.0f;
}

void Store(TMap<int32, float>& Volumes, const int32 Key, const float Volume)
{
    const float Clamped = FMath::Clamp(Volume, 0.0f, 1.0f);
    // Erasing at full volume keeps both maps empty while nothing is turned down, which the early
    // returns below test for.
    if (Clamped >= 1.0f)
    {
        Volumes.erase(Key);
    }
    else
    {
        Volumes[Key] = Clamped;
    }
}

// A kind's volume counts only once there are kind volumes and the tower's spec has arrived.
bool KindCounts(const FBwTowerVolumes& Volumes, const ABwTowerBase& Tower)
{
    return !Volumes.KindVolumes.empty() && !Tower.Spec.Traits.empty();
}
} // namespace BwTowerVolumesPrivate

int32 BwTowerKindKey(const EBwTowerRole Look, const bool bHasSecondLook, const EBwTowerRole SecondLook)
{
    const int32 First = static_cast<int32>(Look);
    // Adding 1 keeps a second look of value 0 apart from having none: look 3 with second look 0
    // gives 19, look 3 alone gives 3.
    return bHasSecondLook ? (static_cast<int32>(SecondLook) + 1) * BwTowerVolumesPrivate::SecondLookStride + First
                          : First;
}

float FBwTowerVolumes::GetKindVolume(const int32 Kind) const
{
    return BwTowerVolumesPrivate::Find(KindVolumes, Kind);
}

float FBwTowerVolumes::GetTowerVolume(const int32 TowerId) const
{
    return TowerId != 0 ? BwTowerVolumesPrivate::Find(TowerVolumes, TowerId) : 1.0f;
}

void FBwTowerVolumes::SetKindVolume(const int32 Kind, const float Volume)
{
    BwTowerVolumesPrivate::Store(KindVolumes, Kind, Volume);
}

void FBwTowerVolumes::SetTowerVolume(const int32 TowerId, const float Volume)
{
    if (TowerId != 0)
    {
        BwTowerVolumesPrivate::Store(TowerVolumes, TowerId, Volume);
    }
}

void FBwTowerVolumes::Reset()
{
    TowerVolumes.clear();
    KindVolumes.clear();
}

float FBwTowerVolumes::InheritMerged(const int32 TowerId, const TArray<int32>& PartIds)
{
    float Quietest = 1.0f;
    for (const int32 Part : PartIds)
    {
        Quietest = std::min(Quietest, GetTowerVolume(Part));
    }
    if (Quietest < 1.0f && TowerId != 0)
    {
        TowerVolumes[TowerId] = Quietest;
    }
    return Quietest;
}

void FBwTowerVolumes::KeepOnEndPlay(const ABwTowerBase& Tower)
{
    if ((TowerVolumes.empty() && KindVolumes.empty()) || Tower.SimId == 0)
    {
        return;
    }
    // The kind's volume is folded into the tower's own entry here, because the merged tower may be
    // of another kind: own 0.8 and kind 0.5 leave 0.5 under this id.
    const float Heard = BwTowerSoundFactor(*this, Tower);
    if (Heard < 1.0f)
    {
        TowerVolumes[Tower.SimId] = Heard;
    }
}

void FBwTowerVolumes::SetTowerVolume(const ABwTowerBase& Tower, const float Volume)
{
    BwTowerVolumeSetting(*this, Tower);
    SetTowerVolume(Tower.SimId, Volume);
    if (Volume >= 1.0f)
    {
        // The tower's own entry is gone by now, so the next read looks at the parts; leaving
        // theirs would bring the quiet volume back.
        for (const int32 Part : Tower.MergedFromIds)
        {
            TowerVolumes.erase(Part);
        }
    }
}

void FBwTowerVolumes::SetKindVolume(const ABwTowerBase& Tower, const float Volume)
{
    if (!Tower.Spec.Traits.empty())
    {
        SetKindVolume(BwTowerKindOf(Tower), Volume);
    }
}

int32 BwTowerKindOf(const ABwTowerBase& Tower)
{
    return FBwTowerVolumes::KindOf(Tower.Spec.Look, Tower.Spec.bHasSecondaryLook, Tower.Spec.SecondaryLook);
}

float BwTowerVolumeSetting(FBwTowerVolumes& Volumes, const ABwTowerBase& Tower)
{
    if (Volumes.TowerVolumes.empty())
    {
        return 1.0f;
    }
    if (Tower.SimId != 0)
    {
        const auto Own = Volumes.TowerVolumes.find(Tower.SimId);
        // An own entry wins even over a quieter part: own 0.9 and part 0.2 give 0.9.
        if (Own != Volumes.TowerVolumes.end())
        {
            return Own->second;
        }
    }
    return Volumes.InheritMerged(Tower.SimId, Tower.MergedFromIds);
}

float BwTowerKindVolume(const FBwTowerVolumes& Volumes, const ABwTowerBase& Tower)
{
    return BwTowerVolumesPrivate::KindCounts(Volumes, Tower) ? Volumes.GetKindVolume(BwTowerKindOf(Tower)) : 1.0f;
}

float BwTowerSoundFactor(FBwTowerVolumes& Volumes, const ABwTowerBase& Tower)
{
    if (Volumes.TowerVolumes.empty() && Volumes.KindVolumes.empty())
    {
        return 1.0f;
    }
    return std::min(BwTowerVolumeSetting(Volumes, Tower), BwTowerKindVolume(Volumes, Tower));
}
