/*
 * Plays matches to an end by setting the game state and checks what BwRecordMatch writes and
 * returns: best scores, scoreboard, skill points, puzzle stars, and the lines shown and logged.
 * Records are kept in the profile slot named on the command line, so a test picks a slot of its
 * own with Game and then ends its match with EndWith. Recording the same match again counts only
 * what its score has gained, which is why several tests depend on the order of their calls. Other
 * tests call the text and profile helpers directly, without a match.
 */
#include "Match/BwMatchRecord.h"
#include "BwMatchTestWorld.h"
#include "Engine/GameInstance.h"
#include "Match/BwDailyRuns.h"
#include "Players/BwGameState.h"
#include "Players/BwMutatorList.h"
#include "Profile/BwBestScoreSave.h"
#include "Profile/BwPlayerProfile.h"
#include "Profile/BwProfileStore.h"
#include "Profile/BwPuzzles.h"
#include "Profile/BwScoreRecord.h"
#include "Rules/BwGameRules.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace BwMatchRecordTestPrivate
{
// A match with slots of its own, so that every test starts with no records.
FBwMatchTestWorld::FSetUp Game(const char* Slot, const char* Options = "?Seed=21", const char* Switches = "")
{
    FBwMatchTestWorld::FSetUp SetUp;
    SetUp.Options = Options;
    SetUp.CommandLine = FString::Printf("-BwProfileSlot=%s %s", Slot, Switches);
    return SetUp;
}

void EndWith(FBwMatchTestWorld& Match, const EBwMatchPhase Phase, const int64 Score)
{
    // The score goes in first, so that whatever reacts to the change of phase already finds the
    // final one.
    Match.State()->Score = Score;
    Match.State()->SetPhaseAndWave(Phase, 4);
}
} // namespace BwMatchRecordTestPrivate

TEST(BwMatchRecord, WatchedAndSandboxGamesRecordNothing)
{
    using namespace BwMatchRecordTestPrivate;
    FBwMatchTestWorld Watched(Game("RecordWatched", "?Seed=21?Watch?Mode=Quick"));
    EndWith(Watched, EBwMatchPhase::Lost, 500);
    const FBwMatchRecordResult WatchedResult = BwRecordMatch(*Watched.State(), false);
    EXPECT_EQ(WatchedResult.Summary, "Watched: no score, skill points or achievements.");
    EXPECT_EQ(Watched.Log.Count(ELogVerbosity::Log, "Match recorded"), 0);

    FBwMatchTestWorld Sandbox(Game("RecordSandbox", "?Seed=21?Sandbox"));
    // A best score is stored by hand first, so there is something that the sandbox's 5000 could
    // wrongly replace.
    UBwBestScoreSave::RecordBest(BwDescribeMatch(*Sandbox.State()), 777);
    EndWith(Sandbox, EBwMatchPhase::Won, 5000);
    const FBwMatchRecordResult SandboxResult = BwRecordMatch(*Sandbox.State(), false);
    EXPECT_EQ(SandboxResult.Summary, "Sandbox: no score, skill points or achievements.");
    EXPECT_EQ(SandboxResult.BestBefore, 777);
    EXPECT_EQ(BwGetBestScore(BwDescribeMatch(*Sandbox.State())), 777);
}

TEST(BwMatchRecord, AMatchCountsOnceAndALeaverWithoutScoreNotAtAll)
{
    using namespace BwMatchRecordTestPrivate;
    FBwMatchTestWorld Match(Game("RecordTwice", "?Seed=21", "-BwAutoPlay"));
    Match.State()->Score = 0;
    // The second argument says that the player left before the end. With a score of 0 there is
    // nothing to keep, so neither a summary nor a log line comes out.
    const FBwMatchRecordResult Left = BwRecordMatch(*Match.State(), true);
    EXPECT_EQ(Left.Summary, "");
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Log, "Match recorded"), 0);

    Match.State()->Score = 300;
    BwRecordMatch(*Match.State(), true);
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Log, "Match recorded as left: score 300 (300 new; best before 0)"), 1);

    EndWith(Match, EBwMatchPhase::Won, 1200);
    // The match already counted 300 when it was left, so only 1200 - 300 = 900 is new, and the
    // best before is that same 300.
    const FBwMatchRecordResult First = BwRecordMatch(*Match.State(), false);
    // An automated run keeps the best and the scoreboard but earns no skill points.
    EXPECT_EQ(First.Summary, "This game's score already counted on this machine.");
    EXPECT_EQ(First.BestBefore, 300);
    EXPECT_EQ(First.ScoreboardPlace, 1);
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Log, "Match recorded: score 1200 (900 new; best before 300)"), 1);
    // A third call with an unchanged score adds 0, and the best before is now the 1200 of the
    // second call.
    BwRecordMatch(*Match.State(), false);
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Log, "Match recorded: score 1200 (0 new; best before 1200)"), 1);
}

