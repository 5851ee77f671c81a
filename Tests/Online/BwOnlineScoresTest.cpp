/*
 * Checks the values a finished game offers to the online stats and boards, from the clamp on
 * points to the score a ledger entry gives its endless board. It also covers finding a board by
 * map key, the line of text that lists the bests, and the reason read back from a flagged ledger
 * entry.
 */
#include "Online/BwOnlineBoards.h"
#include "Profile/BwOnlineStanding.h"
#include "Profile/BwScoreLedger.h"
#include "UObject/ObjectGlobals.h"

#include <gtest/gtest.h>

// What a finished game sends to the boards: its points clamped for the lifetime stat, and its score on its map's
// endless board only when it was endless, without AI teammates and without run tags.
TEST(BwOnlineScoresTest, AGamesAmountsFollowItsKindAndAreClamped)
{
    EXPECT_EQ(BwClampPoints(-5), 0);
    EXPECT_EQ(BwClampPoints(0), 0);
    EXPECT_EQ(BwClampPoints(1), 1);
    EXPECT_EQ(BwClampPoints(3'000'000'000LL), 2147483647) << "points above a stat's range go as its top";

    // Each case changes one thing from the first, so a wrong result points at one condition. The
    // score past the range shows that the board score is clamped as well: 5,000,000,000 becomes
    // 2^31 - 1.
    const struct
    {
        const char* Name;
        bool bEndless;
        int32 Tags;
        bool bWithAI;
        int64 Score;
        int64 Expected;
    } Cases[] = {
        {"an endless game alone", true, 0, false, 500, 500},
        {"a ten-wave game", false, 0, false, 500, 0},
        {"an endless game with AI teammates", true, 0, true, 500, 0},
        {"an endless game with a run tag", true, 1, false, 500, 0},
        {"an endless score past the range", true, 0, false, 5'000'000'000LL, 2147483647},
        {"an endless game scoring nothing", true, 0, false, 0, 0},
    };
    for (const auto& Case : Cases)
    {
        FBwLedgerEntry Entry;
        Entry.bEndless = Case.bEndless;
        Entry.Tags = Case.Tags;
        Entry.bWithAI = Case.bWithAI;
        Entry.Score = Case.Score;
        EXPECT_EQ(Entry.EndlessBoardScore(), Case.Expected) << Case.Name;
    }
}

TEST(BwOnlineScoresTest, EachMapKeyHasItsEndlessBoardAndTheBestsReadInBoardOrder)
{
    ASSERT_EQ(BwEndlessBoardRows().size(), 3u);
    const FBwEndlessBoardRow* const OpenPath = BwEndlessBoardOfMap("openpath");
    ASSERT_NE(OpenPath, nullptr) << "map keys compare without case";
    EXPECT_STREQ(OpenPath->StatName, "EndlessScore_OpenPath");
    EXPECT_STREQ(OpenPath->LeaderboardId, "EndlessBest_OpenPath");
    // Valley's stat has no map suffix, unlike the other maps' stats seen here, so a stat name
    // can't be built from the map key alone.
    EXPECT_STREQ(BwEndlessBoardOfMap("Valley")->StatName, "EndlessScore");
    EXPECT_EQ(BwEndlessBoardOfMap("Nowhere"), nullptr);

    FBwOnlineStanding Totals;
    Totals.EndlessBests["Chaos"] = 120;
    EXPECT_STREQ(*BwEndlessBestsText(Totals), "Valley 0, Chaos 120, Open path 0") << "a missing best counts as 0";
}

TEST(BwOnlineScoresTest, TheFirstFlaggedEntryGivesItsReason)
{
    UBwScoreLedger* const Ledger = NewObject<UBwScoreLedger>();
    FString Note = "left over";
    // With nothing flagged the caller's text is emptied too, so an old reason can't be taken for a
    // new one.
    EXPECT_FALSE(Ledger->FindFlagged(Note));
    EXPECT_TRUE(Note.IsEmpty());
    // Both entries carry the same id, so the order they were added in decides which reason is
    // given.
    Ledger->AppendFlagged(FString(std::string(32, 'a')), "the chain broke at 3");
    Ledger->AppendFlagged(FString(std::string(32, 'a')), "a later reason");
    EXPECT_TRUE(Ledger->FindFlagged(Note));
    EXPECT_STREQ(*Note, "the chain broke at 3");
}
