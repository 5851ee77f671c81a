#include "WorldActors/Effects/BwPopupSubsystem.h"

#include "Engine/World.h"

#include <algorithm>

float UBwPopupSubsystem::Now() const
{
    const UWorld* const World = GetWorld();
    return World ? static_cast<float>(World->GetTimeSeconds()) : 0.0f;
}

const TArray<FBwPopup>& UBwPopupSubsystem::PrunePopups()
{
    const float Time = Now();
    std::erase_if(Popups, [Time](const FBwPopup& Popup) { return Time - Popup.StartTime > Popup.Duration; });
    return Popups;
}

// Adding lets go of what has expired too, so a world that no HUD reads (a headless game) keeps only the
// popups of the last few seconds.
void UBwPopupSubsystem::AddPopup(const FVector& Location, const FString& Text, const FLinearColor& Colour,
                                 const float Seconds)
{
    PrunePopups();
    Popups.push_back({Location, Text, Colour, 0.0f, Now(), Seconds});
}

void UBwPopupSubsystem::AddRingPopup(const FVector& Location, const float Radius, const FLinearColor& Colour,
                                     const float Seconds)
{
    PrunePopups();
    Popups.push_back({Location, FString(), Colour, Radius, Now(), Seconds});
}
