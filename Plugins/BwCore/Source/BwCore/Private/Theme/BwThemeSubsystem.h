#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Delegates/Delegate.h"
#include "Rules/BwGameTypes.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Text/Name.h"
#include "Text/Text.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"
#include "UObject/SoftObjectPath.h"

#include "BwThemeSubsystem.generated.h"

class UBwThemeDataAsset;
struct FBwTowerVisuals;

DECLARE_MULTICAST_DELEGATE(FBwOnThemeChanged);

// The game's active theme: what towers, enemies and effects look like. Towers and the effects read it; a change
// of theme is announced so that what is dressed already can dress again. Game thread only.
UCLASS()
class UBwThemeSubsystem : public UGameInstanceSubsystem
{
    GENERATED_BODY()
public:
    // The subsystem of the object's game instance; null without one.
    static UBwThemeSubsystem* Get(const UObject* WorldContextObject);

    // Makes the theme the active one (null: none) and tells whoever listens.
    void SetActiveTheme(UBwThemeDataAsset* Theme);
    // The active theme's visuals of a look; null without a theme or entry.
    const FBwTowerVisuals* FindTowerVisuals(EBwTowerRole Look) const;
    // The active theme's visuals of a merged look ("Splash+Slow"); null when its ComboVisuals are empty or lack
    // the pair.
    const FBwTowerVisuals* FindComboVisuals(EBwTowerRole Look, EBwTowerRole SecondaryLook) const;

    UPROPERTY() TObjectPtr<UBwThemeDataAsset> ActiveTheme;
    FBwOnThemeChanged OnThemeChanged;

    // ---- Which theme: the choice list and the player's selection (BwThemeChoice.cpp)
    // The first theme of the choice list that loads becomes active as the game instance starts.
    void Initialize(FSubsystemCollectionBase& Collection) override;
    // The command line's BwTheme=, the player's saved choice, then the project's default theme: those given.
    TArray<FSoftObjectPath> GatherThemeChoices() const;
    // Tries the choice at the index and, when it fails, the ones after it, until one is active or the list ends.
    // Nothing when the generation has moved on.
    void TryThemeChoice(TArray<FSoftObjectPath> Choices, int32 Index, uint32 Generation, bool bForceReload);
    // The theme data asset at the path when it lies in the game's content and loads as a theme; null (with a
    // warning) otherwise.
    UBwThemeDataAsset* LoadThemeAsset(const FSoftObjectPath& ThemePath) const;
    // Makes the theme active under its path, unless the generation has moved on.
    void ActivateTheme(UBwThemeDataAsset* Theme, const FSoftObjectPath& ThemePath, uint32 Generation);
    // Starts a new theme load: whatever the earlier one still does is ignored. The new generation.
    int32 BeginThemeLoad();
    // The player's selection: refused (false) unless it is an available theme; saved as the player's choice with
    // bSave; loaded now unless the host's theme is shown.
    UFUNCTION() bool SelectTheme(FSoftObjectPath& ThemePath, bool bSave);
    // Every theme the player may select.
    UFUNCTION() TArray<FSoftObjectPath> GetAvailableThemes() const;
    // The theme data assets of the game's content.
    TArray<FSoftObjectPath> GetAllThemePaths() const;
    // The theme's lore; empty when it has none or isn't a theme of the game's content.
    FString GetThemeLore(const FSoftObjectPath& ThemePath) const;

    // The path the active theme was chosen under.
    FSoftObjectPath ActiveThemePath;
    int32 LoadGeneration = 0;
    // The theme loading or in force is the host's, not the player's.
    bool bHostChoice = false;
};

// The active theme of the object's game instance; null without one.
UBwThemeDataAsset* BwGetActiveTheme(const UObject* WorldContextObject);
// The active theme has a sound for the key (an entry of its Sounds that names an asset).
bool BwThemeHasSound(const UObject* WorldContextObject, FName Key);
// The first segment of the path's package ("Game" for "/Game/Themes/DA_Theme_X.DA_Theme_X"); empty when it has
// none.
FString BwGetThemeMountPoint(const FSoftObjectPath& ThemePath);
// The name a theme choice is shown by: the theme's display name, else its asset name without "DA_Theme_".
FText BwGetThemeDisplayName(const FSoftObjectPath& ThemePath);
