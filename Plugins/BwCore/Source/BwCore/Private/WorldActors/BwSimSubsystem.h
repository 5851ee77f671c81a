#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Delegates/Delegate.h"
#include "Sim/State/BwSimEvents.h"
#include "Subsystems/WorldSubsystem.h"
#include "Text/String.h"
#include "UObject/WeakObjectPtr.h"
#include "WorldActors/BwSimActorTable.h"

#include "BwSimSubsystem.generated.h"

class ABwEnemy;
class ABwEnemyPath;
class ABwTowerBase;
class AActor;
class UBwEnemyDefinition;
class UBwGameRules;
class UWorld;
class IBwSimRoute;
struct FBwEnemyStats;
struct FBwMouthKind;
struct FBwSimState;
struct FBwSummonView;

// The events the match flow binds at the start of play.
DECLARE_MULTICAST_DELEGATE_OneParam(FBwOnSimEnemy, const FBwSimEnemy&);
DECLARE_MULTICAST_DELEGATE_FourParams(FBwOnSimEnemySpawnsEnemies, const FBwSimEnemy&, UBwEnemyDefinition*, int32, bool);
DECLARE_MULTICAST_DELEGATE_TwoParams(FBwOnSimEnemyDigested, const FBwSimEnemy&, const FBwSimEnemy*);
DECLARE_MULTICAST_DELEGATE_ThreeParams(FBwOnSimEnemyBrokeThrough, const FBwSimEnemy&, uint64, bool);
DECLARE_MULTICAST_DELEGATE_ThreeParams(FBwOnSimEnemyTowerAmount, const FBwSimEnemy&, int32, float);
DECLARE_MULTICAST_DELEGATE_TwoParams(FBwOnSimLivesEarned, int32, int32);

// How far one enemy kind got along its way in the current wave.
struct FBwReachEntry
{
    float Max = 0.0f;
    double Sum = 0.0;
    int32 Count = 0;
};

// What SyncTowerActors last saw of a tower, so that a record with nothing new for its actor is passed over without
// a look at the actor.
struct FBwTowerCopyMarks
{
    // The record's revisions when it was last copied; meaningless while bCopied is false.
    int32 SpecRevision = 0;
    uint32 ShownRevision = 0;
    bool bCopied = false;
    // The record's spec has the Eat trait, as of SpecRevision.
    bool bEats = false;
    // The actor showed summons after the last sync. Only the sync sets a host's summons.
    bool bShowsSummons = false;
};

// The world's simulation: owns the match's state, maps simulation ids to the actors that show them, hears every
// simulation event and re-broadcasts the ones that matter to the match. Only game and play-in-editor worlds
// have one.
UCLASS()
class UBwSimSubsystem : public UWorldSubsystem, public IBwSimEvents
{
    GENERATED_BODY()
public:
    // The simulation of the object's world; null for a null object, one without a world, or a world without
    // a simulation.
    static UBwSimSubsystem* Get(const UObject* WorldContextObject);
    static UBwSimSubsystem* GetForWorld(const UWorld* World);

    UBwSimSubsystem();
    ~UBwSimSubsystem() override;

    // Nothing is reported to a subsystem that is going away.
    void Deinitialize() override;

    // Spawns the record for the enemy actor (route taken over, null to walk the lane), maps the id to the
    // actor and, when tracked, lets the enemy's events reach the match flow. Returns the id.
    int32 SpawnEnemy(AActor* EnemyActor, UBwEnemyDefinition* Definition, const FBwEnemyStats& Stats,
                     float StartDistance, int32 SpawnNumber, bool bTracked, TSharedPtr<IBwSimRoute> Route, int32 Lane);
    // Spawns an enemy actor in the world, then does what SpawnEnemy does. Null without a definition, or without
    // a route when the simulation has no first lane.
    ABwEnemy* SpawnEnemyActor(UBwEnemyDefinition* Definition, const FBwEnemyStats& Stats, float StartDistance,
                              int32 SpawnNumber, bool bTracked, TSharedPtr<IBwSimRoute> Route, int32 Lane);
    // Gives the simulation the rules and one lane over each path, in the order given.
    void SetLanes(const UBwGameRules* Rules, const TArray<ABwEnemyPath*>& Paths);
    // Brings the enemy actors up to date after changes made outside the step, and forgets the actors and
    // records that are gone.
    void SyncActors();
    // Brings every tower actor up to date from its record: its mirrored fields, summons and eating.
    void SyncTowerActors();
    // Maps a tower actor to its record and points the simulation's events here.
    void RegisterTower(AActor* TowerActor, int32 TowerId);
    void UnregisterTower(int32 TowerId);
    // The actor registered under the id; null when none or gone.
    AActor* FindActorBySimId(int32 EnemyId) const;
    AActor* FindTowerBySimId(int32 TowerId) const;
    // Whether the enemy's events reach the match flow.
    bool IsTracked(const FBwSimEnemy& Enemy) const;

