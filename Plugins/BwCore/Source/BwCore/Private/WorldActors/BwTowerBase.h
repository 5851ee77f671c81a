#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Engine/NetSerialization.h"
#include "GameFramework/Actor.h"
#include "GameFramework/PlayerState.h"
#include "Math/IntPoint.h"
#include "Math/Transform.h"
#include "Math/Vector2D.h"
#include "Rules/BwGameTypes.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTraining.h"
#include "Sim/State/BwSimTower.h"
#include "Text/String.h"
#include "UObject/Casts.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"
#include "UObject/WeakObjectPtr.h"
#include "WorldActors/BwTowerViews.h"

#include "BwTowerBase.generated.h"

class ABwEnemy;
struct FBwThrowPath;
class ABwPlayerState;
class IBwTowerOwner;
class UAudioComponent;
class UBwGameRules;
class UBwThemeDataAsset;
class UBwThemedSurfaceComponent;
class UInstancedStaticMeshComponent;
class UMaterialInstanceDynamic;
class UMaterialInterface;
class UNiagaraComponent;
class UObject;
class USceneComponent;
class UStaticMesh;
class UStaticMeshComponent;
struct FBwAuraSourceView;
struct FBwBeaconBeam;
struct FBwCritVariants;
struct FBwLevelledTower;
struct FBwMergeRules;
struct FBwTowerStats;
struct FBwTowerVisuals;
struct FBwTowerVolume;
enum class EUpdateTransformFlags : int32;
enum class ETeleportType : uint8;

// One built tower. The simulation's record is the truth on the host; the actor mirrors it into replicated
// fields after every change, and keeps a record of its own, filled from those fields, from which every machine
// builds its tower context.
UCLASS()
class ABwTowerBase : public AActor
{
    GENERATED_BODY()
public:
    ABwTowerBase();

    void BeginPlay() override;
    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

    // ---- Set-up and the record
    // The host's set-up before construction finishes: the spec, the owner (whose mastery rank and training the
    // tower takes) and the gold already spent on it; adds the tower to the simulation.
    void Setup(const FBwTowerSpec& InSpec, APlayerState* InOwner, int64 InTotalSpent);
    // Fills the tower's own record from the replicated fields; with bWithLocation, its location too.
    void SyncSimRecord(bool bWithLocation);
    // Mirrors the simulation's record into the actor.
    void SyncFromSim(const FBwSimTower& Record);
    // The record's spec and shown revisions are the ones SyncFromSim copied last.
    bool HasCopied(const FBwSimTower& Record) const;

    // ---- Reads
    // The spec counts as set when it has a trait.
    bool HasSpec() const { return !Spec.Traits.empty(); }
    // A support tower (a Beacon) with its spec set.
    bool IsSupport() const { return HasSpec() && Spec.IsSupport(); }
    // The tower's stats at its tier (the simulation's when it holds the record, else its own record's).
    const FBwTowerStats& GetStats();
    // The record's stats at its tier with mastery rank 1 and no training, under the game's rules; default stats
    // while the spec is unset.
    FBwTowerStats GetUntrainedStats() const;
    // Every damage the tower dealt, summed over DamageByKind.
    double GetTotalDamage() const;
    // The gold of the next level on the branch; 0 when there is none.
    int64 GetNextLevelCost(int32 BranchIndex) const;
    bool HasNextLevel() const;
    // The gold a sale gives back.
    int64 GetSellValue() const;
    // The range with the auras that reach it.
    float GetEffectiveRange() const;
    // The tower must choose a branch before its next level.
    bool IsChoosingBranch() const;
    // OwningPlayer while it is a live object, else null.
    APlayerState* GetOwningPlayerState() const;
    // The same as the game's player state (or the class asked for): for the layers above the players, which see
    // that class. The world's actors read the owner through GetTowerOwner.
    template <class TPlayer = ABwPlayerState>
    TPlayer* GetOwningPlayer() const
    {
        return Cast<TPlayer>(GetOwningPlayerState());
    }
    // What the tower reads of its live owner; null without one.
    IBwTowerOwner* GetTowerOwner() const;
    // No owning player but an owner name: the owner left the match.
    bool IsOrphaned() const;

