#include "Sim/State/BwEnemyRecordPool.h"

#include "BwAllocationCount.h"
#include "BwSimTestBoard.h"
#include "Rules/BwEnemyDefinition.h"
#include "Sim/State/BwSimEnemy.h"
#include "Sim/State/BwSimState.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/ObjectLifetime.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <unordered_map>

namespace BwEnemyRecordPoolTestPrivate
{
uintptr_t AddressOf(const void* const Record)
{
    return reinterpret_cast<uintptr_t>(Record);
}
} // namespace BwEnemyRecordPoolTestPrivate

TEST(BwEnemyRecordPool, EveryRecordStartsOnACacheLineInASlotOfWholeLines)
{
    using namespace BwEnemyRecordPoolTestPrivate;
    constexpr size_t Line = FBwEnemyRecordPool::CacheLine;
    const size_t SlotBytes = FBwEnemyRecordPool::GetSlotBytes();
    EXPECT_EQ(SlotBytes % Line, 0u);
    EXPECT_GE(SlotBytes, sizeof(FBwSimEnemy));
    EXPECT_LT(SlotBytes, sizeof(FBwSimEnemy) + Line);

    FBwEnemyRecordPool Pool;
    FBwEnemyStats Stats = BwMakeTestEnemyStats(250.0f);
    Stats.Affixes = {FName("Swift")};
    Stats.ShieldMax = 10.0f;
    TArray<FBwSimEnemy*> Records;
    // More than a block, so that a second block is taken too.
    for (size_t Index = 0; Index < FBwEnemyRecordPool::SlotsPerBlock + 3; ++Index)
    {
        Records.push_back(Pool.Make(Stats));
        EXPECT_EQ(AddressOf(Records.back()) % Line, 0u) << Index;
        EXPECT_EQ(Records.back()->Stats.MaxHealth, 250.0f);
        EXPECT_EQ(Records.back()->Stats.Affixes, Stats.Affixes);
        EXPECT_EQ(Records.back()->Traits, BwEnemyTrait::Shielded);
    }
    EXPECT_EQ(Pool.GetSlotCount(), 2 * FBwEnemyRecordPool::SlotsPerBlock);
    EXPECT_EQ(Pool.GetLiveCount(), Records.size());
    // No two records overlap.
    TArray<uintptr_t> Starts;
    for (const FBwSimEnemy* const Record : Records)
    {
        Starts.push_back(AddressOf(Record));
    }
    std::sort(Starts.begin(), Starts.end());
    for (size_t Index = 1; Index < Starts.size(); ++Index)
    {
        EXPECT_GE(Starts[Index] - Starts[Index - 1], SlotBytes);
    }
    for (FBwSimEnemy* const Record : Records)
    {
        Pool.Release(Record);
    }
    Pool.Release(nullptr);
    EXPECT_EQ(Pool.GetLiveCount(), 0u);
}

TEST(BwEnemyRecordPool, AReleasedSlotWaitsForCompactWhileNewRecordsTakeTheNextSlotsInOrder)
{
    using namespace BwEnemyRecordPoolTestPrivate;
    FBwEnemyRecordPool Pool;
    const FBwEnemyStats Stats = BwMakeTestEnemyStats();
    TArray<FBwSimEnemy*> Records;
    for (size_t Index = 0; Index < FBwEnemyRecordPool::SlotsPerBlock; ++Index)
    {
        Records.push_back(Pool.Make(Stats));
    }
    // A fresh block is handed out in address order.
    for (size_t Index = 1; Index < Records.size(); ++Index)
    {
        EXPECT_GT(AddressOf(Records[Index]), AddressOf(Records[Index - 1]));
    }
    // Released low, high, then in the middle: none is taken again, the next records open a block in its order.
    const uintptr_t Released[] = {AddressOf(Records[3]), AddressOf(Records[40]), AddressOf(Records[10])};
    for (const size_t Index : {3, 40, 10})
    {
        Pool.Release(Records[Index]);
    }
    std::erase_if(
        Records, [&Released](const FBwSimEnemy* const Record)
        { return std::find(std::begin(Released), std::end(Released), AddressOf(Record)) != std::end(Released); });
    EXPECT_EQ(Pool.GetLiveCount(), FBwEnemyRecordPool::SlotsPerBlock - 3);
    FBwSimEnemy* const Next = Pool.Make(Stats);
    FBwSimEnemy* const AfterNext = Pool.Make(Stats);
    for (const FBwSimEnemy* const Made : {Next, AfterNext})
    {
        EXPECT_EQ(std::find(std::begin(Released), std::end(Released), AddressOf(Made)), std::end(Released));
    }
    EXPECT_EQ(Pool.GetSlotCount(), 2 * FBwEnemyRecordPool::SlotsPerBlock);
    EXPECT_EQ(AddressOf(AfterNext) - AddressOf(Next), FBwEnemyRecordPool::GetSlotBytes());
    Records.push_back(Next);
    Records.push_back(AfterNext);
    EXPECT_EQ(Pool.GetLiveCount(), Records.size());
    // Compact gives the released slots out again: the records close up and the next one follows the last.
    ASSERT_TRUE(Pool.Compact(Records));
    EXPECT_EQ(Pool.GetLiveCount(), Records.size());
    FBwSimEnemy* const AfterCompact = Pool.Make(Stats);
    EXPECT_EQ(AddressOf(AfterCompact) - AddressOf(Records.back()), FBwEnemyRecordPool::GetSlotBytes());
    EXPECT_EQ(Pool.GetSlotCount(), 2 * FBwEnemyRecordPool::SlotsPerBlock);
    Records.push_back(AfterCompact);
    for (FBwSimEnemy* const Record : Records)
    {
        Pool.Release(Record);
    }
    EXPECT_EQ(Pool.GetLiveCount(), 0u);
}

