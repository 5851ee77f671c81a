#include "Theme/BwThemeLoadLog.h"

#include "HAL/PlatformTime.h"
#include "Log/OutputDeviceRedirector.h"

FBwThemeLoadLog::FBwThemeLoadLog() : StartTime(FPlatformTime::Seconds())
{
    FOutputDeviceRedirector::Get().AddOutputDevice(this);
    bAttached = true;
}

FBwThemeLoadLog::~FBwThemeLoadLog()
{
    if (bAttached)
    {
        FOutputDeviceRedirector::Get().RemoveOutputDevice(this);
    }
}

void FBwThemeLoadLog::Serialize(const char* const Message, const ELogVerbosity Verbosity, const char* const Category)
{
    if (Verbosity != ELogVerbosity::Fatal && Verbosity != ELogVerbosity::Error && Verbosity != ELogVerbosity::Warning)
    {
        return;
    }
    const std::lock_guard<std::mutex> Guard(Lock);
    if (static_cast<int32>(Lines.size()) >= MaxLines)
    {
        ++DroppedLines;
        return;
    }
    Lines.push_back(FString::Printf("%s %s: %s", Category ? Category : "",
                                    Verbosity == ELogVerbosity::Warning ? "warning" : "error", Message ? Message : ""));
}

void FBwThemeLoadLog::AddUnloadedAsset(const FString& Path)
{
    const std::lock_guard<std::mutex> Guard(Lock);
    UnloadedAssets.push_back(Path);
}

void FBwThemeLoadLog::SetFolderTheme(FFolderTheme FolderTheme)
{
    const std::lock_guard<std::mutex> Guard(Lock);
    bFolderTheme = true;
    Folder = std::move(FolderTheme);
}

TArray<FString> FBwThemeLoadLog::GetLines() const
{
    const std::lock_guard<std::mutex> Guard(Lock);
    return Lines;
}

int32 FBwThemeLoadLog::GetDroppedLines() const
{
    const std::lock_guard<std::mutex> Guard(Lock);
    return DroppedLines;
}

TArray<FString> FBwThemeLoadLog::GetUnloadedAssets() const
{
    const std::lock_guard<std::mutex> Guard(Lock);
    return UnloadedAssets;
}
