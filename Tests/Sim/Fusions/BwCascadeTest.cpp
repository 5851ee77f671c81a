#include "Sim/Fusions/BwCascade.h"

#include "BwAllocationCount.h"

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

// The shell's victims are looked up without Find's tests: in any table that has slots the look-up must agree with
// Find, for held and missing ids, for id 0 (whose record stands apart) and across the table's growth.
TEST(BwCascadeEnemies, FindInSlotsAgreesWithFind)
{
    FBwCascadeEnemies Enemies;
    Enemies.reserve(8);
    Enemies.FindOrAdd(0).ShellHits = 99;
    const auto ExpectAgreement = [&Enemies](const char* const When)
    {
        for (const int32 EnemyId : {0, 1, 2, 31, 32, 33, 64, 1000, 1000001})
        {
            EXPECT_EQ(Enemies.FindInSlots(EnemyId), Enemies.Find(EnemyId)) << When << ", id " << EnemyId;
        }
    };
    ExpectAgreement("an empty table with room");
    for (int32 EnemyId = 1; EnemyId <= 31; ++EnemyId)
    {
        Enemies.FindOrAdd(EnemyId);
    }
    ExpectAgreement("a table at half full, where its probes run longest");
    for (int32 EnemyId = 1; EnemyId <= 1000; EnemyId += 3)
    {
        Enemies.FindOrAdd(EnemyId);
    }
    ExpectAgreement("a table that grew");
    Enemies.clear();
    ExpectAgreement("a cleared table");
}

// Only an add makes the table grow. A held record is found where it stands even in a table at its fill limit; the
// next new record grows the table first and lands in the grown one, where every record is found again.
TEST(BwCascadeEnemies, FindingAHeldRecordLeavesTheTableAndTheNextAddGrowsIt)
{
    FBwCascadeEnemies Enemies;
    Enemies.reserve(8);
    const size_t Room = Enemies.capacity();
    for (int32 EnemyId = 1; EnemyId <= static_cast<int32>(Room); ++EnemyId)
    {
        Enemies.FindOrAdd(EnemyId).ShellHits = static_cast<uint16>(EnemyId);
    }
    ASSERT_EQ(Enemies.capacity(), Room) << "filled to the limit without growing";
    const FBwCascadeEnemy* const Held = Enemies.Find(5);

    EXPECT_EQ(&Enemies.FindOrAdd(5), Held) << "found in place";
    EXPECT_EQ(Enemies.capacity(), Room);
    EXPECT_EQ(Enemies.size(), Room);

    const int32 NewId = 1000;
    Enemies.FindOrAdd(NewId).ShellHits = 7;
    EXPECT_GT(Enemies.capacity(), Room);
    ASSERT_EQ(Enemies.size(), Room + 1);
    ASSERT_NE(Enemies.Find(NewId), nullptr);
    EXPECT_EQ(Enemies.Find(NewId)->ShellHits, 7);
    for (int32 EnemyId = 1; EnemyId <= static_cast<int32>(Room); ++EnemyId)
    {
        ASSERT_NE(Enemies.Find(EnemyId), nullptr) << EnemyId;
        EXPECT_EQ(Enemies.Find(EnemyId)->ShellHits, EnemyId);
    }
    // A table never given room takes its first record by growing.
    FBwCascadeEnemies Fresh;
    Fresh.FindOrAdd(3).ShellHits = 3;
    ASSERT_NE(Fresh.Find(3), nullptr);
    EXPECT_EQ(Fresh.Find(3)->ShellHits, 3);
    EXPECT_GT(Fresh.capacity(), 0u);
}

// Spare cascades hand their tables on by moving them: the new owner finds every record, and the table left behind
// is empty and takes records again.
TEST(BwCascadeEnemies, AMovedTableKeepsItsRecordsAndLeavesAnEmptyOne)
{
    FBwCascadeEnemies Enemies;
    for (int32 EnemyId = 1; EnemyId <= 100; ++EnemyId)
    {
        Enemies.FindOrAdd(EnemyId).ShellHits = static_cast<uint16>(EnemyId);
    }
    FBwCascadeEnemies Moved(std::move(Enemies));
    FBwCascadeEnemies Assigned;
    Assigned.FindOrAdd(7);
    Assigned = std::move(Moved);
    for (FBwCascadeEnemies* const Left : {&Enemies, &Moved})
    {
        EXPECT_TRUE(Left->empty());
        EXPECT_EQ(Left->Find(1), nullptr);
        EXPECT_EQ(Left->FindOrAdd(1).ShellHits, 0);
        EXPECT_NE(Left->Find(1), nullptr);
    }
    ASSERT_EQ(Assigned.size(), 100u);
    for (int32 EnemyId = 1; EnemyId <= 100; ++EnemyId)
    {
        ASSERT_NE(Assigned.Find(EnemyId), nullptr) << EnemyId;
        EXPECT_EQ(Assigned.Find(EnemyId)->ShellHits, EnemyId);
    }
}

