/*
 * Decides when a theme's own difficulty, its twist, may be offered and played, and which names
 * themes may not take. The menu's question (BwThemeTwistOnOffer) and the match's
 * (BwResolveThemeTwist) both go through MayOffer, so they apply the same conditions. That check
 * rests on IsUsable, which in turn uses the reserved names.
 */
#include "Theme/BwThemeTwist.h"

#include "Rules/BwGameRules.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"
#include "Theme/Folder/BwFolderThemeEntry.h"

namespace BwThemeTwistPrivate
{
// Plain means equal to a default-constructed difficulty, which is a twist that would change
// nothing.
bool IsPlain(const FBwDifficulty& Difficulty)
{
    return BwDifficultiesMatch(Difficulty, FBwDifficulty());
}

// The built-in names are reserved already; the rules may bring presets of their own.
bool NamesAPreset(const FString& Name, const UBwGameRules* const Rules)
{
    // Null rules have no presets, so no name clashes.
    return Rules && Rules->FindDifficultyPreset(Name);
}

bool MayOffer(const FBwThemeTwist& Twist, const UBwGameRules* const Rules)
{
    return Twist.IsUsable() && !NamesAPreset(Twist.Name, Rules);
}

TOptional<FBwDifficultyPreset> Offer(const FBwThemeTwist& Twist, const UBwGameRules* const Rules)
{
    if (!MayOffer(Twist, Rules))
    {
        return TOptional<FBwDifficultyPreset>();
    }
    FBwDifficultyPreset Preset;
    Preset.Name = Twist.Name;
    Preset.Difficulty = Twist.Difficulty;
    return Preset;
}
} // namespace BwThemeTwistPrivate

bool FBwThemeTwist::IsUsable() const
{
    const FString Trimmed = Name.TrimStartAndEnd();
    // A name of spaces alone is empty once trimmed and fails here.
    return !Trimmed.IsEmpty() && !BwIsReservedThemeName(Trimmed) && !BwThemeTwistPrivate::IsPlain(Difficulty);
}

bool BwIsThemeTwistName(const FString& Name)
{
    return Name == "ThemeTwist";
}

bool BwIsReservedThemeName(const FString& Name)
{
    const FString Trimmed = Name.TrimStartAndEnd();
    if (Trimmed == "Custom" || BwIsThemeTwistName(Trimmed))
    {
        return true;
    }
    // Made once: the built-in names never change while the game runs.
    static const TArray<FBwDifficultyPreset> Standard = BwDefaultDifficultyPresets();
    return BwFindPresetByName(Standard, Trimmed) || BwFindPresetByName(BwHighDifficultyPresets(), Trimmed);
}

FString BwCleanThemeName(const FString& Name)
{
    constexpr int32 MaxNameLength = 32;
    // Cleaning comes before the reserved check, because trimming or shortening can produce a
    // reserved name: " Custom " becomes "Custom" and so gives an empty string.
    const FString Cleaned = BwCleanThemeText(Name, MaxNameLength);
    return BwIsReservedThemeName(Cleaned) ? FString() : Cleaned;
}

const FBwThemeTwist* BwThemeTwistOnOffer(const UBwThemeDataAsset* const Theme, const UBwGameRules* const Rules)
{
    return Theme && BwThemeTwistPrivate::MayOffer(Theme->Twist, Rules) ? &Theme->Twist : nullptr;
}

TOptional<FBwDifficultyPreset> BwResolveThemeTwist(const UObject* const WorldContextObject,
                                                   const FString& DifficultyName, const FBwThemeTwist* const SavedTwist,
                                                   const UBwGameRules* const Rules)
{
    // A saved twist settles the matter. If it can't be offered the result is none, with no
    // fall-back to the active theme, and DifficultyName is not looked at.
    if (SavedTwist)
    {
        return BwThemeTwistPrivate::Offer(*SavedTwist, Rules);
    }
    // Without a world there is no game whose theme could say: never the process's theme by default.
    const UBwThemeDataAsset* const Theme = WorldContextObject ? BwGetActiveTheme(WorldContextObject) : nullptr;
    if (!Theme || !BwIsThemeTwistName(DifficultyName))
    {
        return TOptional<FBwDifficultyPreset>();
    }
    return BwThemeTwistPrivate::Offer(Theme->Twist, Rules);
}