    // ---- Queries for merging, planning and the HUD (BwTowerQueries.cpp)
    // The tower as it stands in levelled form, its stats without the owner's training.
    FBwLevelledTower GetEffectiveSpec() const;
    // The stats' range with the reach bonus of the world's towers.
    float GetRangeWithAuras(const FBwTowerStats& Stats) const;
    // The range bonus the Reach towers of the world give this one, a fraction (0.25 is a quarter more); 0 when
    // none reaches it.
    float GetAuraRangeBonus() const;
    // The fire-rate aura bonus that reaches the tower, and the aura and Reach sources that give it and its range
    // bonus (BwAuraSourceViews.cpp); nothing for a tower without a simulation id.
    float GetAuraBonus() const;
    TArray<FBwAuraSourceView> GetAuraSourceViews() const;
    TArray<FBwAuraSourceView> GetReachSourceViews() const;
    // The enemy the tower would shoot now; only on the host with a running simulation.
    ABwEnemy* GetCurrentTarget() const;
    // The player merged towers into this one: listed, or holding one of the merged-by keys.
    bool IsMergedBy(const APlayerState* Player) const;
    bool StandsInBeam(const TArray<FBwBeaconBeam>& Beams, const FBwMergeRules& Merge) const;
    // What feeding the tower Gold more of its own kind adds to its damage, as a fraction (0.25 is a quarter).
    float GetFeedGain(int64 Gold, const UBwGameRules* Rules) const;
    // What moving the tower costs: TotalSpent times the rules' MoveCostFraction (0.1 without rules), rounded.
    int64 GetMoveCost() const;
    // On the host, brings the actor up to date from the simulation's record when it holds one.
    void RefreshFromSim();

    // ---- The host's setters: each changes the record, then mirrors it; nothing without authority or record
    bool LevelUp(int64 GoldPaid, int32 BranchIndex);
    // The simulation pays the tower's wave income; 0 for a tower that earns none.
    int64 PayIncome();
    void AddDamageByKind(uint8 DamageKind, float Amount);
    void AddEffectCounts(int64 InSlows, int64 InFreezes, int64 InKills);
    // With a location, every machine shows the amount there.
    void AddGoldEarned(int64 Amount, const TOptional<FVector>& Location = {});
    void SetMasteryAndTraining(int32 Rank, const FBwTraining& InTraining);
    void SetTargetingMode(EBwTargetingMode Mode);
    void SetWavesStood(int32 Waves);
    void MarkActed();
    void SetOwningPlayer(APlayerState* Player);
    void SetLeftBuilder(const FString& InOwnerName, const FString& InOwnerKey);
    void SetMergedBy(const TArray<FString>& Keys, const TArray<APlayerState*>& Players);
    // The same from a list of the game's own player states.
    template <class TPlayer>
    void SetMergedBy(const TArray<FString>& Keys, const TArray<TPlayer*>& Players)
    {
        SetMergedBy(Keys, TArray<APlayerState*>(Players.begin(), Players.end()));
    }
    void SetMergedFromIds(const TArray<int32>& Ids);
    void AddMergedByPlayer(const FString& Key, APlayerState* Player);
    void SetEatProgress(int32 InEatenTowardLife, int32 InEatsForLife);
    void SetSummons(const TArray<FBwSummonView>& InSummons);
    void SetMouth(const TArray<FBwMouthKind>& InMouth);
    // Runs this tower's part of a step alone, then brings the actors up to date (checks use it).
    void SimulateAttack(float Seconds, double SimTime);

    // ---- The look (BwTowerLooks.cpp): a pad, a themed model on a turntable, a muzzle point
    // Dresses the tower from the active theme.
    UFUNCTION(BlueprintCallable) void ApplyTheme();
    // Dresses the tower again when the player's tower-pads setting no longer matches what it shows.
    void ApplyTowerPadsSetting();
    // The theme changed: the next look re-sets the model and materials.
    UFUNCTION() void HandleThemeChanged(UBwThemeDataAsset* NewTheme);
    // The theme's visuals of the tower's look (its merged pair's when the theme has them); null without.
    const FBwTowerVisuals* FindThemeVisuals() const;
    // The secondary look's own visuals, for a merged tower whose pair the theme doesn't dress; else null.
    const FBwTowerVisuals* FindRoleVisuals() const;
    // The verdict the tower's sounds play with: its volume as the local player set it (the quieter of its own and
    // its kind's) and the focus of the player's selected tower; full volume without the game's controller.
    FBwTowerVolume GetTowerVolume() const;
    const FBwCritVariants& GetCritVariants() const;

    // ---- Facing (BwTowerFacing.cpp): the model turns toward each shot's target; an eater's gulp swells it
    // Sets up a turn toward the point; false when this tower doesn't turn.
    bool FaceTarget(const FVector& Point);
    // The gulp's brief swell.
    void StartPulse();
    // Runs only while the model turns or swells.
    void Tick(float DeltaSeconds) override;

