#pragma once

#include "CoreTypes.h"
#include "Math/LinearColor.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "Rules/BwGameTypes.h"
#include "UObject/ObjectMacros.h"
#include "UObject/SoftObjectPtr.h"

#include "BwTowerVisuals.generated.h"

// A theme's look of one tower role. The references name assets (meshes, materials, effects, sounds, icons)
// that load when the tower is dressed.
USTRUCT()
struct FBwTowerVisuals
{
    GENERATED_BODY()

    // A static mesh.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TSoftObjectPtr<UObject> Mesh;
    // A material put on every material slot of the model instead of its own.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TSoftObjectPtr<UObject> Material;
    // From the tower's seat, cm.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FVector MeshOffset = FVector(0.0, 0.0, 0.0);
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FVector Scale = FVector(1.0, 1.0, 1.0);
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FRotator MeshRotation = FRotator(0.0, 0.0, 0.0);
    // How much the model of an eating tower swells as it fills up.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float EatGirth = 0.4f;
    // The hat seat as a fraction of the model's height from its bottom.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float HatHeight = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bFacesTarget = false;
    // Degrees from the model's +X axis to the side that faces the target.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float FrontYaw = 0.0f;
    // Particle systems.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TSoftObjectPtr<UObject> FireEffect;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TSoftObjectPtr<UObject> ImpactEffect;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TSoftObjectPtr<UObject> ProjectileEffect;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TSoftObjectPtr<UObject> ChargeEffect;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TSoftObjectPtr<UObject> BeamEffect;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TSoftObjectPtr<UObject> TetherEffect;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) EBwTetherLook TetherLook = EBwTetherLook::Rope;
    // Sounds.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TSoftObjectPtr<UObject> FireSound;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TSoftObjectPtr<UObject> ImpactSound;
    // Played while it charges between shots, faded out when it fires.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TSoftObjectPtr<UObject> ChargeSound;
    // A 2D texture: the tower kind's icon in the interface.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TSoftObjectPtr<UObject> Icon;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FLinearColor UIPrimaryColor = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FLinearColor UIAccentColor = FLinearColor(0.5f, 0.5f, 0.5f, 1.0f);
};
