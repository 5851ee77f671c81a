/*
 * Keeps the player's best scores, pace curves, top games and the score already counted per match
 * in one save slot. The static recording functions each load the records afresh, change them and
 * save them again, so no state is held between calls. A failed save is logged, and except in
 * RecordBest the caller is told that nothing was recorded.
 */
#include "Profile/BwBestScoreSave.h"

#include "BwLog.h"
#include "Math/MathUtility.h"
#include "Profile/BwProfileSlots.h"
#include "Profile/BwProfileStore.h"
#include "UObject/Casts.h"

#include <algorithm>

UBwBestScoreSave* UBwBestScoreSave::Load()
{
    UBwBestScoreSave* const Records =
        CastChecked<UBwBestScoreSave>(FBwProfileStore::LoadOrNew(BwBestScoresSlotName(), StaticClass()));
    // Folds BestScores into Bests, keeping the higher value: 500 in one and 700 in the other gives
    // 700. Clearing the old map means the next save stores the result in Bests alone; loading by
    // itself writes nothing.
    for (const auto& [Title, OldBest] : Records->BestScores)
    {
        int64& Best = Records->Bests[Title];
        Best = FMath::Max<int64>(Best, OldBest);
    }
    Records->BestScores.clear();
    return Records;
}

bool UBwBestScoreSave::Save(UBwBestScoreSave* BestScores)
{
    return BestScores && FBwProfileStore::Get().Save(BestScores, BwBestScoresSlotName());
}

int64 UBwBestScoreSave::CountMatch(const FString& MatchId, const int64 Score)
{
    UBwBestScoreSave* const Records = Load();
    if (!Records->MayCountMatch(MatchId))
    {
        return 0;
    }
    // Saved even when nothing new counts: the match moves to the end of the counted list.
    const int64 NewPoints = Records->CountMatchHere(MatchId, Score);
    // On failure the caller must get 0: the stored count is unchanged, so the same points are
    // offered again next time and would otherwise be added twice.
    if (!Save(Records))
    {
        UE_LOG(LogBwCore, Warning,
               "Couldn't save how much of match %s was counted: its new score waits for the next record.", *MatchId);
        return 0;
    }
    return NewPoints;
}

bool UBwBestScoreSave::MayCountMatch(const FString& MatchId) const
{
    // An empty id can't tell one match from another, so it never counts. Neither does a match
    // listed in RecordedMatches.
    return !MatchId.IsEmpty() &&
           std::find(RecordedMatches.begin(), RecordedMatches.end(), MatchId) == RecordedMatches.end();
}

int64 UBwBestScoreSave::CountMatchHere(const FString& MatchId, const int64 Score)
{
    if (!MayCountMatch(MatchId))
    {
        return 0;
    }
    TArray<FBwCountedMatch>& Counted = CountedMatches;
    const auto Earlier = std::find_if(Counted.begin(), Counted.end(),
                                      [&MatchId](const FBwCountedMatch& Entry) { return Entry.MatchId == MatchId; });
    int64 CountedBefore = 0;
    if (Earlier != Counted.end())
    {
        // Read before the erase, which invalidates the iterator. Erasing also keeps a match from
        // being listed twice.
        CountedBefore = Earlier->Score;
        Counted.erase(Earlier);
    }
    // Only the rise counts. With 300 counted before, a score of 500 gives 200 new points and
    // stores 500; a later 400 gives 0 and leaves 500 stored.
    const int64 NewPoints = FMath::Max<int64>(Score - CountedBefore, 0);
    Counted.push_back(FBwCountedMatch{MatchId, CountedBefore + NewPoints});
    if (Counted.size() > static_cast<size_t>(MaxCountedMatches))
    {
        // Drops entries from the front, which are the ones counted longest ago.
        Counted.erase(Counted.begin(), Counted.end() - MaxCountedMatches);
    }
    return NewPoints;
}

int64 UBwBestScoreSave::RecordBest(const FString& Title, const int64 Score)
{
    UBwBestScoreSave* const Records = Load();
    // Returned even when the save fails, so the caller can compare the score with the earlier
    // best. An unknown title starts from 0, so a score of 0 is never stored.
    const int64 Before = FindBestScore(Records->Bests, Title);
    if (Score > Before)
    {
        Records->Bests[Title] = Score;
        if (!Save(Records))
        {
            UE_LOG(LogBwCore, Warning, "Couldn't save the best score for %s.", *Title);
        }
    }
    return Before;
}

