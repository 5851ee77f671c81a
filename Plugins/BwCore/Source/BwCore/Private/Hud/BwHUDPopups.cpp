// The world's popups under every window: words that rise and fade over where they happened, rings on the ground
// that grow and fade.

#include "Hud/BwHUD.h"

#include "Engine/Canvas.h"
#include "Engine/World.h"
#include "WorldActors/Effects/BwPopupSubsystem.h"

#include <algorithm>

void ABwHUD::DrawPopups()
{
    UWorld* const World = GetWorld();
    UBwPopupSubsystem* const Popups = World ? World->GetSubsystem<UBwPopupSubsystem>() : nullptr;
    if (!Popups)
    {
        return;
    }
    // Popups don't grow with the player's text scale.
    const float SavedTextScale = TextScale;
    TextScale = 1.0f;
    const double Now = Clock.WorldSeconds;
    for (const FBwPopup& Popup : Popups->PrunePopups())
    {
        const float Age = static_cast<float>(Now - Popup.StartTime);
        const float F = Popup.Duration > 0.0f ? std::clamp(Age / Popup.Duration, 0.0f, 1.0f) : 1.0f;
        FLinearColor Colour = Popup.Colour;
        Colour.A *= 1.0f - F;
        if (Popup.RingRadius > 0.0f)
        {
            DrawWorldRing(Popup.Location, Popup.RingRadius * std::min(2.0f * F, 1.0f), Colour, 1.0f);
            continue;
        }
        FVector2D Point;
        if (ProjectAbove(Popup.Location, F * 120.0, Point))
        {
            DrawLabel(Popup.Text, static_cast<float>(Point.X) - MeasureLabel(Popup.Text, 1.3f, 0) / 2.0f,
                      static_cast<float>(Point.Y), Colour, 1.3f, 0, true);
        }
    }
    TextScale = SavedTextScale;
}
