#include "BwLog.h"
#include "Match/BwGameMode.h"
#include "Match/BwMatchSave.h"
#include "Rules/BwGameRules.h"
#include "Theme/BwThemeTwist.h"

// The match's difficulty, resolved once at set-up from what the game address asked for.

namespace BwDifficultyPresetsPrivate
{
bool IsCustom(const FString& Name)
{
    return Name == "Custom";
}
} // namespace BwDifficultyPresetsPrivate

void ABwGameMode::ResolveDifficulty()
{
    Difficulty = FBwDifficulty();
    DifficultyName = "Medium";
    DifficultySkillLevel = 0;
    if (!LoadedRules)
    {
        return;
    }

    const TOptional<FBwThemeTwist> SavedTwist = BwSavedThemeTwist(ContinueFrom);
    if (const TOptional<FBwDifficultyPreset> Twist =
            BwResolveThemeTwist(this, RequestedDifficulty, SavedTwist ? &*SavedTwist : nullptr, LoadedRules))
    {
        DifficultyName = Twist->Name;
        Difficulty = Twist->Difficulty;
        return;
    }

    if (BwDifficultyPresetsPrivate::IsCustom(RequestedDifficulty))
    {
        TArray<FString> Problems;
        Difficulty = bHasRequestedValues || RequestedSkillLevel < 1
                         ? BwParseDifficultyValues(RequestedDifficultyValues, &Problems)
                         : BwDifficultyForSkillPoints(LoadedRules->DifficultyPresets, RequestedSkillLevel);
        for (const FString& Problem : Problems)
        {
            UE_LOG(LogBwCore, Warning, "%s.", *Problem);
        }
        // Custom values that are one of the rules' own presets play as that preset.
        if (const FBwDifficultyPreset* const Same = BwFindPresetByValues(LoadedRules->DifficultyPresets, Difficulty))
        {
            DifficultyName = Same->Name;
        }
        else
        {
            DifficultyName = "Custom";
            DifficultySkillLevel = RequestedSkillLevel;
        }
        return;
    }

    if (const FBwDifficultyPreset* const Preset = LoadedRules->FindDifficultyPreset(RequestedDifficulty))
    {
        DifficultyName = Preset->Name;
        Difficulty = Preset->Difficulty;
        return;
    }
    if (const FBwDifficultyPreset* const Medium = LoadedRules->FindDifficultyPreset(DifficultyName))
    {
        Difficulty = Medium->Difficulty;
    }
    if (!RequestedDifficulty.IsEmpty())
    {
        UE_LOG(LogBwCore, Warning, "No difficulty called \"%s\" in the rules or the theme: playing Medium.",
               *RequestedDifficulty);
    }
}
