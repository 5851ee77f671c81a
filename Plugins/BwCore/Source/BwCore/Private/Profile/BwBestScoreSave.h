#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Profile/BwScoreRecord.h"
#include "SaveGame/SaveGame.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"

#include "BwBestScoreSave.generated.h"

// How much of one recent match's score has been counted.
USTRUCT()
struct FBwCountedMatch
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite) FString MatchId;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int64 Score = 0;
};

// The score after each wave of one game, and its final score.
USTRUCT()
struct FBwPaceCurve
{
    GENERATED_BODY()

    // First wave first; -1 for a wave whose end the recording machine did not see.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) TArray<int64> ScoreAtWave;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int64 Score = 0;

    // The score at the end of a wave (1 for the first); unset below wave 1, past the curve or for a wave unseen.
    TOptional<int64> At(int32 Wave) const;
};

// A score-by-wave list's entry for a wave; unset below wave 1, past the list, or for an unknown (negative) entry.
TOptional<int64> BwPaceAtWave(const TArray<int64>& Scores, int32 Wave);
// How far this game runs ahead of the best game at its last cleared wave W (its number of waves): this curve's
// score at W minus the best's; unset before wave 5 or where either curve has no score at W.
TOptional<int64> BwPaceAhead(const FBwPaceCurve& This, const FBwPaceCurve& Best);

// The local player's records by kind of match, keyed by the match title ("L_Meadow (Endless) [Hard]"): the best
// score and the best game's pace of every title, the ten best games, and how much of each recent match has been
// counted. Every operation loads the slot (BwBestScoresSlotName) again and saves at once after a change; a
// failed save is a warning and the change is lost for later calls.
UCLASS()
class UBwBestScoreSave : public USaveGame
{
    GENERATED_BODY()

public:
    static constexpr int32 MaxCountedMatches = 32;
    static constexpr int32 MaxTopGames = 10;

    // The slot's save, with the bests of earlier versions folded in (not saved); an empty one when nothing loads.
    static UBwBestScoreSave* Load();
    static bool Save(UBwBestScoreSave* BestScores);

    // The part of the score not counted before for this match; 0 for no id, a match counted in full by an
    // earlier version, or a save that fails (the points are offered again at the next record).
    static int64 CountMatch(const FString& MatchId, int64 Score);
    // The same on this object alone: the part not counted before, noted here; nothing is loaded or saved.
    int64 CountMatchHere(const FString& MatchId, int64 Score);
    // An id, and no match an earlier version counted in full under it.
    bool MayCountMatch(const FString& MatchId) const;
    // Keeps a strictly greater score as the title's best; returns the best before.
    static int64 RecordBest(const FString& Title, int64 Score);
    // Keeps the pace of a game that beat the title's stored pace; true when it was stored and saved.
    static bool RecordPace(const FString& Title, const FBwPaceCurve& Pace);
    // Enters the game on the scoreboard; its place from 1 to 10, or 0 when it isn't on it or the save failed.
    static int32 RecordScoreboard(const FBwScoreRecord& Record);

    // The title's entry of the bests; 0 when none.
    static int64 FindBestScore(const TMap<FString, int64>& InBests, const FString& Title);
    // A copy of the title's pace; an empty one when none.
    static FBwPaceCurve GetPace(const FString& Title);

    // The best score of each match title (keys ignore case).
    UPROPERTY(EditAnywhere, BlueprintReadWrite) TMap<FString, int64> Bests;
    // Matches an earlier version counted in full; only read.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) TArray<FString> RecordedMatches;
    // Oldest first, at most MaxCountedMatches.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) TArray<FBwCountedMatch> CountedMatches;
    // Bests as an earlier version stored them: every load moves them into Bests.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) TMap<FString, int32> BestScores;
    // The scoreboard: best score first, at most MaxTopGames.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) TArray<FBwScoreRecord> TopGames;
    // The pace of the best game of each match title (keys ignore case).
    UPROPERTY(EditAnywhere, BlueprintReadWrite) TMap<FString, FBwPaceCurve> Paces;
};

// The best score kept for a match title; 0 when none.
int64 BwGetBestScore(const FString& Title);
// Copies the bests and the scoreboard.
void BwGetBestScoresAndTopGames(TMap<FString, int64>& OutBests, TArray<FBwScoreRecord>& OutTopGames);
