#include "WorldActors/BwSimActorTable.h"
#include "Engine/TestWorld.h"
#include "UObject/GarbageCollection.h"

#include <gtest/gtest.h>

namespace BwSimActorTableTestPrivate
{
// A walker's marks: how often its entry was visited.
struct FVisits
{
    int32 Count = 0;
};

using FTable = TBwSimActorTable<AActor, FVisits>;

// Five actors under the ids 10, 20, 30, 40 and 50, put in out of order.
class BwSimActorTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const int32 Id : {30, 10, 50, 20, 40})
        {
            Actors.emplace(Id, World->SpawnActor<AActor>());
        }
        Refill();
    }
    void Refill()
    {
        Table = {};
        for (const int32 Id : {30, 10, 50, 20, 40})
        {
            Table.insert_or_assign(Id, Actors[Id]);
        }
    }
    void TearDown() override
    {
        World.Destroy(EEndPlayReason::LevelTransition);
        CollectGarbage();
    }
    TArray<int32> Ids() const
    {
        TArray<int32> Out;
        for (const FTable::FEntry& Entry : Table)
        {
            Out.push_back(Entry.Id);
        }
        return Out;
    }

    FTestWorld World;
    TMap<int32, AActor*> Actors;
    FTable Table;
};
} // namespace BwSimActorTableTestPrivate

using BwSimActorTableTestPrivate::BwSimActorTableTest;
using BwSimActorTableTestPrivate::FVisits;

TEST_F(BwSimActorTableTest, KeepsIdOrderAndFindsOnlyLiveActors)
{
    EXPECT_EQ(Ids(), (TArray<int32>{10, 20, 30, 40, 50}));
    EXPECT_EQ(Table.FindLive(30), Actors[30]);
    EXPECT_EQ(Table.FindLive(35), nullptr);
    Actors[20]->Destroy();
    EXPECT_EQ(Table.FindLive(20), nullptr);
    // A destroyed actor's id stays until a walk or an erase lets it go.
    EXPECT_TRUE(Table.contains(20));
    Table.erase(20);
    Table.erase(35);
    EXPECT_FALSE(Table.contains(20));
    EXPECT_EQ(Ids(), (TArray<int32>{10, 30, 40, 50}));
    EXPECT_FALSE(Table.empty());
}

TEST_F(BwSimActorTableTest, AWalkHandsOverLiveActorsAndTheirMarks)
{
    TArray<AActor*> Seen;
    const auto Visit = [&Seen](int32, AActor* const Actor, FVisits& Marks)
    {
        Seen.push_back(Actor);
        ++Marks.Count;
        return true;
    };
    Table.Walk(Visit);
    EXPECT_EQ(Seen, (TArray<AActor*>{Actors[10], Actors[20], Actors[30], Actors[40], Actors[50]}));
    // A gone actor reads null on the next walk; an id given a new actor starts its marks afresh.
    Actors[40]->Destroy();
    AActor* const Other = World->SpawnActor<AActor>();
    Table.insert_or_assign(20, Other);
    Seen.clear();
    Table.Walk(Visit);
    EXPECT_EQ(Seen, (TArray<AActor*>{Actors[10], Other, Actors[30], nullptr, Actors[50]}));
    const auto Counts = [this]
    {
        TArray<int32> Out;
        for (const auto& Entry : Table)
        {
            Out.push_back(Entry.Marks.Count);
        }
        return Out;
    };
    EXPECT_EQ(Counts(), (TArray<int32>{2, 1, 2, 2, 2}));
    // An id given an actor during its own visit keeps the fresh marks, not the visit's.
    Table.Walk(
        [&](const int32 Id, AActor*, FVisits& Marks)
        {
            ++Marks.Count;
            if (Id == 30)
            {
                Table.insert_or_assign(30, Other);
            }
            return true;
        });
    EXPECT_EQ(Counts(), (TArray<int32>{3, 2, 0, 3, 3}));
    EXPECT_EQ(Table.FindLive(30), Other);
}

// What a visit to one entry does to the list, and what the walk then visits and keeps: as with an ordered map,
// an entry let go ahead is not visited, one added ahead is, and one added behind is not (nor is any visited twice).
TEST_F(BwSimActorTableTest, AWalkCopesWithTheListChangingUnderIt)
{
    enum class EChange
    {
        Drop,
        EraseOther,
        Add,
    };
    const struct
    {
        const char* Name;
        int32 At;
        EChange Change;
        int32 Other;
        TArray<int32> Visited;
        TArray<int32> Kept;
    } Cases[] = {
        {"dropped by its visit", 30, EChange::Drop, 0, {10, 20, 30, 40, 50}, {10, 20, 40, 50}},
        {"erased ahead", 20, EChange::EraseOther, 40, {10, 20, 30, 50}, {10, 20, 30, 50}},
        {"erased behind", 40, EChange::EraseOther, 10, {10, 20, 30, 40, 50}, {20, 30, 40, 50}},
        {"itself erased", 30, EChange::EraseOther, 30, {10, 20, 30, 40, 50}, {10, 20, 40, 50}},
        {"added ahead", 20, EChange::Add, 35, {10, 20, 30, 35, 40, 50}, {10, 20, 30, 35, 40, 50}},
        {"added at the end", 50, EChange::Add, 60, {10, 20, 30, 40, 50, 60}, {10, 20, 30, 40, 50, 60}},
        {"added behind", 30, EChange::Add, 5, {10, 20, 30, 40, 50}, {5, 10, 20, 30, 40, 50}},
        {"added just behind", 30, EChange::Add, 25, {10, 20, 30, 40, 50}, {10, 20, 25, 30, 40, 50}},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Refill();
        AActor* const Added = World->SpawnActor<AActor>();
        TArray<int32> Visited;
        Table.Walk(
            [&](const int32 Id, AActor*, FVisits&)
            {
                Visited.push_back(Id);
                if (Id != Case.At)
                {
                    return true;
                }
                switch (Case.Change)
                {
                case EChange::Drop:
                    return false;
                case EChange::EraseOther:
                    Table.erase(Case.Other);
                    // Looks see the change at once.
                    EXPECT_FALSE(Table.contains(Case.Other));
                    break;
                case EChange::Add:
                    Table.insert_or_assign(Case.Other, Added);
                    EXPECT_EQ(Table.FindLive(Case.Other), Added);
                    break;
                }
                return true;
            });
        EXPECT_EQ(Visited, Case.Visited);
        EXPECT_EQ(Ids(), Case.Kept);
    }
}
