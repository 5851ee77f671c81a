#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Engine/NetSerialization.h"
#include "GameFramework/Actor.h"
#include "Math/Quat.h"
#include "Math/Vector.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwGameTypes.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"
#include "UObject/WeakObjectPtr.h"
#include "WorldActors/BwEnemyProgress.h"

#include "BwEnemy.generated.h"

class ABwEnemyPath;
class ABwTowerBase;
class IBwSimRoute;
class UBwEnemyDefinition;
class UBwThemeDataAsset;
class UStaticMeshComponent;
class UBwSimSubsystem;
struct FBwEnemyVisuals;
struct FBwNoActorMarks;
struct FBwSimEnemy;
struct FBwSimState;
template <class TActor, class TMarks>
class TBwSimActorTable;

// What a sync of the enemy actors looks up once for all of them.
struct FBwEnemySyncContext
{
    // The world's simulation; null without one.
    UBwSimSubsystem* Subsystem = nullptr;
    // The host's copy of the match, which the simulation decides (not a joiner's).
    bool bHost = false;
    // The simulation's time, which no copy changes.
    double SimTime = 0.0;

    // The context of the object's world.
    static FBwEnemySyncContext Of(const UObject* WorldContextObject);
};

// One simulated enemy as it stands in the world. The simulation owns the truth and the actor is its picture:
// on the host it copies its record after every change and stands exactly where the record does; joiners get
// its replicated fields but not its movement, and move it themselves along its lane path or its own route from
// a sparse progress record, fading corrections out instead of jumping. The game's simulation never reads it.
UCLASS()
class ABwEnemy : public AActor
{
    GENERATED_BODY()
public:
    ABwEnemy();

    // ---- The host's side

    // Registers this already placed actor with the world's simulation (untracked, on lane 0, walking it), which
    // maps the new id here and sets the actor up. Host only, with a definition. Nothing without a simulation.
    void Setup(UBwEnemyDefinition* InDefinition, const FBwEnemyStats& InStats, float StartDistance,
               int32 InSpawnNumber);
    // Takes the id, definition and stats from the record, copies the rest, dresses and announces the enemy.
    void InitFromSim(int32 InSimId, const FBwSimEnemy& Record);
    // Copies the record into the actor; sends new progress only when the joiners' guess would drift.
    void SyncFromSim(const FBwSimEnemy& Record);
    void SyncFromSim(const FBwSimEnemy& Record, const FBwEnemySyncContext& Context);
    // Every actor of the table copies its record, as SyncFromSim does; an entry whose actor or record is gone is let
    // go. The sync of every frame, beside the copy that it makes of every enemy.
    static void SyncAllFromSim(TBwSimActorTable<ABwEnemy, FBwNoActorMarks>& Actors, const FBwSimState& Sim,
                               const FBwEnemySyncContext& Context);
    // Rewrites Progress unless the last one still holds (sim time Now).
    void UpdateProgress(const FBwSimEnemy& Record, double Now);
    // The enemy walked off its path's end: gone, out of the registry, hidden, destroyed half a second later.
    void MarkReachedEnd();

    // ---- Where it is on its way
    // The way left to its goal: the simulation's figure on the host, the replicated route's on a client (0 when
    // neither is known).
    float GetDistanceToGoal() const;
    // The share of its whole way it has covered, 0 to 1.
    float GetDepth() const;

