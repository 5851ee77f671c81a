#pragma once

#include "CoreTypes.h"
#include "Math/LinearColor.h"
#include "UObject/ObjectMacros.h"
#include "UObject/SoftObjectPtr.h"

#include "BwDamageNumberStyle.generated.h"

// The colours, size and font of the floating damage numbers.
USTRUCT()
struct FBwDamageNumberStyle
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly) FLinearColor HitColor = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FLinearColor CritColor = FLinearColor(1.0f, 0.85f, 0.2f, 1.0f);
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FLinearColor BurnColor = FLinearColor(1.0f, 0.55f, 0.15f, 1.0f);
    // A hit on an armoured enemy.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FLinearColor ArmouredColor = FLinearColor(0.7f, 0.7f, 0.72f, 1.0f);
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float Scale = 1.0f;
    // A font.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TSoftObjectPtr<UObject> Font;
};
