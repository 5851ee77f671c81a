/*
 * Brings an instanced mesh component in line with a wanted list, matching by index: surplus goes
 * from the tail, the shared front is moved, the rest is appended. The variant with custom data
 * runs that sync first, so that each row it writes has an instance to go to.
 */
#include "WorldActors/BwMeshInstances.h"

#include "Components/InstancedStaticMeshComponent.h"
#include "Components/PrimitiveComponent.h"

#include <algorithm>
#include <span>

void BwSyncMeshInstances(UInstancedStaticMeshComponent& Component, const TArray<FTransform>& Transforms)
{
    const int32 Have = Component.GetInstanceCount();
    const int32 Want = static_cast<int32>(Transforms.size());
    if (Want < Have)
    {
        TArray<int32> Surplus;
        Surplus.reserve(static_cast<size_t>(Have - Want));
        // Highest index first, the order that the true passed to RemoveInstances promises: with 5
        // held and 3 wanted, the list is 4, 3.
        for (int32 Index = Have - 1; Index >= Want; --Index)
        {
            Surplus.push_back(Index);
        }
        Component.RemoveInstances(Surplus, true);
    }
    const int32 Kept = std::min(Want, Have);
    if (Kept > 0)
    {
        const TArray<FTransform> Moved(Transforms.begin(), Transforms.begin() + Kept);
        Component.BatchUpdateInstancesTransforms(0, Moved, true, false, true);
    }
    // Have was read before any change, so Transforms from Have on are exactly those without an
    // instance yet.
    if (Want > Have)
    {
        const TArray<FTransform> Added(Transforms.begin() + Have, Transforms.end());
        Component.AddInstances(Added, false, true, false);
    }
}

void BwSyncMeshInstancesWithData(UInstancedStaticMeshComponent& Component, const TArray<FTransform>& Transforms,
                                 const TArray<float>& CustomData, const int32 FloatsPerInstance)
{
    BwSyncMeshInstances(Component, Transforms);
    // Also keeps the division below off zero.
    if (FloatsPerInstance > 0)
    {
        const std::span<const float> Data(CustomData);
        const size_t Floats = static_cast<size_t>(FloatsPerInstance);
        // Only whole rows that the data holds; a short list leaves the last instances as they were.
        const size_t Rows = std::min(Transforms.size(), Data.size() / Floats);
        // With 4 transforms, 10 floats and 3 per instance, rows 0 to 2 are written and the tenth
        // float is ignored.
        for (size_t Row = 0; Row < Rows; ++Row)
        {
            Component.SetCustomData(static_cast<int32>(Row), Data.subspan(Row * Floats, Floats), false);
        }
    }
    Component.MarkRenderStateDirty();
}

void BwMakeLookOnly(UPrimitiveComponent& Component)
{
    Component.SetMobility(EComponentMobility::Movable);
    Component.SetCollisionEnabled(ECollisionEnabled::NoCollision);
    Component.SetCastShadow(false);
    Component.SetGenerateOverlapEvents(false);
    Component.SetCanEverAffectNavigation(false);
}
