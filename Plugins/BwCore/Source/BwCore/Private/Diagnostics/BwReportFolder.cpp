/*
 * Does the file work behind reports: copying the end of a file, reducing names to a small
 * character set, finding the newest match and keeping the reports folder from growing without end.
 * The folder's path comes from BwReportsFolder alone, so the waiting screenshot and the pruning
 * refer to the same place.
 */
#include "Diagnostics/BwReportFolder.h"

#include "Containers/Containers.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Serialization/Archive.h"

#include <algorithm>

namespace BwReportFolderPrivate
{
constexpr int32 MaxSafeNameChars = 80;
constexpr int32 KeptReportFolders = 20;
} // namespace BwReportFolderPrivate

bool BwReadFileTail(const FString& Source, const FString& Destination, const int64 Limit)
{
    const TUniquePtr<FArchive> Reader =
        IFileManager::Get().CreateFileReader(Source, FILEREAD_AllowWrite | FILEREAD_Silent);
    if (!Reader)
    {
        return false;
    }
    const int64 Size = Reader->TotalSize();
    // With 10 bytes and a limit of 4, the last 4 are read from offset 6. A negative limit counts
    // as 0. The size is taken once, so bytes appended later are left out.
    const int64 Count = std::clamp<int64>(Size, 0, std::max<int64>(Limit, 0));
    TArray<uint8> Bytes(static_cast<size_t>(Count));
    Reader->Seek(Size - Count);
    Reader->Serialize(Bytes.data(), Count);
    // Tested before saving, so a failed read doesn't replace Destination with incomplete data.
    if (Reader->IsError())
    {
        return false;
    }
    return FFileHelper::SaveArrayToFile(Bytes, Destination, FILEWRITE_Silent);
}

FString BwSafeReportFileName(const FString& FileName)
{
    const FString Base = FPaths::GetBaseFilename(FileName);
    // The dot is kept because the list below has it. Lower case lets ".LOG" pass as ".log".
    FString Extension = FPaths::GetExtension(FileName, true).ToLower();
    static const char* const Kept[] = {".log", ".jsonl", ".json", ".txt", ".png"};
    if (std::none_of(std::begin(Kept), std::end(Kept), [&Extension](const char* Kind) { return Extension == Kind; }))
    {
        Extension = ".txt";
    }
    FString Safe;
    for (int32 Index = 0; Index < Base.Len(); ++Index)
    {
        const char Character = Base[Index];
        const bool bKept = (Character >= 'a' && Character <= 'z') || (Character >= 'A' && Character <= 'Z') ||
                           (Character >= '0' && Character <= '9') || Character == '_';
        // Works byte by byte, so a two-byte UTF-8 character becomes two dashes. Dots in the base
        // go as well: "my.run.log" becomes "my-run.log".
        Safe.AppendChar(bKept ? Character : '-');
    }
    // The limit covers the extension: ".jsonl" leaves 74 characters for the base.
    Safe = Safe.Left(BwReportFolderPrivate::MaxSafeNameChars - Extension.Len());
    return (Safe.IsEmpty() ? FString("file") : Safe) + Extension;
}

FString BwFindNewestFile(const FString& Folder, const FString& Wildcard)
{
    TArray<FString> Names;
    IFileManager::Get().FindFiles(Names, FPaths::Combine(Folder, Wildcard), true, false);
    FString Newest;
    FDateTime NewestTime;
    for (const FString& Name : Names)
    {
        const FString Path = FPaths::Combine(Folder, Name);
        const FDateTime Time = IFileManager::Get().GetTimeStamp(Path);
        // A file without a valid time is passed over. The strict comparison keeps the first one
        // listed on a tie.
        if (Time.GetTicks() > 0 && (Newest.IsEmpty() || Time > NewestTime))
        {
            Newest = Path;
            NewestTime = Time;
        }
    }
    return Newest;
}

FString BwReportsFolder()
{
    return FPaths::ConvertRelativePathToFull(FPaths::Combine(FPaths::ProjectSavedDir(), "Reports"));
}

FString BwPendingScreenshotPath()
{
    return FPaths::Combine(BwReportsFolder(), "pending-screenshot.png");
}

void BwPruneReportFolders()
{
    TArray<FString> Names;
    // Lists folders only, so the waiting screenshot is neither counted nor deleted.
    IFileManager::Get().FindFiles(Names, FPaths::Combine(BwReportsFolder(), "*"), false, true);
    if (static_cast<int32>(Names.size()) <= BwReportFolderPrivate::KeptReportFolders)
    {
        return;
    }
    std::sort(Names.begin(), Names.end(),
              [](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::IgnoreCase) < 0; });
    // Of 25 folders, the first 5 in name order are deleted with their contents.
    const size_t Extra = Names.size() - BwReportFolderPrivate::KeptReportFolders;
    for (size_t Index = 0; Index < Extra; ++Index)
    {
        IFileManager::Get().DeleteDirectory(FPaths::Combine(BwReportsFolder(), Names[Index]), false, true);
    }
}
