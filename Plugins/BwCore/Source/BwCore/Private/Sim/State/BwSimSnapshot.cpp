/*
 * Saves and loads the simulation through one code path, the archive's direction deciding which.
 * After a load, values out of range are replaced and noted as refusals, and caches built from the
 * old values are dropped.
 */
#include "Sim/State/BwSimSnapshot.h"

#include "Rules/BwBoundedSerialize.h"
#include "Serialization/Archive.h"

void FBwMouthSlot::Serialize(FArchive& Ar)
{
    BwSerializeRecord(Ar, *this);
}

void FBwSimSummon::Serialize(FArchive& Ar)
{
    BwSerializeRecord(Ar, *this);
}

void FBwBurningPatch::Serialize(FArchive& Ar)
{
    BwSerializeRecord(Ar, *this);
}

void FBwConfettiPatch::Serialize(FArchive& Ar)
{
    BwSerializeRecord(Ar, *this);
}

void FBwSimTower::Serialize(FArchive& Ar)
{
    BwSerializeRecord(Ar, *this);
    // Saving stops here, so writing a snapshot leaves the tower unchanged.
    if (!Ar.IsLoading())
    {
        return;
    }
    // The mode indexes tables: one the game doesn't have is refused, and the tower targets the first enemy.
    if (static_cast<uint8>(TargetingMode) > static_cast<uint8>(EBwTargetingMode::GuardedLast))
    {
        BwNoteSerialRefusal(FString::Printf("a targeting mode of %d", static_cast<int32>(TargetingMode)));
        TargetingMode = EBwTargetingMode::First;
    }
    // Counted on from the present value, so that a holder of the earlier revision sees a
    // difference.
    ++SpecRevision;
    ++ShownRevision;
    CachedTier = -1;
    AuraSourceCache.Empty();
    ReachSourceCache.Empty();
    TouchCache.Empty();
}

void BwSerializeSimSnapshot(FArchive& Ar, FBwSimState& State)
{
    // One visit order serves both directions, so reordering the list changes the stored layout.
    BwVisitSimSnapshotFields([&Ar, &State](auto Field) { BwSerializeEntry(Ar, State.*Field); });
    if (!Ar.IsLoading())
    {
        return;
    }
    if (State.LivesEarnedByEating < 0)
    {
        BwNoteSerialRefusal(FString::Printf("%d lives earned by eating", State.LivesEarnedByEating));
        State.LivesEarnedByEating = 0;
    }
    // Marks the tower set as changed, as adding or moving a tower does.
    ++State.TowerVersion;
}
