#include "Sim/State/BwSimEnemyMap.h"

#include "Sim/State/BwSimEnemy.h"

#include <gtest/gtest.h>

#include <deque>
#include <limits>
#include <map>

namespace BwSimEnemyMapTestPrivate
{
// A map beside the plain ordered map it must agree with, over records of its own.
struct FMapAndModel
{
    FBwSimEnemyMap Map;
    std::map<int32, FBwSimEnemy*> Model;
    std::deque<FBwSimEnemy> Records;

    void Add(const int32 Id)
    {
        FBwSimEnemy& Record = Records.emplace_back();
        Record.Id = Id;
        const bool bNew = Model.emplace(Id, &Record).second;
        EXPECT_EQ(Map.Add(Record), bNew) << Id;
    }
    void Take(const int32 Id)
    {
        const auto Found = Model.find(Id);
        FBwSimEnemy* const Expected = Found != Model.end() ? Found->second : nullptr;
        EXPECT_EQ(Map.Take(Id), Expected) << Id;
        if (Found != Model.end())
        {
            Model.erase(Found);
        }
    }
    // Every id of the model found as its record, a walk meeting each once, and the ids it lacks not found.
    void ExpectAgrees(const int32 LowestAbsent, const int32 HighestAbsent) const
    {
        ASSERT_EQ(Map.size(), Model.size());
        EXPECT_EQ(Map.empty(), Model.empty());
        for (const auto& [Id, Record] : Model)
        {
            EXPECT_EQ(Map.Find(Id), Record) << Id;
        }
        std::map<int32, FBwSimEnemy*> Walked;
        for (const FBwSimEnemyMap::FEntry& Entry : Map)
        {
            EXPECT_TRUE(Walked.emplace(Entry.Id, Entry.Record).second) << Entry.Id;
        }
        EXPECT_EQ(Walked, Model);
        for (int32 Id = LowestAbsent; Id <= HighestAbsent; ++Id)
        {
            if (!Model.contains(Id))
            {
                EXPECT_EQ(Map.Find(Id), nullptr) << Id;
            }
        }
    }
};
} // namespace BwSimEnemyMapTestPrivate

TEST(BwSimEnemyMap, AddsFindsAndTakesAsAnOrderedMapWouldThroughCollisionsAndGrowth)
{
    using namespace BwSimEnemyMapTestPrivate;
    // Ids 64 apart start their probes in the same slot of the first table (64 slots; 47 at its last): runs of
    // them share slots,
    // and an entry taken from the middle of a run must leave the later ones findable.
    struct FCase
    {
        const char* Name;
        std::initializer_list<int32> Added;
        std::initializer_list<int32> Taken;
    };
    const FCase Cases[] = {
        {"one run of colliding ids, its middle taken", {1, 65, 129, 193, 257}, {129}},
        {"a run's first and last taken", {1, 65, 129, 193, 257}, {1, 257}},
        {"a run that wraps round the table's end into the next", {47, 111, 175, 0, 64}, {111, 0}},
        {"an id taken twice and one never added", {5, 69, 133}, {69, 69, 7}},
        {"an id added twice keeps its first record", {9, 9, 73}, {}},
        {"ids at the ends of the range",
         {0, -1, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()},
         {-1}},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FMapAndModel Both;
        for (const int32 Id : Case.Added)
        {
            Both.Add(Id);
        }
        for (const int32 Id : Case.Taken)
        {
            Both.Take(Id);
        }
        Both.ExpectAgrees(-300, 300);
    }

    // Past half of 64 slots the table grows, each record filed again; then every other one leaves, and the
    // room stays.
    FMapAndModel Both;
    for (int32 Id = 1; Id <= 200; ++Id)
    {
        Both.Add(Id * 64);
    }
    Both.ExpectAgrees(0, 64 * 201);
    for (int32 Id = 2; Id <= 200; Id += 2)
    {
        Both.Take(Id * 64);
    }
    Both.ExpectAgrees(0, 64 * 201);
    Both.Map.clear();
    Both.Model.clear();
    Both.ExpectAgrees(0, 64 * 201);
}

TEST(BwSimEnemyMap, RepointingGivesEveryIdTheAddressItIsTold)
{
    FBwSimEnemyMap Map;
    FBwSimEnemy Old[3];
    FBwSimEnemy New[3];
    for (int32 Index = 0; Index < 3; ++Index)
    {
        Old[Index].Id = 10 + Index;
        ASSERT_TRUE(Map.Add(Old[Index]));
    }
    Map.Repoint([&New](const int32 Id) { return &New[Id - 10]; });
    for (int32 Index = 0; Index < 3; ++Index)
    {
        EXPECT_EQ(Map.Find(10 + Index), &New[Index]);
    }
    EXPECT_EQ(Map.size(), 3u);
}
