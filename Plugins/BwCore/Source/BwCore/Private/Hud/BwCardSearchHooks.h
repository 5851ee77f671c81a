#pragma once

#include "Containers/Containers.h"
#include "Math/Box2D.h"
#include "Math/Vector2D.h"
#include "Text/String.h"

class UGameViewportClient;
struct FBwViewportWidget;

// What the HUD's tower card asks of its search box, a widget of the menu screens laid over the card's top line. The
// HUD owns the holder; the menu screens install these at start-up, and until they do the card has no search.
// Game thread only.
struct FBwCardSearchHooks
{
    // Places the box over the rectangle (canvas pixels of a canvas of that size), making it on first use; inactive,
    // it collapses and gives the keys back to the game.
    TFunction<void(TSharedPtr<FBwViewportWidget>& Holder, UGameViewportClient* Viewport, const FBox2D& Rect,
                   const FVector2D& CanvasSize, bool bActive)>
        Show;
    // The typed text; empty without a box.
    TFunction<FString(const TSharedPtr<FBwViewportWidget>& Holder)> GetText;
    // Ends the search: inactive, keys given back, text emptied.
    TFunction<void(const TSharedPtr<FBwViewportWidget>& Holder)> Clear;
    TFunction<bool(const TSharedPtr<FBwViewportWidget>& Holder)> HasFocus;
    TFunction<void(const TSharedPtr<FBwViewportWidget>& Holder)> ReleaseFocus;
    // Takes the box off its viewport (the HUD's end).
    TFunction<void(TSharedPtr<FBwViewportWidget>& Holder)> Remove;
};

FBwCardSearchHooks& BwCardSearchHooks();