TEST(BwEnemyRecordPool, APurgedSlotIsNotTheNextSpawnsWhichFollowsTheNewestRecord)
{
    using namespace BwEnemyRecordPoolTestPrivate;
    FBwSimTestBoard Board;
    const int32 First = Board.SpawnEnemy(100.0f);
    const int32 Second = Board.SpawnEnemy(200.0f);
    const int32 Third = Board.SpawnEnemy(300.0f);
    const uintptr_t FirstAt = AddressOf(Board.State.FindEnemy(First));
    const uintptr_t SecondAt = AddressOf(Board.State.FindEnemy(Second));
    const uintptr_t ThirdAt = AddressOf(Board.State.FindEnemy(Third));
    Board.State.RemoveEnemyById(Second);
    Board.State.RemoveEnemyById(First);
    // Killed, the records stay until the purge.
    EXPECT_EQ(AddressOf(Board.State.FindEnemy(First)), FirstAt);
    Board.State.PurgeRemovedEnemies();
    EXPECT_EQ(Board.State.FindEnemy(First), nullptr);
    EXPECT_EQ(Board.State.Enemies.size(), 1u);

    const int32 Fourth = Board.SpawnEnemy(400.0f);
    const int32 Fifth = Board.SpawnEnemy(500.0f);
    const size_t SlotBytes = FBwEnemyRecordPool::GetSlotBytes();
    EXPECT_EQ(AddressOf(Board.State.FindEnemy(Fourth)), ThirdAt + SlotBytes);
    EXPECT_EQ(AddressOf(Board.State.FindEnemy(Fifth)), ThirdAt + 2 * SlotBytes);
    EXPECT_NE(AddressOf(Board.State.FindEnemy(Fifth)), SecondAt);
    EXPECT_FLOAT_EQ(Board.GetEnemy(Fourth).Distance, 400.0f);
    EXPECT_EQ(Board.GetEnemy(Fifth).Id, Fifth);
    EXPECT_FALSE(Board.GetEnemy(Fifth).bDead);
    EXPECT_FLOAT_EQ(Board.GetEnemy(Third).Distance, 300.0f);
}

namespace BwEnemyRecordPoolTestPrivate
{
// Records over more than two blocks, each told apart by its id, health, a timed slow and its stats' affix; every
// third released, so that the rest stand scattered among free slots.
struct FScatteredPool
{
    static constexpr int32 Made = 2 * static_cast<int32>(FBwEnemyRecordPool::SlotsPerBlock) + 20;

    FScatteredPool()
    {
        FBwEnemyStats Stats = BwMakeTestEnemyStats();
        Stats.Affixes = {FName("Swift")};
        for (int32 Id = 1; Id <= Made; ++Id)
        {
            FBwSimEnemy* const Record = Pool.Make(Stats);
            Record->Id = Id;
            Record->Health = 10.0f * static_cast<float>(Id);
            Record->TimedSlows.push_back({0.01f * static_cast<float>(Id), static_cast<double>(Id)});
            if (Id % 3 == 0)
            {
                Pool.Release(Record);
            }
            else
            {
                Live.push_back(Record);
            }
        }
    }
    ~FScatteredPool()
    {
        for (FBwSimEnemy* const Record : Live)
        {
            Pool.Release(Record);
        }
    }

    // Releases the live records whose id the test picks, leaving the rest listed.
    void ReleaseWhere(bool (*const bPick)(int32 Id))
    {
        std::erase_if(Live,
                      [this, bPick](FBwSimEnemy* const Record)
                      {
                          const bool bRelease = bPick(Record->Id);
                          if (bRelease)
                          {
                              Pool.Release(Record);
                          }
                          return bRelease;
                      });
    }

    // Sweeps, and follows the records moved to their new places, so that the live list stays the pool's; the
    // allocations the sweep itself made.
    int64 SweepAndFollow(const size_t MaxMoves, TArray<FBwSimEnemy*>& Moved)
    {
        std::unordered_map<int32, FBwSimEnemy*> Before;
        for (FBwSimEnemy* const Record : Live)
        {
            Before.emplace(Record->Id, Record);
        }
        const int64 AllocationsBefore = BwAllocationCount();
        Pool.Sweep(MaxMoves, Moved);
        const int64 Allocations = BwAllocationCount() - AllocationsBefore;
        for (FBwSimEnemy* const Record : Moved)
        {
            *std::find(Live.begin(), Live.end(), Before.at(Record->Id)) = Record;
        }
        return Allocations;
    }

    static void ExpectEachIntact(const TArray<FBwSimEnemy*>& Records)
    {
        for (const FBwSimEnemy* const Record : Records)
        {
            ExpectIntact(*Record);
        }
    }

