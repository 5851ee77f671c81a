#pragma once

#include "CoreTypes.h"
#include "Math/IntPoint.h"
#include "Math/Vector2D.h"
#include "Text/String.h"

union SDL_Event;
struct SDL_Cursor;
struct SDL_Window;
class UGameViewportClient;

// How the game's window opens: from the engine's switches -ResX=, -ResY=, -fullscreen and -windowed.
struct FWindowSettings
{
    static constexpr int32 MinSize = 160;
    static constexpr int32 MaxSize = 16384;

    int32 Width = 1280;
    int32 Height = 720;
    bool bFullscreen = false;
    // Tests draw into windows nobody sees.
    bool bHidden = false;
    FString Title = "Brambleward";

    // A size out of range or malformed is logged and the default kept.
    static FWindowSettings FromCommandLine(const FString& CommandLine);
};

// The game's window through SDL2, with an OpenGL 3.3 core context current on the game thread. Under
// SDL_VIDEODRIVER=offscreen it needs no display. The platform's events go to the game viewport: keys and buttons
// as the engine's key events, the mouse's place and movement, the wheel (MouseWheelAxis with the notches, and
// MouseScrollUp or MouseScrollDown pressed and let go), typed characters, focus and size changes; a request to
// close the window ends the game. SDL's video, once started, runs until the process ends.
class FGameWindow
{
public:
    FGameWindow() = default;
    FGameWindow(const FGameWindow&) = delete;
    FGameWindow& operator=(const FGameWindow&) = delete;
    ~FGameWindow();

    // False, with the reason, when SDL's video, the window or the context can't be made.
    bool Open(const FWindowSettings& Settings, FString& OutError);
    void Close();
    bool IsOpen() const { return Window != nullptr; }

    // The drawing area in pixels.
    FIntPoint GetDrawableSize() const;
    void SwapBuffers();
    // Makes this window's context the one GL calls go to (a process may have more than one).
    void MakeCurrent() const;
    // Every event waiting, in order.
    void PumpEvents(UGameViewportClient* Viewport);
    // One event (tests inject their own).
    void HandleEvent(const SDL_Event& Event, UGameViewportClient* Viewport);
    // The pointer shown or hidden, and the mouse held in the window, as the player's controller asks; its shape
    // as the interface asks (the viewport's cursor shape).
    void UpdateCursor(const UGameViewportClient* Viewport);

private:
    void HandleWindowEvent(const SDL_Event& Event, UGameViewportClient& Viewport);
    // A window point in drawable pixels (displays that scale have more pixels than points).
    FVector2D ToDrawable(int32 WindowX, int32 WindowY) const;
    void SendKey(UGameViewportClient& Viewport, const struct FInputKeyParams& Params) const;
    void ApplyCursorShape(uint8 Shape);

    SDL_Window* Window = nullptr;
    void* Context = nullptr;
    bool bVideoStarted = false;
    bool bCaptured = false;
    int32 ButtonsHeld = 0;
    // The system pointers made so far, by the engine's shape numbers, and the one shown.
    SDL_Cursor* SystemCursors[16] = {};
    uint8 CursorShape = 0xFF;
};
