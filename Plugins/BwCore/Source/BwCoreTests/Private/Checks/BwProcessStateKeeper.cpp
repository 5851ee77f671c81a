/*
 * Restores the saved folder by comparing it with an in-memory copy of its files, keyed by path.
 * The copy and the later comparison both list the folder through SavedFilePaths, so the same files
 * are left out both times.
 */
#include "Checks/BwProcessStateKeeper.h"

#include "BwLog.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Profile/BwProfileStore.h"

namespace BwProcessStateKeeperPrivate
{
// The saved folder's files, once the saves being written have landed: a save landing later would be neither kept
// nor put back.
TArray<FString> SavedFilePaths()
{
    FBwProfileStore::FinishWrites();
    TArray<FString> Paths;
    IFileManager::Get().FindFilesRecursive(Paths, FPaths::ProjectSavedDir(), "*", true, false, true);
    const FString LogDir = FPaths::ProjectLogDir();
    std::erase_if(Paths, [&LogDir](const FString& Path) { return !LogDir.IsEmpty() && Path.StartsWith(LogDir); });
    return Paths;
}
} // namespace BwProcessStateKeeperPrivate

FBwProcessStateKeeper::FBwProcessStateKeeper() : StatusCurve(BwGetStatusCurveOverride())
{
    for (const FString& Path : BwProcessStateKeeperPrivate::SavedFilePaths())
    {
        FFileHelper::LoadFileToArray(SavedFiles[Path], Path);
    }
}

void FBwProcessStateKeeper::PutBack() const
{
    BwSetStatusCurveOverride(StatusCurve);
    // Removal goes by path alone: a file known from the start stays here, and the loop below
    // judges its bytes.
    for (const FString& Path : BwProcessStateKeeperPrivate::SavedFilePaths())
    {
        if (SavedFiles.find(Path) == SavedFiles.end() && !IFileManager::Get().Delete(Path))
        {
            UE_LOG(LogBwCore, Warning, "%s can't be removed.", *Path);
        }
    }
    for (const auto& [Path, Bytes] : SavedFiles)
    {
        TArray<uint8> Now;
        // Writes only what is gone, unreadable or different, so an unchanged file isn't touched. A
        // failure is logged and the remaining files still get their turn.
        if ((!FFileHelper::LoadFileToArray(Now, Path) || Now != Bytes) && !FFileHelper::SaveArrayToFile(Bytes, Path))
        {
            UE_LOG(LogBwCore, Warning, "%s can't be written back.", *Path);
        }
    }
}
