#pragma once

#include "CoreTypes.h"
#include "Text/String.h"
#include "Time/DateTime.h"
#include "UObject/ObjectMacros.h"

#include "BwScoreRecord.generated.h"

// One finished game, as the scoreboard, the crew book and the online boards see it.
USTRUCT()
struct FBwScoreRecord
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite) int64 Score = 0;
    // The wave the game reached.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 Wave = 0;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bWon = false;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bEndless = false;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) FString Difficulty;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 SkillLevel = 0;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bPure = false;
    // Run tags: bit n for EBwRunTag value n.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 Tags = 0;
    // Read but left false: AI play travels in Tags' WithAI bit.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bWithAI = false;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 Players = 0;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) FString Theme;
    // The map's key ("Valley", "Chaos", "OpenPath").
    UPROPERTY(EditAnywhere, BlueprintReadWrite) FString Map;
    // UTC.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) FDateTime When;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) FString RunCode;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) FString MatchId;
    // The player left before the end.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bLeft = false;
};