    // Feeds the reach log of the -BwReachLog switch with an enemy that leaves play.
    void LogReach(const FBwSimEnemy& Enemy);
    // The reach log's bookkeeping for an enemy of a wave: the summary of the earlier wave is written first
    // when the wave changed.
    void NoteReach(const FBwSimEnemy& Enemy, int32 WaveNumber);

    // ---- IBwSimEvents
    void OnEnemyKilled(const FBwSimEnemy& Enemy) override;
    void OnEnemyReachedEnd(const FBwSimEnemy& Enemy) override;
    void OnEnemyVanished(const FBwSimEnemy& Enemy) override;
    void OnEnemyRemoved(const FBwSimEnemy& Enemy) override;
    void OnEnemySpawnsEnemies(const FBwSimEnemy& Enemy, UBwEnemyDefinition* Definition, int32 Count,
                              bool bPeriodic) override;
    void OnEnemyDigested(const FBwSimEnemy& Swallower, const FBwSimEnemy* Victim, int32 VictimId) override;
    void OnEnemyDamaged(const FBwSimEnemy& Enemy, int32 TowerId, float Amount, uint8 DamageKind) override;
    void OnEnemySwallowed(const FBwSimEnemy& Swallower, const FBwSimEnemy& Victim) override;
    void OnEnemyThrew(const FBwSimEnemy& Enemy, const TArray<FVector>& Points) override;
    void OnEnemyCured(const FBwSimEnemy& Enemy, const TArray<FVector>& Points) override;
    void OnEnemyBrokeThrough(const FBwSimEnemy& Enemy, uint64 BlockerKey) override;
    void OnTowerFired(const FBwSimTower& Tower, const TArray<FVector>& HitPoints, uint8 Flags) override;
    void OnTowerPierce(const FBwSimTower& Tower, const FVector& LineEnd, const TArray<FVector>& HitPoints,
                       uint8 Flags) override;
    void OnTowerBoomerang(const FBwSimTower& Tower, const FBwThrowPath& Flight, const TArray<FVector>& HitPoints,
                          uint8 Flags) override;
    void OnTowerIncome(const FBwSimTower& Tower, int64 Amount, bool bCrit) override;
    void OnTowerSummoned(const FBwSimTower& Tower, const FVector& Location) override;
    void OnTowerEat(const FBwSimTower& Tower, int32 EnemyId, const FVector& Location, uint8 Kind) override;
    void OnTowerEarnedLives(const FBwSimTower& Tower, int32 Lives) override;
    void OnSummonEat(const FBwSimTower& Tower, const FVector& SummonLocation, int32 EnemyId,
                     const FVector& EnemyLocation, uint8 Kind) override;
    void OnSummonClash(const FBwSimTower& Tower, const FVector& Location, uint8 Kind) override;
    void OnSummonBump(const FBwSimTower& Tower, const FVector& Location) override;
    void OnNovaFusion(const FBwSimTower& Tower, const TArray<FVector>& Centres,
                      const TArray<FVector>& ArcPoints) override;
    void OnFusion(const FBwSimTower& Tower, int32 FusionId, const TArray<FVector>& Points, float Value) override;
    void OnCascadeLink(const FBwSimTower& Tower, int32 FusionId, const FVector& Centre, const TArray<FVector>& Shells,
                       const TArray<FVector>& Arcs, const TArray<FVector>& Points) override;
    void OnEnemyExtraBounty(const FBwSimTower& Tower, const FBwSimEnemy& Enemy, float Amount) override;