TEST(BwMatchRecord, SkillPointsCountIntoTheLedgerAndTheProfile)
{
    using namespace BwMatchRecordTestPrivate;
    FBwMatchTestWorld Match(Game("RecordPoints"));
    EndWith(Match, EBwMatchPhase::Won, 8325);
    const FBwMatchRecordResult Result = BwRecordMatch(*Match.State(), false);
    EXPECT_TRUE(Result.Summary.Contains("lifetime score 8325")) << *Result.Summary;
    // The slot started empty, so the lifetime score is this one game's.
    EXPECT_EQ(UBwPlayerProfile::Get()->LifetimeScore, 8325);
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Log, "Skill points: "), 1);
    // The entered seed keeps the game off the online boards, and the log says why.
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Log, "; off the online boards (entered seed)."), 1);
}

TEST(BwMatchRecord, TheKindOfGameNamesItsDifficultyModesAndTags)
{
    using namespace BwMatchRecordTestPrivate;
    FBwMatchTestWorld Match(Game("RecordKind"));
    ABwGameState& State = *Match.State();
    // The entered seed has set a tag of its own, which is cleared here so that the rows show only
    // what they set.
    State.RunTags = 0;
    struct FCase
    {
        const char* Difficulty;
        bool bEndless;
        bool bPure;
        int32 Tags;
        const char* Expected;
    };
    // Medium adds nothing to the name, whatever its case. An empty difficulty isn't Medium, so it
    // shows as empty brackets. Bit 1 of the tags is the entered seed, bit 2 the daily run and bit
    // 4 mutators.
    const FCase Cases[] = {
        {"medium", false, false, 0, "L_Meadow"},
        {"Hard", false, false, 0, "L_Meadow [Hard]"},
        {"", false, false, 0, "L_Meadow []"},
        {"Medium", true, true, 0, "L_Meadow (Endless) (Pure)"},
        {"Medium", false, false, (1 << 1) | (1 << 2), "L_Meadow (entered seed) (daily)"},
        {"Medium", false, false, 1 << 4, "L_Meadow (mutators)"},
    };
    for (const FCase& Case : Cases)
    {
        State.DifficultyName = Case.Difficulty;
        State.bEndless = Case.bEndless;
        State.bPureMode = Case.bPure;
        State.RunTags = Case.Tags;
        EXPECT_EQ(BwDescribeMatch(State), Case.Expected);
    }
    // Bits 0 and 3, so a value of 9. Here the texts are joined by commas, while the kind of game
    // has each in brackets.
    EXPECT_EQ(BwRunTagsText((1 << 0) | (1 << 3)), "with AI, duel");
}

TEST(BwMatchRecord, MutatorBoardsDailyDaysAndFlatPoints)
{
    // An empty list, an unknown name and EnemySkillTree alone all fall back to the plain word,
    // while RandomSkillTree is named.
    EXPECT_EQ(BwMutatorSummary({}), "mutators");
    EXPECT_EQ(BwMutatorSummary(TArray<FName>{"NoSuchMutator"}), "mutators");
    EXPECT_EQ(BwMutatorSummary(TArray<FName>{"EnemySkillTree"}), "mutators");
    // The names come out in an order of their own and not in the order given.
    EXPECT_EQ(BwMutatorSummary(TArray<FName>{"Confetti", "SecondWind"}), "mutators: SecondWind+Confetti");
    EXPECT_EQ(BwMutatorSummary(TArray<FName>{"RandomSkillTree"}), "mutators: RandomSkillTree");

    // Days count from 0, so January takes 0 to 30 and 31 is the first of February. Day 364 is the
    // last of a year of 365 days.
    EXPECT_EQ(BwFormatDailyDay(0), "1 Jan");
    EXPECT_EQ(BwFormatDailyDay(31), "1 Feb");
    EXPECT_EQ(BwFormatDailyDay(364), "31 Dec");

    UBwGameRules* const Rules = NewObject<UBwGameRules>();
    Rules->ScorePerSkillPoint = 50000;
    // The division rounds down: 49999 / 50000 gives 0 and 150000 / 50000 gives 3. A negative score
    // gives 0, never negative points.
    EXPECT_EQ(Rules->GetFlatSkillPointsForScore(49999), 0);
    EXPECT_EQ(Rules->GetFlatSkillPointsForScore(150000), 3);
    EXPECT_EQ(Rules->GetFlatSkillPointsForScore(-5), 0);
    // A price of 0 must not be divided by. The score of 2 to the power of 40 is more than an int32
    // holds, so the points stop at its largest value.
    Rules->ScorePerSkillPoint = 0;
    EXPECT_EQ(Rules->GetFlatSkillPointsForScore(int64(1) << 40), 2147483647);
}

