/*
 * Turns a match that has ended or been left into entries in the local player's stored records, and
 * hands back lines of text about them. BwRecordMatch is in charge: it turns away games that must
 * leave no trace, counts the score, then builds one score record that the crew book, the rivals,
 * the scoreboard and the online reporter share. BwDescribeMatch makes the text key under which
 * bests and paces are stored, so a change in its wording cuts new games off from old entries. The
 * run tag mask decides both what that key shows and whether a score is submitted online.
 */
#include "Match/BwMatchRecord.h"

#include "BwLog.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "Match/BwDailyRuns.h"
#include "Match/BwMatchSave.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Online/BwScoreReporter.h"
#include "Players/BwCrewNames.h"
#include "Players/BwGameState.h"
#include "Players/BwMutatorList.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwBestScoreSave.h"
#include "Profile/BwCrewBook.h"
#include "Profile/BwPlayerNotices.h"
#include "Profile/BwPlayerProfile.h"
#include "Profile/BwPuzzles.h"
#include "Profile/BwScoreLedger.h"
#include "Profile/BwScoreRecord.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMapList.h"
#include "Rules/BwMoneyRounding.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"

#include <algorithm>

namespace BwMatchRecordPrivate
{
// Both BwRunTagsText and BwDescribeMatch walk this list, so its order is the order of the words in
// stored best-score keys: reordering it gives a game with two tags a new key. A tag that isn't
// listed here shows in neither text.
constexpr EBwRunTag AllTags[] = {EBwRunTag::WithAI, EBwRunTag::EnteredSeed, EBwRunTag::Daily, EBwRunTag::Duel,
                                 EBwRunTag::Mutator};

// A tag's enum value is its bit position, not a ready mask: a tag of value 2 is set when the mask
// has 1 << 2 = 4 in it.
bool HasTag(const int32 Tags, const EBwRunTag Tag)
{
    return (Tags & (1 << static_cast<int32>(Tag))) != 0;
}

// Zero takes the plural too: "0 days", "1 day", "2 days".
const char* Plural(const int64 Count)
{
    return Count == 1 ? "" : "s";
}

// The first local player's own player state; null without one.
const ABwPlayerState* GetLocalPlayerState(const ABwGameState& GameState)
{
    const APlayerController* const Local = UGameplayStatics::GetPlayerController(&GameState, 0);
    return Local ? Cast<ABwPlayerState>(Local->PlayerState.Get()) : nullptr;
}

// Skill points count only for a player's own games: an automated run counts them only when asked to.
bool MayAwardSkillPoints(const ABwGameState& GameState, const int64 NewScore)
{
    const FString CommandLine = FCommandLine::Get();
    const bool bAutoPlay = FParse::Param(*CommandLine, "BwAutoPlay");
    return NewScore >= 1 && GameState.Rules && (!bAutoPlay || FParse::Param(*CommandLine, "BwAwardSkillPoints"));
}

// Takes everything from the game state at one moment, so the boards fed from this record agree on
// score, tags and time. Without an active theme the theme's name stays empty.
FBwScoreRecord MakeScoreRecord(const ABwGameState& GameState, const bool bLeft)
{
    FBwScoreRecord Record;
    Record.Score = GameState.Score;
    Record.Wave = GameState.WaveNumber;
    Record.bWon = GameState.Phase == EBwMatchPhase::Won;
    Record.bEndless = GameState.bEndless;
    Record.Difficulty = GameState.DifficultyName;
    Record.SkillLevel = GameState.SkillLevel;
    Record.bPure = GameState.bPureMode;
    Record.Tags = GameState.GetRunTags();
    Record.bWithAI = false;
    Record.Players = static_cast<int32>(GameState.PlayerArray.size());
    const UBwThemeDataAsset* const Theme = BwGetActiveTheme(&GameState);
    Record.Theme = Theme ? Theme->DisplayName.ToString() : FString();
    Record.Map = BwMapKey(GameState.MapType).ToString();
    Record.When = FDateTime::UtcNow();
    Record.RunCode = GameState.RunCode;
    Record.MatchId = GameState.MatchId;
    Record.bLeft = bLeft;
    return Record;
}

// Goes through the replicated player array, leaving out bots and the local player. Without a local
// player state nobody is taken for the local one, and every human in the array is recorded.
void RecordRivals(const ABwGameState& GameState, const FBwScoreRecord& Record)
{
    const ABwPlayerState* const Local = GetLocalPlayerState(GameState);
    UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
    bool bAny = false;
    for (const TObjectPtr<APlayerState>& Entry : GameState.PlayerArray)
    {
        const ABwPlayerState* const Player = Cast<ABwPlayerState>(Entry.Get());
        if (!Player || Player == Local || Player->IsABot())
        {
            continue;
        }
        // The rival's time is the record's own, not a fresh reading of the clock, so all players
        // of this match carry the same one.
        Profile->RecordRival(Player->GetPlayerName(), GameState.MatchId, Record.When, Player->MapBests);
        bAny = true;
    }
    // One save after the loop covers all rivals; a solo game or one with bots only skips the
    // write.
    if (bAny && !UBwPlayerProfile::Save(Profile))
    {
        UE_LOG(LogBwCore, Warning, "Couldn't save the profile: this game's players didn't go on the rivals board.");
    }
}

FString RecordDaily(const ABwGameState& GameState)
{
    UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
    // The profile takes the score in first, so that the day best and the streak read below already
    // include this run.
    const bool bBest = Profile->RecordDaily(GameState.DailyDay, GameState.Score);
    UBwPlayerProfile::Save(Profile);
    const FString Best =
        bBest ? FString("your best today")
              : FString::Printf("your best today is %lld", static_cast<long long>(Profile->DailyBestScore));
    UE_LOG(LogBwCore, Log, "Daily run of %s recorded: score %lld, day best %lld, streak %d (most %d).",
           *BwFormatDailyDate(GameState.DailyDay), static_cast<long long>(GameState.Score),
           static_cast<long long>(Profile->DailyBestScore), Profile->DailyStreak, Profile->DailyBestStreak);
    return FString::Printf("Daily run, %s: %s. Streak: %d day%s in a row.", *BwFormatDailyDay(GameState.DailyDay),
                           *Best, Profile->DailyStreak, Plural(Profile->DailyStreak));
}

FString RecordPuzzle(const ABwGameState& GameState, const FBwPuzzle& Puzzle)
{
    // Without rules the starting lives can't be worked out, so the current lives stand in for
    // them.
    const int32 StartingLives = GameState.Rules ? GameState.GetStartingLives() : GameState.Lives;
    const int32 Stars = BwPuzzleStars(GameState.Phase == EBwMatchPhase::Won, GameState.Lives, StartingLives);
    UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
    // The old best has to be read before RecordPuzzleStars, which may replace it; a puzzle without
    // an entry counts as 0 stars.
    const auto Found = Profile->PuzzleStars.find(GameState.PuzzleId);
    const int32 BestBefore = Found == Profile->PuzzleStars.end() ? 0 : Found->second;
    if (Profile->RecordPuzzleStars(GameState.PuzzleId, Stars))
    {
        UBwPlayerProfile::Save(Profile);
    }
    UE_LOG(LogBwCore, Log, "Puzzle %s: %d stars (best before %d).", *GameState.PuzzleId.ToString(), Stars, BestBefore);
    const FString Name = Puzzle.Name.ToString();
    if (Stars <= 0)
    {
        return FString::Printf("%s: not solved. %s.", *Name, *BwDescribePuzzleGoal(Puzzle));
    }
    // Three cases: 3 stars after a best of 2 add ", your best yet"; 1 star after a best of 3 adds
    // " (your best is 3)"; an equal result or a first solve (best before 0) adds nothing.
    const FString Best = Stars > BestBefore && BestBefore >= 1 ? FString(", your best yet")
                         : Stars < BestBefore                  ? FString::Printf(" (your best is %d)", BestBefore)
                                                               : FString();
    return FString::Printf("%s solved: %d of 3 stars%s.", *Name, Stars, *Best);
}

// The separator goes in only when there is text before it, so an empty summary starts with the
// first notice: "A", then "A  |  B".
void AppendNotices(FString& Summary)
{
    for (const FText& Notice : BwTakeMenuNotices())
    {
        if (!Summary.IsEmpty())
        {
            Summary += "  |  ";
        }
        Summary += Notice.ToString();
    }
}
} // namespace BwMatchRecordPrivate

