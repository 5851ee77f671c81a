#pragma once

#include "CoreTypes.h"
#include "Math/LinearColor.h"
#include "UObject/ObjectMacros.h"
#include "UObject/SoftObjectPtr.h"

#include "BwThemeSurfaceTexture.generated.h"

// The picture a theme lays on one surface (ground, path, pad, marker) and how it is tiled.
USTRUCT()
struct FBwThemeSurfaceTexture
{
    GENERATED_BODY()

    // 2D textures: the colour picture, tiled, and an optional height picture for relief.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TSoftObjectPtr<UObject> Texture;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TSoftObjectPtr<UObject> Height;
    // The ground one repeat of the picture covers, cm.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float TileSize = 400.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FLinearColor Tint = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    // Strength of the relief.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float Bump = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float Roughness = 0.85f;
    // Whether the picture's repeats are turned, and whether it is laid in patches.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bTurn = true;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bPatched = true;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float PatchSize = 0.3f;
    // The fine detail layer: its strength, and its size in cm.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float DetailAmount = 0.0f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float DetailSize = 40.0f;
    // Softness of the path's edge where it meets the ground.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float EdgeSoftness = 40.0f;
};
