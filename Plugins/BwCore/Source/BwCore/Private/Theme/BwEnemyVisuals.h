#pragma once

#include "CoreTypes.h"
#include "Math/LinearColor.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "Rules/BwGameTypes.h"
#include "UObject/ObjectMacros.h"
#include "UObject/SoftObjectPtr.h"

#include "BwEnemyVisuals.generated.h"

// A theme's look of one enemy kind (also of summons and traps).
USTRUCT()
struct FBwEnemyVisuals
{
    GENERATED_BODY()

    // A static mesh.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TSoftObjectPtr<UObject> Mesh;
    // A material put on every material slot of the model instead of its own.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TSoftObjectPtr<UObject> Material;
    // Cm.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FVector MeshOffset = FVector(0.0, 0.0, 0.0);
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FVector Scale = FVector(1.0, 1.0, 1.0);
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FRotator MeshRotation = FRotator(0.0, 0.0, 0.0);
    // How the model moves along its way, and how strongly.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) EBwEnemyMotion Motion = EBwEnemyMotion::Walk;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float MotionAmount = 1.0f;
    // A 2D texture: the kind's icon in the interface.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TSoftObjectPtr<UObject> Icon;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FLinearColor UIColor = FLinearColor(0.0f, 0.0f, 0.0f, 0.0f);
    // A particle system and a sound played when one dies.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TSoftObjectPtr<UObject> DeathEffect;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TSoftObjectPtr<UObject> DeathSound;
};
