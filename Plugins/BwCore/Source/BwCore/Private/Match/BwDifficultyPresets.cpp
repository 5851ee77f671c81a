/*
 * Turns the requested difficulty into the match's name, values and skill level, trying the theme's
 * twist first, then custom values, then the rules' presets, and falling back on Medium. When a
 * twist can't be read yet, ResolveDifficulty raises bThemeTwistPending; WaitForThemeTwist, which
 * has to run after it, then polls until the theme is in.
 */
#include "BwLog.h"
#include "Containers/Ticker.h"
#include "Match/BwGameMode.h"
#include "Match/BwMatchSave.h"
#include "Rules/BwGameRules.h"
#include "Theme/BwThemeSubsystem.h"
#include "Theme/BwThemeTwist.h"

// The match's difficulty, resolved once at set-up from what the game address asked for; a twist asked for before
// the theme is in starts the game again once it is.

namespace BwDifficultyPresetsPrivate
{
bool IsCustom(const FString& Name)
{
    return Name == "Custom";
}

// The game's theme is still being brought in (at start-up, or a switch under way): what it offers isn't known yet.
bool ThemeComing(const ABwGameMode& GameMode)
{
    const UBwThemeSubsystem* const Themes = UBwThemeSubsystem::Get(&GameMode);
    return Themes && (Themes->bStarting || Themes->bLoading);
}

void WarnUnknown(const FString& Name)
{
    UE_LOG(LogBwCore, Warning, "No difficulty called \"%s\" in the rules or the theme: playing Medium.", *Name);
}
} // namespace BwDifficultyPresetsPrivate

void ABwGameMode::ResolveDifficulty()
{
    // Reset first, so that every early return leaves a complete answer: without rules that is the
    // name Medium with the default values.
    Difficulty = FBwDifficulty();
    DifficultyName = "Medium";
    DifficultySkillLevel = 0;
    bThemeTwistPending = false;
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
    // A twist carried by the saved game needs no theme, so a continued match that has one never
    // waits.
    bThemeTwistPending =
        !SavedTwist && BwIsThemeTwistName(RequestedDifficulty) && BwDifficultyPresetsPrivate::ThemeComing(*this);

    if (BwDifficultyPresetsPrivate::IsCustom(RequestedDifficulty))
    {
        TArray<FString> Problems;
        // Values in the address win; skill points count only when no values came and the level is
        // at least 1. Level 5 without values is worked out from 5 points; level 5 with values
        // parses the values, and the 5 survives only as DifficultySkillLevel if no preset matches.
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
    // DifficultyName is still "Medium" here, so this fetches the rules' own Medium; if they have
    // none, the default values stay.
    if (const FBwDifficultyPreset* const Medium = LoadedRules->FindDifficultyPreset(DifficultyName))
    {
        Difficulty = Medium->Difficulty;
    }
    // While the theme is coming in, an unmatched twist name isn't yet known to be wrong, so the
    // warning is left to the end of the wait.
    if (bThemeTwistPending)
    {
        UE_LOG(LogBwCore, Log, "The theme's twist waits for the theme: the game starts again once it is in.");
    }
    else if (!RequestedDifficulty.IsEmpty())
    {
        BwDifficultyPresetsPrivate::WarnUnknown(RequestedDifficulty);
    }
}

void ABwGameMode::WaitForThemeTwist()
{
    if (!bThemeTwistPending)
    {
        return;
    }
    const TWeakObjectPtr<ABwGameMode> Weak(this);
    // The core ticker isn't tied to the match, so the callback holds the game mode weakly.
    // Returning true asks for another tick, false ends the wait.
    FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateLambda(
        [Weak](float)
        {
            ABwGameMode* const Mode = Weak.Get();
            if (!Mode || !Mode->bThemeTwistPending)
            {
                return false;
            }
            if (BwDifficultyPresetsPrivate::ThemeComing(*Mode))
            {
                return true;
            }
            Mode->bThemeTwistPending = false;
            // A restart already under way is left alone, so that the match doesn't travel twice.
            if (Mode->bRestarting)
            {
                return false;
            }
            // No saved twist is passed, because ResolveDifficulty raises the flag only when there
            // is none.
            if (BwResolveThemeTwist(Mode, Mode->RequestedDifficulty, nullptr, Mode->LoadedRules))
            {
                Mode->bRestarting = true;
                // The same game, seed and all, now that its twist can be read.
                const FString Address = Mode->MakeRestartURL(true);
                UE_LOG(LogBwCore, Log, "The theme is in: the game starts again with its twist: %s", *Address);
                Mode->TravelToNewGame(Address);
                return false;
            }
            BwDifficultyPresetsPrivate::WarnUnknown(Mode->RequestedDifficulty);
            return false;
        }));
}
