#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Sim/Effects/BwBeaconBeams.h"
#include "Sim/Towers/BwTowerContext.h"
#include "Subsystems/WorldSubsystem.h"
#include "UObject/ObjectPtr.h"

#include "BwTowerRegistry.generated.h"

class AActor;
class ABwTowerBase;
class UObject;
struct FBwMergeRules;
struct FBwSimTower;

// The tower actors placed in a world, and the tower context built from their mirrored simulation records for
// the machines that don't simulate.
UCLASS()
class UBwTowerRegistry : public UWorldSubsystem
{
    GENERATED_BODY()
public:
    // The world's live towers in the order they were placed; empty without a world or registry.
    static TArray<ABwTowerBase*> GetTowers(const UObject* WorldContextObject);
    // The same into an array whose room is kept, for what runs every frame.
    static void GetTowers(const UObject* WorldContextObject, TArray<ABwTowerBase*>& OutTowers);
    // The world's towers as a tower context of their record copies, rebuilt when a tower came or went or the
    // rules changed; its time is the simulation clock's. An empty context without a world or registry. Use it
    // within the frame.
    static const FBwTowerContext& GetTowerList(const UObject* WorldContextObject);
    // The Beacon beams of that tower list (BwBuildBeaconBeams), rebuilt only when the list's version, its rules or
    // the merge rules asked with change, so that what asks every frame builds nothing. Merge is a rules object's
    // own: its address tells it apart. Empty without a world or registry. Use it within the frame: a change of the
    // towers rebuilds it in place.
    static const TArray<FBwBeaconBeam>& GetBeaconBeams(const UObject* WorldContextObject, const FBwMergeRules& Merge);
    // The registered live tower with that simulation id; null for id 0, without a registry or when none has it.
    static ABwTowerBase* FindTower(const UObject* WorldContextObject, int32 SimId);
    // The tower of Towers whose record copy Record is (what a tower context lists); null when none is.
    static ABwTowerBase* FindTowerOf(const TArray<ABwTowerBase*>& Towers, const FBwSimTower* Record);

    // A tower actor begins or ends play; each is listed once.
    void AddTower(AActor* Tower);
    void RemoveTower(AActor* Tower);

    UPROPERTY(Transient) TArray<TObjectPtr<AActor>> Placed;
    // Bumped whenever a tower actor is added or removed: the context rebuilds when it differs.
    int64 TowerVersion = 1;
    // Built for the TowerVersion and rules it records.
    FBwTowerContext TowerContext;
    // The beams of TowerContext, built at BeamsVersion for BeamsMerge.
    TArray<FBwBeaconBeam> Beams;
    int64 BeamsVersion = 0;
    const UBwGameRules* BeamsRules = nullptr;
    const FBwMergeRules* BeamsMerge = nullptr;
};

// The tower list of the object's world (UBwTowerRegistry::GetTowerList): what a tower's neighbours are read from.
inline const FBwTowerContext& BwTowerListOf(const UObject* const Object)
{
    return UBwTowerRegistry::GetTowerList(Object);
}