    // ---- The hat stack of a merged tower, and the owner's chosen look (BwHatStack.cpp)
    // Builds, re-seats or removes the stack of Spec.Hats on the seat (a height on the turntable); ApplyTheme's.
    void BuildHats(const UBwThemeDataAsset* Theme, float Seat);
    // True when the drawn stack sits flush on the model; the report says how it sits either way.
    bool CheckHatsFlush(FString& OutReport) const;
    // The bottom and top (on the turntable) of each hat drawn, in stacking order; empty while none is drawn.
    TArray<FVector2D> GetDrawnHatSpans() const;
    // The owner's chosen tower look; none without an owner or while the owner is being destroyed.
    FName GetOwnerTowerLook() const;

    // One instanced component per distinct model, material and colour.
    UPROPERTY(Transient) TArray<TObjectPtr<UInstancedStaticMeshComponent>> HatLayers;
    // Per hat: its instance transform relative to the seat; its (component, instance) indices; its bottom and
    // the seat it gives the next hat relative to the seat, and the same on the turntable.
    TArray<FTransform> HatTransforms;
    TArray<FIntPoint> HatInstances;
    TArray<FVector2D> HatSpans;
    TArray<FVector2D> HatHeights;
    // Of the theme and every layer; only tells a change.
    uint32 HatHash = 0;
    float HatSeat = 0.0f;
    bool bHatsBuilt = false;

    // ---- What every machine plays (BwTowerCosmetics.cpp)
    UFUNCTION(BlueprintCallable) void PlayFireCosmetics(FVector TargetLocation, bool bEffect) const;
    UFUNCTION(BlueprintCallable) void PlayImpactCosmetics(FVector ImpactLocation) const;
    // True when a projectile was launched whose arrival plays the impact.
    bool LaunchShotVisual(const TArray<FVector>& Targets, uint8 AttackFlags);
    // A fan of shells from Origin, one to each target, each landing with a crit's flash, the impact and a ring of
    // the splash radius; false when nothing could be shown.
    bool PlayShotVisual(const FVector& Origin, const TArray<FVector>& Targets);
    void PlayHitFlash(const FVector& Target, const FVector& Point, uint8 AttackFlags, float Delay, bool bFirst);
    void StartCharge();
    void StopCharge();
    void PlayPierceBeam(const FVector& LineEnd, uint8 AttackFlags);
    void PlayBoomerangFlight(const FVector& FarEnd, float WidthAcross, const TArray<FVector>& Hits, uint8 AttackFlags);
    // The tether of an eater, to the target from the muzzle, or from Start raised by 50 when given.
    void PlayTetherCosmetics(const FVector& Target, const FVector* Start = nullptr);

    // ---- Combat words and fusion looks on every machine (BwTowerCombatWords.cpp)
    // The crit and frost-nova words, rings, sounds and effects of one shot at the target.
    void PlayAttackWords(const FVector& TargetLocation, uint8 AttackFlags);
    // The look of one fusion (a row of the fusion table) at its points, Radius wide.
    void PlayFusionCosmetics(uint8 Fusion, const TArray<FVector>& Points, float Radius);
    // An eater's extra life: "+1 life" over the tower.
    void PlayExtraLifeWords();

    // ---- The host's senders of the simulation's tower events (BwTowerCosmetics.cpp)
    void SendFireCosmetics(const TArray<FVector>& HitLocations, uint8 AttackFlags);
    void SendPierceCosmetics(const FVector& LineEnd, const TArray<FVector>& HitLocations, uint8 AttackFlags);
    // Sends where the flight turns (a quarter of the way round its loop) and its width across.
    void SendBoomerangCosmetics(const FBwThrowPath& Flight, const TArray<FVector>& HitLocations, uint8 AttackFlags);
    void SendIncomeCosmetics(int64 Amount, bool bCrit);
    void SendSummonedCosmetics(const FVector& Location);
    void SendEatCosmetics(const FVector& Where, uint8 What);
    void SendSummonEatCosmetics(const FVector& SummonLocation, const FVector& EatenLocation, uint8 What);
    void SendSummonClashCosmetics(const FVector& Location, bool bSpent);
    void SendSummonBumpCosmetics(const FVector& Location);
    void SendNovaFusionCosmetics(const TArray<FVector>& Blasts, const TArray<FVector>& Arcs);
    void SendFusionCosmetics(uint8 Fusion, const TArray<FVector>& Locations, float Radius);
    void SendCascadeCosmetics(uint8 Fusion, const FVector& Origin, const TArray<FVector>& Shells,
                              const TArray<FVector>& Arcs, const TArray<FVector>& Links);
    void SendShellsCosmetics(const TArray<FVector>& Locations);