    static void ExpectIntact(const FBwSimEnemy& Record)
    {
        EXPECT_EQ(Record.Health, 10.0f * static_cast<float>(Record.Id)) << Record.Id;
        ASSERT_EQ(Record.TimedSlows.size(), 1u) << Record.Id;
        EXPECT_EQ(Record.TimedSlows[0].EndTime, static_cast<double>(Record.Id)) << Record.Id;
        EXPECT_EQ(Record.Stats.Affixes, TArray<FName>{FName("Swift")}) << Record.Id;
    }

    FBwEnemyRecordPool Pool;
    TArray<FBwSimEnemy*> Live;
};
} // namespace BwEnemyRecordPoolTestPrivate

TEST(BwEnemyRecordPool, RecordsInARunAreToldFromScatteredOnesAndAReleaseLeavesAGapUntilCompact)
{
    FBwEnemyRecordPool Pool;
    const FBwEnemyStats Stats = BwMakeTestEnemyStats();
    TArray<FBwSimEnemy*> Records;
    for (size_t Index = 0; Index < 6; ++Index)
    {
        Records.push_back(Pool.Make(Stats));
    }
    EXPECT_FALSE(Pool.HasGaps());
    struct FCase
    {
        const char* Name;
        size_t First;
        size_t Last;
        size_t Count;
        bool bConsecutive;
    };
    const FCase Cases[] = {
        {"the whole run", 0, 5, 6, true},
        {"one record", 3, 3, 1, true},
        {"a run inside the run", 1, 4, 4, true},
        {"one missing between its ends", 0, 5, 5, false},
        {"more than its ends hold", 0, 2, 4, false},
        {"ends the wrong way round", 5, 0, 6, false},
        {"no records", 0, 0, 0, false},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(FBwEnemyRecordPool::AreConsecutive(Records[Case.First], Records[Case.Last], Case.Count),
                  Case.bConsecutive)
            << Case.Name;
    }

    Pool.Release(Records[2]);
    Records.erase(Records.begin() + 2);
    EXPECT_TRUE(Pool.HasGaps());
    ASSERT_TRUE(Pool.Compact(Records));
    EXPECT_FALSE(Pool.HasGaps());
    EXPECT_TRUE(FBwEnemyRecordPool::AreConsecutive(Records.front(), Records.back(), Records.size()));
    for (FBwSimEnemy* const Record : Records)
    {
        Pool.Release(Record);
    }
}

TEST(BwEnemyRecordPool, CompactMovesEveryRecordWholeIntoTheFirstSlotsInTheOrderListed)
{
    using namespace BwEnemyRecordPoolTestPrivate;
    // Listed from the highest id down, against the order they stand in (cycles of moves through a spare slot),
    // and in the order they stand in (a slide down).
    for (const bool bReversed : {true, false})
    {
        SCOPED_TRACE(bReversed ? "listed against their order" : "listed in their order");
        FScatteredPool Scattered;
        FBwEnemyRecordPool& Pool = Scattered.Pool;
        const size_t Slots = Pool.GetSlotCount();
        TArray<FBwSimEnemy*> Order = Scattered.Live;
        if (bReversed)
        {
            std::reverse(Order.begin(), Order.end());
        }
        TArray<int32> Ids;
        for (const FBwSimEnemy* const Record : Order)
        {
            Ids.push_back(Record->Id);
        }
        ASSERT_TRUE(Pool.Compact(Order));
        Scattered.Live = Order;
        EXPECT_EQ(Pool.GetSlotCount(), Slots);
        EXPECT_EQ(Pool.GetLiveCount(), Order.size());
        for (size_t Index = 0; Index < Order.size(); ++Index)
        {
            FScatteredPool::ExpectIntact(*Order[Index]);
            EXPECT_EQ(Order[Index]->Id, Ids[Index]);
            EXPECT_EQ(AddressOf(Order[Index]) % FBwEnemyRecordPool::CacheLine, 0u);
            // Within a block, each record in the slot right after the one before.
            if (Index % FBwEnemyRecordPool::SlotsPerBlock != 0)
            {
                EXPECT_EQ(AddressOf(Order[Index]) - AddressOf(Order[Index - 1]), FBwEnemyRecordPool::GetSlotBytes())
                    << Index;
            }
        }
        EXPECT_EQ(Order.back()->Id, bReversed ? 1 : FScatteredPool::Made);
        // The next record takes the slot after the last, in the same block, and no new block opens.
        FBwSimEnemy* const Next = Pool.Make(BwMakeTestEnemyStats());
        Scattered.Live.push_back(Next);
        EXPECT_EQ(AddressOf(Next) - AddressOf(Order.back()), FBwEnemyRecordPool::GetSlotBytes());
        EXPECT_EQ(Pool.GetSlotCount(), Slots);
    }
}

