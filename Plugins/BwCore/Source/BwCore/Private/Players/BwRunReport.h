#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"

#include "BwRunReport.generated.h"

struct FBwMoment;

// What one enemy kind cost the players by getting through.
USTRUCT()
struct FBwRunLeak
{
    GENERATED_BODY()

    UPROPERTY() FString Kind;
    UPROPERTY() int32 Count = 0;
    UPROPERTY() int32 Lives = 0;
    UPROPERTY() int32 LastWave = 0;
};

// What an AI apprentice learned during the run.
USTRUCT()
struct FBwApprenticeNote
{
    GENERATED_BODY()

    UPROPERTY() FString Who;
    // 0 or less for a note that isn't about one wave.
    UPROPERTY() int32 Wave = 0;
    UPROPERTY() FString Word;
    UPROPERTY() int32 Percent = 0;
    UPROPERTY() int32 Before = 0;
    // A ready sentence that replaces the made one when not empty.
    UPROPERTY() FString Text;
};

// The facts of a match that the end screen's run report tells.
USTRUCT()
struct FBwRunReport
{
    GENERATED_BODY()

    // The leak that cost the most lives; among equal lives the one that leaked last, among full ties the later
    // entry. Null without leaks.
    const FBwRunLeak* GetKiller() const;
    // The end screens' name for it.
    const FBwRunLeak* FindKiller() const { return GetKiller(); }
    // Folds a moment in: a life lost adds to its enemy kind's leak (a new one for a kind that hadn't leaked), a
    // merge of more towers than the biggest yet becomes the biggest, a signature tower not yet listed is listed.
    // Other moments change nothing.
    void RecordMoment(const FBwMoment& Moment);

    UPROPERTY() TArray<FBwRunLeak> Leaks;
    // The signature towers made.
    UPROPERTY() TArray<FString> Signatures;
    UPROPERTY() FString BiggestMerge;
    UPROPERTY() int32 BiggestMergeTowers = 0;
    // May be empty.
    UPROPERTY() FString BiggestMergeBy;
    // Oldest first.
    UPROPERTY() TArray<FBwApprenticeNote> Apprentices;
};
