/*
 * Runs the best score slot through its four kinds of record: points counted per match, the best
 * score per title, the pace of the best game and a scoreboard of ten. The static functions of
 * UBwBestScoreSave each work on the saved slot, so the tests call them in sequence and then look
 * at a fresh Load or at the bytes of the file. The order of calls within a test matters, since
 * each result depends on what earlier calls stored. The last test needs no slot: it compares two
 * pace curves in memory.
 */
#include "Profile/BwBestScoreSave.h"

#include "BwProfileTestFolder.h"
#include "Files/FileManager.h"
#include "LogCapture.h"
#include "Profile/BwProfileStore.h"
#include "UObject/ObjectGlobals.h"

#include <gtest/gtest.h>

namespace BwBestScoreSaveTestPrivate
{
// The file store for loading, with every save refused.
class FRefusingStore : public FBwFileProfileStore
{
public:
    // Loading still goes to the files, so a record function gets as far as its save and fails just
    // there.
    bool Save(USaveGame*, const FString&) override { return false; }
};

class BwBestScoreSaveTest : public FBwProfileTest
{
protected:
    static FBwScoreRecord Game(const int64 Score, const char* MatchId)
    {
        FBwScoreRecord Record;
        Record.Score = Score;
        Record.MatchId = MatchId;
        return Record;
    }
    // Lists the scoreboard from first place to last as "id:score" pairs parted by spaces. It goes
    // through Load, so it shows what reached the slot.
    static FString Board()
    {
        FString Text;
        for (const FBwScoreRecord& Record : UBwBestScoreSave::Load()->TopGames)
        {
            Text += FString::Printf("%s%s:%lld", Text.IsEmpty() ? "" : " ", *Record.MatchId,
                                    static_cast<long long>(Record.Score));
        }
        return Text;
    }
    FString SlotPath() const { return FBwProfileStore::SavePath("BwBestScores"); }
};
} // namespace BwBestScoreSaveTestPrivate

using BwBestScoreSaveTestPrivate::BwBestScoreSaveTest;
using BwBestScoreSaveTestPrivate::FRefusingStore;

TEST_F(BwBestScoreSaveTest, AMatchCountsOnlyWhatItsScoreGrewBy)
{
    EXPECT_EQ(UBwBestScoreSave::CountMatch("M1", 100), 100);
    EXPECT_EQ(UBwBestScoreSave::CountMatch("m1", 150), 50) << "ids compare ignoring case";
    // 120 lies below the mark of 150, so nothing is left to count. If the mark sank to 120, the 30
    // points above it could be counted twice.
    EXPECT_EQ(UBwBestScoreSave::CountMatch("M1", 120), 0);
    const TArray<FBwCountedMatch> Counted = UBwBestScoreSave::Load()->CountedMatches;
    ASSERT_EQ(Counted.size(), 1u);
    EXPECT_EQ(Counted[0].Score, 150) << "the mark stays at the highest count";
    // Without an id there is no match to hold a mark for, and a negative score adds nothing: both
    // return 0.
    EXPECT_EQ(UBwBestScoreSave::CountMatch("", 500), 0);
    EXPECT_EQ(UBwBestScoreSave::CountMatch("M1", -50), 0);
}

// A record of its own counts as the slot does but touches no file: the match self test's transient record.
TEST_F(BwBestScoreSaveTest, ARecordOfItsOwnCountsAMatchAtItsBestWithoutSaving)
{
    UBwBestScoreSave* const Records = NewObject<UBwBestScoreSave>();
    // A braced list evaluates its calls from left to right, and the expected counts rely on that
    // order: 500 counts whole, its repeat adds 0, 800 adds 300 and the drop to 700 adds 0.
    const int64 Counts[] = {Records->CountMatchHere("SelfTest-1", 500), Records->CountMatchHere("SelfTest-1", 500),
                            Records->CountMatchHere("SelfTest-1", 800), Records->CountMatchHere("SelfTest-1", 700)};
    EXPECT_EQ(Counts[0], 500);
    EXPECT_EQ(Counts[1], 0);
    EXPECT_EQ(Counts[2], 300);
    EXPECT_EQ(Counts[3], 0);
    EXPECT_TRUE(UBwBestScoreSave::Load()->CountedMatches.empty()) << "the slot never hears of it";
    EXPECT_FALSE(IFileManager::Get().FileExists(SlotPath()));
}

