/*
 * Finds the words shown to players, taking the active theme's where it has them and the game's own
 * otherwise. The functions with a world context fetch the active voice and hand it to those that
 * take a voice, where null stands for no theme. The results are strings of their own, while the
 * voice itself is a pointer into the theme.
 */
#include "Theme/BwThemedNames.h"

#include "Rules/BwGameRules.h"
#include "Rules/BwThemeVoice.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTowerSpec.h"
#include "Text/Utf8.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"
#include "TowerNumbers/BwEnemyDescriptions.h"

#include <string_view>
#include <utility>

const FBwThemeVoice* BwGetActiveThemeVoice(const UObject* WorldContextObject)
{
    const UBwThemeDataAsset* const Theme = BwGetActiveTheme(WorldContextObject);
    // Points into the theme asset, so use it at once rather than keep it across a theme change.
    return Theme ? &Theme->Voice : nullptr;
}

FBwActiveTheme BwGetActiveThemeVoiceOnly(const UObject* WorldContextObject)
{
    FBwActiveTheme Words;
    Words.Voice = BwGetActiveThemeVoice(WorldContextObject);
    return Words;
}

FString BwGetThemedTowerName(const FBwThemeVoice* Theme, const FBwTowerSpec& Spec)
{
    if (Theme && Spec.Generation == 0)
    {
        if (TOptional<FString> Name = BwFindLookText(Theme->Towers, Spec.Look))
        {
            // Moves from the local optional, so the theme's own text isn't touched.
            return std::move(*Name);
        }
    }
    return Spec.DisplayName.ToString();
}

FString BwGetTowerDisplayName(const FBwTowerSpec& Spec, const UObject* WorldContextObject)
{
    return BwGetThemedTowerName(BwGetActiveThemeVoice(WorldContextObject), Spec);
}

FString BwFirstCharacter(const FString& Text)
{
    const std::string_view Bytes(*Text, static_cast<size_t>(Text.Len()));
    size_t End = 0;
    uint32 Codepoint = 0;
    // Moves End past the first character, however many bytes it has: for "Éclair" End becomes 2,
    // and Left keeps both bytes of the "É".
    FUtf8::DecodeNext(Bytes, End, Codepoint);
    return Text.Left(static_cast<int32>(End));
}

FString BwGetThemedTowerLore(const FBwThemeVoice* const Theme, const FBwTowerSpec& Spec)
{
    if (!Theme || Spec.Generation != 0)
    {
        return FString();
    }
    TOptional<FString> Lore = BwFindLookText(Theme->TowerLore, Spec.Look);
    return Lore ? std::move(*Lore) : FString();
}

FString BwRulesTowerName(const UBwGameRules* const Rules, const int32 TowerIndex)
{
    // The index is checked for being negative before it is cast to an unsigned size, and an entry
    // in range may still be null.
    if (!Rules || TowerIndex < 0 || TowerIndex >= static_cast<int32>(Rules->Towers.size()) ||
        !Rules->Towers[static_cast<size_t>(TowerIndex)])
    {
        return "?";
    }
    return BwGetTowerDisplayName(Rules->Towers[static_cast<size_t>(TowerIndex)]->Spec, nullptr);
}

FString BwGetEnemyDisplayName(const UBwEnemyDefinition& Definition, const UObject* WorldContextObject)
{
    return BwGetThemedEnemyName(BwGetActiveThemeVoice(WorldContextObject), Definition);
}

FString BwGetBossName(const UBwEnemyDefinition& Definition, const UObject* WorldContextObject)
{
    return BwGetThemedBossName(BwGetActiveThemeVoice(WorldContextObject), Definition);
}

FString BwGetCaption(const FName Key, const FFormatOrderedArguments& Arguments, const UObject* WorldContextObject)
{
    return BwThemeCaption(BwGetActiveThemeVoice(WorldContextObject), Key, Arguments);
}
