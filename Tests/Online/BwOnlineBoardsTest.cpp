/*
 * Checks how online leaderboard answers become what a player sees. BwMakeBoardRead turns a service
 * result and its records into a bounded FBwBoardRead, and BwMakeBoardView turns such a read into
 * ranked rows, leaving out flagged and barred players. The other tests cover the helpers around
 * them: board titles, which sanctions bar a player, and the form of a valid user id. All input is
 * built in memory, so no online service is contacted.
 */
#include "Online/BwOnlineBoards.h"

#include "OnlineServices.h"
#include "Text/Text.h"

#include <gtest/gtest.h>

namespace BwOnlineBoardsTestPrivate
{
// Pads to the 32 hex digits a valid user id needs. The number is written in hex, so BoardId(16)
// ends in 10.
FString BoardId(const int32 Number)
{
    return FString::Printf("%032x", Number);
}

// A read of Count players with scores Count down to 1, player N having BoardId(N) and no display name.
FBwBoardRead ReadOf(const int32 Count)
{
    FBwBoardRead Read;
    Read.bOk = true;
    for (int32 Number = 1; Number <= Count; ++Number)
    {
        // Scores fall as numbers rise, so the entries are already in ranking order: in a read of
        // 20, player 16 has 20 + 1 - 16 = 5 points.
        Read.Entries.push_back({BoardId(Number), "", Count + 1 - Number});
    }
    return Read;
}

} // namespace BwOnlineBoardsTestPrivate

using namespace BwOnlineBoardsTestPrivate;

TEST(BwOnlineBoardsTest, ViewsHideAndNumberPlayersThemselves)
{
    struct FCase
    {
        const char* Name;
        FBwBoardRead Read;
        TSet<FString> Flagged;
        TMap<FString, bool> Sanctions;
        FString EpicId;
        bool bOffBoards;
        size_t Rows;
        FString FirstId;
        int32 YourRank;
        int32 YourScore;
    };
    FBwBoardRead WithZero = ReadOf(3);
    // Placed ahead of the real scores, so a view that merely stopped at the first 0 would come out
    // empty.
    WithZero.Entries.insert(WithZero.Entries.begin(), {BoardId(99), "", 0});
    // Ranks are counted after hiding. With players 3 and 4 hidden, player 16 of 20 moves up to
    // place 14; the view shows just 10 rows but still reports that rank and the score of 5. A
    // sanction entry of false leaves its player visible. A rank and score of 0 mean that this
    // player has no place in the view.
    const FCase Cases[] = {
        {"a score of 0 never shows or counts", WithZero, {}, {}, BoardId(2), false, 3, BoardId(1), 2, 2},
        {"a flagged first place: the next is #1", ReadOf(3), {BoardId(1)}, {}, "", false, 2, BoardId(2), 0, 0},
        {"a barred player is hidden",
         ReadOf(3),
         {},
         {{BoardId(1), true}, {BoardId(2), false}},
         "",
         false,
         2,
         BoardId(2),
         0,
         0},
        {"this player at place 14 after hiding",
         ReadOf(20),
         {BoardId(3)},
         {{BoardId(4), true}},
         BoardId(16),
         false,
         10,
         BoardId(1),
         14,
         5},
        {"this player off the boards", ReadOf(3), {}, {}, BoardId(1), true, 2, BoardId(2), 0, 0},
        {"ids compare without case",
         ReadOf(3),
         {BoardId(2).ToUpper()},
         {},
         BoardId(3).ToUpper(),
         false,
         2,
         BoardId(1),
         2,
         1},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const FBwBoardView View =
            BwMakeBoardView(0, Case.Read, Case.Flagged, Case.Sanctions, Case.EpicId, Case.bOffBoards);
        // Must stop the test on a mismatch, since the lines below read the first and last row.
        ASSERT_EQ(View.Rows.size(), Case.Rows);
        EXPECT_EQ(View.Rows[0].Rank, 1);
        // Without a display name, a row is named after the first four characters of its id in
        // upper case.
        EXPECT_EQ(View.Rows[0].Name, "Player " + Case.FirstId.Left(4).ToUpper());
        EXPECT_EQ(View.Rows.back().Rank, static_cast<int32>(Case.Rows));
        EXPECT_EQ(View.YourRank, Case.YourRank);
        EXPECT_EQ(View.YourScore, Case.YourScore);
        for (const FBwBoardRow& Row : View.Rows)
        {
            // Ranks start at 1, so a YourRank of 0 marks no row. Neither does 14, which lies
            // beyond the rows shown.
            EXPECT_EQ(Row.bYou, Row.Rank == Case.YourRank);
        }
    }
}

TEST(BwOnlineBoardsTest, ViewsCarryTheirTitleAndTheReadsOutcome)
{
    FBwBoardRead Failed;
    Failed.Message = "Not set up yet.";
    // A failed read still gives a titled view, with the read's message in place of rows.
    const FBwBoardView View = BwMakeBoardView(2, Failed, {}, {}, "", false);
    EXPECT_EQ(View.Title, "Best endless score: Open path");
    EXPECT_FALSE(View.bOk);
    EXPECT_EQ(View.Message, "Not set up yet.");
    EXPECT_TRUE(View.Rows.empty());

    FBwBoardRead Named = ReadOf(1);
    Named.Entries[0].DisplayName = "Ann";
    EXPECT_EQ(BwMakeBoardView(3, Named, {}, {}, "", false).Rows[0].Name, "Ann");
    EXPECT_EQ(BwBoardTitle(0).ToString(), "Best endless score: Valley");
    EXPECT_EQ(BwBoardTitle(3).ToString(), "Lifetime score");
    // A number out of range gets the same title as board 3 instead of failing.
    EXPECT_EQ(BwBoardTitle(7).ToString(), "Lifetime score");
}

