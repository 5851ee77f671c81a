#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Log/Log.h"
#include "Text/String.h"

#include <mutex>

// The warnings and errors of one theme request, caught from the process's log while the request runs (the
// engine may log from any thread, so everything it holds is under its lock), with the assets that didn't load
// and, for a folder theme, what its build used, skipped and missed.
class FBwThemeLoadLog : public FOutputDevice
{
public:
    static constexpr int32 MaxLines = 200;

    // Starts listening to the process's log.
    FBwThemeLoadLog();
    ~FBwThemeLoadLog() override;
    FBwThemeLoadLog(const FBwThemeLoadLog&) = delete;
    FBwThemeLoadLog& operator=(const FBwThemeLoadLog&) = delete;

    // Keeps fatal, error and warning lines as "<category> warning|error: <text>", the first MaxLines of them.
    void Serialize(const char* Message, ELogVerbosity Verbosity, const char* Category) override;
    bool CanBeUsedOnAnyThread() const override { return true; }
    bool CanBeUsedOnMultipleThreads() const override { return true; }

    void AddUnloadedAsset(const FString& Path);
    struct FFolderTheme
    {
        FString Name;
        FString Folder;
        bool bDownloaded = false;
        TArray<FString> UsedFiles;
        TArray<FString> SkippedFiles;
        TArray<FString> MissingFiles;
    };
    void SetFolderTheme(FFolderTheme FolderTheme);

    // Copies, taken under the lock.
    TArray<FString> GetLines() const;
    int32 GetDroppedLines() const;
    TArray<FString> GetUnloadedAssets() const;
    double GetStartTime() const { return StartTime; }

private:
    const double StartTime;
    bool bAttached = false;
    mutable std::mutex Lock;
    TArray<FString> Lines;
    int32 DroppedLines = 0;
    TArray<FString> UnloadedAssets;
    bool bFolderTheme = false;
    FFolderTheme Folder;
};
