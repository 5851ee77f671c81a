#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Subsystems/WorldSubsystem.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"
#include "UObject/WeakObjectPtr.h"

#include "NiagaraComponentPool.generated.h"

class AActor;
class UNiagaraComponent;
class UNiagaraSystem;
enum class ENCPoolMethod : uint8;

// A world's effect components: the pooled ones waiting to be used again (per system, at most MaxFreePerSystem),
// the actor that holds the components spawned at a location, and a count of what plays for the pre-cull check.
// Game thread only.
UCLASS()
class UNiagaraComponentPool : public UWorldSubsystem
{
    GENERATED_BODY()
public:
    static constexpr int32 MaxFreePerSystem = 32;

    // The world's pool; null without a world.
    static UNiagaraComponentPool* Get(const UWorld* World);

    // A component of the system from the pool (or a new one on the holder), registered, visible, inactive,
    // with the pooling method; null while the world is being torn down.
    UNiagaraComponent* Acquire(UNiagaraSystem& System, ENCPoolMethod Method);
    // Takes a finished pooled component back: stopped, hidden, detached, its parameters cleared. A component
    // beyond the per-system limit is destroyed instead.
    void Release(UNiagaraComponent& Component);
    // Forgets a component that is being destroyed.
    void Forget(UNiagaraComponent& Component);
    // Counts a component spawned outside the pool towards its system's playing count.
    void NoteSpawned(UNiagaraComponent& Component);
    // How many components of the system play (or have particles left) in the world now.
    int32 CountPlaying(const UNiagaraSystem& System);
    int32 CountFree(const UNiagaraSystem& System) const;

    // The actor that owns the components spawned at a location; made on first use.
    AActor* GetHolder();

    void Deinitialize() override;

private:
    TMap<const UNiagaraSystem*, TArray<TWeakObjectPtr<UNiagaraComponent>>> FreeBySystem;
    TMap<const UNiagaraSystem*, TArray<TWeakObjectPtr<UNiagaraComponent>>> SpawnedBySystem;
    TWeakObjectPtr<AActor> Holder;
};
