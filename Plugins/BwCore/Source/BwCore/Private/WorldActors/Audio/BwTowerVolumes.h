#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"

class ABwTowerBase;

// A tower kind's key: the look alone without a second look, else Look | ((SecondLook + 1) << 4), so every look and
// every ordered pair of looks is a kind of its own. The second look is ignored unless bHasSecondLook.
int32 BwTowerKindKey(EBwTowerRole Look, bool bHasSecondLook, EBwTowerRole SecondLook);

// The local player's own tower sound volumes for the match in progress: one tower turned down or muted, or every
// tower of a kind (those built later too). Held by the player controller, not saved. Volumes lie in 0..1, and a
// tower or kind without an entry is at full volume: no entry ever holds 1 or more. A tower is named by its
// simulation id; id 0 (a tower that has none yet) is never stored.
struct FBwTowerVolumes
{
    // A kind is a look together with its second look: the look alone, or (second look + 1) x 16 + look. The
    // second look is ignored unless bHasSecondLook.
    static int32 KindOf(EBwTowerRole Look, bool bHasSecondLook = false,
                        EBwTowerRole SecondLook = EBwTowerRole::SingleTarget)
    {
        return BwTowerKindKey(Look, bHasSecondLook, SecondLook);
    }

    // The stored volume; 1 without an entry (and for id 0).
    float GetKindVolume(int32 Kind) const;
    float GetTowerVolume(int32 TowerId) const;
    // Clamped to 0..1; full volume removes the entry. Nothing for tower id 0.
    void SetKindVolume(int32 Kind, float Volume);
    void SetTowerVolume(int32 TowerId, float Volume);
    // Every tower and kind back at full volume.
    void Reset();
    // A merged tower is heard at the quietest of the towers it was made from (1 without any); remembered under its
    // own id when below 1 and the id isn't 0.
    float InheritMerged(int32 TowerId, const TArray<int32>& PartIds);
    // A tower leaving play leaves the volume it was heard at (the quieter of its own and its kind's) under its
    // id, for the tower merged from it. Nothing while every volume is full or for a tower without an id.
    void KeepOnEndPlay(const ABwTowerBase& Tower);

    // By the tower itself, as the sound focus window and the mute clicks set them. The tower's own volume first
    // keeps an inherited volume, then stores the new one; full volume also forgets the entries of the towers it
    // was merged from, so it doesn't inherit a quiet one again. A kind volume needs the tower's spec (nothing
    // while it has no traits).
    void SetTowerVolume(const ABwTowerBase& Tower, float Volume);
    void SetKindVolume(const ABwTowerBase& Tower, float Volume);
    // The same store by key and id, under the names the HUD's windows use.
    void SetKindVolumeByKey(const int32 Kind, const float Volume) { SetKindVolume(Kind, Volume); }
    void SetTowerVolumeById(const int32 TowerId, const float Volume) { SetTowerVolume(TowerId, Volume); }
    float TowerVolumeById(const int32 TowerId) const { return GetTowerVolume(TowerId); }
    float InheritFromParts(const int32 TowerId, const TArray<int32>& PartIds)
    {
        return InheritMerged(TowerId, PartIds);
    }

    TMap<int32, float> TowerVolumes;
    TMap<int32, float> KindVolumes;
};

// The tower's kind (FBwTowerVolumes::KindOf of its spec's looks).
int32 BwTowerKindOf(const ABwTowerBase& Tower);
// The tower's own volume: its entry, else the quietest of the towers it was merged from (then remembered under its
// id), 1 without either.
float BwTowerVolumeSetting(FBwTowerVolumes& Volumes, const ABwTowerBase& Tower);
// Its kind's volume; 1 for a tower whose spec has no traits (not yet arrived).
float BwTowerKindVolume(const FBwTowerVolumes& Volumes, const ABwTowerBase& Tower);
// The volume stored for a kind key, 1 without an entry.
inline float BwTowerKindVolumeSetting(const FBwTowerVolumes& Volumes, const int32 KindKey)
{
    return Volumes.GetKindVolume(KindKey);
}
// The factor the tower's sounds play at: the quieter of its own volume and its kind's, 1 while nothing is turned
// down.
float BwTowerSoundFactor(FBwTowerVolumes& Volumes, const ABwTowerBase& Tower);