TEST(BwEnemyRecordPool, CompactRefusesAListThatIsNotEveryLiveRecordOnceAndMovesNothing)
{
    using namespace BwEnemyRecordPoolTestPrivate;
    struct FCase
    {
        const char* Name;
        // Spoils a list of the live records.
        void (*Spoil)(TArray<FBwSimEnemy*>& List, FBwSimEnemy* Released, FBwSimEnemy* Foreign);
    };
    const FCase Cases[] = {
        {"one record listed twice", [](TArray<FBwSimEnemy*>& List, FBwSimEnemy*, FBwSimEnemy*) { List[5] = List[4]; }},
        {"a released slot listed",
         [](TArray<FBwSimEnemy*>& List, FBwSimEnemy* Released, FBwSimEnemy*) { List[7] = Released; }},
        {"a record left out", [](TArray<FBwSimEnemy*>& List, FBwSimEnemy*, FBwSimEnemy*) { List.pop_back(); }},
        {"one more than the live records",
         [](TArray<FBwSimEnemy*>& List, FBwSimEnemy* Released, FBwSimEnemy*) { List.push_back(Released); }},
        {"a record from elsewhere",
         [](TArray<FBwSimEnemy*>& List, FBwSimEnemy*, FBwSimEnemy* Foreign) { List[0] = Foreign; }},
        {"an address inside a record",
         [](TArray<FBwSimEnemy*>& List, FBwSimEnemy*, FBwSimEnemy*) {
             List[2] = reinterpret_cast<FBwSimEnemy*>(reinterpret_cast<char*>(List[2]) + FBwEnemyRecordPool::CacheLine);
         }},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FScatteredPool Scattered;
        // Released after the others, so that it stands free now.
        FBwSimEnemy* const Released = Scattered.Live.back();
        Scattered.Live.pop_back();
        Scattered.Pool.Release(Released);
        FBwSimEnemy Foreign;
        TArray<FBwSimEnemy*> List = Scattered.Live;
        Case.Spoil(List, Released, &Foreign);
        EXPECT_FALSE(Scattered.Pool.Compact(List));
        for (const FBwSimEnemy* const Record : Scattered.Live)
        {
            FScatteredPool::ExpectIntact(*Record);
        }
        EXPECT_EQ(Scattered.Pool.GetLiveCount(), Scattered.Live.size());
    }
}

// A slot tells whether it holds a record: a release of one that holds none (its record released or moved on, or
// never made) changes nothing, wherever the pool has moved its records since.
TEST(BwEnemyRecordPool, AReleaseOfASlotThatHoldsNoRecordIsIgnored)
{
    using namespace BwEnemyRecordPoolTestPrivate;
    struct FCase
    {
        const char* Name;
        // Moves the pool's records as the case asks, following them in Live, and returns the address to release.
        FBwSimEnemy* (*Prepare)(FScatteredPool& Scattered);
    };
    const FCase Cases[] = {
        {"a record released before",
         [](FScatteredPool& Scattered)
         {
             FBwSimEnemy* const Record = Scattered.Live.back();
             Scattered.Live.pop_back();
             Scattered.Pool.Release(Record);
             return Record;
         }},
        {"a slot of a block never made",
         [](FScatteredPool& Scattered)
         {
             // The newest record is not the last slot of its block.
             return reinterpret_cast<FBwSimEnemy*>(reinterpret_cast<std::byte*>(Scattered.Live.back()) +
                                                   FBwEnemyRecordPool::GetSlotBytes());
         }},
        {"the place a sweep moved a record from",
         [](FScatteredPool& Scattered)
         {
             // Twice as many gaps as records, so that a sweep starts.
             std::erase_if(Scattered.Live,
                           [&Scattered](FBwSimEnemy* const Record)
                           {
                               const bool bRelease = Record->Id % 3 == 1;
                               if (bRelease)
                               {
                                   Scattered.Pool.Release(Record);
                               }
                               return bRelease;
                           });
             std::unordered_map<int32, FBwSimEnemy*> Before;
             for (FBwSimEnemy* const Record : Scattered.Live)
             {
                 Before.emplace(Record->Id, Record);
             }
             TArray<FBwSimEnemy*> Moved;
             Scattered.Pool.Sweep(10, Moved);
             EXPECT_EQ(Moved.size(), 10u);
             for (FBwSimEnemy* const Record : Moved)
             {
                 *std::find(Scattered.Live.begin(), Scattered.Live.end(), Before.at(Record->Id)) = Record;
             }
             // The last one moved left a slot the sweep has not filled again.
             return Moved.empty() ? nullptr : Before.at(Moved.back()->Id);
         }},
        {"the place past the records Compact moved one from",
         [](FScatteredPool& Scattered)
         {
             FBwSimEnemy* const Newest = Scattered.Live.back();
             EXPECT_TRUE(Scattered.Pool.Compact(Scattered.Live));
             EXPECT_NE(Scattered.Live.back(), Newest);
             return Newest;
         }},
        {"the byte after a record",
         [](FScatteredPool& Scattered) {
             return reinterpret_cast<FBwSimEnemy*>(reinterpret_cast<std::byte*>(Scattered.Live[4]) +
                                                   sizeof(FBwSimEnemy));
         }},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FScatteredPool Scattered;
        FBwSimEnemy* const Empty = Case.Prepare(Scattered);
        ASSERT_NE(Empty, nullptr);
        Scattered.Pool.Release(Empty);
        EXPECT_EQ(Scattered.Pool.GetLiveCount(), Scattered.Live.size());
        for (const FBwSimEnemy* const Record : Scattered.Live)
        {
            FScatteredPool::ExpectIntact(*Record);
        }
        // The slots that hold a record are still exactly the live ones.
        EXPECT_TRUE(Scattered.Pool.Compact(Scattered.Live));
    }
}

