#include "Sim/Fusions/BwCascade.h"

#include <gtest/gtest.h>

// A long cascade reaches thousands of enemies: their records must all be found again, whatever order they came
// in and however often the table grew, and a cleared table starts empty with its room.
TEST(BwCascadeEnemies, RecordsOfManyEnemiesAreFoundAgainAndClearingKeepsTheRoom)
{
    FBwCascadeEnemies Enemies;
    constexpr int32 Count = 5000;
    for (int32 Step = 0; Step < Count; ++Step)
    {
        // Ids in a scattered order, some far apart.
        const int32 EnemyId = 1 + (Step * 7919) % Count + (Step % 3 == 0 ? 1000000 : 0);
        FBwCascadeEnemy& Record = Enemies.FindOrAdd(EnemyId);
        EXPECT_EQ(Record.RaisedKinds, 0) << EnemyId;
        Record.RaisedKinds = static_cast<uint16>(EnemyId & 0xffff);
        Record.ShellHits = static_cast<uint16>(Step);
    }
    ASSERT_EQ(Enemies.size(), static_cast<size_t>(Count));
    for (int32 Step = 0; Step < Count; ++Step)
    {
        const int32 EnemyId = 1 + (Step * 7919) % Count + (Step % 3 == 0 ? 1000000 : 0);
        const FBwCascadeEnemy* const Record = Enemies.Find(EnemyId);
        ASSERT_NE(Record, nullptr) << EnemyId;
        EXPECT_EQ(Record->RaisedKinds, static_cast<uint16>(EnemyId & 0xffff));
        EXPECT_EQ(Record->ShellHits, static_cast<uint16>(Step));
        EXPECT_EQ(&Enemies.FindOrAdd(EnemyId), Record) << "found again, not added twice";
    }
    EXPECT_EQ(Enemies.size(), static_cast<size_t>(Count));
    EXPECT_EQ(Enemies.Find(Count + 1), nullptr);
    EXPECT_EQ(Enemies.Find(0), nullptr);

    const size_t Room = Enemies.capacity();
    EXPECT_GE(Room, static_cast<size_t>(Count));
    Enemies.clear();
    EXPECT_TRUE(Enemies.empty());
    EXPECT_EQ(Enemies.Find(1), nullptr);
    EXPECT_EQ(Enemies.capacity(), Room);
    EXPECT_EQ(Enemies.FindOrAdd(1).ShellHits, 0) << "a record added after clearing starts zeroed";
}
