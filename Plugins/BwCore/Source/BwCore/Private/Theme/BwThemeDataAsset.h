#pragma once

#include "Containers/Containers.h"
#include "Engine/DataAsset.h"
#include "Rules/BwNamingRules.h"
#include "Theme/BwEnemyVisuals.h"
#include "Theme/BwFoliageVisuals.h"
#include "Theme/BwThemeHomeBase.h"
#include "Theme/BwThemeLighting.h"
#include "Theme/BwThemeVoice.h"
#include "Theme/BwThemeWater.h"
#include "Theme/BwTowerVisuals.h"
#include "UObject/ObjectMacros.h"
#include "UObject/SoftObjectPtr.h"

#include "BwThemeDataAsset.generated.h"

// A theme: what it calls things and says, how it names merged towers, its foliage and its effects.
UCLASS()
class UBwThemeDataAsset : public UPrimaryDataAsset
{
    GENERATED_BODY()

public:
    // The theme's naming rules with its voice's tower names as nouns, worked out on the first call and kept for
    // as long as the asset is loaded (later changes to Naming or Voice are not seen). Game thread only.
    const FBwNamingRules& GetNamingRules();
    // Listed as a "BwTheme" under its object name.
    FPrimaryAssetId GetPrimaryAssetId() const override;
    // The look's visuals; null when the theme has none for it.
    const FBwTowerVisuals* FindTowerVisuals(EBwTowerRole Look) const;

    // The theme's name shown to players; empty shows its asset name.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FText DisplayName;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwThemeVoice Voice;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwNamingRules Naming;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FBwFoliageVisuals> Foliage;
    // The look of each tower role, and of merged towers by "Look+SecondaryLook" ("Splash+Slow").
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TMap<EBwTowerRole, FBwTowerVisuals> TowerVisuals;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TMap<FName, FBwTowerVisuals> ComboVisuals;
    // The look of each kind of enemy, by its definition's VisualId.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TMap<FName, FBwEnemyVisuals> EnemyVisuals;
    // The look of the towers' summons (and the death effect and sound of their clashes).
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwEnemyVisuals SummonVisuals;
    // How see-through the Beacons' beams are drawn.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float BeamOpacity = 0.4f;
    // What the theme calls gold ("Acorns"); empty for gold.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FText ResourceName;
    // The theme's sounds by sound name ("Interface.Click", "Combat.Crit", "Music.Boss"): a name the theme lacks
    // plays nothing.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TMap<FName, TSoftObjectPtr<UObject>> Sounds;
    // One-off particle effects by key ("EnemyDeath", "Confetti"): Niagara systems.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TMap<FName, TSoftObjectPtr<UObject>> Effects;

    // The scene: the model in place of the game's core, the lighting and the water.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwThemeHomeBase HomeBase;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwThemeLighting Lighting;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwThemeWater Water;
    // Hats of merged towers: the model that stands for each trait, and the crown (static meshes). Bosses wear
    // the crown too.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TMap<EBwTrait, TSoftObjectPtr<UObject>> HatMeshes;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TSoftObjectPtr<UObject> CrownMesh;

private:
    // Not saved with the asset.
    TOptional<FBwNamingRules> CombinedNaming;
};
