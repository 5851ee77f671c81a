/*
 * Runs the game's SDL window from opening to closing and turns SDL's events into calls on the game
 * viewport. Open builds the video, the GL library, the window and the context in that order, and
 * any failure falls back through Close, which copes with a half-opened window. PumpEvents drains
 * SDL's queue through HandleEvent and then settles the pointer once in UpdateCursor. The two
 * halves share ButtonsHeld: the button events count it, and the pointer code reads it to decide on
 * mouse capture.
 */
#include "Platform/GameWindow.h"

#include "Engine/GameViewportClient.h"
#include "GameFramework/PlayerController.h"
#include "Input/PlayerInput.h"
#include "Misc/App.h"
#include "Misc/Parse.h"
#include "Platform/SdlKeys.h"
#include "RenderLog.h"
#include "Text/Utf8.h"

#include <SDL2/SDL.h>

#include <iterator>

namespace BwGameWindowPrivate
{
// Leaves InOutSize alone unless the switch holds a usable number, so the caller's default
// survives. An absent switch passes in silence; only a bad one is logged.
void ReadSize(const FString& CommandLine, const char* Switch, int32& InOutSize)
{
    FString Text;
    if (!FParse::Value(CommandLine, Switch, Text))
    {
        return;
    }
    // Text that isn't numeric becomes -1, which the range check below refuses along with sizes
    // that are too small: "wide" gives -1 and "100" is under 160, so both keep 1280 for the width,
    // while "1920" is taken.
    const int32 Size = Text.IsNumeric() ? std::atoi(*Text) : -1;
    if (Size < FWindowSettings::MinSize || Size > FWindowSettings::MaxSize)
    {
        UE_LOG(LogRender, Warning, "-%s%s is no window size (%d to %d pixels); the window is %d pixels.", Switch, *Text,
               FWindowSettings::MinSize, FWindowSettings::MaxSize, InOutSize);
        return;
    }
    InOutSize = Size;
}
} // namespace BwGameWindowPrivate

FWindowSettings FWindowSettings::FromCommandLine(const FString& CommandLine)
{
    FWindowSettings Settings;
    BwGameWindowPrivate::ReadSize(CommandLine, "ResX=", Settings.Width);
    BwGameWindowPrivate::ReadSize(CommandLine, "ResY=", Settings.Height);
    // With both switches given, -windowed wins.
    Settings.bFullscreen = FParse::Param(CommandLine, "fullscreen") && !FParse::Param(CommandLine, "windowed");
    return Settings;
}

FGameWindow::~FGameWindow()
{
    Close();
}

bool FGameWindow::Open(const FWindowSettings& Settings, FString& OutError)
{
    // Opening again starts from nothing, so an earlier window and context aren't lost while still
    // alive.
    Close();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        OutError = FString::Printf("SDL's video didn't start (%s)", SDL_GetError());
        return false;
    }
    bVideoStarted = true;
    // Loaded once more than SDL's own windows need, so that closing the last window doesn't unload it.
    static const bool bGLLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
    // The static above is set once in the process, after the first successful video start, as SDL
    // needs its video up to load a GL library. Later calls reuse that result and don't load again.
    if (!bGLLoaded)
    {
        // The reason is written before Close, whose own SDL calls could replace the error text.
        OutError = FString::Printf("no OpenGL library could be loaded (%s)", SDL_GetError());
        Close();
        return false;
    }
    // SDL reads these attributes while making the window and the context, so they must all be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    Uint32 Flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    Flags |= Settings.bHidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // Desktop fullscreen keeps the display's current mode and covers it, so Width and Height don't
    // set the drawing size there.
    Flags |= Settings.bFullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    Window = SDL_CreateWindow(*Settings.Title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Settings.Width,
                              Settings.Height, Flags);
    if (!Window)
    {
        OutError = FString::Printf("the window couldn't be made (%s)", SDL_GetError());
        Close();
        return false;
    }
    Context = SDL_GL_CreateContext(Window);
    if (!Context)
    {
        OutError = FString::Printf("no OpenGL 3.3 core context could be made (%s)", SDL_GetError());
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(Window, static_cast<SDL_GLContext>(Context));
    // The main loop paces the frames; a swap that waits for the display would stall it.
    SDL_GL_SetSwapInterval(0);
    // Typed characters arrive as SDL_TEXTINPUT events only while text input is on; Close turns it
    // off.
    SDL_StartTextInput();
    return true;
}

// May be called at any time and more than once: each handle is tested, released and set to null.
// Open, its failure paths and the destructor all rely on this.
void FGameWindow::Close()
{
    for (SDL_Cursor*& Cursor : SystemCursors)
    {
        if (Cursor)
        {
            SDL_FreeCursor(Cursor);
            Cursor = nullptr;
        }
    }
    // 0xFF lies outside SystemCursors and so equals no shape that ApplyCursorShape accepts; the
    // next window sets its pointer afresh.
    CursorShape = 0xFF;
    // The context goes before the window it was made for.
    if (Context)
    {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(Context));
        Context = nullptr;
    }
    if (Window)
    {
        SDL_DestroyWindow(Window);
        Window = nullptr;
    }
    if (bVideoStarted)
    {
        // SDL's video and its GL library stay up for the rest of the process: unloading the GL driver would
        // leave its process-long allocations to read as leaks nobody can name.
        SDL_StopTextInput();
        bVideoStarted = false;
    }
}

