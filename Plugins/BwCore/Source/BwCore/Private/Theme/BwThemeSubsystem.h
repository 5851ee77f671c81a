#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Delegates/Delegate.h"
#include "Rules/BwGameTypes.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"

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
};

// The active theme of the object's game instance; null without one.
UBwThemeDataAsset* BwGetActiveTheme(const UObject* WorldContextObject);
