/*
 * Appends each step's line to a file on disk, making the folder and moving a full file aside
 * first.
 */
#include "Online/BwOnlineLog.h"

#include "BwLog.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Online/BwOnlineLogRecord.h"
#include "Time/DateTime.h"
#include "Json/JsonObject.h"

namespace BwOnlineLogPrivate
{
// Process-wide: a log that can't be written is said once, not on every step.
bool bReportedWriteFailure = false;
} // namespace BwOnlineLogPrivate

FString BwOnlineLogPath()
{
    return FPaths::ConvertRelativePathToFull(FPaths::Combine(FPaths::ProjectSavedDir(), "Diagnostics", "online.jsonl"));
}

void BwAppendOnlineLog(const FString& Step, const FString& Outcome, const TSharedPtr<FJsonObject>& Details)
{
    const FString Path = BwOnlineLogPath();
    IFileManager& Files = IFileManager::Get();
    Files.MakeDirectory(FPaths::GetPath(Path), true);
    // The size is tested before the append, so a file can pass the limit by its last line and is
    // moved on the next call. The move replaces the earlier "online.old.jsonl", so at most two
    // files are kept.
    if (Files.FileSize(Path) > BwOnlineLogMaxBytes)
    {
        Files.Move(FPaths::Combine(FPaths::GetPath(Path), "online.old.jsonl"), Path, true);
    }
    const FString Line = BwMakeOnlineLogRecord(Step, Outcome, Details, FDateTime::UtcNow()) + "\n";
    if (FFileHelper::SaveStringToFile(Line, Path, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM,
                                      FILEWRITE_Append | FILEWRITE_Silent))
    {
        return;
    }
    // Nothing here clears the flag again, so a later failure stays silent even after successful
    // writes.
    if (!BwOnlineLogPrivate::bReportedWriteFailure)
    {
        BwOnlineLogPrivate::bReportedWriteFailure = true;
        UE_LOG(LogBwCore, Warning, "Online log: couldn't write to %s; its steps are only in the game's log this run.",
               *Path);
    }
}