// Gives (0, 0) without a window.
FIntPoint FGameWindow::GetDrawableSize() const
{
    int Width = 0;
    int Height = 0;
    if (Window)
    {
        SDL_GL_GetDrawableSize(Window, &Width, &Height);
    }
    return FIntPoint(Width, Height);
}

void FGameWindow::MakeCurrent() const
{
    if (Window && Context)
    {
        SDL_GL_MakeCurrent(Window, static_cast<SDL_GLContext>(Context));
    }
}

void FGameWindow::SwapBuffers()
{
    if (Window)
    {
        SDL_GL_SwapWindow(Window);
    }
}

// The pointer is updated after the queue is empty, so it sees the button count left by all of this
// call's events. With a null viewport the events are still drained and a quit request still
// counts.
void FGameWindow::PumpEvents(UGameViewportClient* Viewport)
{
    SDL_Event Event;
    while (SDL_PollEvent(&Event))
    {
        HandleEvent(Event, Viewport);
    }
    UpdateCursor(Viewport);
}

// Scales by the ratio of drawable to window size on each axis: with a 1280x720 window over
// 2560x1440 pixels, the point (100, 50) becomes (200, 100). A window size of zero uses a scale of
// 1 instead of dividing by it. Window must not be null, which HandleEvent checks first.
FVector2D FGameWindow::ToDrawable(const int32 WindowX, const int32 WindowY) const
{
    // Window points become drawable pixels on displays that scale.
    int WindowWidth = 0;
    int WindowHeight = 0;
    SDL_GetWindowSize(Window, &WindowWidth, &WindowHeight);
    const FIntPoint Drawable = GetDrawableSize();
    const double ScaleX = WindowWidth > 0 ? static_cast<double>(Drawable.X) / WindowWidth : 1.0;
    const double ScaleY = WindowHeight > 0 ? static_cast<double>(Drawable.Y) / WindowHeight : 1.0;
    return FVector2D(WindowX * ScaleX, WindowY * ScaleY);
}

// Keys the engine doesn't name come out of the key table as invalid and stop here.
void FGameWindow::SendKey(UGameViewportClient& Viewport, const FInputKeyParams& Params) const
{
    if (Params.Key.IsValid())
    {
        Viewport.InputKey(Params);
    }
}

void FGameWindow::HandleEvent(const SDL_Event& Event, UGameViewportClient* Viewport)
{
    // Tested before the null checks below, so the game can be quit without a viewport or a window.
    if (Event.type == SDL_QUIT)
    {
        UE_LOG(LogRender, Display, "The window was closed.");
        RequestEngineExit("the window was closed");
        return;
    }
    if (!Viewport || !Window)
    {
        return;
    }
    switch (Event.type)
    {
    case SDL_WINDOWEVENT:
        HandleWindowEvent(Event, *Viewport);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        // SDL reports a held key as further key-down events with repeat set; those become
        // IE_Repeat, still fully depressed.
        const EInputEvent KeyEvent =
            Event.type == SDL_KEYUP ? IE_Released : (Event.key.repeat != 0 ? IE_Repeat : IE_Pressed);
        FInputKeyParams Params(BwKeyFromSdlKeycode(Event.key.keysym.sym), KeyEvent);
        Params.AmountDepressed = KeyEvent == IE_Released ? 0.0f : 1.0f;
        SendKey(*Viewport, Params);
        break;
    }
    case SDL_TEXTINPUT:
    {
        // One event may carry several characters in UTF-8, so it is decoded to its end, one
        // InputCharacter call for each code point: "é!" gives 0xE9 and then 0x21.
        const std::string_view Text(Event.text.text);
        size_t Index = 0;
        uint32 Codepoint = 0;
        while (FUtf8::DecodeNext(Text, Index, Codepoint))
        {
            Viewport->InputCharacter(Codepoint);
        }
        break;
    }
    case SDL_MOUSEMOTION:
        Viewport->InputMouseMove(ToDrawable(Event.motion.x, Event.motion.y),
                                 FVector2D(Event.motion.xrel, Event.motion.yrel));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        const bool bDown = Event.type == SDL_MOUSEBUTTONDOWN;
        // Held at zero or above because losing focus clears the count: a button let go after that
        // would otherwise take it from 0 to -1, and the next press would not count as held.
        ButtonsHeld = std::max(ButtonsHeld + (bDown ? 1 : -1), 0);
        // SDL counts clicks in a row, and only the second is a double click; a third comes through
        // as a plain press.
        const EInputEvent KeyEvent = bDown ? (Event.button.clicks == 2 ? IE_DoubleClick : IE_Pressed) : IE_Released;
        Viewport->InputMouseButton(BwKeyFromSdlMouseButton(Event.button.button), KeyEvent,
                                   ToDrawable(Event.button.x, Event.button.y));
        break;
    }
    case SDL_MOUSEWHEEL:
    {
        // A flipped wheel reports the opposite sign, so a y of -1 with that direction becomes 1
        // notch.
        const int32 Notches = Event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -Event.wheel.y : Event.wheel.y;
        Viewport->InputMouseWheel(static_cast<float>(Notches));
        break;
    }
    default:
        break;
    }
}

