#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "GameFramework/Actor.h"
#include "Math/LinearColor.h"
#include "Math/RandomStream.h"
#include "Math/Transform.h"
#include "Math/Vector.h"
#include "Rules/BwGameTypes.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"
#include "UObject/WeakObjectPtr.h"

#include "BwShotVisuals.generated.h"

class UInstancedStaticMeshComponent;
class UNiagaraComponent;
class UNiagaraSystem;
class UStaticMeshComponent;

// How a bolt or a segment looks.
struct FBwShotBoltStyle
{
    FLinearColor CoreColour = FLinearColor::White;
    FLinearColor GlowColour = FLinearColor::White;
    float Width = 6.0f;
    float Life = 0.15f;
    float Delay = 0.0f;
    float Jitter = 0.0f;
    float ArcHeight = 0.0f;
};

struct FBwShotRingStyle
{
    FLinearColor Colour = FLinearColor::White;
    float Life = 0.4f;
    float Delay = 0.0f;
    float Width = 12.0f;
    float StartFraction = 0.2f;
    float Intensity = 1.0f;
};

struct FBwShotProjectileStyle
{
    FLinearColor CoreColour = FLinearColor::White;
    FLinearColor GlowColour = FLinearColor::White;
    float Size = 30.0f;
    float FlightSeconds = 0.3f;
    float ArcHeight = 0.0f;
    TWeakObjectPtr<AActor> HomingEnemy;
    float HeightOverTarget = 0.0f;
    UNiagaraSystem* TrailSystem = nullptr;
    float TrailScale = 1.0f;
};

struct FBwShotBoomerangStyle
{
    FLinearColor CoreColour = FLinearColor::White;
    FLinearColor GlowColour = FLinearColor::White;
    float TrailWidth = 10.0f;
    float HeadSize = 30.0f;
    float Duration = 1.0f;
    float TrailSeconds = 0.3f;
};

// A boomerang's path: out to the far end at s = 0.5 and back.
struct FBwShotArcFrame
{
    FVector Origin = FVector::ZeroVector;
    FVector Forward = FVector(1.0, 0.0, 0.0);
    FVector Side = FVector(0.0, 1.0, 0.0);
    float Reach = 0.0f;
    float Width = 0.0f;

    FVector At(double S) const;
};

struct FBwTetherStyle
{
    EBwTetherLook Look = EBwTetherLook::Rope;
    FLinearColor Colour = FLinearColor::White;
    FLinearColor AccentColour = FLinearColor::White;
    float Width = 12.0f;
    float ReachSeconds = 0.15f;
    float HoldSeconds = 0.05f;
    float PullSeconds = 0.24f;
    UNiagaraSystem* TetherSystem = nullptr;
    float EffectScale = 1.0f;
    TWeakObjectPtr<UStaticMeshComponent> GhostSource;
};

// A tether's timing at one moment.
struct FBwTetherTiming
{
    bool bFinished = false;
    FVector Tip = FVector::ZeroVector;
    float Reach = 1.0f;
    float Pull = 1.0f;
};

struct FBwShotFlash
{
    FVector Location = FVector::ZeroVector;
    FLinearColor Colour;
    float Size = 0.0f;
    double StartTime = 0.0;
    float Duration = 0.0f;
};

struct FBwShotBoltSegment
{
    FVector Start = FVector::ZeroVector;
    FVector End = FVector::ZeroVector;
    FLinearColor Colour;
    float Width = 0.0f;
    float Glow = 0.0f;
    double StartTime = 0.0;
    float Life = 0.0f;
};

struct FBwShotRing
{
    FVector Location = FVector::ZeroVector;
    float Radius = 0.0f;
    FLinearColor Colour;
    float Life = 0.0f;
    float Delay = 0.0f;
    float Width = 0.0f;
    float StartFraction = 0.0f;
    float Intensity = 1.0f;
    double StartTime = 0.0;
};

struct FBwShotProjectile
{
    FVector From = FVector::ZeroVector;
    FVector End = FVector::ZeroVector;
    FVector Target = FVector::ZeroVector;
    FBwShotProjectileStyle Style;
    double StartTime = 0.0;
    TFunction<void(const FVector& Target, const FVector& End)> OnArrival;
    TWeakObjectPtr<UNiagaraComponent> Trail;
    int32 Serial = 0;
};

struct FBwShotBoomerangHit
{
    float Param = 0.0f;
    FVector Location = FVector::ZeroVector;
    bool bFired = false;
};

struct FBwShotBoomerang
{
    FBwShotArcFrame Frame;
    float Height = 0.0f;
    FBwShotBoomerangStyle Style;
    double StartTime = 0.0;
    TArray<FBwShotBoomerangHit> Hits;
    TFunction<void(const FVector& Location)> OnPass;
};

struct FBwShotTether
{
    FVector Start = FVector::ZeroVector;
    FVector Tip = FVector::ZeroVector;
    FBwTetherStyle Style;
    double StartTime = 0.0;
    int32 Serial = 0;
    TWeakObjectPtr<UNiagaraComponent> Component;
    int32 GhostIndex = -1;
    FTransform GhostStart;
    FVector GhostStartTip = FVector::ZeroVector;
};

