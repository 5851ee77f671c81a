/*
 * Holds one screenshot request in a function-local static that the static methods share.
 * RequestScreenshot settles the final path at once and overwrites whatever was pending; the taker
 * reads the three getters and then calls Reset, which clears the request and tells the listeners.
 */
#include "Engine/ScreenshotRequest.h"

#include "Files/Paths.h"

namespace BwScreenshotRequestPrivate
{
constexpr int32 MaxNumberedFiles = 100000;
} // namespace BwScreenshotRequestPrivate

struct FScreenshotRequest::FPending
{
    FString Filename;
    bool bIsScreenshotRequested = false;
    bool bShowUI = false;
};

FScreenshotRequest::FPending& FScreenshotRequest::GetPending()
{
    static FPending Pending;
    return Pending;
}

bool FScreenshotRequest::IsScreenshotRequested()
{
    return GetPending().bIsScreenshotRequested;
}

const FString& FScreenshotRequest::GetFilename()
{
    return GetPending().Filename;
}

bool FScreenshotRequest::ShouldShowUI()
{
    return GetPending().bShowUI;
}

void FScreenshotRequest::RequestScreenshot(const FString& InFilename, const bool bInShowUI,
                                           const bool bAddFilenameSuffix)
{
    FString Path = InFilename.IsEmpty() ? FString("ScreenShot") : InFilename;
    if (FPaths::GetPath(Path).IsEmpty())
    {
        Path = FPaths::Combine(FPaths::ScreenShotDir(), Path);
    }
    const bool bNumbered = InFilename.IsEmpty() || bAddFilenameSuffix;
    // The ending is cut off first so that a number can go before it: "Shot.png" with the suffix
    // asked for becomes "Shot00000.png" when that is free.
    if (Path.EndsWith(".png"))
    {
        Path = Path.LeftChop(4);
    }
    FPending& Pending = GetPending();
    Pending.Filename = bNumbered ? MakeNumberedFilename(Path) : Path + ".png";
    Pending.bShowUI = bInShowUI;
    Pending.bIsScreenshotRequested = true;
}

void FScreenshotRequest::Reset()
{
    // Cleared before the broadcast, so a listener can ask for the next screenshot without having
    // it wiped.
    GetPending() = FPending();
    OnScreenshotProcessed().Broadcast();
}

FSimpleMulticastDelegate& FScreenshotRequest::OnScreenshotProcessed()
{
    static FSimpleMulticastDelegate Processed;
    return Processed;
}

FString FScreenshotRequest::MakeNumberedFilename(const FString& BasePath)
{
    FString Candidate;
    for (int32 Number = 0; Number < BwScreenshotRequestPrivate::MaxNumberedFiles; ++Number)
    {
        Candidate = FString::Printf("%s%05d.png", *BasePath, Number);
        // This looks at the disk without reserving the name: until the file is written, another
        // call gets the same one.
        if (!FPaths::FileExists(Candidate))
        {
            break;
        }
    }
    return Candidate;
}
