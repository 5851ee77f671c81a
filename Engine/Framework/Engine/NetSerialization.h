#pragma once

#include "Containers/Containers.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "UObject/ObjectMacros.h"

#include "NetSerialization.generated.h"

// Vectors that the net layer sends rounded: to whole units, to a tenth or to a hundredth of a unit. In memory
// they are plain vectors, so the sender keeps its exact values; only the wire form is rounded.
USTRUCT()
struct FVector_NetQuantize : public FVector
{
    GENERATED_BODY()

    FVector_NetQuantize() = default;
    FVector_NetQuantize(const FVector& InVector) : FVector(InVector) {}
    FVector_NetQuantize(const double InX, const double InY, const double InZ) : FVector(InX, InY, InZ) {}
};

USTRUCT()
struct FVector_NetQuantize10 : public FVector
{
    GENERATED_BODY()

    FVector_NetQuantize10() = default;
    FVector_NetQuantize10(const FVector& InVector) : FVector(InVector) {}
    FVector_NetQuantize10(const double InX, const double InY, const double InZ) : FVector(InX, InY, InZ) {}
};

USTRUCT()
struct FVector_NetQuantize100 : public FVector
{
    GENERATED_BODY()

    FVector_NetQuantize100() = default;
    FVector_NetQuantize100(const FVector& InVector) : FVector(InVector) {}
    FVector_NetQuantize100(const double InX, const double InY, const double InZ) : FVector(InX, InY, InZ) {}
};

// Where a replicated actor stands, as its server sends it when the actor replicates its movement.
USTRUCT()
struct FRepMovement
{
    GENERATED_BODY()

    UPROPERTY() FVector_NetQuantize100 Location;
    UPROPERTY() FRotator Rotation;
};

// One entry of a fast array (FFastArraySerializer): the ids the net layer matches entries by. Not reflected,
// so saves and assets never see them; copies of the entry keep them.
USTRUCT()
struct FFastArraySerializerItem
{
    GENERATED_BODY()

    // Unique within its array once the entry has been marked; INDEX_NONE before.
    BW_NOT_REFLECTED int32 ReplicationID = INDEX_NONE;
    // Raised each time the entry is marked changed: a connection that saw an older key gets the entry again.
    BW_NOT_REFLECTED int32 ReplicationKey = INDEX_NONE;
};

// A replicated list sent as changes: a structure derived from this with one TArray of entries derived from
// FFastArraySerializerItem. Only entries added, marked changed (MarkItemDirty) or removed since a connection
// last had the list travel to it, and each side learns of adds, changes and removes as such.
USTRUCT()
struct FFastArraySerializer
{
    GENERATED_BODY()

    FFastArraySerializer() = default;
    FFastArraySerializer(const FFastArraySerializer&) = default;
    FFastArraySerializer& operator=(const FFastArraySerializer&) = default;
    virtual ~FFastArraySerializer() = default;

    // The entry is new or changed: it gets an id when it has none, and a new key.
    void MarkItemDirty(FFastArraySerializerItem& Item);
    // Entries were removed (or changed without MarkItemDirty): the list is looked at again.
    void MarkArrayDirty() { ++ArrayReplicationKey; }

    // On the receiving side, after the entries at these indices arrived new or changed, and before those
    // removed go (indices into the list as it stands at that moment; FinalSize is its size after the change).
    virtual void PostReplicatedAdd(const TArray<int32>& AddedIndices, int32 FinalSize);
    virtual void PostReplicatedChange(const TArray<int32>& ChangedIndices, int32 FinalSize);
    virtual void PreReplicatedRemove(const TArray<int32>& RemovedIndices, int32 FinalSize);

    BW_NOT_REFLECTED int32 IDCounter = 0;
    BW_NOT_REFLECTED int32 ArrayReplicationKey = 0;
};
