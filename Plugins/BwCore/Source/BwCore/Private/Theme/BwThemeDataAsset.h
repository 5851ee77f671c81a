#pragma once

#include "Containers/Containers.h"
#include "Engine/DataAsset.h"
#include "Math/LinearColor.h"
#include "Rules/BwNamingRules.h"
#include "Rules/BwThemeVoice.h"
#include "Text/Text.h"
#include "Theme/BwDamageNumberStyle.h"
#include "Theme/BwEnemyVisuals.h"
#include "Theme/BwFoliageVisuals.h"
#include "Theme/BwInterfaceStyle.h"
#include "Theme/BwThemeHomeBase.h"
#include "Theme/BwThemeLighting.h"
#include "Theme/BwThemeSurfaceTexture.h"
#include "Theme/BwThemeTwist.h"
#include "Theme/BwThemeWater.h"
#include "Theme/BwTowerVisuals.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"
#include "UObject/SoftObjectPtr.h"

#include "BwThemeDataAsset.generated.h"

class FSoftObjectPtr;
class UMaterialInstanceDynamic;
class UMaterialInterface;
class FSoftObjectPath;

// A theme: the models, materials, effects, sounds, names, lighting, water, ground surfaces and interface style
// that dress a game. Soft references name the assets (meshes, materials, textures, sounds, particle systems,
// fonts); the theme subsystem loads all of them before the theme becomes active, so readers of the active
// theme find them in memory.
UCLASS()
class UBwThemeDataAsset : public UPrimaryDataAsset
{
    GENERATED_BODY()

public:
    // Listed as a "BwTheme" under its object name.
    FPrimaryAssetId GetPrimaryAssetId() const override;
    // The theme's naming rules with its voice's tower names as nouns, worked out on the first call and kept for
    // as long as the asset is loaded (later changes to Naming or Voice are not seen). Game thread only.
    const FBwNamingRules& GetNamingRules();
    // The look's visuals; null when the theme has none for it.
    const FBwTowerVisuals* FindTowerVisuals(EBwTowerRole Look) const;

    // The material for a kind of surface: one made from its SurfaceTextures entry (kept in SurfaceInstances),
    // else its ready SurfaceMaterials entry when loaded, else for the pad alone a plain dark shade of the
    // accent; null otherwise (BwThemeSurfaceMaterial.cpp).
    UMaterialInterface* GetSurfaceMaterial(EBwThemeSurface Surface);
    // The tower pads' colour: the Pad entry's tint when it isn't white, else a dark, muted shade of the accent;
    // always opaque.
    FLinearColor GetPadColour() const;
    // The theme's entry for the surface, added when missing with the structure's defaults (a Pad entry with a tile
    // size of 150 and no bump).
    FBwThemeSurfaceTexture& FindOrAddSurfaceTexture(EBwThemeSurface Surface);
    // Appends, without repeats, the path of every asset the theme refers to, in a fixed order of its fields.
    void CollectAssetPaths(TArray<FSoftObjectPath>& Out) const;
    // The soft sound field a slot path names ("Sounds[Combat.Crit]", "TowerVisuals[Splash].FireSound",
    // "EnemyVisuals[Grunt].DeathSound", "SummonVisuals.DeathSound", "TrapVisuals.DeathSound"), compared
    // ignoring case; null for a malformed path or one that names nothing.
    FSoftObjectPtr* FindSoundSlot(const FString& SlotPath);
    const FSoftObjectPtr* FindSoundSlot(const FString& SlotPath) const;

    // The theme's name shown to players and written to the log; empty shows its asset name.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FText DisplayName;
    // Also the base of the tower pad's colour when the theme gives the pad no tint.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FLinearColor UIAccentColor = FLinearColor(1.0f, 0.8f, 0.3f, 1.0f);
    // What the theme calls gold ("Acorns"); empty for gold. A 2D texture for its icon.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FText ResourceName;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TSoftObjectPtr<UObject> ResourceIcon;
    // The theme's own difficulty, offered as "ThemeTwist".
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwThemeTwist Twist;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwInterfaceStyle Interface;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TArray<FBwFoliageVisuals> Foliage;
    // The look of each tower role, and of towers with a second look by "Look+SecondaryLook" ("Splash+Slow").
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TMap<EBwTowerRole, FBwTowerVisuals> TowerVisuals;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TMap<FName, FBwTowerVisuals> ComboVisuals;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwNamingRules Naming;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwThemeVoice Voice;
    // The look of each kind of enemy, by its definition's VisualId.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TMap<FName, FBwEnemyVisuals> EnemyVisuals;
    // Hats of merged towers: the model that stands for each trait, and the crown bosses and minibosses wear
    // (static meshes).
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TMap<EBwTrait, TSoftObjectPtr<UObject>> HatMeshes;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TSoftObjectPtr<UObject> CrownMesh;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bBossCrowns = true;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FLinearColor BossCrownColor = FLinearColor(1.0f, 0.8f, 0.2f, 1.0f);
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FLinearColor MinibossCrownColor = FLinearColor(0.62f, 0.66f, 0.72f, 1.0f);
    // The look of the towers' summons (their DeathSound the clash with an enemy) and of the traps trapping
    // towers lay (their DeathSound the trap springing shut).
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwEnemyVisuals SummonVisuals;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwEnemyVisuals TrapVisuals;
    // The model in place of the game's core.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwThemeHomeBase HomeBase;
    // How see-through the Beacons' beams are drawn.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float BeamOpacity = 0.4f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwThemeLighting Lighting;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwDamageNumberStyle DamageNumbers;
    // The theme's sounds and music by the slot registry's names ("Interface.Click", "Combat.Crit",
    // "Music.Boss"): a name the theme lacks plays nothing.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TMap<FName, TSoftObjectPtr<UObject>> Sounds;
    // One-off particle effects by key ("EnemyDeath", "Confetti"): Niagara systems.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TMap<FName, TSoftObjectPtr<UObject>> Effects;
    // A ready-made material for a surface, and the texture sets the game makes a surface's material from; a
    // texture set whose picture loads wins over the material.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TMap<EBwThemeSurface, TSoftObjectPtr<UObject>> SurfaceMaterials;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TMap<EBwThemeSurface, FBwThemeSurfaceTexture> SurfaceTextures;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FBwThemeWater Water;

    // Made while the game runs, never saved: the objects of a folder theme (textures, meshes, sounds), held so
    // they live as long as the theme; the surface materials made from SurfaceTextures, one per surface; the
    // plain pad material of a theme with nothing for the pad.
    UPROPERTY(Transient) TArray<TObjectPtr<UObject>> RuntimeAssets;
    UPROPERTY(Transient) TMap<EBwThemeSurface, TObjectPtr<UMaterialInstanceDynamic>> SurfaceInstances;
    UPROPERTY(Transient) TObjectPtr<UMaterialInstanceDynamic> PadInstance;

private:
    // Not saved with the asset.
    TOptional<FBwNamingRules> CombinedNaming;
};