// Deaths leave gaps among the records, which stay in id order (a spawn takes a slot after the newest record);
// once enough have died, the purge closes the gaps, and the id table, the map and the grid follow.
TEST(BwEnemyRecordPool, ThePurgeMovesScatteredRecordsBackIntoIdOrderAndEveryTableFollows)
{
    using namespace BwEnemyRecordPoolTestPrivate;
    FBwSimTestBoard Board;
    FBwSimState& State = Board.State;
    const auto Kill = [&State](const int32 Every, const int32 Count)
    {
        TArray<int32> Ids = State.WalkingIds;
        int32 Killed = 0;
        for (size_t Index = 0; Index < Ids.size() && Killed < Count; Index += static_cast<size_t>(Every), ++Killed)
        {
            State.RemoveEnemyById(Ids[Index]);
        }
    };
    for (int32 Index = 0; Index < 100; ++Index)
    {
        Board.SpawnEnemy(90.0f * static_cast<float>(Index));
    }
    // Too few deaths to move anything: the newcomers take slots after the newest record, the dead leave gaps.
    Kill(2, 40);
    State.PurgeRemovedEnemies();
    for (int32 Index = 0; Index < 40; ++Index)
    {
        Board.SpawnEnemy(45.0f + 200.0f * static_cast<float>(Index));
    }
    // Each record after the one before it, but where a later block begins, which may lie lower in memory: so
    // in id order over that many blocks at most one step back each.
    const auto InIdOrder = [&State](const int32 Blocks)
    {
        int32 StepsBack = 0;
        for (size_t Index = 1; Index < State.WalkingIds.size(); ++Index)
        {
            if (AddressOf(State.FindEnemy(State.WalkingIds[Index])) <
                AddressOf(State.FindEnemy(State.WalkingIds[Index - 1])))
            {
                ++StepsBack;
            }
        }
        return StepsBack < Blocks;
    };
    const auto Closed = [&State]()
    {
        for (size_t Index = 1; Index < State.WalkingIds.size(); ++Index)
        {
            if (Index % FBwEnemyRecordPool::SlotsPerBlock != 0 &&
                AddressOf(State.FindEnemy(State.WalkingIds[Index])) -
                        AddressOf(State.FindEnemy(State.WalkingIds[Index - 1])) !=
                    FBwEnemyRecordPool::GetSlotBytes())
            {
                return false;
            }
        }
        return true;
    };
    // 100 spawned, then 40 more: 140 slots in 3 blocks.
    ASSERT_TRUE(InIdOrder(3));
    ASSERT_FALSE(Closed());

    Kill(3, 30);
    // What the tables say before the purge, for the enemies that stay.
    TArray<int32> NearBefore;
    State.FindEnemiesInRadius(FVector(4000.0, 0.0, 0.0), 1500.0f, NearBefore);
    std::unordered_map<int32, float> Distances;
    for (const int32 EnemyId : State.WalkingIds)
    {
        if (!State.FindEnemy(EnemyId)->bDead)
        {
            Distances.emplace(EnemyId, State.FindEnemy(EnemyId)->Distance);
        }
    }
    State.PurgeRemovedEnemies();
    TArray<int32> Near;
    State.FindEnemiesInRadius(FVector(4000.0, 0.0, 0.0), 1500.0f, Near);

    ASSERT_EQ(State.Enemies.size(), Distances.size());
    EXPECT_TRUE(InIdOrder(2));
    // 70 records in 2 blocks: each in the slot after the one before it, block by block.
    EXPECT_TRUE(Closed());
    for (const auto& [EnemyId, Distance] : Distances)
    {
        const FBwSimEnemy* const Enemy = State.FindEnemy(EnemyId);
        ASSERT_NE(Enemy, nullptr);
        EXPECT_EQ(Enemy->Id, EnemyId);
        EXPECT_EQ(Enemy->Distance, Distance);
        EXPECT_EQ(State.Enemies.Find(EnemyId), Enemy);
    }
    for (const auto& [CellKey, Cell] : State.EnemyGrid)
    {
        ASSERT_EQ(Cell.Records.size(), Cell.Ids.size());
        for (size_t Index = 0; Index < Cell.Ids.size(); ++Index)
        {
            EXPECT_EQ(Cell.Records[Index], State.FindEnemy(Cell.Ids[Index]));
        }
    }
    // The queries read the moved records and find what they found before.
    EXPECT_EQ(Near, NearBefore);
    EXPECT_FALSE(Near.empty());
    // A death after the move is purged as any other.
    const int32 Last = State.WalkingIds.back();
    State.RemoveEnemyById(Last);
    State.PurgeRemovedEnemies();
    EXPECT_EQ(State.FindEnemy(Last), nullptr);
    EXPECT_EQ(State.Enemies.size(), Distances.size() - 1);
    Board.Step(10);
}