void FGameWindow::HandleWindowEvent(const SDL_Event& Event, UGameViewportClient& Viewport)
{
    switch (Event.window.event)
    {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    // SDL may send both events for one resize. The size is asked for afresh, since the event
    // carries window points and the viewport takes pixels.
    case SDL_WINDOWEVENT_RESIZED:
        Viewport.SetViewportSize(GetDrawableSize());
        break;
    case SDL_WINDOWEVENT_LEAVE:
        Viewport.ClearMousePosition();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Releases may go to another window once focus is gone, so the count restarts rather than
        // leave a button held for good.
        ButtonsHeld = 0;
        Viewport.LostFocus();
        break;
    case SDL_WINDOWEVENT_CLOSE:
        UE_LOG(LogRender, Display, "The window was closed.");
        RequestEngineExit("the window was closed");
        break;
    default:
        break;
    }
}

void FGameWindow::UpdateCursor(const UGameViewportClient* Viewport)
{
    if (!Window || !Viewport)
    {
        return;
    }
    // Without a controller the default input mode decides.
    const APlayerController* const Controller = Viewport->GetPlayerController();
    const FInputModeState Mode = Controller ? Controller->GetInputMode() : FInputModeState();
    // Capture lasts only while a button is down, so the mouse is let go with the last release.
    const bool bCapture = Mode.MouseLockMode == EMouseLockMode::LockOnCapture && ButtonsHeld > 0;
    if (bCapture != bCaptured)
    {
        SDL_CaptureMouse(bCapture ? SDL_TRUE : SDL_FALSE);
        bCaptured = bCapture;
    }
    // SDL's desktop fullscreen flag includes the SDL_WINDOW_FULLSCREEN bit, so this test holds for
    // the mode Open asks for.
    const bool bFullscreen = (SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN) != 0;
    const bool bGrab = Mode.MouseLockMode == EMouseLockMode::LockAlways ||
                       (Mode.MouseLockMode == EMouseLockMode::LockInFullscreen && bFullscreen);
    SDL_SetWindowGrab(Window, bGrab ? SDL_TRUE : SDL_FALSE);
    const EMouseCursor::Type Shape = Viewport->GetCursorShape();
    // Reads bCaptured after the step above has updated it, so the pointer hides in the same call
    // that starts the capture.
    const bool bShow = Viewport->ShouldShowMouseCursor() && !(bCaptured && Mode.bHideCursorDuringCapture) &&
                       Shape != EMouseCursor::None;
    SDL_ShowCursor(bShow ? SDL_ENABLE : SDL_DISABLE);
    ApplyCursorShape(Shape);
}

// Makes each system pointer on first use and keeps it in SystemCursors until Close. A shape
// already set, or one past the table's 16 places, changes nothing.
void FGameWindow::ApplyCursorShape(const uint8 Shape)
{
    if (Shape == CursorShape || Shape >= std::size(SystemCursors))
    {
        return;
    }
    SDL_SystemCursor System = SDL_SYSTEM_CURSOR_ARROW;
    switch (Shape)
    {
    case EMouseCursor::TextEditBeam:
        System = SDL_SYSTEM_CURSOR_IBEAM;
        break;
    case EMouseCursor::ResizeLeftRight:
        System = SDL_SYSTEM_CURSOR_SIZEWE;
        break;
    case EMouseCursor::ResizeUpDown:
        System = SDL_SYSTEM_CURSOR_SIZENS;
        break;
    case EMouseCursor::Hand:
        System = SDL_SYSTEM_CURSOR_HAND;
        break;
    case EMouseCursor::GrabHand:
    case EMouseCursor::GrabHandClosed:
        // SDL has no grabbing hand: the four-way arrows say "this moves".
        System = SDL_SYSTEM_CURSOR_SIZEALL;
        break;
    // Shapes without a case of their own keep the arrow set above.
    default:
        break;
    }
    // A reference to the table's slot, so the pointer made below is stored there for Close to
    // free.
    SDL_Cursor*& Cursor = SystemCursors[Shape];
    if (!Cursor)
    {
        Cursor = SDL_CreateSystemCursor(System);
    }
    if (Cursor)
    {
        SDL_SetCursor(Cursor);
    }
    CursorShape = Shape;
}