FString BwRunTagsText(const int32 Tags)
{
    FString Text;
    for (const EBwRunTag Tag : BwMatchRecordPrivate::AllTags)
    {
        if (BwMatchRecordPrivate::HasTag(Tags, Tag))
        {
            Text += (Text.IsEmpty() ? "" : ", ") + BwRunTagWord(Tag);
        }
    }
    return Text;
}

FString BwDescribeMatch(const ABwGameState& GameState)
{
    const UWorld* const World = GameState.GetWorld();
    // In the editor, map names carry a play-in-editor prefix; it's removed so that the same level
    // gives the same key there as in the game.
    FString Text = World ? UWorld::RemovePIEPrefix(World->GetMapName()) : FString();
    if (GameState.bEndless)
    {
        Text += " (Endless)";
    }
    // Medium is the unmarked case: its key has no difficulty part, while Hard adds " [Hard]".
    if (!GameState.DifficultyName.Equals("Medium", ESearchCase::IgnoreCase))
    {
        Text += " [" + GameState.DifficultyName + "]";
    }
    if (GameState.bPureMode)
    {
        Text += " (Pure)";
    }
    const int32 Tags = GameState.GetRunTags();
    for (const EBwRunTag Tag : BwMatchRecordPrivate::AllTags)
    {
        if (BwMatchRecordPrivate::HasTag(Tags, Tag))
        {
            // For mutators the key holds their summary instead of the plain tag word, so the text
            // depends on which mutators were on.
            Text += " (" + (Tag == EBwRunTag::Mutator ? BwMutatorSummary(GameState.Mutators) : BwRunTagWord(Tag)) + ")";
        }
    }
    return Text;
}