    // ---- Debug commands of the self tests and reports: host only (nothing elsewhere, 0 where a value comes
    // back); each hands this enemy's record to the simulation's own operation, then brings the actors up to date.
    // A null source tower counts as tower 0.
    float DebugApplyDamage(float Amount, EBwDamageKind Kind, const ABwTowerBase* Source, uint8 Flags);
    void DebugApplyBurn(float DamagePerSecond, float Seconds, int32 MaxStacks, float IncreasePerStack,
                        const ABwTowerBase* Source, int32 StacksPerHit);
    void DebugApplyPoison(float DamagePerSecond, float Seconds, int32 MaxStacks, float IncreasePerStack,
                          const ABwTowerBase* Source);
    void DebugApplySlow(float SpeedMultiplier, float Seconds);
    // The armour a tower pair takes off (a single tower passes 0 as the second) until the simulation time
    // EndTime, scaled as a tower's sunder is; the pair's entry keeps the later end.
    void DebugApplyPairSlow(int32 FirstTowerId, int32 SecondTowerId, float Strength, double EndTime);
    void DebugApplyNovaChill(float Strength);
    void DebugStep(float Seconds, double SimTime);
    // Puts the actor and its simulation record at the point, wherever its route is.
    void PlaceAt(const FVector& Point);

    // ---- Every machine

    void BeginPlay() override;
    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
    // Joiners only: moves the actor along its way.
    void Tick(float DeltaSeconds) override;
    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

    // A joiner's frame of movement: picks the shape, ages the progress unless the match is held, fades the
    // correction, and places the actor. Nothing before the first progress, while gone or swallowed, or while
    // the route the progress belongs to has not arrived.
    void MoveAlongWay(float DeltaSeconds, bool bMatchHeld);

    // The looks of the active theme: its visuals of this kind, none for the default looks.
    UFUNCTION() void HandleThemeChanged(UBwThemeDataAsset* NewTheme);
    void ApplyLooks();
    // The looks from the visuals (null: the default sphere), then the crown.
    void ApplyLooksWith(const FBwEnemyVisuals* Visuals);
    // The boss's arrival, once, unless it is already more than 400 units along its way.
    void PlayBossEntrance();
    // Its rings, flash, effect, captions and sound (BwBossEntrance.cpp).
    void PlayBossEntranceCosmetics();

    // Stats.Size times the rules' enemy display scale.
    float GetDisplayScale() const;
    // The model's gait by its kind of motion, its float on water and its crown, for a frame at Time (the
    // effects' real clock) (BwEnemyMotion.cpp).
    void UpdateMotion(float Time);
    // How high over its location the HUD's marks stand: its top, less its crown while crowns are switched off
    // (BwEnemyMotion.cpp).
    float GetMarkHeight() const;
    // Not gone, not swallowed, and of a kind: what the plumes, the motion and the radius queries show.
    bool IsAliveForShow() const { return !bDied && !bSwallowed && Definition; }
    // The Paladin guarding it while he is alive; null otherwise.
    ABwEnemy* GetLiveGuard() const;
    // It burns, is poisoned, slowed, frozen, sundered, gooed or bleeding.
    bool IsAfflicted() const;

    // ---- Enemy abilities on every machine (BwEnemyAbilityCosmetics.cpp)
    // The host's send of a throw (bSecond) or a cure, with the places of the allies it touched.
    void SendAbilityCosmetics(const TArray<FVector>& Points, bool bSecond);
    // Ability 0 is a throw, anything else a cure: words over each place and a ring of the ability's reach.
    UFUNCTION(NetMulticast, Unreliable)
    void MulticastAbilityCosmetics(const TArray<FVector_NetQuantize>& Targets, uint8 Ability);

    UFUNCTION() void OnRep_Definition();
    UFUNCTION() void OnRep_Died();
    UFUNCTION() void OnRep_Swallowed();
    UFUNCTION() void OnRep_Digesting();
    UFUNCTION() void OnRep_Progress();
    UFUNCTION() void OnRep_Route();

    UPROPERTY() TObjectPtr<UStaticMeshComponent> MeshComponent;
    // Made when a crown is first needed.
    UPROPERTY(Transient) TObjectPtr<UStaticMeshComponent> CrownComponent;

