#pragma once

#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "Text/Name.h"
#include "Text/Text.h"
#include "UObject/ObjectMacros.h"

#include "BwAchievementTypes.generated.h"

// One achievement: what it counts and the amount it counts to.
USTRUCT()
struct FBwAchievement
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly) FName Id;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FText DisplayName;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FText Description;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool bHard = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) EBwAchievementKind Kind = EBwAchievementKind::WinQuick;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float Amount = 0.0f;
};
