#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Transform.h"

class UInstancedStaticMeshComponent;
class UPrimitiveComponent;

// Makes the component hold exactly the wanted instances (world-space transforms), touching as little as it can:
// instances are moved in place, only the surplus is removed and only the missing ones are added, with at most one
// removal, one batch update and one addition.
void BwSyncMeshInstances(UInstancedStaticMeshComponent& Component, const TArray<FTransform>& Transforms);
// The same, then instance i takes the custom data CustomData[i x n] to [i x n + n - 1], n the floats per
// instance; the render state is marked dirty once at the end.
void BwSyncMeshInstancesWithData(UInstancedStaticMeshComponent& Component, const TArray<FTransform>& Transforms,
                                 const TArray<float>& CustomData, int32 FloatsPerInstance);

// Sets up a component that is only looked at: movable, without collision, shadow, overlap events or any effect
// on navigation.
void BwMakeLookOnly(UPrimitiveComponent& Component);
