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

    // How much of the goal a progress value reaches, for a progress bar: 0 to 1, and 1 for a value that isn't
    // a number.
    float GetProgressShare(float Progress) const;
};

// What an achievement's progress must reach: for a count, its Amount rounded (halves up), at least 1; for tower
// damage its Amount, at least 1; 1 for the kinds without progress.
float BwAchievementGoal(const FBwAchievement& Achievement);