TEST(BwMatchRecord, ADailyRunKeepsItsStreakAndTheDaysBest)
{
    UBwPlayerProfile* const Profile = NewObject<UBwPlayerProfile>();
    EXPECT_TRUE(Profile->RecordDaily(10, 500));
    EXPECT_EQ(Profile->DailyStreak, 1);
    // The same day with a lower score returns false and leaves the best of 500 alone. The higher
    // 900 below is taken.
    EXPECT_FALSE(Profile->RecordDaily(10, 400));
    EXPECT_EQ(Profile->DailyBestScore, 500);
    EXPECT_TRUE(Profile->RecordDaily(10, 900));
    EXPECT_EQ(Profile->DailyBestScore, 900);
    // Day 11 follows day 10, so the streak grows to 2. The best score belongs to a single day, so
    // it starts over at 100 although day 10 had 900.
    EXPECT_TRUE(Profile->RecordDaily(11, 100));
    EXPECT_EQ(Profile->DailyStreak, 2);
    EXPECT_EQ(Profile->DailyBestScore, 100);
    // A day before the last one recorded is refused and changes nothing.
    EXPECT_FALSE(Profile->RecordDaily(9, 5000));
    EXPECT_EQ(Profile->DailyLastDay, 11);
    EXPECT_EQ(Profile->DailyBestScore, 100);
    // Days 12 to 19 were missed, so the streak starts again at 1 while the longest one stays at 2.
    EXPECT_TRUE(Profile->RecordDaily(20, 100));
    EXPECT_EQ(Profile->DailyStreak, 1);
    EXPECT_EQ(Profile->DailyBestStreak, 2);
}

TEST(BwMatchRecord, APuzzleEarnsItsStarsOnceAndSaysHowItWent)
{
    using namespace BwMatchRecordTestPrivate;
    const FBwPuzzle& Puzzle = BwPuzzleList().front();
    FBwMatchTestWorld Match(Game("RecordPuzzle"));
    ABwGameState& State = *Match.State();
    State.PuzzleId = Puzzle.Id;
    // The rows are worked out from the starting lives, so they hold whatever number the rules
    // give.
    const int32 Start = State.GetStartingLives();
    const FString Name = Puzzle.Name.ToString();
    struct FCase
    {
        EBwMatchPhase Phase;
        int32 Lives;
        FString Line;
    };
    // The order of the rows matters because the best is carried along: half the lives earn 2
    // stars, all of them raise the best to 3, and the win with 1 life is then measured against
    // that 3.
    const FCase Cases[] = {
        {EBwMatchPhase::Won, Start / 2, Name + " solved: 2 of 3 stars."},
        {EBwMatchPhase::Won, Start, Name + " solved: 3 of 3 stars, your best yet."},
        {EBwMatchPhase::Won, 1, Name + " solved: 1 of 3 stars (your best is 3)."},
        {EBwMatchPhase::Lost, 0, Name + ": not solved. " + BwDescribePuzzleGoal(Puzzle) + "."},
    };
    for (const FCase& Case : Cases)
    {
        // A match counts only once, so each row poses as a new one. Case refers into the array, so
        // its address minus the array's start is the row's index: Puzzle0, Puzzle1 and so on.
        State.MatchId = FString::Printf("Puzzle%d", static_cast<int32>(&Case - Cases));
        State.Lives = Case.Lives;
        EndWith(Match, Case.Phase, 100);
        EXPECT_EQ(BwRecordMatch(State, false).PuzzleLine, Case.Line);
    }
    // Neither the later win with 1 star nor the loss lowered the stars kept.
    EXPECT_EQ(UBwPlayerProfile::Get()->PuzzleStars.at(Puzzle.Id), 3);
    // A player who leaves gets no puzzle line.
    State.MatchId = "PuzzleLeft";
    // The last row left the match lost, so it is put back into a running wave for the player to
    // leave.
    State.SetPhaseAndWave(EBwMatchPhase::WaveInProgress, 2);
    EXPECT_EQ(BwRecordMatch(State, true).PuzzleLine, "");
}

