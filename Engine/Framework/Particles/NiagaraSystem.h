#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/LinearColor.h"
#include "Math/Vector.h"
#include "Text/Name.h"
#include "UObject/Object.h"
#include "UObject/ObjectMacros.h"
#include "UObject/SoftObjectPtr.h"

#include "NiagaraSystem.generated.h"

class UMaterialInterface;

// What an emitter draws: camera-facing sprites, or one beam between two points its component is given.
UENUM()
enum class ENiagaraEmitterKind : uint8
{
    Sprite,
    Beam,
};

// One emitter of an effect, simple enough to write by hand: a burst and a spawn rate, lifetimes, a velocity cone,
// size and colour over a particle's life, additive or translucent. A beam draws from the component's vector
// parameter StartParameter to EndParameter (world points), WidthParameter wide (else Width), for as long as the
// component is active, then fades over FadeSeconds.
USTRUCT()
struct FNiagaraEmitterSpec
{
    GENERATED_BODY()

    UPROPERTY() FName Name;
    UPROPERTY() ENiagaraEmitterKind Kind = ENiagaraEmitterKind::Sprite;
    // Added to what lies behind (glows), else blended over it.
    UPROPERTY() bool bAdditive = true;
    // Drawn with this instead of the engine's particle material of the blend.
    UPROPERTY() TSoftObjectPtr<UMaterialInterface> Material;
    // Seconds the spawn rate runs after each start; 0 spawns only the burst.
    UPROPERTY() float Duration = 0.0f;
    // Starts again (burst and all) when its duration is over, until the component is deactivated.
    UPROPERTY() bool bLoop = false;
    UPROPERTY() int32 BurstCount = 0;
    // Particles a second during the duration.
    UPROPERTY() float SpawnRate = 0.0f;
    UPROPERTY() float LifetimeMin = 1.0f;
    UPROPERTY() float LifetimeMax = 1.0f;
    // Particles start within this distance of the component's place (cm, scaled with the component).
    UPROPERTY() float SpawnRadius = 0.0f;
    // The cone's axis in the component's space, and its half angle in degrees (180: every way).
    UPROPERTY() FVector Direction = FVector(0.0, 0.0, 1.0);
    UPROPERTY() float ConeAngle = 180.0f;
    UPROPERTY() float SpeedMin = 0.0f;
    UPROPERTY() float SpeedMax = 0.0f;
    // Pull downwards, cm/s/s; and the share of speed lost each second.
    UPROPERTY() float Gravity = 0.0f;
    UPROPERTY() float Drag = 0.0f;
    // Sprite size (cm across) at birth and at death, colour likewise (its alpha is opacity).
    UPROPERTY() float SizeStart = 20.0f;
    UPROPERTY() float SizeEnd = 20.0f;
    UPROPERTY() FLinearColor ColorStart = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    UPROPERTY() FLinearColor ColorEnd = FLinearColor(1.0f, 1.0f, 1.0f, 0.0f);
    UPROPERTY() int32 MaxParticles = 256;
    UPROPERTY() FName StartParameter = FName("BeamStart");
    UPROPERTY() FName EndParameter = FName("BeamEnd");
    UPROPERTY() FName WidthParameter = FName("BeamWidth");
    UPROPERTY() float Width = 10.0f;
    UPROPERTY() float FadeSeconds = 0.2f;
};

// An effect: a list of emitters that play together. A content asset ("Class": "/Script/Engine.NiagaraSystem",
// "Properties": { "Emitters": [ { "BurstCount": 12, ... } ] }). Values read from a file are bounded where they
// are used, so a careless asset costs at most MaxParticlesPerEmitter particles per emitter.
UCLASS()
class UNiagaraSystem : public UObject
{
    GENERATED_BODY()
public:
    static constexpr int32 MaxEmitters = 16;
    static constexpr int32 MaxParticlesPerEmitter = 4096;

    UPROPERTY() TArray<FNiagaraEmitterSpec> Emitters;
    // The most components of this system that may play in a world at once; a spawn with the pre-cull check
    // is refused beyond it. 0: no limit.
    UPROPERTY() int32 MaxSystemInstances = 0;

    // The emitters as they play: at most MaxEmitters, every number within its sensible range.
    TArray<FNiagaraEmitterSpec> GetBoundedEmitters() const;
};

// The engine's particle materials: unlit, two-sided, white (the particle's colour tints them); sprites are
// round, beams solid.
struct FNiagaraMaterials
{
    static constexpr const char* SpriteAdditive = "/Engine/EngineMaterials/M_ParticleAdditive.M_ParticleAdditive";
    static constexpr const char* SpriteTranslucent =
        "/Engine/EngineMaterials/M_ParticleTranslucent.M_ParticleTranslucent";
    static constexpr const char* BeamAdditive = "/Engine/EngineMaterials/M_BeamAdditive.M_BeamAdditive";
    static constexpr const char* BeamTranslucent = "/Engine/EngineMaterials/M_BeamTranslucent.M_BeamTranslucent";

    // The path of the engine's material for an emitter of that kind and blend.
    static const char* GetDefaultPath(ENiagaraEmitterKind Kind, bool bAdditive);
};
