#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwDifficulty.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"

#include "BwThemeTwist.generated.h"

class UBwGameRules;
class UBwThemeDataAsset;
class UObject;

// A theme's own difficulty: a name of its own and the multipliers it plays with.
USTRUCT()
struct FBwThemeTwist
{
    GENERATED_BODY()

    // A twist counts only with a name that no difficulty of the game's own has and values that change
    // something.
    bool IsUsable() const;

    UPROPERTY(EditAnywhere, BlueprintReadOnly) FString Name;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwDifficulty Difficulty;
};

// The difficulty name a game address gives for the theme's twist: "ThemeTwist", ignoring case.
bool BwIsThemeTwistName(const FString& Name);
// "Custom", "ThemeTwist" or one of the six built-in presets' names (trimmed, ignoring case).
bool BwIsReservedThemeName(const FString& Name);

// A name a theme gives, as the game shows it: white space made plain spaces, trimmed, at most 32 characters;
// empty when that is a reserved name, so a theme's name never poses as one of the game's own difficulties.
FString BwCleanThemeName(const FString& Name);

// The theme's own twist when the menu may offer it: usable, and no preset of the rules bears its name; null for no
// theme.
const FBwThemeTwist* BwThemeTwistOnOffer(const UBwThemeDataAsset* Theme, const UBwGameRules* Rules);

// The twist a match plays, as a preset (name and values): a continued game's saved twist (null for a game that
// saved none), else, with a world, the active theme's for the name "ThemeTwist"; none when the twist isn't usable or a
// preset of the rules has its name.
TOptional<FBwDifficultyPreset> BwResolveThemeTwist(const UObject* WorldContextObject, const FString& DifficultyName,
                                                   const FBwThemeTwist* SavedTwist, const UBwGameRules* Rules);
