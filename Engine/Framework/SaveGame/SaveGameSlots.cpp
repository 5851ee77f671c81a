/*
 * Maps slot names to files under the saved folder and moves save games between those files and
 * memory, leaving the byte format to FSaveGameSerializer. Each file operation first turns the name
 * into a path, and an empty path means that IsValidSlotName refused it. Saving, loading and
 * deleting warn about such a name, while DoesSaveGameExist just answers false.
 */
#include "SaveGame/SaveGameSlots.h"

#include "Assets/ContentLogs.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "SaveGame/SaveGameSerializer.h"

namespace BwSaveGameSlotsPrivate
{
FString GetValidSlotPath(const FString& SlotName)
{
    const FString Path = FSaveGameSlots::GetSlotPath(SlotName);
    if (Path.IsEmpty())
    {
        UE_LOG(LogSaveGame, Warning, "\"%s\" names no save game slot.", *SlotName);
    }
    return Path;
}
} // namespace BwSaveGameSlotsPrivate

bool FSaveGameSlots::IsValidSlotName(const FString& SlotName)
{
    // A single dot is refused only as the whole name, so "v1.2" is valid, but two dots in a row
    // are refused anywhere, as in "a..b".
    if (SlotName.IsEmpty() || SlotName.Len() > MaxSlotNameLength || SlotName == "." || SlotName.Contains(".."))
    {
        return false;
    }
    for (int32 Index = 0; Index < SlotName.Len(); ++Index)
    {
        const char Character = SlotName[Index];
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass for a control
        // character; as unsigned it is 195 and is accepted.
        if (Character == '/' || Character == '\\' || Character == ':' || static_cast<unsigned char>(Character) < 0x20)
        {
            return false;
        }
    }
    return true;
}

FString FSaveGameSlots::GetSlotPath(const FString& SlotName)
{
    if (!IsValidSlotName(SlotName))
    {
        return FString();
    }
    return FPaths::Combine(FPaths::ProjectSavedDir(), "SaveGames", SlotName + ".sav");
}

bool FSaveGameSlots::SaveGameToSlot(const USaveGame* SaveGame, const FString& SlotName)
{
    const FString Path = BwSaveGameSlotsPrivate::GetValidSlotPath(SlotName);
    TArray<uint8> Bytes;
    // The object is serialised before any file is touched, so one that can't be written leaves the
    // slot as it was.
    if (Path.IsEmpty() || !FSaveGameSerializer::SaveToMemory(SaveGame, Bytes))
    {
        return false;
    }
    const FString TempPath = Path + ".tmp";
    if (!FFileHelper::SaveArrayToFile(Bytes, TempPath) || !IFileManager::Get().Move(Path, TempPath, true, true))
    {
        // Either step may fail with the temporary file already on disk, so it is removed here.
        IFileManager::Get().Delete(TempPath, false, true, true);
        UE_LOG(LogSaveGame, Warning, "Couldn't write the save game slot %s (%s).", *SlotName, *Path);
        return false;
    }
    return true;
}

USaveGame* FSaveGameSlots::LoadGameFromSlot(const FString& SlotName)
{
    const FString Path = BwSaveGameSlotsPrivate::GetValidSlotPath(SlotName);
    if (Path.IsEmpty())
    {
        return nullptr;
    }
    const int64 Size = IFileManager::Get().FileSize(Path);
    // A negative size means there is no file. An empty slot is an ordinary answer, so it gets no
    // warning.
    if (Size < 0)
    {
        return nullptr;
    }
    TArray<uint8> Bytes;
    if (Size > MaxSlotBytes)
    {
        UE_LOG(LogSaveGame, Warning, "The save game slot %s is %lld bytes, more than the %lld a slot may have.",
               *SlotName, static_cast<long long>(Size), static_cast<long long>(MaxSlotBytes));
        return nullptr;
    }
    // The limit is passed to the read as well, since the file may have changed after its size was
    // taken.
    if (!FFileHelper::LoadFileToArray(Bytes, Path, FILEREAD_None, MaxSlotBytes))
    {
        UE_LOG(LogSaveGame, Warning, "Couldn't read the save game slot %s (%s).", *SlotName, *Path);
        return nullptr;
    }
    return FSaveGameSerializer::LoadFromMemory(Bytes);
}

bool FSaveGameSlots::DoesSaveGameExist(const FString& SlotName)
{
    const FString Path = GetSlotPath(SlotName);
    return !Path.IsEmpty() && IFileManager::Get().FileExists(Path);
}

bool FSaveGameSlots::DeleteGameInSlot(const FString& SlotName)
{
    const FString Path = BwSaveGameSlotsPrivate::GetValidSlotPath(SlotName);
    // The first flag doesn't require the file to exist, so deleting an empty slot succeeds.
    return !Path.IsEmpty() && IFileManager::Get().Delete(Path, false, true, true);
}
