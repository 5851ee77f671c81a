#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "Subsystems/WorldSubsystem.h"
#include "Text/Name.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"
#include "UObject/WeakObjectPtr.h"

#include <utility>

#include "BwEffectsSubsystem.generated.h"

class ABwEnemy;
class ABwShotVisuals;
class ABwSummonVisuals;
class FSoftObjectPtr;
class UNiagaraComponent;
class UNiagaraSystem;

// One one-off effect spawned here, tracked until it is let go.
USTRUCT()
struct FBwTrackedEffect
{
    GENERATED_BODY()

    UPROPERTY() TWeakObjectPtr<UNiagaraComponent> Component;
    // GameClock at the spawn.
    UPROPERTY() double StartTime = 0.0;
    // Seconds, never below 0.
    UPROPERTY() float Lifetime = 0.0f;
    UPROPERTY() bool bDeactivated = false;
    // From the effect pool, and back to it.
    UPROPERTY() bool bPooled = false;
};

// One status plume over one enemy: a looping theme effect kept for reuse while its status is off.
struct FBwStatusPlume
{
    TWeakObjectPtr<UNiagaraComponent> Component;
    // RealClock when it last became active.
    double ActivatedAt = 0.0;
    bool bActive = false;
    // The uniform scale last set.
    float Scale = 0.0f;
};

// How far a plume asset reaches at scale 1, as measured from what it draws; only grows.
struct FBwPlumeReach
{
    float Reach = 100.0f;
    bool bLogged = false;
};

// The match's presentation service of one world: plays the theme's one-off effects and lets them go when their
// lifetime is over, owns the shot-visuals actor, and thins the cosmetics when the game runs faster than the
// player wants to see effects. It does nothing on a dedicated server, in a batch run or in a run that never
// draws (Get gives null there). Presentation only: nothing in the simulation or the match reads it.
UCLASS()
class UBwEffectsSubsystem : public UTickableWorldSubsystem
{
    GENERATED_BODY()
public:
    static constexpr int32 MaxCueThrottles = 4096;
    // Tracked effects are let go this long after their lifetime, so their particles can finish.
    static constexpr double ReleaseAfterLifetime = 2.5;

    // The world's subsystem; null for no object or world, on a dedicated server, in a batch run and in a run
    // that never draws.
    static UBwEffectsSubsystem* Get(const UObject* WorldContextObject);

    // The world's shot-visuals actor, spawned on first use; null while the world is torn down.
    ABwShotVisuals* GetShotVisuals();
    // The active theme's effect for the key; null without a theme or entry.
    UNiagaraSystem* FindThemeEffect(FName Key) const;

    UNiagaraComponent* SpawnSystemAt(UNiagaraSystem* System, const FVector& Location, const FRotator& Rotation,
                                     float Scale, float Lifetime, bool bPooled);
    UNiagaraComponent* SpawnSystemOnce(UNiagaraSystem* System, const FVector& Location, const FRotator& Rotation,
                                       float Scale, float Lifetime);
    UNiagaraComponent* SpawnSystemPooled(UNiagaraSystem* System, const FVector& Location, const FRotator& Rotation,
                                         float Scale, float Lifetime);
    // The theme's effect for the key, pooled, unturned; nothing when the theme has none.
    UNiagaraComponent* SpawnEffect(FName Key, const FVector& Location, float Scale, float Lifetime);

    // One enemy's death as this machine shows it: the theme's effect and sound for its kind, the extras of a
    // frozen, burning or critical kill, a boss's flash and ring, and the confetti of the Confetti mutator
    // (BwDeathEffects.cpp).
    static void SpawnDeathEffect(ABwEnemy* Enemy);

    // Whether one cosmetic of this cue from this source plays now: about the effects share of each source's
    // cues plays at a thinning speed. A joiner keeps every shot cue of its towers.
    bool ShouldPlay(const UObject* Source, FName Cue);

    void Tick(float DeltaSeconds) override;
    TStatId GetStatId() const override;

    // One status of one enemy (BwStatusPlumes.cpp): shows, sizes, rests or lets go its plume. UnitHeight is the
    // enemy's drawn height; the plume is drawn SizeShare times as tall.
    void UpdateStatusPlume(ABwEnemy* Enemy, TMap<FName, FBwStatusPlume>& Plumes, FName StatusKey, bool bOn,
                           float UnitHeight, float SizeShare);

    // ---- State
    TArray<float> FrameTimes;
    double LastFrameLogTime = 0.0;
    // The thinning accumulators of ShouldPlay, by (source, cue); the empty key for no source.
    TMap<std::pair<FWeakObjectPtr, FName>, float> CueThrottle;
    UPROPERTY() TArray<FBwTrackedEffect> OneOffEffects;
    // Seconds of real frame time, and of game time (the ticks' steps, which include the game speed).
    double RealClock = 0.0;
    double GameClock = 0.0;
    UPROPERTY(Transient) TObjectPtr<ABwShotVisuals> ShotVisuals;
    UPROPERTY(Transient) TObjectPtr<ABwSummonVisuals> SummonVisuals;
    // ---- Status plumes, by effect asset and by enemy (BwStatusPlumes.cpp)
    TMap<FWeakObjectPtr, FBwPlumeReach> PlumeReach;
    TMap<FWeakObjectPtr, TMap<FName, FBwStatusPlume>> EnemyPlumes;
    // Recounted, and the cap set again, every frame.
    int32 ActivePlumes = 0;
    int32 PlumeCap = 2147483647;

protected:
    bool DoesSupportWorldType(EWorldType::Type WorldType) const override;

private:
    // The world settings' effective time dilation; 1 without world settings.
    float GetGameSpeed() const;
    void UpdateFrameLog(float RealDelta);
    void UpdateOneOffEffects();
    void UpdateSummonVisuals(float RealDelta);
    // Each registered enemy's gait, float and crown.
    void UpdateEnemyMotion();
    // The plumes of every registered enemy's statuses, then the plumes of enemies gone.
    void UpdateStatusPlumes();
    void ShowEnemyStatuses(ABwEnemy& Enemy, TMap<FName, FBwStatusPlume>& Plumes);
    void RemoveGonePlumes(bool bMinimal);
    // The reach of the plume's asset grows to what it draws now, at the scale it is drawn at.
    void MeasurePlumeReach(const UNiagaraComponent& Component, float Scale, FBwPlumeReach& Reach) const;
};

// The drawn size of a one-off effect asked at Size: up to 5 as asked, above it eased toward 7, which it never
// reaches, so a huge nova doesn't fill the screen yet a bigger ask still draws a little bigger.
float BwSoftEffectSize(float Size);
// The share of thinnable cosmetics that plays at the game speed, from the player's settings: (0, 1].
float BwEffectsShareAtSpeed(float Speed);
// Lets about one call in every Every through, the fraction carried in the accumulator (start it at 1).
bool BwThrottleAtSpeed(float& Accumulator, float Every);
// The switch -BwOldEffects: lifetimes on the real clock and no thinning; read once per process.
bool BwOldEffectsSwitch();
// The player's effects detail is Full.
bool BwIsFullEffectsDetail();
// The six cue names of a tower's shots.
bool BwIsTowerCueName(FName Cue);
// The Niagara system a soft reference names, loaded when it isn't; null for anything else.
UNiagaraSystem* BwLoadEffectSystem(const FSoftObjectPtr& Reference);