// The game state is only read here; what changes is the stored data. Each early return leaves
// everything after it unwritten, so a new kind of record belongs below the check of the match id
// and score.
FBwMatchRecordResult BwRecordMatch(const ABwGameState& GameState, const bool bLeft)
{
    using namespace BwMatchRecordPrivate;
    FBwMatchRecordResult Result;
    if (GameState.bWatching)
    {
        Result.Summary = "Watched: no score, skill points or achievements.";
        return Result;
    }
    const FString Key = BwDescribeMatch(GameState);
    if (GameState.bSandbox)
    {
        // The best is looked up but not recorded, so a sandbox result can still carry the number
        // to compare with.
        Result.BestBefore = BwGetBestScore(Key);
        Result.Summary = "Sandbox: no score, skill points or achievements.";
        return Result;
    }
    // Without a match id the score couldn't be told apart from one counted before. Leaving with a
    // score below 1 isn't recorded, but a match lost with 0 is.
    if (GameState.MatchId.IsEmpty() || (bLeft && GameState.Score < 1))
    {
        return Result;
    }
    // The count is kept by match id; what comes back is the part of the score that is new, and it
    // decides below whether skill points are due.
    const int64 NewScore = UBwBestScoreSave::CountMatch(GameState.MatchId, GameState.Score);
    // The ledger is loaded only when points may be awarded, and its being null is what selects the
    // other branch further down.
    UBwScoreLedger* const Ledger = MayAwardSkillPoints(GameState, NewScore) ? UBwScoreLedger::Load() : nullptr;
    Result.BestBefore = UBwBestScoreSave::RecordBest(Key, GameState.Score);
    // BestBefore is the best from before this game. An equal score passes as well: after a best of
    // 900, a 900 offers its pace curve and an 899 doesn't.
    if (GameState.Score >= Result.BestBefore)
    {
        FBwPaceCurve Pace;
        Pace.ScoreAtWave = GameState.WaveScores;
        Pace.Score = GameState.Score;
        if (UBwBestScoreSave::RecordPace(Key, Pace))
        {
            UE_LOG(LogBwCore, Log, "Pace kept for %s: %d waves, score %lld.", *Key,
                   static_cast<int32>(Pace.ScoreAtWave.size()), static_cast<long long>(Pace.Score));
        }
    }
    if (Ledger)
    {
        // The new part of the score is passed on, not the whole, so points that already counted
        // earn nothing a second time.
        Result.NewSkillPoints = GameState.AwardSkillPoints(*Ledger, NewScore, Result.Summary);
    }
    else
    {
        Result.Summary = "This game's score already counted on this machine.";
        UE_LOG(LogBwCore, Log, "Match %s: nothing new to count (score %lld).", *GameState.MatchId,
               static_cast<long long>(GameState.Score));
    }
    const FBwScoreRecord Record = MakeScoreRecord(GameState, bLeft);
    UBwCrewBook::RecordAndSave(BwGetAICrewNames(GameState), Record);
    RecordRivals(GameState, Record);
    Result.ScoreboardPlace = UBwBestScoreSave::RecordScoreboard(Record);
    // A single set tag is enough to keep the score from being submitted. Without a local player
    // state it goes out under an empty name.
    if (Record.Tags == 0)
    {
        const ABwPlayerState* const Local = GetLocalPlayerState(GameState);
        BwGetScoreReporter().SubmitScore(Local ? Local->GetPlayerName() : FString(), Record);
    }
    // Both are needed: a day other than -1, which stands for no daily run, and the daily tag in
    // the mask.
    if (GameState.DailyDay != -1 && HasTag(Record.Tags, EBwRunTag::Daily))
    {
        Result.DailyLine = RecordDaily(GameState);
    }
    // A puzzle left midway gets no line and no stars, unlike a daily run, which is recorded even
    // when left.
    if (const FBwPuzzle* const Puzzle = GameState.PuzzleId.IsNone() ? nullptr : BwFindPuzzle(GameState.PuzzleId);
        Puzzle && !bLeft)
    {
        Result.PuzzleLine = RecordPuzzle(GameState, *Puzzle);
    }
    // Comes after the steps that set the summary, since AwardSkillPoints is handed the same string
    // and the notices have to follow its text.
    AppendNotices(Result.Summary);
    const FString OffBoards =
        Record.Tags != 0 ? FString::Printf("; off the online boards (%s)", *BwRunTagsText(Record.Tags)) : FString();
    UE_LOG(LogBwCore, Log, "Match recorded%s: score %lld (%lld new; best before %lld), scoreboard place %d%s.",
           bLeft ? " as left" : "", static_cast<long long>(GameState.Score), static_cast<long long>(NewScore),
           static_cast<long long>(Result.BestBefore), Result.ScoreboardPlace, *OffBoards);
    return Result;
}
