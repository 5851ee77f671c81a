/*
 * Keeps the list of towers placed in a world and serves it as actors, as simulation records and as
 * Beacon beams. AddTower and RemoveTower raise TowerVersion, and GetTowerList and GetBeaconBeams
 * compare it with the version they last built at, so both rebuild on the first request after a
 * change. The beams are built from the tower list, so a request for them brings that list up to
 * date first.
 */
#include "WorldActors/BwTowerRegistry.h"

#include "Engine/World.h"
#include "Sim/State/BwSimulationClock.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>

TArray<ABwTowerBase*> UBwTowerRegistry::GetTowers(const UObject* WorldContextObject)
{
    TArray<ABwTowerBase*> Towers;
    GetTowers(WorldContextObject, Towers);
    return Towers;
}

void UBwTowerRegistry::GetTowers(const UObject* WorldContextObject, TArray<ABwTowerBase*>& OutTowers)
{
    // Cleared before the registry is looked up, so a caller that reuses its array gets an empty
    // one and no stale towers when there is no registry.
    OutTowers.clear();
    const UBwTowerRegistry* const Registry =
        WorldContextObject ? UWorld::GetSubsystem<UBwTowerRegistry>(GetWorldFromContextObject(WorldContextObject))
                           : nullptr;
    if (!Registry)
    {
        return;
    }
    // One allocation for a fresh array, none for a kept one that has room.
    OutTowers.reserve(Registry->Placed.size());
    for (const TObjectPtr<AActor>& Actor : Registry->Placed)
    {
        ABwTowerBase* const Tower = Cast<ABwTowerBase>(Actor.Get());
        if (IsValid(Tower) && !Tower->IsActorBeingDestroyed())
        {
            OutTowers.push_back(Tower);
        }
    }
}

ABwTowerBase* UBwTowerRegistry::FindTower(const UObject* const WorldContextObject, const int32 SimId)
{
    // An id of 0 stands for no tower and is turned away before the search, so it can't match a
    // tower whose SimId is still 0.
    const UBwTowerRegistry* const Registry =
        WorldContextObject && SimId != 0
            ? UWorld::GetSubsystem<UBwTowerRegistry>(GetWorldFromContextObject(WorldContextObject))
            : nullptr;
    if (!Registry)
    {
        return nullptr;
    }
    for (const TObjectPtr<AActor>& Actor : Registry->Placed)
    {
        ABwTowerBase* const Tower = Cast<ABwTowerBase>(Actor.Get());
        if (IsValid(Tower) && !Tower->IsActorBeingDestroyed() && Tower->SimId == SimId)
        {
            return Tower;
        }
    }
    return nullptr;
}

ABwTowerBase* UBwTowerRegistry::FindTowerOf(const TArray<ABwTowerBase*>& Towers, const FBwSimTower* const Record)
{
    // Matches by address, so Record must be the one inside a tower, as GetTowerList hands out; a
    // copy with equal contents finds nothing. The array must hold no null entries.
    const auto Found = std::find_if(Towers.begin(), Towers.end(),
                                    [Record](const ABwTowerBase* Tower) { return &Tower->SimRecord == Record; });
    return Found != Towers.end() ? *Found : nullptr;
}

void UBwTowerRegistry::AddTower(AActor* Tower)
{
    if (!Tower)
    {
        return;
    }
    if (std::find(Placed.begin(), Placed.end(), Tower) == Placed.end())
    {
        Placed.push_back(Tower);
    }
    // Bumped even for a tower already listed: whoever adds it again expects the lists rebuilt.
    ++TowerVersion;
}

void UBwTowerRegistry::RemoveTower(AActor* Tower)
{
    const auto Found = std::find(Placed.begin(), Placed.end(), Tower);
    // Removing a tower that isn't listed leaves the version alone, so repeated calls cause no
    // rebuild.
    if (Found == Placed.end())
    {
        return;
    }
    Placed.erase(Found);
    ++TowerVersion;
}

const FBwTowerContext& UBwTowerRegistry::GetTowerList(const UObject* WorldContextObject)
{
    static const TUniquePtr<FBwTowerContext> Empty = MakeUnique<FBwTowerContext>();
    const UWorld* const World = WorldContextObject ? GetWorldFromContextObject(WorldContextObject) : nullptr;
    UBwTowerRegistry* const Registry = World ? UWorld::GetSubsystem<UBwTowerRegistry>(World) : nullptr;
    if (!Registry)
    {
        return *Empty;
    }
    FBwTowerContext& Context = Registry->TowerContext;
    const UBwGameRules* const Rules = BwGetRules(WorldContextObject);
    // The list holds pointers into the tower actors, so a tower has to leave through RemoveTower
    // before its memory goes. A change of the rules object also forces a rebuild, even with the
    // same towers.
    if (Context.BuiltAtVersion != Registry->TowerVersion || Context.Rules != Rules)
    {
        Context.Towers.clear();
        Context.Towers.reserve(Registry->Placed.size());
        for (const TObjectPtr<AActor>& Actor : Registry->Placed)
        {
            const ABwTowerBase* const Tower = Cast<ABwTowerBase>(Actor.Get());
            if (IsValid(Tower) && !Tower->IsActorBeingDestroyed())
            {
                Context.Towers.push_back(&Tower->SimRecord);
            }
        }
        Context.BuiltAtVersion = Registry->TowerVersion;
        Context.Rules = Rules;
    }
    // Set on each call, because time moves on while the kept list stays valid.
    Context.SimTime = UBwSimulationClock::GetSimTime(World);
    return Context;
}

const TArray<FBwBeaconBeam>& UBwTowerRegistry::GetBeaconBeams(const UObject* WorldContextObject,
                                                              const FBwMergeRules& Merge)
{
    static const TUniquePtr<TArray<FBwBeaconBeam>> Empty = MakeUnique<TArray<FBwBeaconBeam>>();
    const UWorld* const World = WorldContextObject ? GetWorldFromContextObject(WorldContextObject) : nullptr;
    UBwTowerRegistry* const Registry = World ? UWorld::GetSubsystem<UBwTowerRegistry>(World) : nullptr;
    if (!Registry)
    {
        return *Empty;
    }
    const FBwTowerContext& Context = GetTowerList(WorldContextObject);
    // Merge is compared by address, so another rules object triggers a rebuild, but new values
    // inside the same object don't. A caller passing a temporary would defeat the cache.
    if (Registry->BeamsVersion != Context.BuiltAtVersion || Registry->BeamsRules != Context.Rules ||
        Registry->BeamsMerge != &Merge)
    {
        // Replaces the contents of the same array, so references handed out earlier show the new
        // beams, and iterators into the old ones are no longer valid.
        Registry->Beams = BwBuildBeaconBeams(Context, Merge);
        Registry->BeamsVersion = Context.BuiltAtVersion;
        Registry->BeamsRules = Context.Rules;
        Registry->BeamsMerge = &Merge;
    }
    return Registry->Beams;
}