// A sweep closes the gaps a bounded number of moves at a time, keeping the records' order; a release behind it
// leaves a gap for the next sweep, one ahead of it is closed by this one.
TEST(BwEnemyRecordPool, ASweepSlidesTheRecordsOverTheGapsInOrderABoundedNumberAtATime)
{
    using namespace BwEnemyRecordPoolTestPrivate;
    FBwEnemyRecordPool Pool;
    FBwEnemyStats Stats = BwMakeTestEnemyStats();
    Stats.Affixes = {FName("Swift")};
    // Three blocks, every other record released from the second on: as many gaps as live records.
    constexpr int32 Made = 3 * static_cast<int32>(FBwEnemyRecordPool::SlotsPerBlock);
    std::unordered_map<int32, FBwSimEnemy*> Live;
    for (int32 Id = 1; Id <= Made; ++Id)
    {
        FBwSimEnemy* const Record = Pool.Make(Stats);
        Record->Id = Id;
        Record->Health = 10.0f * static_cast<float>(Id);
        Record->TimedSlows.push_back({0.01f * static_cast<float>(Id), static_cast<double>(Id)});
        Live.emplace(Id, Record);
    }
    for (int32 Id = 2; Id <= Made; Id += 2)
    {
        Pool.Release(Live.at(Id));
        Live.erase(Id);
    }
    const FBwSimEnemy* const First = Live.at(1);
    const size_t Slots = Pool.GetSlotCount();
    constexpr size_t MaxMoves = 10;
    TArray<FBwSimEnemy*> Moved;
    int32 Sweeps = 0;
    int32 LastMovedId = 1;
    bool bReleasedDuringSweep = false;
    do
    {
        Pool.Sweep(MaxMoves, Moved);
        ++Sweeps;
        EXPECT_LE(Moved.size(), MaxMoves);
        for (FBwSimEnemy* const Record : Moved)
        {
            // In the order made, each in the slot after the one before.
            EXPECT_GT(Record->Id, LastMovedId);
            LastMovedId = Record->Id;
            Live.at(Record->Id) = Record;
            EXPECT_EQ(Record->Health, 10.0f * static_cast<float>(Record->Id)) << Record->Id;
            ASSERT_EQ(Record->TimedSlows.size(), 1u) << Record->Id;
            EXPECT_EQ(Record->TimedSlows[0].EndTime, static_cast<double>(Record->Id)) << Record->Id;
            EXPECT_EQ(Record->Stats.Affixes, Stats.Affixes) << Record->Id;
        }
        if (!bReleasedDuringSweep && LastMovedId > 50)
        {
            bReleasedDuringSweep = true;
            // Behind the sweep (already moved) and ahead of it.
            for (const int32 Id : {3, Made - 1})
            {
                Pool.Release(Live.at(Id));
                Live.erase(Id);
            }
        }
    } while (!Moved.empty());
    EXPECT_GT(Sweeps, static_cast<int32>(Live.size() / MaxMoves));
    EXPECT_EQ(Pool.GetLiveCount(), Live.size());
    EXPECT_EQ(Pool.GetSlotCount(), Slots);
    // The record at the front never moved; the others stand in id order in the slots after it, bar the gap left
    // behind (blocks lie apart in memory, so slots are compared within one).
    EXPECT_EQ(Live.at(1), First);
    EXPECT_TRUE(Pool.HasGaps());
    constexpr size_t PerBlock = FBwEnemyRecordPool::SlotsPerBlock;
    const size_t SlotBytes = FBwEnemyRecordPool::GetSlotBytes();
    size_t Slot = 0;
    size_t LastSlot = 0;
    const FBwSimEnemy* Last = First;
    for (int32 Id = 2; Id <= Made; ++Id)
    {
        const auto Found = Live.find(Id);
        if (Found == Live.end())
        {
            // The gap behind the sweep keeps its slot.
            Slot += Id == 3 ? 1 : 0;
            continue;
        }
        ++Slot;
        if (Slot / PerBlock == LastSlot / PerBlock)
        {
            EXPECT_EQ(AddressOf(Found->second) - AddressOf(Last), (Slot - LastSlot) * SlotBytes) << Id;
        }
        Last = Found->second;
        LastSlot = Slot;
    }
    // The newest record's slot: the live records and the one gap before it.
    EXPECT_EQ(LastSlot, Live.size());
    // The next record takes the slot after the newest: the sweep's room is taken again.
    FBwSimEnemy* const Next = Pool.Make(Stats);
    ASSERT_NE((LastSlot + 1) % PerBlock, 0u);
    EXPECT_EQ(AddressOf(Next) - AddressOf(Last), SlotBytes);
    Pool.Release(Next);
    // Too few gaps to start another sweep.
    Pool.Sweep(MaxMoves, Moved);
    EXPECT_TRUE(Moved.empty());
    for (const auto& [Id, Record] : Live)
    {
        Pool.Release(Record);
    }
    EXPECT_EQ(Pool.GetLiveCount(), 0u);
}