TEST_F(BwBestScoreSaveTest, OnlyTheLast32MatchesAreRemembered)
{
    // One match more than the list holds, each with its full 10 points because each id is new.
    for (int32 Match = 1; Match <= 33; ++Match)
    {
        EXPECT_EQ(UBwBestScoreSave::CountMatch(FString::Printf("M%d", Match), 10), 10);
    }
    const TArray<FBwCountedMatch> Counted = UBwBestScoreSave::Load()->CountedMatches;
    ASSERT_EQ(Counted.size(), 32u);
    // The list runs from oldest to newest and loses its front entry when full: M33 pushed out M1.
    EXPECT_STREQ(*Counted.front().MatchId, "M2");
    EXPECT_STREQ(*Counted.back().MatchId, "M33");
    EXPECT_EQ(UBwBestScoreSave::CountMatch("M1", 10), 10) << "the forgotten match counts whole again";
}

TEST_F(BwBestScoreSaveTest, MatchesAnEarlierVersionCountedCountNothing)
{
    UBwBestScoreSave* const Earlier = NewObject<UBwBestScoreSave>();
    // RecordedMatches holds ids without scores, so there is no mark from which growth could be
    // measured. An id found there returns 0 whatever the score, and gets no entry in
    // CountedMatches.
    Earlier->RecordedMatches = {"Old1"};
    ASSERT_TRUE(UBwBestScoreSave::Save(Earlier));
    EXPECT_EQ(UBwBestScoreSave::CountMatch("old1", 900), 0);
    EXPECT_TRUE(UBwBestScoreSave::Load()->CountedMatches.empty());
}

TEST_F(BwBestScoreSaveTest, OnlyAGreaterScoreIsANewBest)
{
    const FString Title = "L_Meadow (Endless) [Hard]";
    // RecordBest returns the best that stood before the call, or 0 if there was none. A caller
    // sees a new best by comparing: 900 against a returned 700 is one, 900 against 900 is not.
    EXPECT_EQ(UBwBestScoreSave::RecordBest(Title, 700), 0);
    EXPECT_EQ(UBwBestScoreSave::RecordBest("l_meadow (endless) [hard]", 900), 700) << "titles ignore case";
    const TArray<uint8> Before = ReadBytes(SlotPath());
    const FDateTime Stamp = IFileManager::Get().GetTimeStamp(SlotPath());
    EXPECT_EQ(UBwBestScoreSave::RecordBest(Title, 900), 900);
    EXPECT_EQ(UBwBestScoreSave::RecordBest(Title, 100), 900);
    // The time stamp would show a rewrite with equal content; the bytes would show a change too
    // quick for the stamp to move.
    EXPECT_EQ(IFileManager::Get().GetTimeStamp(SlotPath()), Stamp) << "a tie or a lower score saves nothing";
    EXPECT_EQ(ReadBytes(SlotPath()), Before);
    EXPECT_EQ(BwGetBestScore(Title), 900);
    EXPECT_EQ(BwGetBestScore("L_Chaos"), 0);
}