    // ---- Replicated; only the host writes them. Definition and Stats are set once, before the first send.
    UPROPERTY(ReplicatedUsing = OnRep_Definition) TObjectPtr<UBwEnemyDefinition> Definition;
    UPROPERTY(ReplicatedUsing = OnRep_Definition) FBwEnemyStats Stats;
    UPROPERTY(Replicated) float Health = 0.0f;
    // The shield's fill in 255ths of Stats.ShieldMax.
    UPROPERTY(Replicated) uint8 ShieldLeft = 0;
    UPROPERTY(Replicated) bool bRevived = false;
    UPROPERTY(Replicated) bool bSlowed = false;
    UPROPERTY(Replicated) bool bFrozen = false;
    UPROPERTY(Replicated) bool bGooed = false;
    UPROPERTY(Replicated) bool bBleeding = false;
    UPROPERTY(Replicated) int32 BurnStacks = 0;
    UPROPERTY(Replicated) int32 PoisonStacks = 0;
    // Killed, or it reached the end.
    UPROPERTY(ReplicatedUsing = OnRep_Died) bool bDied = false;
    UPROPERTY(Replicated) bool bCritKill = false;
    // The marking player while a Focus Mark lasts, else -1.
    UPROPERTY(Replicated) int32 MarkedBy = -1;
    // Out of play inside another enemy or a tower's mouth.
    UPROPERTY(ReplicatedUsing = OnRep_Swallowed) bool bSwallowed = false;
    // Drawn larger while it digests.
    UPROPERTY(ReplicatedUsing = OnRep_Digesting) bool bDigesting = false;
    UPROPERTY(Replicated) uint8 SwallowReadiness = 255;
    // -1 for no limit.
    UPROPERTY(Replicated) int32 SwallowsLeft = -1;
    UPROPERTY(Replicated) float Sundered = 0.0f;
    UPROPERTY(Replicated) float ArmorLost = 0.0f;
    UPROPERTY(ReplicatedUsing = OnRep_Progress) FBwEnemyProgress Progress;
    UPROPERTY(ReplicatedUsing = OnRep_Route) FBwEnemyRoute Route;
    UPROPERTY(Replicated) TObjectPtr<ABwEnemy> GuardedBy;
    // How high over its feet the line to its guard meets it.
    float TetherHeight = 50.0f;

    // ---- The host's copy of the record
    int32 SimId = 0;
    int32 SpawnNumber = 0;
    double SpawnTime = 0.0;
    float SpeedFactor = 1.0f;
    double FlightEndTime = 0.0;
    // The tower whose hit killed it, 0 for none.
    int32 KilledBy = 0;
    // Sim time of the last Progress sent.
    double LastProgressTime = 0.0;

    // ---- Both sides: the host's record distance, or the joiner's shown distance this frame
    float ShownDistance = 0.0f;
    float TravelledBefore = 0.0f;

    // ---- The joiner's smoothing
    float ProgressAge = 0.0f;
    float DistanceCorrection = 0.0f;
    bool bPlacedOnce = false;
    uint16 LastRouteRevision = 0;
    TWeakObjectPtr<ABwEnemyPath> LanePath;
    uint8 LanePathLane = 0;
    TSharedPtr<IBwSimRoute> RouteShape;

    // ---- The looks, read by the body motion and whatever is placed over the enemy
    bool bEntranceShown = false;
    EBwEnemyMotion Motion = EBwEnemyMotion::Walk;
    float MotionAmount = 1.0f;
    float BodyCentreHeight = 50.0f;
    float TopHeight = 80.0f;
    FVector BodyOffset = FVector::ZeroVector;
    FQuat BodyRotation = FQuat::Identity;
    FVector CrownOffset = FVector::ZeroVector;
    // 0 while no crown is shown.
    float CrownHeight = 0.0f;

private:
    // SyncFromSim's work.
    void CopyRecord(const FBwSimEnemy& Record, const FBwEnemySyncContext& Context);
    // The enemy registry lists the actor while it is in play.
    void JoinRegistry();
    void LeaveRegistry();
    void ApplyCrown(bool bHasBody);
    UStaticMeshComponent* MakeCrownComponent();
};
