#include "Sim/State/BwEnemyRecordPool.h"

#include "BwSimTestBoard.h"
#include "Sim/State/BwSimEnemy.h"
#include "Sim/State/BwSimState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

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

TEST(BwEnemyRecordPool, AFreedSlotIsTakenAgainLastFreedFirstWithoutANewBlock)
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
    // Released low, high, then in the middle: they come back in the opposite order.
    const uintptr_t Low = AddressOf(Records[3]);
    const uintptr_t Middle = AddressOf(Records[10]);
    const uintptr_t High = AddressOf(Records[40]);
    Pool.Release(Records[3]);
    Pool.Release(Records[40]);
    Pool.Release(Records[10]);
    EXPECT_EQ(Pool.GetLiveCount(), FBwEnemyRecordPool::SlotsPerBlock - 3);
    EXPECT_EQ(AddressOf(Records[10] = Pool.Make(Stats)), Middle);
    EXPECT_EQ(AddressOf(Records[40] = Pool.Make(Stats)), High);
    EXPECT_EQ(AddressOf(Records[3] = Pool.Make(Stats)), Low);
    EXPECT_EQ(Pool.GetSlotCount(), FBwEnemyRecordPool::SlotsPerBlock);
    // With every slot taken, the next record opens a block, again in address order.
    FBwSimEnemy* const Next = Pool.Make(Stats);
    FBwSimEnemy* const AfterNext = Pool.Make(Stats);
    EXPECT_EQ(Pool.GetSlotCount(), 2 * FBwEnemyRecordPool::SlotsPerBlock);
    EXPECT_EQ(AddressOf(AfterNext) - AddressOf(Next), FBwEnemyRecordPool::GetSlotBytes());
    Records.push_back(Next);
    Records.push_back(AfterNext);
    for (FBwSimEnemy* const Record : Records)
    {
        Pool.Release(Record);
    }
    EXPECT_EQ(Pool.GetLiveCount(), 0u);
}

TEST(BwEnemyRecordPool, ThePurgeGivesASlotBackForTheNextSpawn)
{
    using namespace BwEnemyRecordPoolTestPrivate;
    FBwSimTestBoard Board;
    const int32 First = Board.SpawnEnemy(100.0f);
    const int32 Second = Board.SpawnEnemy(200.0f);
    const int32 Third = Board.SpawnEnemy(300.0f);
    const uintptr_t FirstAt = AddressOf(Board.State.FindEnemy(First));
    const uintptr_t SecondAt = AddressOf(Board.State.FindEnemy(Second));
    // The purge frees them in the order killed.
    Board.State.RemoveEnemyById(Second);
    Board.State.RemoveEnemyById(First);
    // Killed, the records stay until the purge.
    EXPECT_EQ(AddressOf(Board.State.FindEnemy(First)), FirstAt);
    Board.State.PurgeRemovedEnemies();
    EXPECT_EQ(Board.State.FindEnemy(First), nullptr);
    EXPECT_EQ(Board.State.Enemies.size(), 1u);

    const int32 Fourth = Board.SpawnEnemy(400.0f);
    const int32 Fifth = Board.SpawnEnemy(500.0f);
    EXPECT_EQ(AddressOf(Board.State.FindEnemy(Fourth)), FirstAt);
    EXPECT_EQ(AddressOf(Board.State.FindEnemy(Fifth)), SecondAt);
    EXPECT_FLOAT_EQ(Board.GetEnemy(Fourth).Distance, 400.0f);
    EXPECT_EQ(Board.GetEnemy(Fifth).Id, Fifth);
    EXPECT_FALSE(Board.GetEnemy(Fifth).bDead);
    EXPECT_FLOAT_EQ(Board.GetEnemy(Third).Distance, 300.0f);
}
