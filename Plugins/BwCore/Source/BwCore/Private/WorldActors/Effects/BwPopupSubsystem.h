#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/LinearColor.h"
#include "Math/Vector.h"
#include "Subsystems/WorldSubsystem.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"

#include "BwPopupSubsystem.generated.h"

// A word or an expanding ring that stands in the world for a moment.
struct FBwPopup
{
    FVector Location = FVector::ZeroVector;
    // Empty for a ring.
    FString Text;
    // Its alpha is the starting opacity.
    FLinearColor Colour = FLinearColor::White;
    // 0 for words; the ring's full radius.
    float RingRadius = 0.0f;
    // The world's game time when it was added: popups freeze in a pause and pass faster at high speed.
    float StartTime = 0.0f;
    // Seconds it lasts.
    float Duration = 1.0f;
};

// The floating words and rings of a world ("CRIT!", gold amounts, "+1 life", the rings of crits and novas),
// added by the presentation on every machine that draws the match and drawn by the HUD. Game thread only.
UCLASS()
class UBwPopupSubsystem : public UWorldSubsystem
{
    GENERATED_BODY()
public:
    void AddPopup(const FVector& Location, const FString& Text, const FLinearColor& Colour, float Seconds);
    void AddRingPopup(const FVector& Location, float Radius, const FLinearColor& Colour, float Seconds);
    // Lets go of every popup older than its duration, keeping the others' order, and gives the list to draw.
    const TArray<FBwPopup>& PrunePopups();

    TArray<FBwPopup> Popups;

private:
    float Now() const;
};
