#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector2D.h"
#include "Text/String.h"

class ABwGameState;
class APlayerController;

// The in-match HUD as the players' input and the game state's moments reach it. The HUD lies above the players:
// it implements this, and a controller asks its own HUD through BwMatchHudOf.
class IBwMatchHud
{
public:
    virtual ~IBwMatchHud() = default;

    // A left click at a canvas point; true when the HUD took it.
    virtual bool HandleClick(const FVector2D& Point) = 0;
    // A right click the window drag didn't take; true when a click area is under the point.
    virtual bool HandleSecondaryClick(const FVector2D& Point) = 0;
    // The point lies strictly inside a window drawn this frame.
    virtual bool IsPointOverWindow(const FVector2D& Point) const = 0;
    // What is under a point, for the click trail ("window, control" or either); empty over nothing of the HUD's.
    virtual FString DescribeClickArea(const FVector2D& Point) const = 0;
    // Escape: closes the topmost of the HUD's own open windows; false when none was open.
    virtual bool CloseTopWindow() = 0;
    // The graph key: the window under the point flips between its graph and its details, else the merge
    // preview, else every window that can; false when nothing could flip.
    virtual bool FlipGraphAtPointer(const TOptional<FVector2D>& Point) = 0;
    virtual bool BeginWindowDrag(const FVector2D& Point) = 0;
    virtual void EndWindowDrag() = 0;
    // The wheel at a point: true when a covered area took it.
    virtual bool ScrollAt(const FVector2D& Point, float WheelDelta) = 0;
    // The confetti of a beaten milestone wave (the seed).
    virtual void StartCelebration(int32 Seed) = 0;
    // The stats key: opens or closes the numbers window.
    virtual void ToggleStats() = 0;
    // The quick-chat wheel's scale as its last frame drew it: its radii are multiples of it.
    virtual float GetQuickChatScale() const = 0;
    // The ask prompt the player opened still stands: not timed out, still answerable, a plan not yet agreed to.
    virtual bool HasLivePrompt(ABwGameState* GameState) const = 0;
};

// The controller's HUD when it is the match's, else null (the title screen's controller has none).
IBwMatchHud* BwMatchHudOf(const APlayerController& Controller);
