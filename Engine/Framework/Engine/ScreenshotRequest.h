#pragma once

#include "Delegates/Delegate.h"
#include "Text/String.h"

// The engine's one pending screenshot: the game asks for it, the renderer takes it at the end of its next frame
// and writes the PNG, then the request is no longer pending. Only the latest request counts. Game thread only.
class FScreenshotRequest
{
public:
    // Asks for a picture of the game's window. A file name without a folder goes in the screenshot folder;
    // without a ".png" ending one is added; an empty one is the next free "ScreenShot%05d.png" there. With
    // bAddFilenameSuffix the next free five-digit number goes before the ending. With bShowUI the interface
    // layers over the HUD are in the picture; the HUD's canvas always is.
    static void RequestScreenshot(const FString& InFilename, bool bInShowUI, bool bAddFilenameSuffix);
    static void RequestScreenshot(bool bInShowUI) { RequestScreenshot(FString(), bInShowUI, false); }

    static bool IsScreenshotRequested();
    // The full path the picture goes to.
    static const FString& GetFilename();
    static bool ShouldShowUI();
    // The request is done with (the renderer wrote the picture, or failed to and said why); tells
    // OnScreenshotProcessed.
    static void Reset();
    // Raised each time a request is done with, so what was changed for the picture can be put back.
    static FSimpleMulticastDelegate& OnScreenshotProcessed();

    // The first "<Base>%05d.png" that doesn't exist, for the numbers 0 to 99999; the last when all are taken.
    static FString MakeNumberedFilename(const FString& BasePath);

private:
    struct FPending;
    static FPending& GetPending();
};
