#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "Time/DateTime.h"
#include "UObject/ObjectMacros.h"

#include "BwRival.generated.h"

// One map's best endless score, as players bring them to a match.
USTRUCT()
struct FBwMapBest
{
    GENERATED_BODY()

    // The map's key in the game's list of maps ("Valley").
    UPROPERTY(EditAnywhere, BlueprintReadWrite) FName Map;
    // Above 0.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int64 Score = 0;
};

// Someone the player has played a match with, told apart by name (ignoring case).
USTRUCT()
struct FBwRival
{
    GENERATED_BODY()

    // As the match showed it, without leading or trailing blanks.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) FString Name;
    // Different matches played together.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 Games = 0;
    // When the last match together was recorded, in UTC.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) FDateTime LastPlayed;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) FString LastMatch;
    // Their map bests as they brought them to the last match in which they had any; at most 32.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) TArray<FBwMapBest> Bests;
};
