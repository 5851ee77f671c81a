#include "Engine/ScreenshotRequest.h"

#include "Files/Paths.h"

namespace BwScreenshotRequestPrivate
{
constexpr int32 MaxNumberedFiles = 100000;
} // namespace BwScreenshotRequestPrivate

void FScreenshotRequest::RequestScreenshot(const FString& InFilename, const bool bInShowUI,
                                           const bool bAddFilenameSuffix)
{
    FString Path = InFilename.IsEmpty() ? FString("ScreenShot") : InFilename;
    if (FPaths::GetPath(Path).IsEmpty())
    {
        Path = FPaths::Combine(FPaths::ScreenShotDir(), Path);
    }
    const bool bNumbered = InFilename.IsEmpty() || bAddFilenameSuffix;
    if (Path.EndsWith(".png"))
    {
        Path = Path.LeftChop(4);
    }
    Filename = bNumbered ? MakeNumberedFilename(Path) : Path + ".png";
    bShowUI = bInShowUI;
    bIsScreenshotRequested = true;
}

void FScreenshotRequest::Reset()
{
    bIsScreenshotRequested = false;
    Filename.Empty();
    bShowUI = false;
}

FString FScreenshotRequest::MakeNumberedFilename(const FString& BasePath)
{
    FString Candidate;
    for (int32 Number = 0; Number < BwScreenshotRequestPrivate::MaxNumberedFiles; ++Number)
    {
        Candidate = FString::Printf("%s%05d.png", *BasePath, Number);
        if (!FPaths::FileExists(Candidate))
        {
            break;
        }
    }
    return Candidate;
}
