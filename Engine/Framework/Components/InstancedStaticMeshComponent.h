#pragma once

#include "Components/StaticMeshComponent.h"
#include "Containers/Containers.h"
#include "Math/Transform.h"

#include <span>

#include "InstancedStaticMeshComponent.generated.h"

// One copy of the mesh: its transform in the component's own space.
USTRUCT()
struct FInstancedStaticMeshInstanceData
{
    GENERATED_BODY()

    UPROPERTY() FTransform Transform;
};

// Many copies of one mesh, drawn together: each instance has a transform and NumCustomDataFloats floats of
// custom data (zero when added) that its material reads. Instances are numbered in order; removing one moves
// the later ones down. Transforms are given in the component's own space, or in the world with bWorldSpace
// (turned into the component's space with its transform at that moment). Works registered or not: an
// unregistered component's transform is the identity unless set. Each instance collides as its own body (the
// hit's Item).
UCLASS()
class UInstancedStaticMeshComponent : public UStaticMeshComponent
{
    GENERATED_BODY()
public:
    // Custom data per instance beyond this is refused.
    static constexpr int32 MaxCustomDataFloats = 256;

    // The new instance's index.
    int32 AddInstance(const FTransform& InstanceTransform, bool bWorldSpace = false);
    // The new instances' indices when asked for, else an empty list. Navigation is not updated (there is none).
    TArray<int32> AddInstances(const TArray<FTransform>& InstanceTransforms, bool bShouldReturnIndices,
                               bool bWorldSpace = false, bool bUpdateNavigation = true);
    // False for an index it doesn't have.
    bool RemoveInstance(int32 InstanceIndex);
    // Each index once, from the highest down, whatever order the list has (the flag says what the caller
    // knows; the list is checked either way). Indices it doesn't have are skipped; false when none was removed.
    bool RemoveInstances(const TArray<int32>& InstancesToRemove,
                         bool bInstanceArrayAlreadySortedInReverseOrder = false);
    void ClearInstances();

    // False for an index it doesn't have. Teleporting matters to physics only, which this game has none of.
    bool UpdateInstanceTransform(int32 InstanceIndex, const FTransform& NewInstanceTransform, bool bWorldSpace = false,
                                 bool bMarkRenderStateDirty = false, bool bTeleport = false);
    // The instances from StartInstanceIndex on take the transforms in order; false, changing nothing, when they
    // don't all exist.
    bool BatchUpdateInstancesTransforms(int32 StartInstanceIndex, const TArray<FTransform>& NewInstancesTransforms,
                                        bool bWorldSpace = false, bool bMarkRenderStateDirty = false,
                                        bool bTeleport = false);
    bool GetInstanceTransform(int32 InstanceIndex, FTransform& OutInstanceTransform, bool bWorldSpace = false) const;
    int32 GetInstanceCount() const { return static_cast<int32>(PerInstanceSMData.size()); }
    bool IsValidInstance(int32 InstanceIndex) const;

    // Every instance's custom data is cleared to zeros of the new count (0 to MaxCustomDataFloats).
    void SetNumCustomDataFloats(int32 InNumCustomDataFloats);
    int32 GetNumCustomDataFloats() const { return NumCustomDataFloats; }
    // False for an instance or a float it doesn't have.
    bool SetCustomDataValue(int32 InstanceIndex, int32 CustomDataIndex, float CustomDataValue,
                            bool bMarkRenderStateDirty = false);
    // The instance's first floats take the values (as many as it has); false for an instance it doesn't have or
    // no values.
    bool SetCustomData(int32 InstanceIndex, std::span<const float> InCustomData, bool bMarkRenderStateDirty = false);
    // NumCustomDataFloats per instance, in instance order.
    const TArray<float>& GetPerInstanceCustomData() const { return PerInstanceSMCustomData; }

    FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;
    void GetCollisionBodies(bool bTraceComplex, TArray<FCollisionBody>& OutBodies) const override;

protected:
    UPROPERTY() TArray<FInstancedStaticMeshInstanceData> PerInstanceSMData;
    UPROPERTY() int32 NumCustomDataFloats = 0;
    UPROPERTY() TArray<float> PerInstanceSMCustomData;

private:
    FTransform ToComponentSpace(const FTransform& Transform, bool bWorldSpace) const;
    void AppendInstance(const FTransform& LocalTransform);
    void RemoveInstanceAt(int32 InstanceIndex);
    // The bounds follow the change; with bBoxKeptByGrowing the instances' box has only grown by what was added
    // or moved, else it is counted again over every instance.
    void FinishChange(bool bMarkRenderStateDirty, bool bBoxKeptByGrowing = false);
    void GrowInstancesBox(const FTransform& LocalTransform);
    void RecountInstancesBox(const FBox& MeshBox) const;
    // The custom data holds exactly NumCustomDataFloats per instance, whatever a map or a copy set (a count out
    // of range counts as 0).
    void MakeCustomDataFit();
    size_t CustomDataStart(int32 InstanceIndex) const;

    // The box round every instance's mesh in the component's own space. Adding or moving an instance without
    // marking the render state dirty only grows it (a moved instance's old place stays in it, so it may be larger
    // than needed: safe for traces and culling), so that moving every instance each frame costs one pass; marking
    // the render state dirty, removing instances or any change it didn't see (a new mesh, a count set from
    // outside) counts it again exactly.
    mutable FBox InstancesBox;
    mutable FBox InstancesBoxMesh;
    mutable int32 InstancesBoxCount = -1;
    mutable bool bInstancesBoxCurrent = false;
};