TEST_F(BwBestScoreSaveTest, APaceIsKeptOnlyForAGameThatBeatTheStoredOne)
{
    const FString Title = "L_Meadow";
    EXPECT_FALSE(UBwBestScoreSave::RecordPace(Title, FBwPaceCurve{{}, 500})) << "no waves, no pace";
    EXPECT_TRUE(UBwBestScoreSave::RecordPace(Title, FBwPaceCurve{{10, 40, -1}, 500}));
    // Its waves, 20 and 50, are ahead of the stored 10 and 40, yet the equal final Score decides.
    // The -1 in the stored curve stands for a wave without a score and comes back unchanged.
    EXPECT_FALSE(UBwBestScoreSave::RecordPace(Title, FBwPaceCurve{{20, 50}, 500})) << "an equal score is refused";
    EXPECT_EQ(UBwBestScoreSave::GetPace(Title).ScoreAtWave, (TArray<int64>{10, 40, -1}));
    EXPECT_TRUE(UBwBestScoreSave::RecordPace(Title, FBwPaceCurve{{30, 90}, 501}));
    EXPECT_EQ(UBwBestScoreSave::GetPace("l_meadow").Score, 501);
    EXPECT_TRUE(UBwBestScoreSave::GetPace("L_Other").ScoreAtWave.empty());
    EXPECT_EQ(UBwBestScoreSave::GetPace("L_Other").Score, 0);
}

TEST_F(BwBestScoreSaveTest, ScoreboardKeepsTheTenBestWithTiesAheadOfNewcomers)
{
    for (int32 Place = 1; Place <= 10; ++Place)
    {
        // Each score beats those before it, so each game enters at place 1. Places count from 1,
        // and 0 means that the game did not reach the board.
        EXPECT_EQ(UBwBestScoreSave::RecordScoreboard(Game(Place * 100, *FString::Printf("G%d", Place))), 1);
    }
    EXPECT_STREQ(*Board(), "G10:1000 G9:900 G8:800 G7:700 G6:600 G5:500 G4:400 G3:300 G2:200 G1:100");
    const TArray<uint8> Before = ReadBytes(SlotPath());
    EXPECT_EQ(UBwBestScoreSave::RecordScoreboard(Game(50, "Low")), 0);
    // On a full board a newcomer has to beat the tenth entry: 100 only equals G1, so the earlier
    // game stays.
    EXPECT_EQ(UBwBestScoreSave::RecordScoreboard(Game(100, "TiesTheTenth")), 0);
    EXPECT_EQ(ReadBytes(SlotPath()), Before) << "a game off the board leaves the file untouched";

    // Six entries hold 500 or more, so the new game takes place 7, and G1 drops off the end.
    EXPECT_EQ(UBwBestScoreSave::RecordScoreboard(Game(500, "Tie")), 7) << "behind the 500 already there";
    EXPECT_STREQ(*Board(), "G10:1000 G9:900 G8:800 G7:700 G6:600 G5:500 Tie:500 G4:400 G3:300 G2:200");

    // The same match again: a lower score keeps the earlier entry, a higher one replaces it.
    EXPECT_EQ(UBwBestScoreSave::RecordScoreboard(Game(450, "g8")), 3);
    EXPECT_STREQ(*Board(), "G10:1000 G9:900 G8:800 G7:700 G6:600 G5:500 Tie:500 G4:400 G3:300 G2:200");
    // The match's own entry gives way to the new one, so 950 moves G8 from place 3 to place 2, and
    // the board keeps its ten without pushing G2 off. The 450 before it returned 3, the place of
    // the entry that was kept.
    EXPECT_EQ(UBwBestScoreSave::RecordScoreboard(Game(950, "G8")), 2);
    EXPECT_STREQ(*Board(), "G10:1000 G8:950 G9:900 G7:700 G6:600 G5:500 Tie:500 G4:400 G3:300 G2:200");
    EXPECT_EQ(UBwBestScoreSave::RecordScoreboard(Game(20, "")), 0);
}

