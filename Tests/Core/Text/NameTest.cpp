/*
 * Checks names as shared entries of one table for the whole process: equal text, ignoring case,
 * gives the same index, and the first spelling made is the one kept. Because the table outlives a
 * test, names here carry their own prefixes, and a spelling used earlier elsewhere would change
 * the results. Other tests cover the sort order, looking up without creating, and threads that
 * make and read names at once.
 */
#include "Text/Name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

TEST(NameTest, EqualIgnoringCaseAndKeepsTheFirstSpelling)
{
    const FName First("NameTestFrostTower");
    const FName Second("NAMETESTFROSTTOWER");
    EXPECT_EQ(First, Second);
    EXPECT_EQ(First.GetComparisonIndex(), Second.GetComparisonIndex());
    // The second name gives back the first one's spelling, as no new entry was made for the
    // upper-case text.
    EXPECT_STREQ(*Second.ToString(), "NameTestFrostTower");
    // Equal names must hash alike, or a hashed container would treat the two spellings as separate
    // keys.
    EXPECT_EQ(std::hash<FName>()(First), std::hash<FName>()(Second));
    EXPECT_NE(FName("NameTestFrostTower"), FName("NameTestFrostTower2"));
    EXPECT_TRUE(FName(FString("namettestx")) == FName("NAMETTESTX"));
}

TEST(NameTest, NoneIsTheEmptyName)
{
    for (const char* Text : {"", "None", "none", "NONE"})
    {
        EXPECT_TRUE(FName(Text).IsNone()) << Text;
        EXPECT_EQ(FName(Text), NAME_None) << Text;
    }
    EXPECT_TRUE(FName(static_cast<const char*>(nullptr)).IsNone());
    EXPECT_STREQ(*NAME_None.ToString(), "None");
    EXPECT_STREQ(*FName().ToString(), "None");
    EXPECT_FALSE(FName("Nonesuch").IsNone());
}

TEST(NameTest, SortsInTheEngineNameOrder)
{
    // Each name sorts before the next: text ignoring case, then a trailing number by value (no leading zero);
    // "_" sorts between digits and letters, and "None" is sorted by its text.
    const TArray<FName> Ordered = {
        "a_b",   "ab",    NAME_None, "Wave",    "Wave_0",  "wave_2", "Wave_10",
        "Wave9", "Wave_", "Wave_01", "Wave_1_", "Wave_1x", "WaveA",
    };
    // Compares every pair in both directions, not only neighbours, so an order that contradicts
    // itself further along the list is caught.
    for (size_t I = 0; I < Ordered.size(); ++I)
    {
        EXPECT_EQ(Ordered[I].Compare(Ordered[I]), 0);
        for (size_t J = I + 1; J < Ordered.size(); ++J)
        {
            EXPECT_LT(Ordered[I].Compare(Ordered[J]), 0) << *Ordered[I].ToString() << " < " << *Ordered[J].ToString();
            EXPECT_GT(Ordered[J].Compare(Ordered[I]), 0);
            EXPECT_TRUE(Ordered[I] < Ordered[J]);
        }
    }

    // The names are the process's: these are spelt so that no other test makes them first.
    TMap<FName, int32> Map;
    // The names are made out of sorted order, with 10 before 2, so a map ordered by creation or by
    // plain text would fail. The last key equals the second, which leaves three entries.
    for (const char* Key : {"NameTestMap_10", "nametestmap_2", "NameTestMap", "NAMETESTMAP_2"})
    {
        ++Map[FName(Key)];
    }
    ASSERT_EQ(Map.size(), 3u);
    auto It = Map.begin();
    // The increment moves on after the first entry is read, so the count of 2 checked next belongs
    // to "nametestmap_2".
    EXPECT_STREQ(*(It++)->first.ToString(), "NameTestMap");
    EXPECT_EQ(It->second, 2);
    EXPECT_STREQ(*(It++)->first.ToString(), "nametestmap_2");
    EXPECT_STREQ(*It->first.ToString(), "NameTestMap_10");
}

