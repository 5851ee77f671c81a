#include "HAL/PlatformProcess.h"

// Under clang's static analyser SDL's header makes SDL_free the C library's free, which this file would then
// define.
#define SDL_DISABLE_ANALYZE_MACROS 1
#include <SDL2/SDL.h>

// libSDL2 is opened on the first call into it, not when the program starts: a headless run (-nullrhi, the
// automation checks, a dedicated host) opens no window and plays no sound, and the library brings some fifty of its
// own (X11, Wayland, PulseAudio, ALSA, DRM) that the loader would otherwise map and bind at every start. The
// functions the window, the clipboard, the GL loader and the audio device call (and those the tests push events
// with, so that a test program holds one copy of SDL) are defined here under SDL's own names and pass each call on
// to the library's function. Without the library each answers as SDL does when it fails, and SDL_GetError says why,
// so opening a window is refused with a reason instead of crashing.
namespace BwSdlLibraryPrivate
{
struct FSdlLibrary
{
    void* Handle = nullptr;
    // Why the library isn't there: SDL_GetError's answer without it.
    FString Error;
};

// The library, opened once.
const FSdlLibrary& Sdl()
{
    static const FSdlLibrary Library = []
    {
        FSdlLibrary Opened;
        Opened.Handle = FPlatformProcess::GetDllHandleOnFirstUse("libSDL2-2.0.so.0", &Opened.Error);
        return Opened;
    }();
    return Library;
}
} // namespace BwSdlLibraryPrivate

// Each function looks its target up once.
#define BW_SDL_FUNCTION(Name) BW_LIBRARY_FUNCTION(BwSdlLibraryPrivate::Sdl().Handle, Name)

// SDL's header declares these with C linkage, which the definitions keep.
int SDL_InitSubSystem(const Uint32 Flags)
{
    BW_SDL_FUNCTION(SDL_InitSubSystem);
    return Real ? Real(Flags) : -1;
}

void SDL_QuitSubSystem(const Uint32 Flags)
{
    BW_SDL_FUNCTION(SDL_QuitSubSystem);
    if (Real)
    {
        Real(Flags);
    }
}

Uint32 SDL_WasInit(const Uint32 Flags)
{
    BW_SDL_FUNCTION(SDL_WasInit);
    return Real ? Real(Flags) : 0;
}

const char* SDL_GetError()
{
    BW_SDL_FUNCTION(SDL_GetError);
    return Real ? Real() : *BwSdlLibraryPrivate::Sdl().Error;
}

void SDL_free(void* const Memory)
{
    // Without the library nothing was allocated by it.
    BW_SDL_FUNCTION(SDL_free);
    if (Real)
    {
        Real(Memory);
    }
}

char* SDL_GetClipboardText()
{
    BW_SDL_FUNCTION(SDL_GetClipboardText);
    if (Real)
    {
        return Real();
    }
    // SDL's failure is an empty text, which the caller gives to SDL_free.
    static char Empty[1] = {};
    return Empty;
}

int SDL_SetClipboardText(const char* const Text)
{
    BW_SDL_FUNCTION(SDL_SetClipboardText);
    return Real ? Real(Text) : -1;
}

SDL_Window* SDL_CreateWindow(const char* const Title, const int X, const int Y, const int Width, const int Height,
                             const Uint32 Flags)
{
    BW_SDL_FUNCTION(SDL_CreateWindow);
    return Real ? Real(Title, X, Y, Width, Height, Flags) : nullptr;
}

void SDL_DestroyWindow(SDL_Window* const Window)
{
    BW_SDL_FUNCTION(SDL_DestroyWindow);
    if (Real)
    {
        Real(Window);
    }
}

Uint32 SDL_GetWindowFlags(SDL_Window* const Window)
{
    BW_SDL_FUNCTION(SDL_GetWindowFlags);
    return Real ? Real(Window) : 0;
}

void SDL_GetWindowSize(SDL_Window* const Window, int* const Width, int* const Height)
{
    BW_SDL_FUNCTION(SDL_GetWindowSize);
    if (Real)
    {
        Real(Window, Width, Height);
    }
}

void SDL_SetWindowGrab(SDL_Window* const Window, const SDL_bool bGrabbed)
{
    BW_SDL_FUNCTION(SDL_SetWindowGrab);
    if (Real)
    {
        Real(Window, bGrabbed);
    }
}

int SDL_GL_LoadLibrary(const char* const Path)
{
    BW_SDL_FUNCTION(SDL_GL_LoadLibrary);
    return Real ? Real(Path) : -1;
}

void* SDL_GL_GetProcAddress(const char* const Proc)
{
    BW_SDL_FUNCTION(SDL_GL_GetProcAddress);
    return Real ? Real(Proc) : nullptr;
}