// A trigger takes its enemy's record the short way only where nothing has to grow; elsewhere it must learn so with
// the table as it was, and find or add the record the long way.
TEST(BwCascadeEnemies, ARecordIsTakenInRoomOnlyWhereNothingWouldGrow)
{
    struct FCase
    {
        const char* Name;
        // Records of ids 1..Held added first to a table with room for Room (none when 0), copied when bCopied.
        int32 Room;
        int32 Held;
        bool bCopied;
        int32 EnemyId;
        bool bTaken;
    };
    const FCase Cases[] = {
        {"a table never given room", 0, 0, false, 7, false},
        {"a new record where there is room", 8, 0, false, 7, true},
        {"a held record below half full", 8, 31, false, 5, true},
        {"a new record that would fill the table past half", 8, 32, false, 100, false},
        {"a held record where the next add would grow", 8, 32, false, 5, true},
        {"a copy whose list of slots in use is full", 8, 10, true, 100, false},
        {"a copy's held record", 8, 10, true, 5, true},
        {"the record of no enemy", 0, 0, false, 0, true},
    };
    for (const FCase& Case : Cases)
    {
        FBwCascadeEnemies Made;
        if (Case.Room > 0)
        {
            Made.reserve(static_cast<size_t>(Case.Room));
        }
        for (int32 EnemyId = 1; EnemyId <= Case.Held; ++EnemyId)
        {
            Made.FindOrAdd(EnemyId).ShellHits = static_cast<uint16>(EnemyId);
        }
        FBwCascadeEnemies Enemies = Case.bCopied ? FBwCascadeEnemies(Made) : std::move(Made);
        const size_t SizeBefore = Enemies.size();
        const size_t RoomBefore = Enemies.capacity();
        const bool bHeld = Enemies.Find(Case.EnemyId) != nullptr;

        FBwCascadeEnemy* const Taken = Enemies.FindOrAddInRoom(Case.EnemyId);

        ASSERT_EQ(Taken != nullptr, Case.bTaken) << Case.Name;
        EXPECT_EQ(Enemies.capacity(), RoomBefore) << Case.Name;
        if (!Taken)
        {
            EXPECT_EQ(Enemies.size(), SizeBefore) << Case.Name;
            EXPECT_EQ(Enemies.Find(Case.EnemyId) != nullptr, bHeld) << Case.Name;
            // The long way then adds it as it always did.
            EXPECT_EQ(Enemies.FindOrAdd(Case.EnemyId).ShellHits, bHeld ? Case.EnemyId : 0) << Case.Name;
            continue;
        }
        if (Case.EnemyId == 0)
        {
            EXPECT_EQ(Taken, &Enemies.FindOrAdd(0)) << Case.Name;
            EXPECT_EQ(Enemies.size(), SizeBefore) << Case.Name;
            continue;
        }
        EXPECT_EQ(Taken, Enemies.Find(Case.EnemyId)) << Case.Name;
        EXPECT_EQ(Taken->ShellHits, bHeld ? Case.EnemyId : 0) << Case.Name;
        EXPECT_EQ(Enemies.size(), SizeBefore + (bHeld ? 0 : 1)) << Case.Name;
    }
}

// Spare cascades: once the most cascades ever running at once have been given back, the spares are topped up
// with room to spare, so that as many again (and a capped cascade's worth of triggers in each) start without
// touching the heap.
TEST(BwSpareCascades, AfterTheMostAtOnceAreBackAsManyAgainStartWithoutAllocating)
{
    FBwSpareCascades Spares;
    constexpr int32 AtOnce = 5;
    TArray<FBwCascade> Running;
    for (int32 TowerId = 1; TowerId <= AtOnce; ++TowerId)
    {
        Spares.TakeInto(Running, TowerId);
        EXPECT_EQ(Running.back().TowerId, TowerId);
        EXPECT_GE(Running.back().Triggers.capacity(), BwCascadeMaxTriggers);
        EXPECT_GE(Running.back().Enemies.capacity(), BwCascadeMaxTriggers);
    }
    // Not while any is still out.
    Spares.GiveBack(std::move(Running.back()));
    Running.pop_back();
    Spares.TopUp();
    EXPECT_EQ(Spares.NumSpares(), 1u);
    for (FBwCascade& Cascade : Running)
    {
        Spares.GiveBack(std::move(Cascade));
    }
    Running.clear();
    Spares.TopUp();
    EXPECT_GE(Spares.NumSpares(), static_cast<size_t>(2 * AtOnce));

    Running.reserve(2 * AtOnce);
    const int64 Before = BwAllocationCount();
    for (int32 TowerId = 1; TowerId <= 2 * AtOnce; ++TowerId)
    {
        FBwCascade& Cascade = Spares.TakeInto(Running, TowerId);
        for (int32 EnemyId = 1; EnemyId <= static_cast<int32>(BwCascadeMaxTriggers); ++EnemyId)
        {
            Cascade.Triggers.push_back({0, EnemyId});
            Cascade.FindOrAddEnemy(EnemyId).RaisedKinds = 1;
        }
        EXPECT_TRUE(Cascade.Shells.empty()) << "a spare starts as a new cascade";
    }
    EXPECT_EQ(BwAllocationCount() - Before, 0);
}