// Enemies dying and spawning every step, as in a long wave: sweeps spread over many purges keep the records in id
// order, and the id table, the map and the grid always point at each record where it stands.
TEST(BwEnemyRecordPool, UnderSteadyChurnTheRecordsStayInIdOrderAndEveryTableFollows)
{
    using namespace BwEnemyRecordPoolTestPrivate;
    FBwSimTestBoard Board;
    FBwSimState& State = Board.State;
    constexpr int32 Population = 3000;
    for (int32 Index = 0; Index < Population; ++Index)
    {
        Board.SpawnEnemy(1.0f * static_cast<float>(Index));
    }
    const auto ExpectTablesFollow = [&State](const int32 Step)
    {
        const FBwSimEnemy* Before = nullptr;
        int32 StepsBack = 0;
        for (const int32 EnemyId : State.WalkingIds)
        {
            const FBwSimEnemy* const Enemy = State.FindEnemy(EnemyId);
            ASSERT_NE(Enemy, nullptr) << Step;
            ASSERT_EQ(Enemy->Id, EnemyId) << Step;
            ASSERT_EQ(State.Enemies.Find(EnemyId), Enemy) << Step;
            StepsBack += Before && AddressOf(Enemy) < AddressOf(Before) ? 1 : 0;
            Before = Enemy;
        }
        // At most one step back where a later block lies lower in memory.
        EXPECT_LT(StepsBack, static_cast<int32>(State.WalkingIds.size() / FBwEnemyRecordPool::SlotsPerBlock) + 2)
            << Step;
        for (const auto& [CellKey, Cell] : State.EnemyGrid)
        {
            ASSERT_EQ(Cell.Records.size(), Cell.Ids.size());
            for (size_t Index = 0; Index < Cell.Ids.size(); ++Index)
            {
                ASSERT_EQ(Cell.Records[Index], State.FindEnemy(Cell.Ids[Index])) << Step;
            }
        }
    };
    uint32 Pick = 12345u;
    for (int32 Step = 0; Step < 200; ++Step)
    {
        // A hundredth of the board dies, picked by a fixed sequence, and as many spawn where they stood.
        TArray<float> Distances;
        for (int32 Kill = 0; Kill < Population / 100; ++Kill)
        {
            Pick = Pick * 1664525u + 1013904223u;
            const int32 EnemyId = State.WalkingIds[(Pick >> 8) % State.WalkingIds.size()];
            Distances.push_back(State.FindEnemy(EnemyId)->Distance);
            State.RemoveEnemyById(EnemyId);
        }
        State.PurgeRemovedEnemies();
        ExpectTablesFollow(Step);
        for (const float Distance : Distances)
        {
            Board.SpawnEnemy(Distance);
        }
    }
    EXPECT_EQ(State.Enemies.size(), static_cast<size_t>(Population));
}

// A release frees its record's own slot, wherever the records have moved: after a sweep and after a Compact, in
// every block, each release leaves exactly the other records held (Compact refuses any other set).
TEST(BwEnemyRecordPool, AReleaseFreesItsRecordsOwnSlotInEveryBlockAfterTheRecordsMoved)
{
    using namespace BwEnemyRecordPoolTestPrivate;
    struct FCase
    {
        const char* Name;
        void (*Move)(FScatteredPool& Scattered);
    };
    const FCase Cases[] = {
        {"as made", [](FScatteredPool&) {}},
        {"after a sweep",
         [](FScatteredPool& Scattered)
         {
             // Releases every other record so that a sweep starts, then follows the records it moves.
             Scattered.ReleaseWhere([](const int32 Id) { return Id % 2 == 0; });
             TArray<FBwSimEnemy*> Moved;
             Scattered.SweepAndFollow(FBwEnemyRecordPool::SlotsPerBlock, Moved);
             EXPECT_FALSE(Moved.empty());
         }},
        {"after a Compact out of order",
         [](FScatteredPool& Scattered)
         {
             std::reverse(Scattered.Live.begin(), Scattered.Live.end());
             EXPECT_TRUE(Scattered.Pool.Compact(Scattered.Live));
         }},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FScatteredPool Scattered;
        Case.Move(Scattered);
        // From the last block back to the first, a few records apart.
        for (size_t Index = Scattered.Live.size(); Index-- > 0;)
        {
            if (Index % 5 != 0)
            {
                continue;
            }
            FBwSimEnemy* const Record = Scattered.Live[Index];
            Scattered.Live.erase(Scattered.Live.begin() + static_cast<std::ptrdiff_t>(Index));
            Scattered.Pool.Release(Record);
            ASSERT_EQ(Scattered.Pool.GetLiveCount(), Scattered.Live.size()) << Index;
        }
        Scattered.ExpectEachIntact(Scattered.Live);
        EXPECT_TRUE(Scattered.Pool.Compact(Scattered.Live));
    }
}

// A sweep moves each record whole: the lists in its stats (affixes, resists) go with it, and nothing is allocated.
TEST(BwEnemyRecordPool, ASweepMovesRecordsWithTheirStatsListsWithoutAllocating)
{
    using namespace BwEnemyRecordPoolTestPrivate;
    FScatteredPool Scattered;
    Scattered.ReleaseWhere([](const int32 Id) { return Id % 2 == 0; });
    // The first sweep takes the room a sweep keeps; the second moves as many again.
    constexpr size_t MaxMoves = 10;
    TArray<FBwSimEnemy*> Moved;
    Moved.reserve(MaxMoves);
    Scattered.SweepAndFollow(MaxMoves, Moved);
    ASSERT_EQ(Moved.size(), MaxMoves);
    Scattered.ExpectEachIntact(Moved);
    EXPECT_EQ(Scattered.SweepAndFollow(MaxMoves, Moved), 0);
    ASSERT_FALSE(Moved.empty());
    Scattered.ExpectEachIntact(Moved);
}

