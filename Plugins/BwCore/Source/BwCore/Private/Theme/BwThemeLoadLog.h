#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Log/Log.h"
#include "Text/String.h"

#include <mutex>

// The warnings and errors of one theme load, caught from the process's log while the load runs (the engine may
// log from any thread, so every list is under Lock), with the assets that didn't load and, for a folder theme,
// what its build used, skipped and didn't find. Each load ends in one report (BwWriteThemeLoadReport).
class FBwThemeLoadLog : public FOutputDevice
{
public:
    // A long load keeps its first lines and counts the rest, so its memory stays bounded.
    static constexpr int32 MaxLines = 200;
    // A report lists at most this many missing paths and, for a folder theme, this many files of each list, then
    // "... and N more"; its summary counts them all. A downloaded theme chooses how many paths it names.
    static constexpr int32 MaxListed = 200;

    // Starts listening to the process's log (when there is one).
    FBwThemeLoadLog();
    ~FBwThemeLoadLog() override;
    FBwThemeLoadLog(const FBwThemeLoadLog&) = delete;
    FBwThemeLoadLog& operator=(const FBwThemeLoadLog&) = delete;

    // Keeps fatal, error and warning lines as "<category> warning|error: <text>", the first MaxLines of them, each
    // text cut at 1 KiB (it may quote a downloaded theme's own words).
    void Serialize(const char* Message, ELogVerbosity Verbosity, const char* Category) override;
    bool CanBeUsedOnAnyThread() const override { return true; }
    bool CanBeUsedOnMultipleThreads() const override { return true; }
    // Stops listening; releasing the log does too.
    void Detach();

    // The path cut at 1 KiB, as a line is; past MaxListed paths only counted (MissingDropped).
    void AddMissing(const FString& Path);

    struct FSkippedFile
    {
        FString File;
        FString Why;
    };

    const double StartTime;
    bool bAttached = false;
    mutable std::mutex Lock;
    TArray<FString> Lines;
    int32 Dropped = 0;
    TArray<FString> Missing;
    int32 MissingDropped = 0;
    // Filled by the folder theme build, under Lock.
    bool bFolderTheme = false;
    FString FolderId;
    FString FolderBase;
    bool bDownloaded = false;
    TArray<FString> Used;
    TArray<FSkippedFile> Skipped;
    TArray<FString> NotSupplied;
};

// "Themes" in "Diagnostics" under the saved folder: one JSON report per theme load, the newest 30 kept, named
// "<yyyymmdd-hhmmss>_<name>.json" ("_2", "_3"... after the name for the next reports of that second).
FString BwThemeLoadReportFolder();

// Detaches the log, writes its report for the theme (a soft path as text, empty when none loaded) and logs the
// one-line summary with the file's path; the path written, empty when the file couldn't be written (a warning).
// Game thread; a log is reported once (callers take it out of the subsystem first).
FString BwWriteThemeLoadReport(FBwThemeLoadLog& Log, const FString& Theme, int32 Assets, bool bLoaded,
                               bool bHostChoice);
