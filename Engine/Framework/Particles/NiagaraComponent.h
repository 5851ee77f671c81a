#pragma once

#include "Components/PrimitiveComponent.h"
#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/LinearColor.h"
#include "Math/RandomStream.h"
#include "Math/Vector.h"
#include "Particles/NiagaraSystem.h"
#include "Text/Name.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"

#include "NiagaraComponent.generated.h"

class UMaterialInterface;

// Where a finished component goes: nowhere (it stays, or is destroyed when it auto-destroys), back to its world's
// pool by itself, or back to the pool when its owner says so (ReleaseToPool).
UENUM()
enum class ENCPoolMethod : uint8
{
    None,
    AutoRelease,
    ManualRelease,
};

// One live particle, in world space.
struct FNiagaraParticle
{
    FVector Location = FVector::ZeroVector;
    FVector Velocity = FVector::ZeroVector;
    float Age = 0.0f;
    float Lifetime = 1.0f;
};

// An emitter as it plays.
struct FNiagaraEmitterState
{
    TArray<FNiagaraParticle> Particles;
    // Seconds since the emitter last started.
    float LoopAge = 0.0f;
    // The fraction of a particle the spawn rate owes.
    float SpawnCarry = 0.0f;
    bool bBurstDue = true;
    // A beam's strength: 1 while active, down to 0 over its fade once deactivated.
    float BeamStrength = 0.0f;
};

// Plays an effect (UNiagaraSystem) where it stands: particles are simulated on the game thread in world space
// each tick, while the component is active and until its last particle has died after deactivation. Named
// parameters (vectors, floats, colours) are set from outside: beams read their end points and width from them,
// and a colour parameter "Color" tints every emitter. The renderer draws sprites facing the eye and beams as
// strips between their points, a few instanced draws per material.
UCLASS()
class UNiagaraComponent : public UPrimitiveComponent
{
    GENERATED_BODY()
public:
    UNiagaraComponent();

    // The effect to play; a change starts it over (inactive until activated).
    void SetAsset(UNiagaraSystem* InAsset);
    UNiagaraSystem* GetAsset() const { return Asset.Get(); }

    // Starts the effect; with bReset, starts it over when it is playing already.
    void Activate(bool bReset = false) override;
    // Stops spawning: sprites live out their lives, beams fade.
    void Deactivate() override;
    // Stops at once, leaving nothing to draw.
    void DeactivateImmediate();
    // Hands a pooled component back to its world's pool (at once when it has finished, else when it does). A
    // component that isn't pooled is destroyed instead.
    void ReleaseToPool();
    // Nothing is playing and nothing is left to draw.
    bool IsComplete() const;

    void SetAutoDestroy(bool bInAutoDestroy) { bAutoDestroy = bInAutoDestroy; }
    bool IsAutoDestroy() const { return bAutoDestroy; }
    ENCPoolMethod GetPoolingMethod() const { return PoolingMethod; }
    void SetPoolingMethod(ENCPoolMethod Method) { PoolingMethod = Method; }

    // Named parameters ("BeamStart"; an engine-style "User." prefix is ignored).
    void SetVariableVec3(FName Name, const FVector& Value);
    void SetVariablePosition(FName Name, const FVector& Value) { SetVariableVec3(Name, Value); }
    void SetVariableFloat(FName Name, float Value);
    void SetVariableLinearColor(FName Name, const FLinearColor& Value);
    bool GetVariableVec3(FName Name, FVector& OutValue) const;
    bool GetVariableFloat(FName Name, float& OutValue) const;
    bool GetVariableLinearColor(FName Name, FLinearColor& OutValue) const;
    // Forgets every parameter (the pool does, so a reused component starts clean).
    void ClearVariables();

    // What the renderer reads.
    const TArray<FNiagaraEmitterSpec>& GetEmitters() const { return Emitters; }
    const FNiagaraEmitterState& GetEmitterState(int32 Index) const { return States[static_cast<size_t>(Index)]; }
    UMaterialInterface* GetEmitterMaterial(int32 Index) const;
    int32 GetNumParticles() const;
    // A particle's size (cm across, with the component's scale) and colour at its age.
    float GetParticleSize(const FNiagaraEmitterSpec& Spec, const FNiagaraParticle& Particle) const;
    FLinearColor GetParticleColor(const FNiagaraEmitterSpec& Spec, const FNiagaraParticle& Particle) const;
    // A beam emitter's points, width and colour now; false when it shows nothing.
    bool GetBeam(int32 Index, FVector& OutStart, FVector& OutEnd, float& OutWidth, FLinearColor& OutColor) const;

    // Moves the effect on by Seconds (the tick does this with the world's step).
    void AdvanceSimulation(float Seconds);

    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;
    FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;
    void OnComponentDestroyed(bool bDestroyingHierarchy) override;

    static constexpr const char* ColorParameter = "Color";

private:
    void ResetEmitters();
    void StepEmitter(size_t Index, float Seconds);
    void SpawnParticles(size_t Index, int32 Count);
    FVector RandomDirection(const FNiagaraEmitterSpec& Spec);
    // The effect finished: destroyed, back to the pool, or left as it is.
    void HandleCompletion();
    FLinearColor GetTint() const;
    static FName StripUserPrefix(FName Name);

    UPROPERTY() TObjectPtr<UNiagaraSystem> Asset;
    UPROPERTY() TArray<TObjectPtr<UMaterialInterface>> EmitterMaterials;
    TArray<FNiagaraEmitterSpec> Emitters;
    TArray<FNiagaraEmitterState> States;
    TMap<FName, FVector> VectorVariables;
    TMap<FName, float> FloatVariables;
    TMap<FName, FLinearColor> ColorVariables;
    FRandomStream Random;
    bool bSpawning = false;
    bool bAutoDestroy = false;
    bool bReleaseWhenComplete = false;
    ENCPoolMethod PoolingMethod = ENCPoolMethod::None;
};