// A record's owners (its route, its lists, its stats' lists and object references) go with it when a sweep or
// Compact moves it: the same heap room and the same shared counts at its new place, and each freed once at its
// release, however often it moved. A move that copied an owner, left the old place owning it too or ended it twice
// would show in the counts.
TEST(BwEnemyRecordPool, AMovedRecordTakesItsOwnersWithItAndTheirCountsStandUntilItsRelease)
{
    using namespace BwEnemyRecordPoolTestPrivate;
    const TStrongObjectPtr<UBwEnemyDefinition> Summoned(NewObject<UBwEnemyDefinition>());
    const TStrongObjectPtr<UBwEnemyDefinition> Split(NewObject<UBwEnemyDefinition>());
    const TSharedPtr<IBwSimRoute> Route = MakeShared<FBwStraightTestRoute>();
    FBwEnemyStats Stats = BwMakeTestEnemyStats();
    Stats.SummonEnemy = Summoned.Get();
    Stats.SplitEnemy = Split.Get();
    // The references before any record holds one, the stats' own among them.
    const int32 SummonedRefs = FObjectLifetime::GetStrongRefCount(*Summoned);
    const int32 SplitRefs = FObjectLifetime::GetStrongRefCount(*Split);
    Stats.Affixes = {FName("Swift"), FName("Armoured")};
    Stats.Resists = {EBwDamageType::Fire};

    // Where a record's lists and its stats' lists hold their room, kept by id before anything moves.
    using FOwned = std::array<const void*, 7>;
    const auto OwnedBy = [](const FBwSimEnemy& Record)
    {
        return FOwned{Record.TimedSlows.data(),   Record.SegmentIds.data(), Record.Strains.data(),
                      Record.TowerSunders.data(), Record.WardIds.data(),    Record.Stats.Affixes.data(),
                      Record.Stats.Resists.data()};
    };
    constexpr int32 Made = 3 * static_cast<int32>(FBwEnemyRecordPool::SlotsPerBlock);
    FBwEnemyRecordPool Pool;
    std::unordered_map<int32, FBwSimEnemy*> Live;
    std::unordered_map<int32, FOwned> Owned;
    for (int32 Id = 1; Id <= Made; ++Id)
    {
        FBwSimEnemy* const Record = Pool.Make(Stats);
        Record->Id = Id;
        Record->Route = Route;
        Record->TimedSlows.push_back({0.5f, static_cast<double>(Id)});
        Record->SegmentIds = {Id + 1000};
        Record->Strains.push_back({1.0f, 2.0f, Id});
        Record->AddTowerSunderEntry().TowerA = Id;
        Record->WardIds = {Id + 2000, Id + 3000};
        // Two of every three released, so that a sweep starts and moves nearly every record kept.
        if (Id % 3 != 0)
        {
            Pool.Release(Record);
            continue;
        }
        Live.emplace(Id, Record);
        Owned.emplace(Id, OwnedBy(*Record));
    }
    const long Kept = static_cast<long>(Live.size());
    EXPECT_EQ(Route.use_count(), 1 + Kept);
    EXPECT_EQ(FObjectLifetime::GetStrongRefCount(*Summoned), SummonedRefs + Kept);
    EXPECT_EQ(FObjectLifetime::GetStrongRefCount(*Split), SplitRefs + Kept);

    const auto ExpectOwnersWhereTheyWere = [&]()
    {
        for (const auto& [Id, Record] : Live)
        {
            EXPECT_EQ(OwnedBy(*Record), Owned.at(Id)) << Id;
            EXPECT_EQ(Record->Route, Route) << Id;
            EXPECT_EQ(Record->Stats.SummonEnemy.Get(), Summoned.Get()) << Id;
            EXPECT_EQ(Record->Stats.SplitEnemy.Get(), Split.Get()) << Id;
            ASSERT_EQ(Record->WardIds.size(), 2u) << Id;
            EXPECT_EQ(Record->WardIds[1], Id + 3000);
            EXPECT_EQ(Record->Stats.Affixes, (TArray<FName>{FName("Swift"), FName("Armoured")})) << Id;
        }
        EXPECT_EQ(Route.use_count(), 1 + Kept);
        EXPECT_EQ(FObjectLifetime::GetStrongRefCount(*Summoned), SummonedRefs + Kept);
        EXPECT_EQ(FObjectLifetime::GetStrongRefCount(*Split), SplitRefs + Kept);
    };

    // A sweep to its end, in bounded steps, following each moved record.
    TArray<FBwSimEnemy*> Moved;
    size_t MovedCount = 0;
    for (int32 Sweep = 0; Sweep < 2 * Made; ++Sweep)
    {
        Pool.Sweep(16, Moved);
        for (FBwSimEnemy* const Record : Moved)
        {
            Live.at(Record->Id) = Record;
        }
        MovedCount += Moved.size();
        if (!Pool.HasGaps())
        {
            break;
        }
    }
    EXPECT_FALSE(Pool.HasGaps());
    // The first gap is the first slot: every kept record moved.
    EXPECT_EQ(MovedCount, Live.size());
    ExpectOwnersWhereTheyWere();

    // Compact against their order, through its spare slot: every record moves again.
    TArray<FBwSimEnemy*> Order;
    for (int32 Id = Made; Id >= 1; --Id)
    {
        if (const auto Found = Live.find(Id); Found != Live.end())
        {
            Order.push_back(Found->second);
        }
    }
    ASSERT_TRUE(Pool.Compact(Order));
    for (FBwSimEnemy* const Record : Order)
    {
        Live.at(Record->Id) = Record;
    }
    ExpectOwnersWhereTheyWere();

    for (const auto& [Id, Record] : Live)
    {
        Pool.Release(Record);
    }
    EXPECT_EQ(Route.use_count(), 1);
    EXPECT_EQ(FObjectLifetime::GetStrongRefCount(*Summoned), SummonedRefs);
    EXPECT_EQ(FObjectLifetime::GetStrongRefCount(*Split), SplitRefs);
}