TEST(BwOnlineBoardsTest, FailedReadsSayWhy)
{
    const struct
    {
        EOnlineResult Result;
        const char* Message;
    } Cases[] = {
        {EOnlineResult::NotFound, "Not set up yet."},
        {EOnlineResult::Failed, "Couldn't load it (Failed)."},
        {EOnlineResult::NotConfigured, "Couldn't load it (NotConfigured)."},
    };
    for (const auto& Case : Cases)
    {
        // A record is passed along with the failure to check that it is discarded: a read that
        // isn't ok carries no entries.
        const FBwBoardRead Read = BwMakeBoardRead(Case.Result, {{BoardId(1), "Ann", 5}});
        EXPECT_FALSE(Read.bOk);
        EXPECT_EQ(Read.Message, Case.Message);
        EXPECT_TRUE(Read.Entries.empty());
    }
}

TEST(BwOnlineBoardsTest, ReadsOfHostileAnswersAreBounded)
{
    TArray<FOnlineLeaderboardRecord> Records;
    // Ids that must be dropped: empty, too short, too long, holding a letter that isn't a hex
    // digit, or with spaces in place of digits. They are not trimmed or repaired.
    const char* const BadIds[] = {"",
                                  "abc",
                                  "0000000000000000000000000000000g",
                                  "000000000000000000000000000000001",
                                  "0000000000000000000000000000001",
                                  " 000000000000000000000000000001 "};
    for (const char* const Id : BadIds)
    {
        Records.push_back({Id, "Bad", 50});
    }
    Records.push_back({"ABCDEF0000000000000000000000000A", "Upper", 40});
    Records.push_back({BoardId(2), FString::ChrN(10000, 'x'), 30});
    FString Accents;
    for (int32 Index = 0; Index < 40; ++Index)
    {
        Accents += "\xc3\xa9";
    }
    // Each accent takes two bytes, so this name is 1 + 40 * 2 = 81 bytes long. The single leading
    // byte makes each accent end at an odd length: 31 of them give 63 bytes, and one more would
    // give 65.
    Records.push_back({BoardId(3), "a" + Accents, 20});
    Records.push_back({BoardId(4), "Bad\xff\xfe", 10});
    for (int32 Index = 0; Index < 5000; ++Index)
    {
        Records.push_back({BoardId(100 + Index), "", 5});
    }

    const FBwBoardRead Read = BwMakeBoardRead(EOnlineResult::Success, Records);
    ASSERT_TRUE(Read.bOk);
    ASSERT_EQ(Read.Entries.size(), static_cast<size_t>(BwMaxBoardEntries));
    EXPECT_STREQ(*Read.Entries[0].UserId, "abcdef0000000000000000000000000a") << "kept in lower case";
    EXPECT_EQ(Read.Entries[1].DisplayName.Len(), BwMaxBoardDisplayNameBytes);
    EXPECT_EQ(Read.Entries[2].DisplayName.Len(), 63) << "cut before a character that doesn't fit";
    // Each byte that isn't valid UTF-8 is replaced by U+FFFD, which is three bytes long, and the
    // name is kept.
    EXPECT_STREQ(*Read.Entries[3].DisplayName, "Bad\xef\xbf\xbd\xef\xbf\xbd");
    // Four good records come before the fillers, so the last filler kept has index
    // BwMaxBoardEntries - 5. The dropped ids used up none of the allowed entries.
    EXPECT_EQ(Read.Entries.back().UserId, BoardId(100 + BwMaxBoardEntries - 5));
}

TEST(BwOnlineBoardsTest, ALeaderboardSanctionBarsAPlayer)
{
    const struct
    {
        TArray<FOnlinePlayerSanction> Sanctions;
        bool bBarred;
    } Cases[] = {
        {{}, false},
        {{{"CHAT_MUTE"}, {"RESTRICT_MATCHMAKING"}}, false},
        {{{"CHAT_MUTE"}, {"restrict_Leaderboard"}}, true},
        {{{"LEADERBOARD"}}, true},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwIsBarredFromBoards(Case.Sanctions), Case.bBarred);
    }
    // Fills the whole allowance with harmless sanctions, so the barring one added next is the
    // first that is not looked at.
    TArray<FOnlinePlayerSanction> Endless(BwMaxSanctionsRead, {"CHAT_MUTE"});
    Endless.push_back({"LEADERBOARD"});
    EXPECT_FALSE(BwIsBarredFromBoards(Endless)) << "only the first sanctions are looked at";
}

TEST(BwOnlineBoardsTest, ProductUserIdsAreThirtyTwoHexDigits)
{
    // A valid id comes back in lower case, which gives each id a single spelling. One digit too
    // few or a single wrong letter gives an empty string, not a shortened id.
    EXPECT_STREQ(*BwEpicIdFromString("0123456789ABCDEFabcdef0123456789"), "0123456789abcdefabcdef0123456789");
    EXPECT_TRUE(BwEpicIdFromString("0123456789abcdefabcdef012345678").IsEmpty());
    EXPECT_TRUE(BwEpicIdFromString("0123456789abcdefabcdef012345678z").IsEmpty());
    EXPECT_TRUE(BwEpicIdFromString("").IsEmpty());
}
