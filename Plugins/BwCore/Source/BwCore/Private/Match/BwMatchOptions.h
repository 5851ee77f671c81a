#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"

#include "BwMatchOptions.generated.h"

class ABwGameMode;
class UBwMatchSave;

// The options a match is played with, described once: what the match save keeps and a continued game takes back,
// and what a resume point's fingerprint names. The fields carry the match save's names, so that the two are
// copied field by field through reflection rather than by hand.
USTRUCT()
struct FBwMatchOptions
{
    GENERATED_BODY()

    UPROPERTY() bool bEndless = false;
    UPROPERTY() int32 Seed = 0;
    // A preset name, "Custom", or a theme twist's name.
    UPROPERTY() FString DifficultyName;
    // As BwFormatDifficultyValues writes them.
    UPROPERTY() FString DifficultyValues;
    UPROPERTY() int32 SkillLevel = 0;
    UPROPERTY() EBwGoldMode GoldMode = EBwGoldMode::Shared;
    UPROPERTY() bool bPure = false;
    UPROPERTY() bool bSandbox = false;
    // Bits of EBwRunTag.
    UPROPERTY() int32 RunTags = 0;
    // -1 when the game is no daily run.
    UPROPERTY() int32 DailyDay = -1;
    UPROPERTY() TArray<FName> Mutators;
    UPROPERTY() FName PuzzleId;
    // The duel ghost raced, as text.
    UPROPERTY() FString Ghost;
    // AI personality ids joined by ",".
    UPROPERTY() FString AIPlayers;
};

// The running match's options: the game mode's, with the difficulty as it was resolved, and the game state's
// sandbox flag, run tags, daily day, mutators and puzzle (the game mode's own before there is a game state).
FBwMatchOptions BwGetRunningOptions(const ABwGameMode& GameMode);
// A continued game's options become the game mode's requested ones (its difficulty is resolved from them); the
// mutators the catalogue no longer knows are dropped.
void BwTakeOptions(ABwGameMode& GameMode, const FBwMatchOptions& Options);

// The save's fields of the options' names.
FBwMatchOptions BwGetSavedOptions(const UBwMatchSave& Save);
void BwSetSavedOptions(UBwMatchSave& Save, const FBwMatchOptions& Options);
