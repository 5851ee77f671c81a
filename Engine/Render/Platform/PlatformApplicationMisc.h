#pragma once

#include "Text/String.h"

// The system clipboard, through SDL while its video runs (a window is open); without a window the text is kept
// for this process only, so that copy and paste still pair up in headless runs.
struct FPlatformApplicationMisc
{
    // Pasted text longer than this many bytes is cut there.
    static constexpr int32 MaxClipboardBytes = 1024 * 1024;

    static void ClipboardCopy(const FString& Text);
    static void ClipboardPaste(FString& OutText);
};