bool UBwBestScoreSave::RecordPace(const FString& Title, const FBwPaceCurve& Pace)
{
    if (Pace.ScoreAtWave.empty())
    {
        return false;
    }
    UBwBestScoreSave* const Records = Load();
    const auto Stored = Records->Paces.find(Title);
    // On an equal score the stored pace stays.
    if (Stored != Records->Paces.end() && Stored->second.Score >= Pace.Score)
    {
        return false;
    }
    Records->Paces[Title] = Pace;
    if (!Save(Records))
    {
        UE_LOG(LogBwCore, Warning, "Couldn't save the pace for %s.", *Title);
        return false;
    }
    return true;
}

int32 UBwBestScoreSave::RecordScoreboard(const FBwScoreRecord& Record)
{
    UBwBestScoreSave* const Records = Load();
    TArray<FBwScoreRecord>& Top = Records->TopGames;
    // Records without a match id are never treated as the same game, so each gets its own place.
    if (!Record.MatchId.IsEmpty())
    {
        const auto Earlier = std::find_if(
            Top.begin(), Top.end(), [&Record](const FBwScoreRecord& Entry) { return Entry.MatchId == Record.MatchId; });
        if (Earlier != Top.end())
        {
            // A match holds one place on the board. If its earlier entry scored higher, that entry
            // stays and its rank is returned; otherwise the new record replaces it.
            if (Earlier->Score > Record.Score)
            {
                return static_cast<int32>(Earlier - Top.begin()) + 1;
            }
            Top.erase(Earlier);
        }
    }
    // An equal score stays ahead of the new one.
    const auto Place = std::find_if(Top.begin(), Top.end(),
                                    [&Record](const FBwScoreRecord& Entry) { return Entry.Score < Record.Score; });
    // Taken before the insert, which invalidates Place. With 900, 700 and 500 on the board, a new
    // 700 gets index 2 and so rank 3.
    const int32 Index = static_cast<int32>(Place - Top.begin());
    // Rank 0 tells the caller that the game didn't make the board.
    if (Index >= MaxTopGames)
    {
        return 0;
    }
    Top.insert(Place, Record);
    if (Top.size() > static_cast<size_t>(MaxTopGames))
    {
        Top.resize(MaxTopGames);
    }
    if (!Save(Records))
    {
        UE_LOG(LogBwCore, Warning, "Couldn't save the scoreboard.");
        return 0;
    }
    return Index + 1;
}

int64 UBwBestScoreSave::FindBestScore(const TMap<FString, int64>& InBests, const FString& Title)
{
    // A lookup with find, because operator[] would add the title and can't be used on a const map.
    const auto Found = InBests.find(Title);
    return Found == InBests.end() ? 0 : Found->second;
}

FBwPaceCurve UBwBestScoreSave::GetPace(const FString& Title)
{
    const UBwBestScoreSave* const Records = Load();
    const auto Found = Records->Paces.find(Title);
    return Found == Records->Paces.end() ? FBwPaceCurve() : Found->second;
}

int64 BwGetBestScore(const FString& Title)
{
    return UBwBestScoreSave::FindBestScore(UBwBestScoreSave::Load()->Bests, Title);
}

void BwGetBestScoresAndTopGames(TMap<FString, int64>& OutBests, TArray<FBwScoreRecord>& OutTopGames)
{
    // One load serves both results, so they come from the same state of the save.
    const UBwBestScoreSave* const Records = UBwBestScoreSave::Load();
    OutBests = Records->Bests;
    OutTopGames = Records->TopGames;
}

TOptional<int64> BwPaceAtWave(const TArray<int64>& Scores, const int32 Wave)
{
    // Waves count from 1, so wave 1 is index 0. A negative entry means the wave has no score to
    // compare.
    if (Wave < 1 || Wave > static_cast<int32>(Scores.size()) || Scores[Wave - 1] < 0)
    {
        return {};
    }
    return Scores[Wave - 1];
}

TOptional<int64> FBwPaceCurve::At(const int32 Wave) const
{
    return BwPaceAtWave(ScoreAtWave, Wave);
}

TOptional<int64> BwPaceAhead(const FBwPaceCurve& This, const FBwPaceCurve& Best)
{
    // Fewer waves say too little about a game's pace to show it.
    constexpr int32 FirstPacedWave = 5;
    // Both curves are compared at this game's latest wave. At wave 6, 1200 against 1000 gives 200;
    // a best curve that ended at wave 5 gives no value. A negative result means this game is
    // behind.
    const int32 Wave = static_cast<int32>(This.ScoreAtWave.size());
    const TOptional<int64> Ours = This.At(Wave);
    const TOptional<int64> Theirs = Best.At(Wave);
    if (Wave < FirstPacedWave || !Ours || !Theirs)
    {
        return {};
    }
    return *Ours - *Theirs;
}
