/*
 * Keeps the instances of one mesh in two parallel arrays, transforms and a flat run of custom
 * floats, and keeps a cached box round them all in component space. Edits change the arrays
 * through the append and remove helpers, then call FinishChange once, which settles whether the
 * cached box still holds and refreshes the bounds. CalcBounds recounts the box lazily when it is
 * stale or when the mesh box or instance count no longer matches. Indices are positions in the
 * arrays, so a removal shifts the later ones.
 */
#include "Components/InstancedStaticMeshComponent.h"

#include "Collision/CollisionBody.h"
#include "Components/ComponentLogs.h"
#include "Math/MathUtility.h"

#include <algorithm>
#include <functional>

int32 UInstancedStaticMeshComponent::AddInstance(const FTransform& InstanceTransform, const bool bWorldSpace)
{
    AppendInstance(ToComponentSpace(InstanceTransform, bWorldSpace));
    // The render state is marked, yet the box is kept: an added instance only extends it and
    // leaves no old place behind.
    FinishChange(true, true);
    return GetInstanceCount() - 1;
}

TArray<int32> UInstancedStaticMeshComponent::AddInstances(const TArray<FTransform>& InstanceTransforms,
                                                          const bool bShouldReturnIndices, const bool bWorldSpace, bool)
{
    TArray<int32> Indices;
    if (InstanceTransforms.empty())
    {
        return Indices;
    }
    PerInstanceSMData.reserve(PerInstanceSMData.size() + InstanceTransforms.size());
    for (const FTransform& Transform : InstanceTransforms)
    {
        AppendInstance(ToComponentSpace(Transform, bWorldSpace));
        if (bShouldReturnIndices)
        {
            Indices.push_back(GetInstanceCount() - 1);
        }
    }
    // One finish for the whole batch, so the bounds and render state are refreshed once rather
    // than per instance.
    FinishChange(true, true);
    return Indices;
}

bool UInstancedStaticMeshComponent::RemoveInstance(const int32 InstanceIndex)
{
    if (!IsValidInstance(InstanceIndex))
    {
        return false;
    }
    RemoveInstanceAt(InstanceIndex);
    FinishChange(true);
    return true;
}

bool UInstancedStaticMeshComponent::RemoveInstances(const TArray<int32>& InstancesToRemove, bool)
{
    TArray<int32> Sorted = InstancesToRemove;
    // Highest first, so a removal never shifts an index still waiting. With five instances and the
    // list 1, 3, 3 the order becomes 3, 1 and leaves the old 0, 2 and 4; going upwards, removing 1
    // first would make index 3 mean the old 4.
    std::sort(Sorted.begin(), Sorted.end(), std::greater<int32>());
    Sorted.erase(std::unique(Sorted.begin(), Sorted.end()), Sorted.end());
    bool bRemovedAny = false;
    for (const int32 InstanceIndex : Sorted)
    {
        if (IsValidInstance(InstanceIndex))
        {
            RemoveInstanceAt(InstanceIndex);
            bRemovedAny = true;
        }
    }
    if (bRemovedAny)
    {
        FinishChange(true);
    }
    return bRemovedAny;
}

void UInstancedStaticMeshComponent::ClearInstances()
{
    PerInstanceSMData.clear();
    PerInstanceSMCustomData.clear();
    // The box is dropped and counted again from nothing. NumCustomDataFloats is kept, so instances
    // added later have as many floats as before.
    FinishChange(true);
}

bool UInstancedStaticMeshComponent::UpdateInstanceTransform(const int32 InstanceIndex,
                                                            const FTransform& NewInstanceTransform,
                                                            const bool bWorldSpace, const bool bMarkRenderStateDirty,
                                                            bool)
{
    if (!IsValidInstance(InstanceIndex))
    {
        return false;
    }
    const FTransform Local = ToComponentSpace(NewInstanceTransform, bWorldSpace);
    PerInstanceSMData[static_cast<size_t>(InstanceIndex)].Transform = Local;
    // A change that marks the render state has its box counted again from every instance: growing it is wasted.
    if (!bMarkRenderStateDirty)
    {
        GrowInstancesBox(Local);
    }
    // The two flags are opposites: either the box was grown above and stays, or the render state
    // is marked and the box is recounted.
    FinishChange(bMarkRenderStateDirty, !bMarkRenderStateDirty);
    return true;
}

bool UInstancedStaticMeshComponent::BatchUpdateInstancesTransforms(const int32 StartInstanceIndex,
                                                                   const TArray<FTransform>& NewInstancesTransforms,
                                                                   const bool bWorldSpace,
                                                                   const bool bMarkRenderStateDirty, bool)
{
    // Summed in 64 bits so that a large start index can't overflow. With five instances, two
    // transforms from index 3 end at 5 and fit; three end at 6 and are refused before anything is
    // written.
    const int64 End = static_cast<int64>(StartInstanceIndex) + static_cast<int64>(NewInstancesTransforms.size());
    if (StartInstanceIndex < 0 || End > GetInstanceCount())
    {
        return false;
    }
    for (size_t Offset = 0; Offset < NewInstancesTransforms.size(); ++Offset)
    {
        const FTransform Local = ToComponentSpace(NewInstancesTransforms[Offset], bWorldSpace);
        PerInstanceSMData[static_cast<size_t>(StartInstanceIndex) + Offset].Transform = Local;
        if (!bMarkRenderStateDirty)
        {
            GrowInstancesBox(Local);
        }
    }
    FinishChange(bMarkRenderStateDirty, !bMarkRenderStateDirty);
    return true;
}