    // A branch that arrives before the spec chose one is applied to it, once.
    void ApplyReplicatedBranch();
    UFUNCTION() void OnRep_Spec();
    UFUNCTION() void OnRep_Tier();
    UFUNCTION() void OnRep_Branch();
    UFUNCTION() void OnRep_Fullness();
    UFUNCTION() void OnRep_Other();

    // ---- Replicated
    // The tower's id in the simulation; 0 for none.
    UPROPERTY(ReplicatedUsing = OnRep_Other) int32 SimId = 0;
    UPROPERTY(ReplicatedUsing = OnRep_Other) TArray<int32> MergedFromIds;
    UPROPERTY(ReplicatedUsing = OnRep_Spec) FBwTowerSpec Spec;
    UPROPERTY(ReplicatedUsing = OnRep_Other) TObjectPtr<APlayerState> OwningPlayer;
    UPROPERTY(ReplicatedUsing = OnRep_Other) FString OwnerName;
    UPROPERTY(ReplicatedUsing = OnRep_Other) TArray<TObjectPtr<APlayerState>> MergedByPlayers;
    // The level, from 1.
    UPROPERTY(ReplicatedUsing = OnRep_Tier) int32 Tier = 1;
    // -1 for none.
    UPROPERTY(ReplicatedUsing = OnRep_Branch) int32 Branch = -1;
    UPROPERTY(ReplicatedUsing = OnRep_Other) int32 MasteryRank = 1;
    UPROPERTY(ReplicatedUsing = OnRep_Other) FBwTraining Training;
    UPROPERTY(ReplicatedUsing = OnRep_Other) int64 TotalSpent = 0;
    UPROPERTY(ReplicatedUsing = OnRep_Other) EBwTargetingMode TargetingMode = EBwTargetingMode::First;
    UPROPERTY(ReplicatedUsing = OnRep_Other) float RampBonus = 0.0f;
    // Tiredness in percent, 0 to 100.
    UPROPERTY(ReplicatedUsing = OnRep_Other) uint8 Tired = 0;
    UPROPERTY(ReplicatedUsing = OnRep_Other) int32 WavesStood = 0;
    UPROPERTY(ReplicatedUsing = OnRep_Other) bool bActed = false;
    UPROPERTY(ReplicatedUsing = OnRep_Other) int64 IncomePaid = 0;
    UPROPERTY(ReplicatedUsing = OnRep_Other) int64 GoldEarned = 0;
    // Damage dealt, by damage type.
    UPROPERTY(ReplicatedUsing = OnRep_Other) TArray<float> DamageByKind;
    UPROPERTY(ReplicatedUsing = OnRep_Other) TArray<FBwSummonView> Summons;
    UPROPERTY(ReplicatedUsing = OnRep_Other) TArray<FBwMouthKind> Mouth;
    // How full an eater is, 0 to 20.
    UPROPERTY(ReplicatedUsing = OnRep_Fullness) int32 FullnessStep = 0;
    UPROPERTY(ReplicatedUsing = OnRep_Other) int32 EatenTowardLife = 0;
    UPROPERTY(ReplicatedUsing = OnRep_Other) int32 EatsForLife = 0;
    UPROPERTY(ReplicatedUsing = OnRep_Other) int64 Slows = 0;
    UPROPERTY(ReplicatedUsing = OnRep_Other) int64 Freezes = 0;
    UPROPERTY(ReplicatedUsing = OnRep_Other) int64 Kills = 0;

    // ---- Look components
    UPROPERTY() TObjectPtr<USceneComponent> Turntable;
    UPROPERTY() TObjectPtr<UStaticMeshComponent> MeshComponent;
    UPROPERTY() TObjectPtr<UStaticMeshComponent> BaseMesh;
    // The theme's pad surface on the base.
    UPROPERTY() TObjectPtr<UBwThemedSurfaceComponent> BaseSurface;
    UPROPERTY() TObjectPtr<USceneComponent> MuzzlePoint;
    UPROPERTY() TObjectPtr<UStaticMesh> DefaultCrownMesh;
    UPROPERTY() TObjectPtr<UMaterialInterface> BasicMaterial;
    UPROPERTY(Transient) TObjectPtr<UMaterialInstanceDynamic> PartyHatMaterial;

