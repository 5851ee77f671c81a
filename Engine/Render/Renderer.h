#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"

// What the main loop asks of the engine's drawing once a frame: the platform's events before the game's work,
// and the frame itself after it (the player's view of the world, the HUD on the canvas, the viewport's layers,
// a pending screenshot, the frame times).
class IRenderer
{
public:
    virtual ~IRenderer() = default;

    virtual void PumpEvents() = 0;
    virtual void DrawFrame() = 0;
    // The renderer of a run that draws nothing: no window, no GL, no viewport.
    virtual bool IsNullRenderer() const = 0;
};

// A run that draws nothing (-nullrhi, commandlets): nothing is opened, drawn or captured; a screenshot request
// stays pending, as no picture is ever taken.
class FNullRenderer final : public IRenderer
{
public:
    void PumpEvents() override {}
    void DrawFrame() override {}
    bool IsNullRenderer() const override { return true; }
};

// The renderer the run asks for: the null renderer when it can never render (FApp::CanEverRender), else a
// window with OpenGL 3.3 from the command line's window settings, with GEngine's game viewport on it (made here).
// Null, with the reason, when the window or its context can't be had.
TUniquePtr<IRenderer> BwCreateRenderer(FString& OutError);
