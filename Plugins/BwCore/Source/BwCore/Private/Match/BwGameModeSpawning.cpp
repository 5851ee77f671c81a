/*
 * Turns enemy definitions and tower specs into living actors, for enemies together with their
 * record in the simulation. MakeSpawnStats blends the match-wide scales with the choices made for
 * one enemy, and SpawnEnemy takes finished stats, settles route and lane, spawns the actor and
 * then has SpawnSegments hang a body and tail behind it. Enemies that got a simulation id are
 * added to EnemiesAlive, and spawn attempts draw their numbers from the shared NextSpawnSerial.
 * SpawnTower stands apart from this path: it sets up a tower before it begins play, then raises it
 * to the wanted level.
 */
#include "BwLog.h"
#include "Engine/World.h"
#include "FrameProfile/BwFrameProfile.h"
#include "GameFramework/PlayerState.h"
#include "Match/BwGameMode.h"
#include "Match/BwSpawnContext.h"
#include "Match/Savings/BwSavings.h"
#include "Match/Waves/BwMatchWaves.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwLevelRules.h"
#include "Rules/BwWaveContext.h"
#include "Sim/Movement/BwSimRoute.h"
#include "Sim/State/BwSimState.h"
#include "TowerNumbers/BwEnemySpawnStats.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwMapLayout.h"
#include "WorldActors/BwSimSubsystem.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>

namespace BwGameModeSpawning
{
// The frame profile's phase of a spawn.
} // namespace BwGameModeSpawning

// Only computes and spawns nothing, so SpawnSegments can also call it to ask what health a kind
// would have under other arguments. The scales come from the present spawn context, so the same
// arguments can give other stats in a later wave.
FBwEnemyStats ABwGameMode::MakeSpawnStats(const UBwEnemyDefinition* Definition, const float HealthScale,
                                          const bool bBoss, const TArray<FName>& Affixes,
                                          const TArray<EBwDamageType>& Resists) const
{
    const FBwSpawnContext Context = GetSpawnContext();
    FBwSpawnScales Scales;
    Scales.Wave = Context.Wave;
    Scales.Players = Context.Players;
    Scales.BountyScale = Context.BountyMultiplier;
    Scales.ScoreScale = Context.KillScoreMultiplier;
    Scales.SpeedScale = Context.SpeedMultiplier;
    Scales.ArmorAdd = Context.ArmorAdd;
    Scales.ResistanceFloor = Context.SlowResistance;
    return BwMakeSpawnEnemyStats(GetWaveContext(), Scales, Definition, HealthScale, bBoss, Affixes, Resists);
}