TEST(NameTest, ThreadsShareOneTable)
{
    constexpr int32 ThreadCount = 8;
    constexpr int32 NameCount = 500;
    // One row for each thread, made before any starts: a thread appends only to its own row, so no
    // lock is needed, and the outer array must not grow meanwhile.
    TArray<TArray<uint32>> Indices(ThreadCount);
    std::atomic<bool> bGo{false};
    TArray<std::thread> Threads;
    for (int32 T = 0; T < ThreadCount; ++T)
    {
        Threads.emplace_back(
            [T, &Indices, &bGo]
            {
                // Holds the threads back until all have been created, so that they ask for the
                // same new names at about the same time.
                while (!bGo.load())
                {
                    std::this_thread::yield();
                }
                for (int32 N = 0; N < NameCount; ++N)
                {
                    // Half the threads spell the names in upper case: they must still get the same names.
                    const FString Text = FString::Printf("NameTestThread_%d", N);
                    const FName Name(T % 2 ? Text.ToUpper() : Text);
                    Indices[T].push_back(Name.GetComparisonIndex());
                    EXPECT_TRUE(Name.ToString().Equals(Text, ESearchCase::IgnoreCase));
                }
            });
    }
    bGo.store(true);
    for (std::thread& Thread : Threads)
    {
        // The rows may be read only after the joins; before that a thread could still be
        // appending.
        Thread.join();
    }
    for (int32 T = 1; T < ThreadCount; ++T)
    {
        // Rows are filled in the order of N, so equal rows mean that every thread got the same
        // index for each text.
        EXPECT_EQ(Indices[T], Indices[0]);
    }
    TArray<uint32> Unique = Indices[0];
    std::sort(Unique.begin(), Unique.end());
    // Sorting brings equal indices together; if nothing is removed, all 500 texts have an index of
    // their own.
    EXPECT_EQ(std::unique(Unique.begin(), Unique.end()), Unique.end());
}

// Readers spell and order names while a writer makes thousands more, well past where the table grows: each name
// read keeps its spelling and its place in the order, whenever it was made.
TEST(NameTest, NamesReadWhileManyMoreAreMadeKeepTheirSpellings)
{
    constexpr int32 MadeCount = 12000;
    // Sized in full at the start, because readers hold references into it while the writer
    // assigns; growing it would move the entries.
    TArray<FName> Made(MadeCount);
    std::atomic<int32> Published{0};
    std::atomic<int32> Mismatches{0};
    std::thread Writer(
        [&Made, &Published]
        {
            for (int32 N = 0; N < MadeCount; ++N)
            {
                Made[static_cast<size_t>(N)] = FName(FString::Printf("NameTestGrowing%05d", N));
                // The count is raised after the name is in place. This release store pairs with
                // the readers' acquire load, so a reader that sees N + 1 may read entries 0 to N
                // without a lock.
                Published.store(N + 1, std::memory_order_release);
            }
        });
    TArray<std::thread> Readers;
    for (int32 R = 0; R < 3; ++R)
    {
        Readers.emplace_back(
            [&Made, &Published, &Mismatches]
            {
                int32 Seen = 0;
                while (Seen < MadeCount)
                {
                    Seen = Published.load(std::memory_order_acquire);
                    // Looks at the newest 50 names at most: a count of 120 checks 70 to 119. A
                    // reader that falls behind skips older ones.
                    for (int32 N = std::max(0, Seen - 50); N < Seen; ++N)
                    {
                        const FName& Name = Made[static_cast<size_t>(N)];
                        const bool bSpelt = Name.ToString() == FString::Printf("NameTestGrowing%05d", N);
                        // The number is padded to five digits, so text order is also the order of
                        // creation.
                        const bool bOrdered = N == 0 || Made[static_cast<size_t>(N - 1)] < Name;
                        Mismatches += bSpelt && bOrdered ? 0 : 1;
                    }
                }
            });
    }
    Writer.join();
    for (std::thread& Reader : Readers)
    {
        Reader.join();
    }
    EXPECT_EQ(Mismatches.load(), 0);
    EXPECT_GT(FName::NumNames(), MadeCount);
}

TEST(NameTest, FindExistingFindsOnlyNamesMadeBeforeAndMakesNone)
{
    const FName Made("NameTestFindMe_7");
    // Counted once "NameTestFindMe_7" exists; building the cases adds nothing, as they copy that
    // name or use None.
    const int32 Before = FName::NumNames();
    struct FCase
    {
        const char* Text;
        bool bKnown;
        FName Expected;
    };
    const FCase Cases[] = {
        {"NameTestFindMe_7", true, Made}, {"nametestfindme_7", true, Made},      {"", true, NAME_None},
        {"NONE", true, NAME_None},        {"NameTestNeverMade", false, FName()},
    };
    for (const FCase& Case : Cases)
    {
        // The filled variable shows that a failed lookup leaves its output untouched.
        FName Found("NameTestSentinel");
        EXPECT_EQ(FName::FindExisting(Case.Text, Found), Case.bKnown) << Case.Text;
        EXPECT_EQ(Found, Case.bKnown ? Case.Expected : FName("NameTestSentinel")) << Case.Text;
    }
    // "NameTestSentinel" is the one name the cases made.
    EXPECT_EQ(FName::NumNames(), Before + 1);
    FName Unused;
    // Looks a second time, since the first miss must not have created the name.
    EXPECT_FALSE(FName::FindExisting("NameTestNeverMade", Unused));
}