    // ---- Working state
    // The turntable's target yaw and the point faced.
    float TargetYaw = 0.0f;
    FVector TargetLocation = FVector::ZeroVector;
    // The top of the hat stack, or the seat.
    float HatTop = 0.0f;
    FName OwnerTowerLook;
    bool bShowsPads = true;
    TWeakObjectPtr<UStaticMesh> LastMesh;
    TWeakObjectPtr<UMaterialInterface> LastMaterial;
    FVector BaseScale = FVector(1.0, 1.0, 1.0);
    float PulseSecondsLeft = 0.0f;
    // Wall-clock seconds of the last fire cosmetics sent for a tower without delivery.
    double LastFireCosmeticTime = -1000.0;
    TWeakObjectPtr<UAudioComponent> ChargeSound;
    TWeakObjectPtr<UNiagaraComponent> ChargeEffect;
    // The record's spec version last copied; -1 before the first.
    int32 SimRecordVersion = -1;
    // The record's shown revision last copied.
    uint32 SimShownRevision = 0;
    // The record's time value last copied.
    double SimRecordTime = 0.0;
    // The key of the player who owned the tower when they left.
    FString OwnerKey;
    // The keys of the players whose towers went into it.
    TArray<FString> MergedByKeys;
    // The tower's own record, filled from the replicated fields; its stats cache fills on reads.
    mutable FBwSimTower SimRecord;

protected:
    UFUNCTION(NetMulticast, Unreliable) void MulticastFireCosmetics(FVector_NetQuantize HitLocation, uint8 AttackFlags);
    UFUNCTION(NetMulticast, Unreliable)
    void MulticastChainCosmetics(const TArray<FVector_NetQuantize>& HitLocations, uint8 AttackFlags);
    UFUNCTION(NetMulticast, Unreliable)
    void MulticastPierceCosmetics(FVector_NetQuantize LineEnd, const TArray<FVector_NetQuantize>& HitLocations,
                                  uint8 AttackFlags);
    UFUNCTION(NetMulticast, Unreliable)
    void MulticastBoomerangCosmetics(FVector_NetQuantize FarEnd, float WidthAcross,
                                     const TArray<FVector_NetQuantize>& HitLocations, uint8 AttackFlags);
    UFUNCTION(NetMulticast, Unreliable)
    void MulticastShellsCosmetics(const TArray<FVector_NetQuantize>& ShellLocations);
    UFUNCTION(NetMulticast, Unreliable)
    void MulticastFusionCosmetics(uint8 Fusion, const TArray<FVector_NetQuantize>& Where, float Radius);
    UFUNCTION(NetMulticast, Unreliable)
    void MulticastNovaFusionCosmetics(const TArray<FVector_NetQuantize>& Blasts,
                                      const TArray<FVector_NetQuantize>& Arcs);
    UFUNCTION(NetMulticast, Unreliable) void MulticastCascadeLinkCosmetics(const TArray<FVector_NetQuantize>& Where);
    UFUNCTION(NetMulticast, Unreliable) void MulticastIncomeCosmetics(int64 Amount, bool bCrit);
    UFUNCTION(NetMulticast, Unreliable) void MulticastGoldEarnedCosmetics(FVector_NetQuantize Where, int64 Amount);
    UFUNCTION(NetMulticast, Unreliable) void MulticastEatCosmetics(FVector_NetQuantize Where, uint8 What);
    UFUNCTION(NetMulticast, Unreliable) void MulticastSummonedCosmetics(FVector_NetQuantize Location);
    UFUNCTION(NetMulticast, Unreliable) void MulticastSummonBumpCosmetics(FVector_NetQuantize Location);
    UFUNCTION(NetMulticast, Unreliable) void MulticastSummonClashCosmetics(FVector_NetQuantize Location, bool bSpent);
    UFUNCTION(NetMulticast, Unreliable)
    void MulticastSummonEatCosmetics(FVector_NetQuantize SummonAt, FVector_NetQuantize Where, uint8 What);

private:
    // The look's part of construction, play and its end.
    void MakeLookComponents();
    void BeginLooks();
    void EndLooks();
    // The root moved: on the host the simulation's record follows it.
    void HandleTransformUpdated(USceneComponent* Component, EUpdateTransformFlags Flags, ETeleportType Teleport);
};

// The rules of the world's game state when it is the match's; null without world, game state or rules.
const UBwGameRules* BwGetRules(const UObject* WorldContextObject);

// The signed smallest turn from one yaw to another, in degrees, within [-180, 180].
float BwFindDeltaAngle(float From, float To);

// Where a hit at the point shows: over the nearest enemy within 150 in plan at its body's middle (or its top,
// 15 higher), else raised by the default height; the enemy found, when asked for.
FVector BwHitPointNear(const UObject* WorldContextObject, const FVector& Point, bool bTop,
                       ABwEnemy** OutEnemy = nullptr);