// Route is taken over, not shared: it is empty when this returns, on failure too, so a caller
// needs a fresh one for each enemy. A null return or an enemy with SimId 0 was not counted.
ABwEnemy* ABwGameMode::SpawnEnemy(UBwEnemyDefinition* Definition, const FBwEnemyStats& Stats, const float StartDistance,
                                  TSharedPtr<IBwSimRoute>& Route, int32 Lane)
{
    const FBwScopedPhaseTimer Timer(EBwFramePhase::DeepEnemySpawn);
    UBwSimSubsystem* const Simulation = UBwSimSubsystem::Get(this);
    if (!Simulation || !Definition)
    {
        // Cleared here as well, so that the caller finds Route in the same state whether or not an
        // enemy was spawned.
        Route.reset();
        return nullptr;
    }
    // Open ground: the enemy walks its own way from where it enters.
    FBwSimState& Sim = Simulation->Sim;
    // A route passed in by the caller wins. The search runs only where the simulation has a ground
    // grid; in a valley Route stays empty and the enemy is placed by lane and StartDistance.
    if (!Route && Sim.GroundGrid && MapLayout && MapLayout->MapType != EBwMapType::Valley)
    {
        // The entry point is picked with MatchStream, which SetUpSimulation seeds from the match's
        // seed, so an extra pick here would shift the later ones.
        Route = Sim.FindRouteFrom(MapLayout->PickSpawnPoint(MatchStream));
    }
    // Lane -1 asks for a lane to be chosen. With three lanes and no route PickLane decides; with a
    // route, or with a single lane, it becomes 0. Any other value, such as 2, is passed on as it
    // is.
    if (Lane == -1)
    {
        Lane = !Route && EnemyLanes.size() > 1 ? GetWaves().PickLane() : 0;
    }
    TSharedPtr<IBwSimRoute> HandedOn = std::move(Route);
    Route.reset();
    // The serial is used up even if the spawn fails, so serials can have gaps but are not given
    // out twice.
    ABwEnemy* const Enemy =
        Simulation->SpawnEnemyActor(Definition, Stats, StartDistance, NextSpawnSerial++, true, HandedOn, Lane);
    // A SimId of 0 marks an actor without a record in the simulation; it is returned but neither
    // counted nor given segments.
    if (Enemy && Enemy->SimId != 0)
    {
        ++EnemiesAlive;
        UE_LOG(LogBwCore, Verbose, "Spawned %s%s with %.0f health.", *Definition->DisplayName.ToString(),
               Stats.bBoss ? " (boss)" : "", Enemy->Stats.MaxHealth);
        // Must follow the head's own spawn, since the segments copy their lane, route and distance
        // from the head's record.
        SpawnSegments(Definition, Stats, Enemy);
    }
    return Enemy;
}

// Definition must not be null; SpawnEnemy has checked it. The segments are spawned straight
// through the simulation and not through SpawnEnemy, so a body kind that has segments of its own
// does not grow them here.
void ABwGameMode::SpawnSegments(UBwEnemyDefinition* Definition, const FBwEnemyStats& Stats, ABwEnemy* Head)
{
    const FBwEnemySegments& Segments = Definition->Segments;
    // Extra segments lengthen the body only, and only if there is a body kind. A body of 4 with 2
    // extra and a tail gives a Count of 7; without a body kind the same numbers give 1.
    const int32 BodyCount = Segments.Body ? Segments.BodyCount + Stats.ExtraSegments : 0;
    const int32 Count = BodyCount + (Segments.Tail ? 1 : 0);
    UBwSimSubsystem* const Simulation = UBwSimSubsystem::Get(this);
    if (Count <= 0 || !Head || !Simulation)
    {
        return;
    }
    // Finds how much tougher the head is than a plain one of its kind and hands that factor to the
    // segments. A head with 600 health whose plain health is 200 gives 3.0; a plain health of 0
    // falls back to 1.0 and avoids the division.
    const float PlainHealth = MakeSpawnStats(Definition, 1.0f, Stats.bBoss, {}, {}).MaxHealth;
    const float HealthScale = PlainHealth > 0.0f ? Head->Stats.MaxHealth / PlainHealth : 1.0f;
    FBwSimState& Sim = Simulation->Sim;
    const FBwSimEnemy* const HeadRecord = Sim.FindEnemy(Head->SimId);
    if (!HeadRecord)
    {
        return;
    }
    // Copied out before the loop, which adds enemies to the same simulation, so nothing below
    // depends on HeadRecord still pointing at a valid record.
    const int32 HeadId = HeadRecord->Id;
    const float HeadDistance = HeadRecord->Distance;
    const int32 HeadLane = HeadRecord->Lane;
    const float HeadArmor = Head->Stats.Armor;
    const TSharedPtr<IBwSimRoute> HeadRoute = HeadRecord->Route;
    TArray<int32> SegmentIds;
    for (int32 Index = 1; Index <= Count; ++Index)
    {
        UBwEnemyDefinition* const Kind = Index <= BodyCount ? Segments.Body.Get() : Segments.Tail.Get();
        // Segments are never bosses and carry no affixes or resistances, even behind a head that
        // has them; only its health factor is passed down.
        const FBwEnemyStats SegmentStats = MakeSpawnStats(Kind, HealthScale, false, {}, {});
        // Segments that would stand before the start of the route are held at 0. With the head at
        // 250 and a spacing of 100 they stand at 150, 50 and 0.
        const float Distance = std::max(0.0f, HeadDistance - static_cast<float>(Index) * Segments.Spacing);
        const ABwEnemy* const Segment =
            Simulation->SpawnEnemyActor(Kind, SegmentStats, Distance, NextSpawnSerial++, true, HeadRoute, HeadLane);
        if (Segment && Segment->SimId != 0)
        {
            // Every segment counts as a living enemy of its own. One that failed to spawn is left
            // out of both the count and the linked ids.
            ++EnemiesAlive;
            SegmentIds.push_back(Segment->SimId);
        }
    }
    // The head's armor is split over the planned number of segments: 12 armor and 6 segments give
    // 2 each. Count is at least 1 here because of the early return above.
    Sim.SetEnemySegments(HeadId, SegmentIds, Segments.Spacing, HeadArmor / static_cast<float>(Count));
    TArray<int32> Linked = {HeadId};
    Linked.insert(Linked.end(), SegmentIds.begin(), SegmentIds.end());
    // Linking works on the records, so head and segments are looked up again by id and their
    // actors brought in line with them. An id without a record or an actor is skipped.
    for (const int32 Id : Linked)
    {
        const FBwSimEnemy* const Record = Sim.FindEnemy(Id);
        ABwEnemy* const Actor = Cast<ABwEnemy>(Simulation->FindActorBySimId(Id));
        if (Record && Actor)
        {
            Actor->SyncFromSim(*Record);
        }
    }
}