namespace BwMatchRecordTestPrivate
{
// The file store with every save of one slot refused.
class FRefusingSlotStore : public FBwFileProfileStore
{
public:
    explicit FRefusingSlotStore(FString InRefused) : Refused(std::move(InRefused)) {}
    bool Save(USaveGame* SaveGame, const FString& SlotName) override
    {
        // The refused slot returns false before the file store is reached, so nothing is written
        // for it. Other slots are saved as usual.
        return SlotName != Refused && FBwFileProfileStore::Save(SaveGame, SlotName);
    }

private:
    FString Refused;
};
} // namespace BwMatchRecordTestPrivate

TEST(BwMatchRecord, AFailedSaveCountsNoSkillPointsAndSaysWhy)
{
    using namespace BwMatchRecordTestPrivate;
    struct FCase
    {
        const char* Slot;
        const char* Refused;
        const char* Summary;
        const char* Warning;
    };
    // The score ledger has a slot of its own, named BwScoreLedger_ and the profile's slot, so each
    // of the two saves can be made to fail alone. Either failure costs the skill points, with a
    // text that says which save it was.
    const FCase Cases[] = {
        {"RecordNoLedger", "BwScoreLedger_RecordNoLedger",
         "Couldn't save your score record: this game's score didn't count towards skill points.",
         "Couldn't save the score record: this game's score didn't count towards skill points."},
        {"RecordNoProfile", "RecordNoProfile",
         "Couldn't save your profile: this game's score didn't count towards skill points.",
         "Couldn't save the profile: this game's score didn't count towards skill points."},
    };
    for (const FCase& Case : Cases)
    {
        FBwMatchTestWorld Match(Game(Case.Slot));
        // Comes after the match, so the match starts on the ordinary store and only the recording
        // meets the refusal. Being declared later, it is also destroyed before the match.
        const FBwProfileStoreOverride Store(MakeShared<FRefusingSlotStore>(Case.Refused));
        EndWith(Match, EBwMatchPhase::Won, 5000);
        const FBwMatchRecordResult Result = BwRecordMatch(*Match.State(), false);
        EXPECT_EQ(Result.NewSkillPoints, 0) << Case.Slot;
        EXPECT_EQ(Result.Summary, Case.Summary) << Case.Slot;
        EXPECT_EQ(Match.Log.Count(ELogVerbosity::Warning, Case.Warning), 1) << Case.Slot;
    }
}

TEST(BwMatchRecord, TheScoreRecordNamesTheActiveTheme)
{
    using namespace BwMatchRecordTestPrivate;
    struct FCase
    {
        const char* Name;
        const char* DisplayName;
        bool bActive;
        const char* Expected;
    };
    const FCase Cases[] = {
        {"a theme", "Misty Moor", true, "Misty Moor"},
        {"a theme without a display name", "", true, ""},
        {"no theme", "Misty Moor", false, ""},
    };
    // Kept outside the loop so that it rises from case to case: 5000, 6000, 7000.
    int64 Score = 4000;
    for (const FCase& Case : Cases)
    {
        // Declared before the match, so the match is destroyed first and its game instance
        // outlives it.
        TStrongObjectPtr<UGameInstance> Instance(NewObject<UGameInstance>());
        Instance->Init();
        TStrongObjectPtr<UBwThemeDataAsset> Theme(NewObject<UBwThemeDataAsset>());
        Theme->DisplayName = FText::FromString(Case.DisplayName);
        if (Case.bActive)
        {
            Instance->GetSubsystem<UBwThemeSubsystem>()->SetActiveTheme(Theme.Get());
        }
        // The cases share one slot, so earlier games stay on the scoreboard and a new one has to
        // beat them.
        FBwMatchTestWorld::FSetUp SetUp = Game("RecordTheme");
        SetUp.GameInstance = Instance.Get();
        FBwMatchTestWorld Match(SetUp);
        // Each a better game than the last, so each takes the scoreboard's top.
        Score += 1000;
        EndWith(Match, EBwMatchPhase::Won, Score);
        BwRecordMatch(*Match.State(), false);
        TMap<FString, int64> Bests;
        TArray<FBwScoreRecord> TopGames;
        BwGetBestScoresAndTopGames(Bests, TopGames);
        ASSERT_FALSE(TopGames.empty()) << Case.Name;
        // Makes sure that the top entry is this case's game. Two cases expect an empty theme, and
        // an older entry could pass for the right one.
        EXPECT_EQ(TopGames.front().MatchId, Match.State()->MatchId) << Case.Name;
        EXPECT_EQ(TopGames.front().Theme, Case.Expected) << Case.Name;
    }
}