int SDL_GL_SetAttribute(const SDL_GLattr Attribute, const int Value)
{
    BW_SDL_FUNCTION(SDL_GL_SetAttribute);
    return Real ? Real(Attribute, Value) : -1;
}

SDL_GLContext SDL_GL_CreateContext(SDL_Window* const Window)
{
    BW_SDL_FUNCTION(SDL_GL_CreateContext);
    return Real ? Real(Window) : nullptr;
}

int SDL_GL_MakeCurrent(SDL_Window* const Window, const SDL_GLContext Context)
{
    BW_SDL_FUNCTION(SDL_GL_MakeCurrent);
    return Real ? Real(Window, Context) : -1;
}

int SDL_GL_SetSwapInterval(const int Interval)
{
    BW_SDL_FUNCTION(SDL_GL_SetSwapInterval);
    return Real ? Real(Interval) : -1;
}

void SDL_GL_GetDrawableSize(SDL_Window* const Window, int* const Width, int* const Height)
{
    BW_SDL_FUNCTION(SDL_GL_GetDrawableSize);
    if (Real)
    {
        Real(Window, Width, Height);
    }
}

void SDL_GL_SwapWindow(SDL_Window* const Window)
{
    BW_SDL_FUNCTION(SDL_GL_SwapWindow);
    if (Real)
    {
        Real(Window);
    }
}

void SDL_GL_DeleteContext(const SDL_GLContext Context)
{
    BW_SDL_FUNCTION(SDL_GL_DeleteContext);
    if (Real)
    {
        Real(Context);
    }
}

void SDL_StartTextInput()
{
    BW_SDL_FUNCTION(SDL_StartTextInput);
    if (Real)
    {
        Real();
    }
}

void SDL_StopTextInput()
{
    BW_SDL_FUNCTION(SDL_StopTextInput);
    if (Real)
    {
        Real();
    }
}

int SDL_PollEvent(SDL_Event* const Event)
{
    BW_SDL_FUNCTION(SDL_PollEvent);
    return Real ? Real(Event) : 0;
}

int SDL_PushEvent(SDL_Event* const Event)
{
    BW_SDL_FUNCTION(SDL_PushEvent);
    return Real ? Real(Event) : -1;
}

void SDL_FlushEvents(const Uint32 MinType, const Uint32 MaxType)
{
    BW_SDL_FUNCTION(SDL_FlushEvents);
    if (Real)
    {
        Real(MinType, MaxType);
    }
}

SDL_Cursor* SDL_CreateSystemCursor(const SDL_SystemCursor Id)
{
    BW_SDL_FUNCTION(SDL_CreateSystemCursor);
    return Real ? Real(Id) : nullptr;
}

void SDL_SetCursor(SDL_Cursor* const Cursor)
{
    BW_SDL_FUNCTION(SDL_SetCursor);
    if (Real)
    {
        Real(Cursor);
    }
}

void SDL_FreeCursor(SDL_Cursor* const Cursor)
{
    BW_SDL_FUNCTION(SDL_FreeCursor);
    if (Real)
    {
        Real(Cursor);
    }
}

int SDL_ShowCursor(const int Toggle)
{
    BW_SDL_FUNCTION(SDL_ShowCursor);
    return Real ? Real(Toggle) : -1;
}

int SDL_CaptureMouse(const SDL_bool bEnabled)
{
    BW_SDL_FUNCTION(SDL_CaptureMouse);
    return Real ? Real(bEnabled) : -1;
}

SDL_AudioDeviceID SDL_OpenAudioDevice(const char* const Device, const int bCapture, const SDL_AudioSpec* const Desired,
                                      SDL_AudioSpec* const Obtained, const int AllowedChanges)
{
    BW_SDL_FUNCTION(SDL_OpenAudioDevice);
    return Real ? Real(Device, bCapture, Desired, Obtained, AllowedChanges) : 0;
}

void SDL_PauseAudioDevice(const SDL_AudioDeviceID Device, const int bPause)
{
    BW_SDL_FUNCTION(SDL_PauseAudioDevice);
    if (Real)
    {
        Real(Device, bPause);
    }
}

void SDL_CloseAudioDevice(const SDL_AudioDeviceID Device)
{
    BW_SDL_FUNCTION(SDL_CloseAudioDevice);
    if (Real)
    {
        Real(Device);
    }
}

const char* SDL_GetCurrentAudioDriver()
{
    BW_SDL_FUNCTION(SDL_GetCurrentAudioDriver);
    return Real ? Real() : nullptr;
}

#undef BW_SDL_FUNCTION
