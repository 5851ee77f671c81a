#pragma once

#include "Engine/GameViewportClient.h"
#include "Rendering/DrawElements.h"
#include "Rendering/SlateCanvasRenderer.h"
#include "UObject/WeakObjectPtr.h"

// The interface's layer on the game viewport: it turns the platform's input into the application's events
// (keys, typed characters, the mouse's buttons, moves and wheel) and, once a rendered frame, paints the viewport's
// content and draws it on the frame's canvas after the HUD.
class FSlateViewportLayer final : public IViewportLayer
{
public:
    explicit FSlateViewportLayer(UGameViewportClient& InViewport) : Viewport(&InViewport) {}

    UGameViewportClient* GetViewport() const { return Viewport.Get(); }

    void DrawLayer(UCanvas& Canvas) override;
    bool HandleKey(const FInputKeyParams& Params) override;
    bool HandleCharacter(uint32 Character) override;

    // The last frame's draw list.
    const FSlateWindowElementList& GetFrameElements() const { return FrameElements; }

private:
    TWeakObjectPtr<UGameViewportClient> Viewport;
    FSlateWindowElementList FrameElements;
    FSlateCanvasRenderer Renderer;
    // The wheel's notches come as an axis event and then a press and release of a scroll key: the keys go where
    // the axis went.
    bool bLastWheelHandled = false;
};