bool UInstancedStaticMeshComponent::GetInstanceTransform(const int32 InstanceIndex, FTransform& OutInstanceTransform,
                                                         const bool bWorldSpace) const
{
    if (!IsValidInstance(InstanceIndex))
    {
        return false;
    }
    const FTransform& Local = PerInstanceSMData[static_cast<size_t>(InstanceIndex)].Transform;
    // The instance's own transform applies first, then the component's.
    OutInstanceTransform = bWorldSpace ? Local * GetComponentTransform() : Local;
    return true;
}

bool UInstancedStaticMeshComponent::IsValidInstance(const int32 InstanceIndex) const
{
    return InstanceIndex >= 0 && InstanceIndex < GetInstanceCount();
}

void UInstancedStaticMeshComponent::SetNumCustomDataFloats(const int32 InNumCustomDataFloats)
{
    if (InNumCustomDataFloats < 0 || InNumCustomDataFloats > MaxCustomDataFloats)
    {
        UE_LOG(LogPrimitiveComponent, Warning, "SetNumCustomDataFloats: %s can't take %d floats an instance (0 to %d)",
               *GetFullName(), InNumCustomDataFloats, MaxCustomDataFloats);
        return;
    }
    // The same count returns early and keeps the values; only a real change clears them.
    if (InNumCustomDataFloats == NumCustomDataFloats)
    {
        return;
    }
    NumCustomDataFloats = InNumCustomDataFloats;
    // The array is flat, so with a new count the old values would fall to the wrong instances; all
    // are zeroed instead.
    PerInstanceSMCustomData.assign(PerInstanceSMData.size() * static_cast<size_t>(NumCustomDataFloats), 0.0f);
    MarkRenderStateDirty();
}

bool UInstancedStaticMeshComponent::SetCustomDataValue(const int32 InstanceIndex, const int32 CustomDataIndex,
                                                       const float CustomDataValue, const bool bMarkRenderStateDirty)
{
    // Fitting comes before the checks, since it may reset NumCustomDataFloats to 0 and the write
    // below relies on the array's full size.
    MakeCustomDataFit();
    if (!IsValidInstance(InstanceIndex) || CustomDataIndex < 0 || CustomDataIndex >= NumCustomDataFloats)
    {
        return false;
    }
    PerInstanceSMCustomData[CustomDataStart(InstanceIndex) + static_cast<size_t>(CustomDataIndex)] = CustomDataValue;
    if (bMarkRenderStateDirty)
    {
        MarkRenderStateDirty();
    }
    return true;
}

bool UInstancedStaticMeshComponent::SetCustomData(const int32 InstanceIndex, const std::span<const float> InCustomData,
                                                  const bool bMarkRenderStateDirty)
{
    MakeCustomDataFit();
    if (!IsValidInstance(InstanceIndex) || InCustomData.empty())
    {
        return false;
    }
    // Extra values are dropped and missing ones leave the later floats as they were: five values
    // for three floats copy three. With no floats per instance nothing is copied, but the result
    // is still true.
    const size_t Count = FMath::Min(InCustomData.size(), static_cast<size_t>(NumCustomDataFloats));
    std::copy_n(InCustomData.begin(), Count,
                PerInstanceSMCustomData.begin() + static_cast<ptrdiff_t>(CustomDataStart(InstanceIndex)));
    if (bMarkRenderStateDirty)
    {
        MarkRenderStateDirty();
    }
    return true;
}

FBoxSphereBounds UInstancedStaticMeshComponent::CalcBounds(const FTransform& LocalToWorld) const
{
    const FBox MeshBox = GetLocalMeshBox();
    // The mesh box and the count are compared as well as the flag, which catches changes that did
    // not come through FinishChange.
    if (!bInstancesBoxCurrent || !(InstancesBoxMesh == MeshBox) ||
        InstancesBoxCount != static_cast<int32>(PerInstanceSMData.size()))
    {
        RecountInstancesBox(MeshBox);
    }
    const FBox& Box = InstancesBox;
    if (!Box.IsValid)
    {
        // With no instances or no valid mesh box, the bounds shrink to a point at the component's
        // place.
        return FBoxSphereBounds(LocalToWorld.GetLocation(), FVector::ZeroVector, 0.0);
    }
    return FBoxSphereBounds(Box).TransformBy(LocalToWorld);
}

