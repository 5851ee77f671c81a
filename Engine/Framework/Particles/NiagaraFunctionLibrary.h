#pragma once

#include "CoreTypes.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "Text/Name.h"

class UNiagaraComponent;
class UNiagaraSystem;
class UObject;
class USceneComponent;
enum class ENCPoolMethod : uint8;

// How an attached effect's location is read.
namespace EAttachLocation
{
enum Type : uint8
{
    // The location (and rotation) are relative to the attach point, and kept so as it moves.
    KeepRelativeOffset,
    // The location and rotation are world values; the offset they make is kept as it moves.
    KeepWorldPosition,
    // At the attach point itself.
    SnapToTarget,
};
}

// Spawning effects. Nothing is spawned in a run that never draws (-nullrhi, commandlets), on a dedicated server,
// in a world being torn down, or for no system; with the pre-cull check, nothing either once the system's
// MaxSystemInstances play in the world. Pooled components come from the world's pool and go back to it (by
// themselves with AutoRelease, on ReleaseToPool with ManualRelease) and are never auto-destroyed.
class UNiagaraFunctionLibrary
{
public:
    static UNiagaraComponent* SpawnSystemAtLocation(const UObject* WorldContextObject, UNiagaraSystem* SystemTemplate,
                                                    const FVector& Location,
                                                    const FRotator& Rotation = FRotator::ZeroRotator,
                                                    const FVector& Scale = FVector(1.0, 1.0, 1.0),
                                                    bool bAutoDestroy = true, bool bAutoActivate = true,
                                                    ENCPoolMethod PoolingMethod = static_cast<ENCPoolMethod>(0),
                                                    bool bPreCullCheck = true);

    static UNiagaraComponent* SpawnSystemAttached(UNiagaraSystem* SystemTemplate, USceneComponent* AttachToComponent,
                                                  FName AttachPointName, const FVector& Location,
                                                  const FRotator& Rotation, EAttachLocation::Type LocationType,
                                                  bool bAutoDestroy, bool bAutoActivate = true,
                                                  ENCPoolMethod PoolingMethod = static_cast<ENCPoolMethod>(0),
                                                  bool bPreCullCheck = true);
};