TEST_F(BwBestScoreSaveTest, BestsOfAnEarlierVersionAreFoldedInOnLoad)
{
    UBwBestScoreSave* const Earlier = NewObject<UBwBestScoreSave>();
    Earlier->BestScores = {{"Valley", 900}, {"Chaos", 300}};
    // Both maps hold a best for one title, written in different case. Load keeps the greater, 1200
    // over 900, takes over Chaos, which only BestScores has, and leaves BestScores empty.
    Earlier->Bests = {{"valley", 1200}};
    ASSERT_TRUE(UBwBestScoreSave::Save(Earlier));
    const UBwBestScoreSave* const Loaded = UBwBestScoreSave::Load();
    EXPECT_EQ(Loaded->Bests, (TMap<FString, int64>{{"Valley", 1200}, {"Chaos", 300}}));
    EXPECT_TRUE(Loaded->BestScores.empty());

    // With Bests empty, the 900 in BestScores is the only score for Valley and has to come through
    // the load.
    Earlier->Bests.clear();
    ASSERT_TRUE(UBwBestScoreSave::Save(Earlier));
    EXPECT_EQ(UBwBestScoreSave::FindBestScore(UBwBestScoreSave::Load()->Bests, "Valley"), 900);

    TMap<FString, int64> Bests;
    TArray<FBwScoreRecord> Top;
    BwGetBestScoresAndTopGames(Bests, Top);
    EXPECT_EQ(Bests.size(), 2u);
    EXPECT_TRUE(Top.empty());
}

TEST_F(BwBestScoreSaveTest, FailedSavesAreWarnedAndCountNothing)
{
    {
        // The override lasts until the closing brace. The count after it needs a store that saves
        // again.
        FBwProfileStoreOverride Refusing(MakeShared<FRefusingStore>());
        FLogCapture Log;
        EXPECT_EQ(UBwBestScoreSave::CountMatch("M1", 100), 0);
        EXPECT_EQ(UBwBestScoreSave::RecordBest("T", 100), 0);
        EXPECT_FALSE(UBwBestScoreSave::RecordPace("T", FBwPaceCurve{{1}, 100}));
        EXPECT_EQ(UBwBestScoreSave::RecordScoreboard(Game(100, "M1")), 0);
        EXPECT_EQ(Log.Count(ELogVerbosity::Warning,
                            "Couldn't save how much of match M1 was counted: its new score waits for the next record."),
                  1);
        EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "Couldn't save the best score for T."), 1);
        EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "Couldn't save the pace for T."), 1);
        EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "Couldn't save the scoreboard."), 1);
    }
    EXPECT_EQ(UBwBestScoreSave::CountMatch("M1", 100), 100) << "the lost mark leaves the points for the next record";
}

TEST(BwPaceCurve, ReadsWavesSeenAndHowFarAGameRunsAhead)
{
    FBwPaceCurve Best;
    // Waves count from 1, so At(1) reads the first entry, and 0 and 7 fall outside the six waves.
    // The -1 at wave 3 reads as no value, not as a score.
    Best.ScoreAtWave = {100, 300, -1, 1000, 1500, 2100};
    EXPECT_EQ(Best.At(1), TOptional<int64>(100));
    EXPECT_FALSE(Best.At(0).has_value());
    EXPECT_FALSE(Best.At(3).has_value()) << "a wave the recording machine did not see";
    EXPECT_FALSE(Best.At(7).has_value());

    FBwPaceCurve Game;
    Game.ScoreAtWave = {90, 250, 400, 800};
    EXPECT_FALSE(BwPaceAhead(Game, Best).has_value()) << "four waves say too little";
    Game.ScoreAtWave.push_back(1450);
    // Both curves are read at the last wave of Game, here the fifth: 1450 - 1500 = -50, so it runs
    // behind. One wave later 2300 - 2100 = 200 puts it ahead.
    EXPECT_EQ(BwPaceAhead(Game, Best), TOptional<int64>(-50));
    Game.ScoreAtWave.push_back(2300);
    EXPECT_EQ(BwPaceAhead(Game, Best), TOptional<int64>(200));
    Game.ScoreAtWave.push_back(2500);
    EXPECT_FALSE(BwPaceAhead(Game, Best).has_value()) << "past the best game's last wave";
}