void UInstancedStaticMeshComponent::GetCollisionBodies(const bool bTraceComplex,
                                                       TArray<FCollisionBody>& OutBodies) const
{
    const FBox MeshBox = GetLocalMeshBox();
    if (!MeshBox.IsValid)
    {
        return;
    }
    const FTriangleMeshCollision* const Complex = bTraceComplex ? GetComplexCollision() : nullptr;
    const FTransform& ComponentToWorld = GetComponentTransform();
    for (size_t Index = 0; Index < PerInstanceSMData.size(); ++Index)
    {
        // All bodies share the mesh's box and triangle data; the transform and the index set them
        // apart.
        OutBodies.push_back(FCollisionBody{PerInstanceSMData[Index].Transform * ComponentToWorld, MeshBox, Complex,
                                           static_cast<int32>(Index)});
    }
}

FTransform UInstancedStaticMeshComponent::ToComponentSpace(const FTransform& Transform, const bool bWorldSpace) const
{
    return bWorldSpace ? Transform.GetRelativeTransform(GetComponentTransform()) : Transform;
}

void UInstancedStaticMeshComponent::AppendInstance(const FTransform& LocalTransform)
{
    // Fits the floats to the old count first. Otherwise surplus values left in the array would
    // become the new instance's data instead of the zeros added below.
    MakeCustomDataFit();
    PerInstanceSMData.push_back(FInstancedStaticMeshInstanceData{LocalTransform});
    PerInstanceSMCustomData.resize(PerInstanceSMData.size() * static_cast<size_t>(NumCustomDataFloats), 0.0f);
    // Must follow the push, because growing records the new instance count.
    GrowInstancesBox(LocalTransform);
}

void UInstancedStaticMeshComponent::RemoveInstanceAt(const int32 InstanceIndex)
{
    // The caller has checked the index and calls FinishChange afterwards. Fitting first makes sure
    // the range erased below exists.
    MakeCustomDataFit();
    const auto First = PerInstanceSMCustomData.begin() + static_cast<ptrdiff_t>(CustomDataStart(InstanceIndex));
    PerInstanceSMCustomData.erase(First, First + NumCustomDataFloats);
    PerInstanceSMData.erase(PerInstanceSMData.begin() + InstanceIndex);
}

void UInstancedStaticMeshComponent::MakeCustomDataFit()
{
    if (NumCustomDataFloats < 0 || NumCustomDataFloats > MaxCustomDataFloats)
    {
        NumCustomDataFloats = 0;
    }
    // Cuts off surplus floats or pads with zeros; values already in range stay.
    PerInstanceSMCustomData.resize(PerInstanceSMData.size() * static_cast<size_t>(NumCustomDataFloats), 0.0f);
}

size_t UInstancedStaticMeshComponent::CustomDataStart(const int32 InstanceIndex) const
{
    // With four floats per instance, instance 2 starts at 8, so its float 1 is at 9.
    return static_cast<size_t>(InstanceIndex) * static_cast<size_t>(NumCustomDataFloats);
}

void UInstancedStaticMeshComponent::FinishChange(const bool bMarkRenderStateDirty, const bool bBoxKeptByGrowing)
{
    // Must come before UpdateBounds, so that bounds worked out there don't use a stale box.
    if (!bBoxKeptByGrowing)
    {
        bInstancesBoxCurrent = false;
    }
    UpdateBounds();
    if (bMarkRenderStateDirty)
    {
        MarkRenderStateDirty();
    }
}

void UInstancedStaticMeshComponent::GrowInstancesBox(const FTransform& LocalTransform)
{
    // A stale box is left alone, since the next CalcBounds recounts every instance anyway.
    if (!bInstancesBoxCurrent)
    {
        return;
    }
    const FBox MeshBox = GetLocalMeshBox();
    // A box built from another mesh can't be extended, so it is marked for a recount.
    if (!(InstancesBoxMesh == MeshBox))
    {
        bInstancesBoxCurrent = false;
        return;
    }
    if (MeshBox.IsValid)
    {
        InstancesBox += FBoxSphereBounds(MeshBox).TransformBy(LocalTransform).GetBox();
    }
    InstancesBoxCount = static_cast<int32>(PerInstanceSMData.size());
}

// Const because CalcBounds calls it; it writes only the mutable cache. An invalid mesh box is
// cached as an empty result too, so it isn't counted again until something changes.
void UInstancedStaticMeshComponent::RecountInstancesBox(const FBox& MeshBox) const
{
    FBox Box;
    if (MeshBox.IsValid)
    {
        const FBoxSphereBounds MeshBounds(MeshBox);
        for (const FInstancedStaticMeshInstanceData& Instance : PerInstanceSMData)
        {
            Box += MeshBounds.TransformBy(Instance.Transform).GetBox();
        }
    }
    InstancesBox = Box;
    InstancesBoxMesh = MeshBox;
    InstancesBoxCount = static_cast<int32>(PerInstanceSMData.size());
    bInstancesBoxCurrent = true;
}
