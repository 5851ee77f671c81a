#pragma once

#include "CoreTypes.h"
#include "Math/Color.h"
#include "Math/LinearColor.h"
#include "UObject/ObjectMacros.h"
#include "UObject/SoftObjectPtr.h"

#include "BwInterfaceStyle.generated.h"

// The theme's lettering and the colours of the interface's panels and texts. The colours are chosen as sRGB
// bytes and held as the linear colours of those bytes.
USTRUCT()
struct FBwInterfaceStyle
{
    GENERATED_BODY()

    // Font faces: the regular and the bold lettering.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TSoftObjectPtr<UObject> Face;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) TSoftObjectPtr<UObject> BoldFace;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float FaceScale = 1.0f;
    // Panels: a near-black fill at about 78 % opacity and a faint white edge.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FLinearColor Panel = FLinearColor(FColor(14, 18, 22, 199));
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FLinearColor PanelEdge = FLinearColor(FColor(255, 255, 255, 31));
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FLinearColor Text = FLinearColor(FColor(244, 241, 232, 255));
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FLinearColor MutedText = FLinearColor(FColor(170, 177, 185, 255));
    // Text set on the accent colour.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FLinearColor AccentText = FLinearColor(FColor(27, 20, 5, 255));
    // Good news and gains.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FLinearColor Good = FLinearColor(FColor(107, 209, 122, 255));
    // Before interface scaling.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float CornerRadius = 4.5f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bHeavyTopEdge = false;
};
