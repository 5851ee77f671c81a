#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector.h"
#include "Misc/AssertionMacros.h"
#include "Sim/Fusions/BwCascadeReport.h"

#include <algorithm>
#include <utility>

// A fusion trigger: the tower's trait Kind (0..12, the fusion trait numbering) acted on the enemy.
struct FBwCascadeTrigger
{
    uint8 Kind = 0;
    int32 EnemyId = 0;
};

// What happened to one enemy in one cascade (all zero when added).
struct FBwCascadeEnemy
{
    // One bit per trigger kind already raised on this enemy in this cascade.
    uint16 RaisedKinds = 0;
    // Splash shells centred on this enemy, and shells that hit it.
    uint8 ShellsCentred = 0;
    uint16 ShellHits = 0;
    // The once-only effects already applied to it.
    bool bMarked = false;
    bool bLanced = false;
    bool bLinked = false;
    bool bDetonated = false;
    bool bCut = false;
};

// The per-enemy records of one cascade by enemy id, in one array sorted by id: cleared, it keeps its room, so a
// settled match adds records without touching the heap. Adding a record may move the others: a reference to one
// holds only until the next add.
class FBwCascadeEnemies
{
public:
    // The enemy's record, added zeroed when missing.
    FBwCascadeEnemy& FindOrAdd(const int32 EnemyId)
    {
        const auto Found = std::lower_bound(Entries.begin(), Entries.end(), EnemyId, IsBefore);
        if (Found != Entries.end() && Found->EnemyId == EnemyId)
        {
            return Found->Record;
        }
        return Entries.insert(Found, FEntry{EnemyId, FBwCascadeEnemy()})->Record;
    }
    // Null when the enemy has no record.
    const FBwCascadeEnemy* Find(const int32 EnemyId) const
    {
        const auto Found = std::lower_bound(Entries.begin(), Entries.end(), EnemyId, IsBefore);
        return Found != Entries.end() && Found->EnemyId == EnemyId ? &Found->Record : nullptr;
    }
    // The record of an enemy that has one.
    const FBwCascadeEnemy& at(const int32 EnemyId) const
    {
        const FBwCascadeEnemy* const Record = Find(EnemyId);
        check(Record);
        return *Record;
    }
    size_t size() const { return Entries.size(); }
    bool empty() const { return Entries.empty(); }
    void clear() { Entries.clear(); }
    size_t capacity() const { return Entries.capacity(); }
    void reserve(const size_t Count) { Entries.reserve(Count); }

private:
    struct FEntry
    {
        int32 EnemyId = 0;
        FBwCascadeEnemy Record;
    };

    static bool IsBefore(const FEntry& Entry, const int32 EnemyId) { return Entry.EnemyId < EnemyId; }

    TArray<FEntry> Entries;
};

// One tower's cascade: the triggers its hits raised and what their effects have done so far.
struct FBwCascade
{
    // The tower whose fusions act.
    int32 TowerId = 0;
    // In the order raised.
    TArray<FBwCascadeTrigger> Triggers;
    // How many triggers have been handled.
    int32 Processed = 0;
    FBwCascadeEnemies Enemies;
    // Enemies already reached by the Chain effect's arcs.
    TArray<int32> ArcVisited;
    // Arcs the Chain effect may still make; -1 until first set.
    int32 ChainJumpsLeft = -1;
    // Hits made by the Summon effect.
    int32 SpiritsSent = 0;
    // Enemies already reached by the Sunder effect's links.
    TArray<int32> LinkVisited;
    // Where the cascade began: the enemy of its first handled trigger.
    TOptional<FVector> Centre;
    // Centres of the Splash effect's shells, at most 12.
    TArray<FVector> Shells;
    // Arcs, lances, links and Income jumps as pairs of points, at most 24 points.
    TArray<FVector> Arcs;
    // Locations of the triggers handled after the first batch, at most 12.
    TArray<FVector> Points;

    // The enemy's record, added zeroed when missing; see FBwCascadeEnemies for how long the reference holds.
    FBwCascadeEnemy& FindOrAddEnemy(const int32 EnemyId) { return Enemies.FindOrAdd(EnemyId); }
    // Makes this a new cascade of the tower; its lists keep their room.
    void Reset(const int32 InTowerId)
    {
        TowerId = InTowerId;
        Triggers.clear();
        Processed = 0;
        Enemies.clear();
        ArcVisited.clear();
        ChainJumpsLeft = -1;
        SpiritsSent = 0;
        LinkVisited.clear();
        Centre.reset();
        Shells.clear();
        Arcs.clear();
        Points.clear();
    }
};

// Finished cascades kept for the next drains. Each is lent with the room the fullest cascade given back so far
// needed, whichever tower it served: once the match has seen its largest cascade, starting one allocates nothing.
class FBwSpareCascades
{
public:
    // A new cascade of the tower.
    FBwCascade Take(const int32 TowerId)
    {
        FBwCascade Cascade;
        if (!Spares.empty())
        {
            Cascade = std::move(Spares.back());
            Spares.pop_back();
        }
        Cascade.Reset(TowerId);
        Cascade.Triggers.reserve(TriggerRoom);
        Cascade.Enemies.reserve(EnemyRoom);
        Cascade.ArcVisited.reserve(VisitedRoom);
        Cascade.LinkVisited.reserve(VisitedRoom);
        Cascade.Shells.reserve(BwCascadeMaxPoints);
        Cascade.Arcs.reserve(BwCascadeMaxSegmentPoints);
        Cascade.Points.reserve(BwCascadeMaxPoints);
        return Cascade;
    }
    void GiveBack(FBwCascade&& Cascade)
    {
        TriggerRoom = std::max(TriggerRoom, Cascade.Triggers.capacity());
        EnemyRoom = std::max(EnemyRoom, Cascade.Enemies.capacity());
        VisitedRoom = std::max({VisitedRoom, Cascade.ArcVisited.capacity(), Cascade.LinkVisited.capacity()});
        Spares.push_back(std::move(Cascade));
    }

private:
    TArray<FBwCascade> Spares;
    size_t TriggerRoom = 0;
    size_t EnemyRoom = 0;
    size_t VisitedRoom = 0;
};