// The instances one component gets this frame: transforms and their custom floats.
struct FBwShotInstanceList
{
    TArray<FTransform> Transforms;
    TArray<float> Custom;
    int32 NumCustom = 4;

    void Add(const FTransform& Transform, const FLinearColor& Colour, float Alpha);
    void AddRing(const FTransform& Transform, const FLinearColor& Colour, float Alpha, float Thickness);
    void Reset();
};

// Draws the many small, short-lived pieces of the towers' attacks (flashes, bolts, rings, projectiles,
// boomerangs, tethers) as plain records turned each frame into instances of four instanced meshes. One per
// world on every machine that draws the match, made by the effects subsystem; not replicated. Its clock is real
// time, running on while paused.
UCLASS()
class ABwShotVisuals : public AActor
{
    GENERATED_BODY()
public:
    static constexpr int32 MaxFlashes = 3000;
    static constexpr int32 MaxSegments = 3000;
    static constexpr int32 MaxRings = 3000;
    static constexpr int32 MaxProjectiles = 600;
    static constexpr int32 MaxBoomerangs = 400;
    static constexpr int32 MaxTethers = 160;
    static constexpr int32 MaxGhosts = 24;
    static constexpr int32 BoltSeed = 20743;

    ABwShotVisuals();

    void AddFlash(const FVector& Location, const FLinearColor& Colour, float Size, float Duration, float Delay);
    void AddSegment(const FVector& Start, const FVector& End, const FBwShotBoltStyle& Style);
    void AddBolt(const FVector& Start, const FVector& End, const FBwShotBoltStyle& Style);
    void AddRing(const FVector& Location, float Radius, const FBwShotRingStyle& Style);
    void AddProjectile(const FVector& From, const FVector& End, const FVector& Target,
                       const FBwShotProjectileStyle& Style,
                       TFunction<void(const FVector& Target, const FVector& End)> OnArrival);
    void AddBoomerang(const FBwShotArcFrame& Frame, float Height, const FBwShotBoomerangStyle& Style,
                      const TArray<FVector>& HitLocations, TFunction<void(const FVector& Location)> OnPass);
    void AddTether(const FVector& Start, const FVector& Tip, const FBwTetherStyle& Style);

    void Tick(float DeltaSeconds) override;

    UPROPERTY() TObjectPtr<UInstancedStaticMeshComponent> Bolts;
    UPROPERTY() TObjectPtr<UInstancedStaticMeshComponent> Balls;
    // Rings under a tenth of their radius wide, and the wider ones.
    UPROPERTY() TObjectPtr<UInstancedStaticMeshComponent> Discs;
    UPROPERTY() TObjectPtr<UInstancedStaticMeshComponent> WideDiscs;
    UPROPERTY(Transient) TArray<TObjectPtr<UStaticMeshComponent>> Ghosts;

    // ---- Working state, oldest first
    TArray<FBwShotFlash> Flashes;
    TArray<FBwShotBoltSegment> Segments;
    TArray<FBwShotRing> Rings;
    TArray<FBwShotProjectile> Projectiles;
    TArray<FBwShotBoomerang> Boomerangs;
    TArray<FBwShotTether> Tethers;
    TArray<bool> GhostInUse;
    int32 NextSerial = 0;
    double Clock = 0.0;
    FRandomStream BoltRandom{BoltSeed};

private:
    void ExpireRecords();
    void MoveProjectiles();
    void MoveBoomerangs();
    void UpdateTethers(float Calm);
    void DrawTether(const FBwShotTether& Tether, const FBwTetherTiming& Timing, float Calm);
    void BuildCylinders(float Calm);
    void BuildBalls();
    void BuildDiscs(float Calm);
    void FinishProjectile(FBwShotProjectile& Projectile);
    void ReleaseGhost(FBwShotTether& Tether);
    int32 TakeGhost(const UStaticMeshComponent& Source);
    // A cylinder from A to B with the radius and length scales given.
    static void AddCylinder(FBwShotInstanceList& List, const FVector& A, const FVector& B, float RadiusScale,
                            float LengthScale, const FLinearColor& Colour, float Alpha);
    static void Apply(UInstancedStaticMeshComponent& Component, const FBwShotInstanceList& List);

    FBwShotInstanceList CylinderList;
    FBwShotInstanceList BallList;
    FBwShotInstanceList DiscList;
    FBwShotInstanceList WideDiscList;
    FBwShotInstanceList TetherCylinders;
    FBwShotInstanceList TetherBalls;
};

// Where a point falls along a boomerang's path, as a path parameter in [0, 1].
float BwBoomerangHitParam(const FBwShotArcFrame& Frame, const FVector& Point);
// The timing of a tether's look.
struct FBwTetherLook
{
    // The tip, reach and pull at t seconds after its start: out, held, pulled back.
    static FBwTetherTiming Evaluate(const FBwTetherStyle& Style, const FVector& Start, const FVector& Tip, double T);
};
