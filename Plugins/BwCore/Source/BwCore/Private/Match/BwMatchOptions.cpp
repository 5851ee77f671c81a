/*
 * Carries a match's options between the game mode, FBwMatchOptions and the match save, with the
 * struct as the middle step in both directions. The game mode's side is copied by hand, as its
 * values differ in name or come from the game state; the save's side goes through reflection. A
 * new option therefore needs a line in BwGetRunningOptions and in BwTakeOptions, and a save field
 * of the same name and type.
 */
#include "Match/BwMatchOptions.h"

#include "Match/BwGameMode.h"
#include "Match/BwMatchSave.h"
#include "Misc/AssertionMacros.h"
#include "Players/BwGameState.h"
#include "Players/BwMutatorList.h"
#include "Rules/BwDifficulty.h"
#include "UObject/Class.h"
#include "UObject/Property.h"
#include "UObject/ScriptStruct.h"

namespace BwMatchOptionsPrivate
{
// Each field of the options with the save's field of the same name. A field the save lacks, or holds as another
// type, is a fault of the two declarations (a test holds them together) and stops the program at once.
template <class FCopy>
void ForEachSaveField(const FCopy& Copy)
{
    const UClass* const SaveClass = UBwMatchSave::StaticClass();
    for (const FProperty* const Field : FBwMatchOptions::StaticStruct()->GetProperties())
    {
        const FProperty* const SaveField = SaveClass->FindPropertyByName(Field->GetFName());
        // The copy works on untyped pointers, so a missing field or a different type has to be
        // caught before Copy runs.
        checkf(SaveField && SaveField->GetCPPType() == Field->GetCPPType(),
               "The match save has no field %s of the options' type.", *Field->GetName());
        Copy(*Field, *SaveField);
    }
}
} // namespace BwMatchOptionsPrivate

FBwMatchOptions BwGetRunningOptions(const ABwGameMode& GameMode)
{
    const ABwGameState* const State = GameMode.GetBwGameState();
    FBwMatchOptions Options;
    Options.bEndless = GameMode.bEndless;
    Options.Seed = GameMode.Seed;
    Options.DifficultyName = GameMode.DifficultyName;
    // Written from the difficulty in force, so the numbers are kept as well as the name.
    Options.DifficultyValues = BwFormatDifficultyValues(GameMode.Difficulty);
    Options.SkillLevel = GameMode.RequestedSkillLevel;
    Options.GoldMode = GameMode.GoldMode;
    Options.bPure = GameMode.bPure;
    Options.bSandbox = State ? State->bSandbox : GameMode.bSandbox;
    Options.RunTags = State ? State->RunTags : GameMode.RunTags;
    Options.DailyDay = State ? State->DailyDay : GameMode.DailyDay;
    Options.Mutators = State ? State->Mutators : GameMode.Mutators;
    Options.PuzzleId = State ? State->PuzzleId : GameMode.PuzzleId;
    Options.Ghost = GameMode.GhostText;
    Options.AIPlayers = GameMode.AIPlayers;
    return Options;
}

void BwTakeOptions(ABwGameMode& GameMode, const FBwMatchOptions& Options)
{
    GameMode.bEndless = Options.bEndless;
    GameMode.Seed = Options.Seed;
    // Name and values go into the requested fields, not into DifficultyName and Difficulty, which
    // BwGetRunningOptions reads. The flag below marks that values came along with the name.
    GameMode.RequestedDifficulty = Options.DifficultyName;
    GameMode.RequestedDifficultyValues = Options.DifficultyValues;
    GameMode.bHasRequestedValues = true;
    GameMode.RequestedSkillLevel = Options.SkillLevel;
    GameMode.GoldMode = Options.GoldMode;
    GameMode.bPure = Options.bPure;
    GameMode.bSandbox = Options.bSandbox;
    GameMode.RunTags = Options.RunTags;
    GameMode.DailyDay = Options.DailyDay;
    GameMode.Mutators = BwFindMutators(Options.Mutators);
    GameMode.PuzzleId = Options.PuzzleId;
    GameMode.GhostText = Options.Ghost;
    GameMode.AIPlayers = Options.AIPlayers;
}

FBwMatchOptions BwGetSavedOptions(const UBwMatchSave& Save)
{
    FBwMatchOptions Options;
    // Each property finds its value only in its own container: Field in the options, SaveField in
    // the save. CopyValue takes the destination first, so this fills the options, and
    // BwSetSavedOptions swaps the two to fill the save.
    BwMatchOptionsPrivate::ForEachSaveField(
        [&Options, &Save](const FProperty& Field, const FProperty& SaveField)
        { Field.CopyValue(Field.ContainerPtrToValuePtr(&Options), SaveField.ContainerPtrToValuePtr(&Save)); });
    return Options;
}

void BwSetSavedOptions(UBwMatchSave& Save, const FBwMatchOptions& Options)
{
    BwMatchOptionsPrivate::ForEachSaveField(
        [&Options, &Save](const FProperty& Field, const FProperty& SaveField)
        { Field.CopyValue(SaveField.ContainerPtrToValuePtr(&Save), Field.ContainerPtrToValuePtr(&Options)); });
}
