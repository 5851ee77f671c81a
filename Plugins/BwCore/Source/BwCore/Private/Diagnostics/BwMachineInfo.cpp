/*
 * Builds two JSON objects for logs and reports: a description of the computer and a snapshot of
 * memory use and scene size. The first gathers platform, renderer and viewport values directly.
 * The second takes memory figures, read here or passed in by the caller, and adds counts from a
 * walk over the world's actors. Neither keeps any state, so each call returns a new object with
 * current values.
 */
#include "Diagnostics/BwMachineInfo.h"

#include "Diagnostics/BwDiagnosticFigures.h"

#include "Components/InstancedStaticMeshComponent.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "HAL/PlatformMemory.h"
#include "HAL/PlatformMisc.h"
#include "Particles/NiagaraComponent.h"
#include "Profile/BwBuildVersion.h"
#include "RenderStats.h"
#include "Json/JsonObject.h"

#include <cmath>

namespace BwMachineInfoPrivate
{
constexpr double BytesPerGiB = 1024.0 * 1024.0 * 1024.0;

// Instances are summed over the mesh components, while effects are counted one per active
// component.
struct FSceneCounts
{
    int64 Instances = 0;
    int64 Effects = 0;
};

// Every component the world shows belongs to one of its actors (effects too: the engine gives an effect without
// an owner to its pool's holder actor).
FSceneCounts CountScene(const UWorld& World)
{
    FSceneCounts Counts;
    for (const AActor* const Actor : World.GetActors())
    {
        // The actor list may still hold entries on their way out; they and their components are
        // left out of the counts.
        if (!IsValid(Actor) || Actor->IsActorBeingDestroyed())
        {
            continue;
        }
        TArray<UInstancedStaticMeshComponent*> Meshes;
        Actor->GetComponents(Meshes);
        for (const UInstancedStaticMeshComponent* const Mesh : Meshes)
        {
            if (IsValid(Mesh) && !Mesh->IsBeingDestroyed())
            {
                // An actor with two such meshes of 100 and 50 instances adds 150. Visibility isn't
                // checked, so hidden meshes count too.
                Counts.Instances += Mesh->GetInstanceCount();
            }
        }
        TArray<UNiagaraComponent*> Effects;
        Actor->GetComponents(Effects);
        for (const UNiagaraComponent* const Effect : Effects)
        {
            // Finished or not yet started effects still exist as components, so they must be
            // active to count.
            if (IsValid(Effect) && !Effect->IsBeingDestroyed() && Effect->IsActive())
            {
                ++Counts.Effects;
            }
        }
    }
    return Counts;
}
} // namespace BwMachineInfoPrivate

TSharedRef<FJsonObject> BwWriteMachineInfo()
{
    const TSharedRef<FJsonObject> Machine = MakeShared<FJsonObject>();
    Machine->SetStringField("build", BwBuildVersion());
    Machine->SetStringField("os", FPlatformMisc::GetOSVersion());
    Machine->SetStringField("cpu", FPlatformMisc::GetCPUBrand());
    Machine->SetNumberField("cores", FPlatformMisc::NumberOfCores());
    const double TotalBytes = static_cast<double>(FPlatformMemory::GetStats().TotalPhysical);
    // Rounded to the nearest whole GiB, since the system usually reports a little less than what
    // is installed: 15.8 becomes 16.
    Machine->SetNumberField("ramGB", std::floor(TotalBytes / BwMachineInfoPrivate::BytesPerGiB + 0.5));
    // What the renderer found when it started; empty in a run that draws nothing.
    Machine->SetStringField("gpu", GRHIAdapterName);
    Machine->SetStringField("driver", GRHIAdapterUserDriverVersion);
    Machine->SetStringField("rhi", GRHIName);
    // Without an engine or a viewport the size is written as 0x0, so the field is present either
    // way.
    const UGameViewportClient* const Viewport = GEngine ? GEngine->GameViewport.Get() : nullptr;
    const FIntPoint Size = Viewport ? Viewport->GetViewportSize() : FIntPoint(0, 0);
    Machine->SetStringField("viewport", FString::Printf("%dx%d", Size.X, Size.Y));
    // The engine keeps no user settings object (resolution, window mode, quality), so the object ends here.
    return Machine;
}

TSharedRef<FJsonObject> BwMakeMemoryObject(const UWorld* World)
{
    return BwMakeMemoryObject(World, FPlatformMemory::GetStats());
}

TSharedRef<FJsonObject> BwMakeMemoryObject(const UWorld* World, const FPlatformMemoryStats& Stats)
{
    const TSharedRef<FJsonObject> Memory = MakeShared<FJsonObject>();
    // The MB in these names means MiB: 1610612736 bytes are written as 1536.
    Memory->SetNumberField("usedMB", BwWholeMiB(static_cast<double>(Stats.UsedPhysical)));
    Memory->SetNumberField("peakMB", BwWholeMiB(static_cast<double>(Stats.PeakUsedPhysical)));
    Memory->SetNumberField("virtualMB", BwWholeMiB(static_cast<double>(Stats.UsedVirtual)));
    Memory->SetNumberField("freeMB", BwWholeMiB(static_cast<double>(Stats.AvailablePhysical)));
    // This is the raw length of the actor list, so it includes entries that CountScene skips.
    Memory->SetNumberField("actors", World ? static_cast<double>(World->GetActors().size()) : 0.0);
    const BwMachineInfoPrivate::FSceneCounts Counts =
        World ? BwMachineInfoPrivate::CountScene(*World) : BwMachineInfoPrivate::FSceneCounts();
    Memory->SetNumberField("instances", static_cast<double>(Counts.Instances));
    Memory->SetNumberField("effects", static_cast<double>(Counts.Effects));
    return Memory;
}
