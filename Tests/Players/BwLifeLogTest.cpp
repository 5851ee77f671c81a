#include "Players/BwLifeLog.h"

#include <gtest/gtest.h>

TEST(BwLifeLog, ChangesLikeTheLastOneJoinIt)
{
    FBwLifeLog Log;
    Log.Add(3, -1, "Grunt");
    Log.Add(3, -2, "GRUNT");
    ASSERT_EQ(Log.Entries.size(), 1u);
    EXPECT_EQ(Log.Entries[0].Delta, -3);
    EXPECT_EQ(Log.Entries[0].Times, 2);
    // A gain in between starts a new entry, as does another wave; no change leaves no trace.
    Log.Add(3, 1, "Gourmand");
    Log.Add(3, -1, "Grunt");
    Log.Add(4, -1, "Grunt");
    Log.Add(4, 0, "Grunt");
    EXPECT_EQ(Log.Entries.size(), 4u);
    EXPECT_EQ(Log.Lost, 5);
    EXPECT_EQ(Log.Gained, 1);
}

TEST(BwLifeLog, ALongMatchFoldsItsOldestEntriesIntoWaveSummaries)
{
    FBwLifeLog Log;
    // Two alternating causes never join: one entry each, two a wave.
    for (int32 Index = 0; Index < 301; ++Index)
    {
        Log.Add(Index / 2 + 1, -1, Index % 2 == 0 ? "Grunt" : "Runner");
    }
    EXPECT_EQ(Log.Entries.size(), 200u);
    // The oldest 101 entries were the first 50 waves and half of wave 51.
    ASSERT_EQ(Log.Summaries.size(), 51u);
    EXPECT_EQ(Log.Summaries[0].FirstWave, 1);
    EXPECT_EQ(Log.Summaries[0].Lost, 2);
    EXPECT_EQ(Log.Summaries[50].LastWave, 51);
    EXPECT_EQ(Log.Summaries[50].Lost, 1);
    EXPECT_EQ(Log.Lost, 301);
}

TEST(BwLifeLog, TooManySummariesMergeInPairs)
{
    FBwLifeLog Log;
    for (int32 Wave = 1; Wave <= 401; ++Wave)
    {
        Log.Summaries.push_back({Wave, Wave, 1, 0});
    }
    Log.Compact();
    // 401 summaries: the first 200 merge into 100, the other 201 stay.
    ASSERT_EQ(Log.Summaries.size(), 301u);
    EXPECT_EQ(Log.Summaries[0].FirstWave, 1);
    EXPECT_EQ(Log.Summaries[0].LastWave, 2);
    EXPECT_EQ(Log.Summaries[0].Lost, 2);
    EXPECT_EQ(Log.Summaries[100].FirstWave, 201);
}
