#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector.h"
#include "Sim/Effects/BwBeaconBeams.h"
#include "Sim/Fusions/BwCascade.h"
#include "Sim/Hits/BwShotHit.h"
#include "Sim/Statuses/BwTickCritRhythm.h"

#include <algorithm>
#include <limits>

struct FBwSimEnemy;
struct FBwSimState;
struct FBwSimTower;

// What a burn's or a poison's ticks read of their tower, found once an enemy phase for each tower
// (Enemies/BwSimEnemyStep.cpp): the tower (null when it is gone) and what its stats say of a tick.
struct FBwTickTower
{
    // The tower id it was found for, then the flags, sharing the first 8 bytes: an entry of 64 bytes is found by
    // its id shifted, without a multiplication.
    int32 Key = 0;
    // It can crit.
    bool bCrits = false;
    // Its poison may fester (held for a poison only).
    bool bMayFester = false;
    // A poison's tick asks its spread whatever the tick did: the tower is gone or passes its poison on. Otherwise
    // the spread is asked only of a poison that went over to another tower in the tick (held for a poison only).
    bool bAlwaysSpreads = false;
    // The state's TowerVersion when it was found and the phase's number (FBwCombatScratch's TickPhase). An entry
    // not yet found holds a version no state has (the versions count up from 1) and phase 0, which no phase has.
    int64 Version = std::numeric_limits<int64>::min();
    uint64 Phase = 0;
    FBwSimTower* Tower = nullptr;
    // A tick's factor, by whether it is critical: picked by an index, as a branch on the crit would be
    // mispredicted (where each enemy stands in its tower's rhythm changes from one enemy to the next in no order)
    // and a mask built from the test costs more instructions. The first stays 1, which a tick that is not critical
    // reads; the second is held for a tower that crits only, as is the rhythm (a tower that cannot crit reads
    // neither).
    float CritFactors[2] = {1.0f, 1.0f};
    // Which ticks are critical.
    FBwTickCritRhythm CritRhythm;
};
static_assert(sizeof(FBwTickTower) == 64);

// A tick crit rhythm and the Every it was worked out for. Each enemy phase finds its towers' entries anew, and a
// rhythm takes two divisions to work out, for a number the rules seldom change.
struct FBwKnownTickRhythm
{
    // No rhythm's yet: the rhythms are worked out for an Every of 1 or more.
    int32 Every = 0;
    FBwTickCritRhythm Rhythm;
};

// A stack of lists lent out for the length of one call. Combat calls nest (a hit that kills, a death that burns
// its neighbours, a burst inside a shot), so each borrower gets a list of its own. Every list is lent with the
// room the fullest list given back so far needed, whatever it was borrowed for: once the deepest nesting and the
// largest list have been seen, lending allocates nothing.
template <class T>
class TBwListPool
{
public:
    // An empty list that stays the caller's until it gives it back; lists go back in the reverse order.
    TArray<T>& Borrow()
    {
        if (InUse == Lists.size())
        {
            Lists.push_back(MakeUnique<TArray<T>>());
        }
        TArray<T>& List = *Lists[InUse++];
        List.clear();
        List.reserve(Room);
        return List;
    }
    // Lends every list with room for at least Count items from now on.
    void MakeRoom(const size_t Count) { Room = std::max(Room, Count); }
    void GiveBack()
    {
        --InUse;
        Room = std::max(Room, Lists[InUse]->capacity());
    }

private:
    TArray<TUniquePtr<TArray<T>>> Lists;
    size_t InUse = 0;
    size_t Room = 0;
};

// A list borrowed from a pool for the life of the object.
template <class T>
class TBwBorrowedList
{
public:
    explicit TBwBorrowedList(TBwListPool<T>& InPool) : Pool(InPool), List(InPool.Borrow()) {}
    ~TBwBorrowedList() { Pool.GiveBack(); }
    TBwBorrowedList(const TBwBorrowedList&) = delete;
    TBwBorrowedList& operator=(const TBwBorrowedList&) = delete;

    TArray<T>& operator*() { return List; }
    TArray<T>* operator->() { return &List; }

private:
    TBwListPool<T>& Pool;
    TArray<T>& List;
};

// An enemy with the number it is ranked by (a distance along a line, a share, a count).
struct FBwRankedEnemy
{
    int32 EnemyId = 0;
    double Rank = 0.0;
};

// The state's scratch room: the lists the attacks, hits, deaths and cascades borrow, and the lists that one
// search or phase fills anew each time, all kept for their room so that a steady state allocates nothing. None
// of it is state: nothing here outlives the call that fills it.
struct FBwCombatScratch
{
    TBwListPool<int32> Ids;
    TBwListPool<float> Values;
    TBwListPool<FVector> Points;
    TBwListPool<FBwShotHit> ShotHits;
    TBwListPool<FBwClusterShare> ClusterShares;
    TBwListPool<FBwRankedEnemy> Ranked;
    FBwSpareCascades SpareCascades;
    // The candidates of the target picks and of the summon placement.
    TArray<int32> TargetIds;
    TArray<int32> SummonPlacementIds;
    // The beam phase's: each beam's amount and seconds, and the new contacts.
    TArray<float> BeamAmounts;
    TArray<float> BeamSeconds;
    TArray<FBwBeamContact> BeamContacts;
    // The enemy phase's: the record of each enemy it walks, found once before the walk, with the record pool's count
    // of changes then (FBwEnemyRecordPool::GetChanges) and, where they were kept, the ids they were found for; what
    // the burns' and the poisons' ticks read of each tower, by tower id, and the number of the last phase, which
    // marks the entries it found.
    TArray<FBwSimEnemy*> EnemyStepRecords;
    TArray<int32> EnemyStepRecordIds;
    uint64 EnemyStepRecordChanges = ~uint64{0};
    bool bEnemyStepRecordIdsKept = false;
    TArray<FBwTickTower> BurnTickTowers;
    TArray<FBwTickTower> PoisonTickTowers;
    uint64 TickPhase = 0;
    // The rhythms last worked out for the burns' and the poisons' towers that crit.
    FBwKnownTickRhythm BurnTickRhythm;
    FBwKnownTickRhythm PoisonTickRhythm;
};

// The state's scratch room; a const state lends it too, as its searches fill it without changing the state.
FBwCombatScratch& BwCombatScratchOf(const FBwSimState& State);

using FBwBorrowedIds = TBwBorrowedList<int32>;
using FBwBorrowedValues = TBwBorrowedList<float>;
using FBwBorrowedPoints = TBwBorrowedList<FVector>;
using FBwBorrowedRanked = TBwBorrowedList<FBwRankedEnemy>;