// Returns null if there is no world or the spawn fails; after that point the tower is returned
// even if it could not reach TargetLevel.
ABwTowerBase* ABwGameMode::SpawnTower(const FBwTowerSpec& Spec, UClass* TowerClass, const FVector& Location,
                                      ABwPlayerState* Owner, const int32 TargetLevel, const int32 BranchIndex,
                                      const int64 TotalSpent, const bool bFree)
{
    UWorld* const World = GetWorld();
    if (!World)
    {
        return nullptr;
    }
    // A missing class, or one that is not a tower, falls back to the plain tower base instead of
    // failing.
    UClass* const Class =
        TowerClass && TowerClass->IsChildOf(ABwTowerBase::StaticClass()) ? TowerClass : ABwTowerBase::StaticClass();
    const FTransform Transform(FRotator::ZeroRotator, Location, FVector::OneVector);
    // Deferred so that Setup can give the tower its spec and owner before FinishSpawning lets it
    // begin play.
    ABwTowerBase* const Tower = World->SpawnActorDeferred<ABwTowerBase>(
        Class, Transform, nullptr, ESpawnActorCollisionHandlingMethod::AlwaysSpawn);
    if (!Tower)
    {
        return nullptr;
    }
    Tower->Setup(Spec, Owner, TotalSpent);
    Tower->FinishSpawning(Transform);
    Tower->SetTargetingMode(Spec.DefaultTargeting);
    // Raised a level at a time, so never past the highest level whatever the caller asks.
    const int32 Level = std::min(TargetLevel, BwMostTowerLevel);
    while (Tower->Tier < Level)
    {
        const int32 Before = Tower->Tier;
        // The cost is asked again for each step because it belongs to the tower's next level; a
        // free tower is raised with a cost of 0.
        Tower->LevelUp(bFree ? 0 : Tower->GetNextLevelCost(BranchIndex), BranchIndex);
        // LevelUp can leave the tier as it was, for instance when a branch offers no further
        // level. Without this check the loop would then never end.
        if (Tower->Tier == Before)
        {
            break;
        }
    }
    // Reached only once the tower really stands. A tower without an owner is put down to
    // "Someone".
    GetSavings().DropSavingsAtSpot(Location, Spec.FootprintRadius, Owner,
                                   Owner ? Owner->GetPlayerName() : FString("Someone"));
    return Tower;
}
