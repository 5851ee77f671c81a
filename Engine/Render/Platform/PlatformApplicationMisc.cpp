/*
 * Copies and pastes text through SDL's clipboard when its video is up, and through a string held
 * in the process when it isn't. Each call makes that choice anew.
 */
#include "Platform/PlatformApplicationMisc.h"

#include "RenderLog.h"

#include <SDL2/SDL.h>

#include <cstring>

namespace BwPlatformApplicationMiscPrivate
{
FString& GetProcessClipboard()
{
    static FString Text;
    return Text;
}

bool HasSystemClipboard()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}
} // namespace BwPlatformApplicationMiscPrivate

void FPlatformApplicationMisc::ClipboardCopy(const FString& Text)
{
    using namespace BwPlatformApplicationMiscPrivate;
    // Kept in the process even when the system clipboard takes the text too.
    GetProcessClipboard() = Text;
    if (HasSystemClipboard() && SDL_SetClipboardText(*Text) != 0)
    {
        UE_LOG(LogRender, Warning, "Couldn't copy to the clipboard (%s).", SDL_GetError());
    }
}

void FPlatformApplicationMisc::ClipboardPaste(FString& OutText)
{
    using namespace BwPlatformApplicationMiscPrivate;
    if (!HasSystemClipboard())
    {
        OutText = GetProcessClipboard();
        return;
    }
    // SDL allocates this text and the caller owns it, hence the SDL_free once it has been copied
    // into OutText.
    char* const Text = SDL_GetClipboardText();
    if (!Text)
    {
        OutText.Empty();
        return;
    }
    // strnlen stops at the limit, so a longer text is cut to 1048576 bytes.
    OutText = FString(Text, static_cast<int32>(strnlen(Text, MaxClipboardBytes)));
    SDL_free(Text);
}