    FBwOnSimEnemy EnemyKilled;
    FBwOnSimEnemy EnemyReachedEnd;
    FBwOnSimEnemy EnemyVanished;
    FBwOnSimEnemySpawnsEnemies EnemySpawnsEnemies;
    FBwOnSimEnemyDigested EnemyDigested;
    // Raised for every enemy, with whether it is tracked.
    FBwOnSimEnemyBrokeThrough EnemyBrokeThrough;
    FBwOnSimEnemyTowerAmount EnemyDamaged;
    FBwOnSimEnemyTowerAmount ExtraBounty;
    FBwOnSimLivesEarned LivesEarned;
    // The match's state, read through Sim. It is owned on the heap so that a file including this header need not
    // see the state's, and a change to the state recompiles only the files that read it.
    TUniquePtr<FBwSimState> SimStorage;
    FBwSimState& Sim;
    // Simulation id -> the actor that shows it.
    TBwSimActorTable<ABwTowerBase, FBwTowerCopyMarks> TowerActors;
    TBwSimActorTable<ABwEnemy> EnemyActors;
    TSet<int32> TrackedEnemyIds;
    // The reach log of the current wave, by kind (matched without regard to case).
    TMap<FString, FBwReachEntry> ReachByKind;
    int32 ReachWave = 0;
    // The simulation's TowerVersion at the last SyncTowerActors; 0 before the first.
    int64 SyncedTowerVersion = 0;
    // The simulation's TowersShownRevision when the last walk of the tower actors began.
    uint64 SyncedShownRevision = 0;
    // A tower actor registered since the last walk: the next sync walks them all whatever the revisions say.
    bool bTowerWalkDue = true;

protected:
    bool DoesSupportWorldType(EWorldType::Type WorldType) const override;

private:
    // The tower actor whose cosmetics an event sends; none in a batch run, where nothing is shown.
    ABwTowerBase* FindCosmeticTower(const FBwSimTower& Tower) const;
    // The enemy actor's death as the theme shows it; nothing in a batch run.
    void PlayDeathEffect(const FBwSimEnemy& Enemy) const;
    // The enemy actor's throw (bThrow) or cure words, sent to every machine; nothing in a batch run.
    void SendAbilityCosmetics(const FBwSimEnemy& Enemy, const TArray<FVector>& Points, bool bThrow) const;
    // Copies the record into its enemy actor, when it has a live one.
    void SyncEnemy(const FBwSimEnemy& Enemy);
    void SyncEnemy(int32 EnemyId);
    // Brings one tower actor up to date from its record: bSameTowers when the tower set is the one of the last
    // sync, bSummoning when the tower has summons out.
    void SyncTowerActor(FBwSimTower& Record, ABwTowerBase& Tower, FBwTowerCopyMarks& Marks, bool bSameTowers,
                        bool bSummoning);
    // The match's wave number for the reach log.
    bool FindReachWave(int32& OutWaveNumber) const;

    // SyncTowerActors' lists, kept from frame to frame for their room.
    TArray<int32> SummoningTowerIds;
    // The towers whose actors showed summons or a mouth after the last sync, in id order: every sync visits them.
    TArray<int32> WatchedTowerIds;
    TArray<FBwSummonView> SummonViews;
    TArray<FBwMouthKind> MouthScratch;
};

// The simulation of the object's world; null without a world, on a network client, or without a simulation.
FBwSimState* BwGetSimState(const UObject* WorldContextObject);

// How many records the simulation of the object's world holds (enemies not yet purged, towers, summons), for the
// logs that count them; all 0 where BwGetSimState is null.
struct FBwSimRecordCounts
{
    int64 Enemies = 0;
    int64 Towers = 0;
    int64 Summons = 0;
};
FBwSimRecordCounts BwCountSimRecords(const UObject* WorldContextObject);
