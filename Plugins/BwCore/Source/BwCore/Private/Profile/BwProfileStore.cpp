#include "Profile/BwProfileStore.h"

#include "Async/TaskPool.h"
#include "BwLog.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Hash/Crc.h"
#include "Misc/App.h"
#include "Profile/BwPlayerNotices.h"
#include "SaveGame/SaveGame.h"
#include "SaveGame/SaveGameSerializer.h"
#include "SaveGame/SaveGameSlots.h"
#include "Time/DateTime.h"
#include "Time/Timespan.h"
#include "UObject/Class.h"
#include "UObject/ObjectGlobals.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>

namespace BwProfileStorePrivate
{
// Where in a slot file the class's path must stand: the engine's header names it well before this.
constexpr int64 ClassPathWindow = 4096;
// The shortest file that holds the tag and anything after it.
constexpr int64 MinSlotBytes = 8;
// A sidecar is one short line; anything longer is not one this game wrote.
constexpr int64 MaxSidecarBytes = 64;

TSharedRef<FBwProfileStore>& Instance()
{
    static TSharedRef<FBwProfileStore> Store = MakeShared<FBwFileProfileStore>();
    return Store;
}

// A slot file's name beside the slot's own: "S" followed by the ending.
FString SiblingPath(const FString& SlotName, const FString& Ending)
{
    const FString SlotPath = FBwProfileStore::SavePath(SlotName);
    return SlotPath.IsEmpty() ? FString() : FPaths::Combine(FPaths::GetPath(SlotPath), SlotName + Ending);
}

bool HoldsClassPath(const TArray<uint8>& Bytes, const FString& ClassPath)
{
    const int64 Window = std::min<int64>(static_cast<int64>(Bytes.size()), ClassPathWindow);
    const auto First = Bytes.begin() + 4;
    const auto Last = Bytes.begin() + Window;
    return !ClassPath.IsEmpty() &&
           std::search(First, Last, ClassPath.ToStdString().begin(), ClassPath.ToStdString().end()) != Last;
}

// The sidecar's text, trimmed. False when there is no sidecar to read; a sidecar too long to be one reads as
// a text that matches nothing.
bool ReadSidecar(const FString& SidecarPath, FString& OutText)
{
    const int64 Size = IFileManager::Get().FileSize(SidecarPath);
    if (Size < 0)
    {
        return false;
    }
    if (Size > MaxSidecarBytes)
    {
        OutText = "(not a sidecar)";
        return true;
    }
    if (!FFileHelper::LoadFileToString(OutText, SidecarPath, FILEREAD_Silent, MaxSidecarBytes))
    {
        return false;
    }
    OutText.TrimStartAndEndInline();
    return true;
}

// Modification times decide whether a sidecar is older than its file, and the clock that stamps files may
// tick coarsely (a few milliseconds) or step back. The store keeps the order it relies on itself: a file
// written after a sidecar is stamped later than it, and a sidecar written for a file no earlier than it.
void StampAfter(const FString& Path, const FString& EarlierPath)
{
    IFileManager& Files = IFileManager::Get();
    if (!Files.FileExists(EarlierPath))
    {
        return;
    }
    const FDateTime Earlier = Files.GetTimeStamp(EarlierPath);
    if (Files.GetTimeStamp(Path) <= Earlier)
    {
        Files.SetTimeStamp(Path, Earlier + FTimespan(1));
    }
}

void StampNoEarlierThan(const FString& Path, const FString& OtherPath)
{
    IFileManager& Files = IFileManager::Get();
    const FDateTime Other = Files.GetTimeStamp(OtherPath);
    if (Files.GetTimeStamp(Path) < Other)
    {
        Files.SetTimeStamp(Path, Other);
    }
}

// A copy that only counts once its bytes are on the disk.
// The copy is made beside the destination and takes its name whole, so a crash mid-copy leaves the old backup,
// never half of a new one.
bool CopyDurably(const FString& Dest, const FString& Source)
{
    IFileManager& Files = IFileManager::Get();
    // A slot file's bytes were flushed before it took its name, and nothing writes one in place: a second name
    // for them (a link) is as durable a backup as a flushed copy, with no copy and no flush. The folder's flush
    // after the save records the name; the next save's move parts the two names.
    if (Files.Link(Dest, Source))
    {
        return true;
    }
    const FString Partial = Dest + ".tmp";
    return Files.Copy(Partial, Source, true, true) && Files.FlushFile(Partial) && Files.Move(Dest, Partial, true, true);
}

void WarnOfInvalidSlotName(const FString& SlotName)
{
    UE_LOG(LogBwCore, Warning, "\"%s\" names no save slot: a slot's name is a plain file name.", *SlotName);
}

FString MakeRecoveryNotice(const FString& SlotName, const bool bRecovered, const FString& Note)
{
    const FString What = FBwProfileStore::DescribeSlot(SlotName);
    return bRecovered ? FString::Printf("Your saved %s couldn't be read, so its last good copy was loaded (the "
                                        "unreadable file is %s).",
                                        *What, *Note)
                      : FString::Printf("Your saved %s couldn't be read and has no good copy to fall back on, so "
                                        "it starts fresh (the unreadable file is %s).",
                                        *What, *Note);
}

// Moves an unreadable slot file out of the way, never over another file; the note says where it went.
FString SetAside(const FString& SlotName, const FString& SlotPath)
{
    const FString AsideName =
        FString::Printf("%s.unreadable-%s.sav", *SlotName, *FDateTime::UtcNow().ToString("%Y%m%d-%H%M%S"));
    const FString AsidePath = FPaths::Combine(FPaths::GetPath(SlotPath), AsideName);
    const bool bMoved = IFileManager::Get().Move(AsidePath, SlotPath, false, false);
    if (bMoved)
    {
        IFileManager::Get().FlushDirectory(FPaths::GetPath(SlotPath));
    }
    return bMoved ? FString::Printf("kept as %s", *AsideName) : FString("left where it was");
}

// The files of one slot. Named on the game thread, as the names follow the command line.
struct FSlotFiles
{
    FString Slot;
    FString Temp;
    FString Sidecar;
    FString Backup;
    FString Folder;
};

FSlotFiles NameSlotFiles(const FString& SlotName)
{
    const FString SlotPath = FBwProfileStore::SavePath(SlotName);
    return {SlotPath, SlotPath + ".tmp", FBwProfileStore::ChecksumPath(SlotName), FBwProfileStore::BackupPath(SlotName),
            FPaths::GetPath(SlotPath)};
}

// A save's file steps, on whichever thread writes: the new bytes beside the slot, the backup, the move into
// place, the sidecar. bCurrentIsGood says whether the slot's file, as it stands, reads back whole. True when the
// slot holds the bytes; each failure is logged. Without bFlushFolderAfter the caller owes the folder a flush:
// the slot's own move is on the disk before its sidecar's, and only the names of the sidecar and a first backup,
// each whole already, wait for it.
bool WriteSlotFiles(const FString& SlotName, const FSlotFiles& Paths, const TArray<uint8>& Bytes,
                    const bool bCurrentIsGood, const bool bFlushFolderAfter = true)
{
    IFileManager& Files = IFileManager::Get();
    // The new bytes are on the disk before they take the slot's name, or a power cut could leave the name on
    // an empty file.
    if (!FFileHelper::SaveArrayToFile(Bytes, Paths.Temp) || !Files.FlushFile(Paths.Temp))
    {
        UE_LOG(LogBwCore, Warning, "Couldn't write %s.", *Paths.Temp);
        return false;
    }
    StampAfter(Paths.Temp, Paths.Sidecar);
    if (bCurrentIsGood && !CopyDurably(Paths.Backup, Paths.Slot))
    {
        UE_LOG(LogBwCore, Warning, "Couldn't back up %s before saving it.", *SlotName);
    }
    if (!Files.Move(Paths.Slot, Paths.Temp, true, true))
    {
        UE_LOG(LogBwCore, Warning, "Couldn't move the new %s into place (it stays as %s).", *SlotName, *Paths.Temp);
        return false;
    }
    Files.FlushDirectory(Paths.Folder);

    if (!FFileHelper::SaveStringToFile(FBwProfileStore::ChecksumText(Bytes), Paths.Sidecar))
    {
        UE_LOG(LogBwCore, Warning, "Couldn't write the checksum of %s.", *SlotName);
    }
    else
    {
        StampNoEarlierThan(Paths.Sidecar, Paths.Slot);
        Files.FlushFile(Paths.Sidecar);
    }
    if (!bCurrentIsGood && !CopyDurably(Paths.Backup, Paths.Slot))
    {
        UE_LOG(LogBwCore, Warning, "Couldn't write the first backup of %s.", *SlotName);
    }
    if (bFlushFolderAfter)
    {
        Files.FlushDirectory(Paths.Folder);
    }
    return true;
}

// A slot that couldn't be written stays noted as lost to the run until a later save of it succeeds.
void NoteSaveOutcome(const FString& SlotName, const bool bWritten)
{
    const FString Key = "save slot " + SlotName;
    if (bWritten)
    {
        ForgetLostOutput(Key);
        return;
    }
    NoteLostOutput(Key, FString::Printf("the save slot %s", *SlotName));
}

// One save handed to the background: its bytes and files, and, when no earlier write of the slot was still
// waiting, whether the slot's file read back whole when the save was made.
struct FSlotWrite
{
    FString SlotName;
    FSlotFiles Paths;
    TArray<uint8> Bytes;
    std::optional<bool> bCheckedGood;
};

// The saves left to a worker. One pool task at a time writes them, in the order they came, so a slot's saves
// follow one another as they would on the game thread. Three things a busy disk makes worth their lines: a save
// with a newer one of its slot waiting behind it is passed over, as the newer one holds what it held; a save of
// the bytes the slot's file holds already writes nothing; and the flush of a folder after a write waits until no
// write is waiting, so that writes that come together share it.
class FBackgroundWrites
{
public:
    static FBackgroundWrites& Get()
    {
        static FBackgroundWrites Writes;
        return Writes;
    }
    ~FBackgroundWrites() { Finish(); }

    // Whether the slot's file stands as its last write left it: no write of it is waiting or running.
    bool IsSettled(const FString& SlotPath)
    {
        std::lock_guard<std::mutex> Lock(Mutex);
        return Pending.find(SlotPath.ToStdString()) == Pending.end();
    }

    // The bytes of the slot's newest write that is waiting or running, which its file will hold: false when
    // there is none.
    bool GetComingBytes(const FString& SlotPath, TArray<uint8>& OutBytes)
    {
        std::lock_guard<std::mutex> Lock(Mutex);
        const auto Entry = Pending.find(SlotPath.ToStdString());
        if (Entry == Pending.end())
        {
            return false;
        }
        OutBytes = Entry->second.Newest;
        return true;
    }

    void Queue(FSlotWrite Write)
    {
        bool bStartWriter = false;
        {
            std::lock_guard<std::mutex> Lock(Mutex);
            FPendingSlot& Slot = Pending[Write.Paths.Slot.ToStdString()];
            ++Slot.Writes;
            Slot.Newest = Write.Bytes;
            Waiting.push_back(std::move(Write));
            bStartWriter = !bWriting;
            bWriting = true;
        }
        if (bStartWriter)
        {
            FTaskPool::Get().Enqueue([this] { WriteAll(); });
        }
    }

    void Finish()
    {
        std::unique_lock<std::mutex> Lock(Mutex);
        Idle.wait(Lock, [this] { return !bWriting; });
    }

    bool bOn = false;

private:
    // What the writer knows of a slot's file: whether it reads back whole, and the bytes its last write here
    // left in it (none before the first).
    struct FSlotRecord
    {
        bool bGood = false;
        TArray<uint8> Written;
    };

    // The next write to make, whether a newer write of its slot waits behind it and whether any write waits
    // after it; false when none waits.
    bool TakeNext(FSlotWrite& OutWrite, bool& bOutSuperseded, bool& bOutMoreWaiting)
    {
        std::lock_guard<std::mutex> Lock(Mutex);
        if (Waiting.empty())
        {
            return false;
        }
        OutWrite = std::move(Waiting.front());
        Waiting.pop_front();
        bOutSuperseded = Pending[OutWrite.Paths.Slot.ToStdString()].Writes > 1;
        bOutMoreWaiting = !Waiting.empty();
        return true;
    }

    // True when the writer stopped: nothing waits and every folder written has been flushed.
    bool StopWhenIdle()
    {
        if (!OwedFolders.empty())
        {
            FlushOwedFolders();
            return false;
        }
        std::lock_guard<std::mutex> Lock(Mutex);
        if (!Waiting.empty())
        {
            return false;
        }
        bWriting = false;
        Idle.notify_all();
        return true;
    }

    void FlushOwedFolders()
    {
        for (const std::string& Folder : std::exchange(OwedFolders, {}))
        {
            IFileManager::Get().FlushDirectory(FString(Folder));
        }
    }

    void WriteAll()
    {
        for (;;)
        {
            FSlotWrite Write;
            bool bSuperseded = false;
            bool bMoreWaiting = false;
            if (!TakeNext(Write, bSuperseded, bMoreWaiting))
            {
                if (StopWhenIdle())
                {
                    return;
                }
                continue;
            }
            // A passed-over save is noted with the newer one that holds its bytes.
            if (bSuperseded)
            {
                PassOver(Write);
            }
            else
            {
                NoteSaveOutcome(Write.SlotName, WriteOne(Write, !bMoreWaiting));
            }
            std::lock_guard<std::mutex> Lock(Mutex);
            const auto Entry = Pending.find(Write.Paths.Slot.ToStdString());
            if (Entry != Pending.end() && --Entry->second.Writes == 0)
            {
                Pending.erase(Entry);
            }
        }
    }

    // A check made when the save was made decides whether the slot's file reads back whole; a file that fails
    // it is no longer the one the last write here left.
    static void ApplyCheck(FSlotRecord& Record, const FSlotWrite& Write)
    {
        if (!Write.bCheckedGood)
        {
            return;
        }
        Record.bGood = *Write.bCheckedGood;
        if (!Record.bGood)
        {
            Record.Written.clear();
        }
    }

    // The check made with a passed-over save still tells the newer one what the slot's file holds.
    void PassOver(const FSlotWrite& Write) { ApplyCheck(Records[Write.Paths.Slot.ToStdString()], Write); }

    // A slot whose file was checked when the save was made goes by that check; one saved again before its
    // last write was done holds what that write left, or, where it failed, what stood before.
    bool WriteOne(const FSlotWrite& Write, const bool bFlushFolderAfter)
    {
        FSlotRecord& Record = Records[Write.Paths.Slot.ToStdString()];
        ApplyCheck(Record, Write);
        bool bCurrentIsGood = Record.bGood;
        if (!Record.Written.empty())
        {
            TArray<uint8> Current;
            const bool bAsLeft = FFileHelper::LoadFileToArray(Current, Write.Paths.Slot, FILEREAD_Silent,
                                                              FSaveGameSlots::MaxSlotBytes) &&
                                 Current == Record.Written;
            // The file, its sidecar and its backup stand as the write of these very bytes left them.
            if (bAsLeft && Current == Write.Bytes)
            {
                return true;
            }
            bCurrentIsGood = Write.bCheckedGood ? bCurrentIsGood : bAsLeft;
        }
        if (!WriteSlotFiles(Write.SlotName, Write.Paths, Write.Bytes, bCurrentIsGood, bFlushFolderAfter))
        {
            return false;
        }
        if (!bFlushFolderAfter)
        {
            OwedFolders.insert(Write.Paths.Folder.ToStdString());
        }
        Record = {true, Write.Bytes};
        return true;
    }

    std::mutex Mutex;
    std::condition_variable Idle;
    std::deque<FSlotWrite> Waiting;
    bool bWriting = false;
    // The writes waiting or running of a slot file, and the bytes of the newest of them.
    struct FPendingSlot
    {
        int32 Writes = 0;
        TArray<uint8> Newest;
    };
    std::map<std::string, FPendingSlot> Pending;
    // By slot file; only the writer reads and writes them.
    std::map<std::string, FSlotRecord> Records;
    // Folders whose last write left their flush to the end of the run; only the writer reads and writes them.
    std::set<std::string> OwedFolders;
};
} // namespace BwProfileStorePrivate

FBwProfileStore& FBwProfileStore::Get()
{
    return *BwProfileStorePrivate::Instance();
}

void FBwProfileStore::SetWritesInBackground(const bool bOn)
{
    BwProfileStorePrivate::FBackgroundWrites& Writes = BwProfileStorePrivate::FBackgroundWrites::Get();
    if (!bOn)
    {
        Writes.Finish();
    }
    Writes.bOn = bOn;
}

void FBwProfileStore::FinishWrites()
{
    BwProfileStorePrivate::FBackgroundWrites::Get().Finish();
}

bool FBwProfileStore::SaveAndWait(USaveGame* const SaveGame, const FString& SlotName)
{
    BwProfileStorePrivate::FBackgroundWrites& Writes = BwProfileStorePrivate::FBackgroundWrites::Get();
    const bool bWasOn = Writes.bOn;
    SetWritesInBackground(false);
    const bool bSaved = Get().Save(SaveGame, SlotName);
    Writes.bOn = bWasOn;
    return bSaved;
}

USaveGame* FBwProfileStore::LoadOrNew(const FString& SlotName, UClass* Class)
{
    USaveGame* const Loaded = Get().Load(SlotName, Class);
    if (Loaded && Loaded->IsA(Class))
    {
        return Loaded;
    }
    return NewObject<USaveGame>(nullptr, Class);
}

EBwSlotRead FBwProfileStore::ReadSlotFile(const FString& FilePath, const FString& SlotName, UClass* ExpectedClass,
                                          const bool bCheckChecksum, USaveGame*& OutObject)
{
    OutObject = nullptr;
    IFileManager& Files = IFileManager::Get();
    if (!Files.FileExists(FilePath))
    {
        return EBwSlotRead::Missing;
    }
    if (!ExpectedClass)
    {
        return EBwSlotRead::Unreadable;
    }
    const int64 Size = Files.FileSize(FilePath);
    TArray<uint8> Bytes;
    const auto Refuse = [&FilePath](const char* Why)
    {
        UE_LOG(LogBwCore, Log, "%s can't be read as a save: %s.", *FPaths::GetCleanFilename(FilePath), Why);
        return EBwSlotRead::Unreadable;
    };
    if (Size > FSaveGameSlots::MaxSlotBytes)
    {
        return Refuse("it is larger than any save");
    }
    if (!FFileHelper::LoadFileToArray(Bytes, FilePath, FILEREAD_Silent, FSaveGameSlots::MaxSlotBytes))
    {
        return Refuse("the file couldn't be read");
    }
    if (static_cast<int64>(Bytes.size()) < BwProfileStorePrivate::MinSlotBytes ||
        std::memcmp(Bytes.data(), FSaveGameSerializer::FileTypeTag, sizeof(FSaveGameSerializer::FileTypeTag)) != 0)
    {
        return Refuse("it isn't a save game");
    }
    if (!BwProfileStorePrivate::HoldsClassPath(Bytes, ExpectedClass->GetPathName()))
    {
        return Refuse("it is no save of this kind");
    }
    if (bCheckChecksum && !ChecksumHolds(Bytes, SlotName, FilePath))
    {
        return Refuse("its checksum doesn't match");
    }
    OutObject = FSaveGameSerializer::LoadFromMemory(Bytes);
    return OutObject && OutObject->IsA(ExpectedClass) ? EBwSlotRead::Loaded : EBwSlotRead::Unreadable;
}

bool FBwProfileStore::ChecksumHolds(const TArray<uint8>& Bytes, const FString& SlotName, const FString& FilePath)
{
    const FString SidecarPath = ChecksumPath(SlotName);
    FString Stored;
    if (SidecarPath.IsEmpty() || !BwProfileStorePrivate::ReadSidecar(SidecarPath, Stored))
    {
        return true;
    }
    if (ChecksumText(Bytes).Equals(Stored, ESearchCase::IgnoreCase))
    {
        return true;
    }
    IFileManager& Files = IFileManager::Get();
    if (Files.GetTimeStamp(SidecarPath) < Files.GetTimeStamp(FilePath))
    {
        UE_LOG(LogBwCore, Log, "%s was saved by another build after its checksum; reading it as it is.", *SlotName);
        return true;
    }
    return false;
}

FString FBwProfileStore::ChecksumText(const TArray<uint8>& Bytes)
{
    const int64 Count = static_cast<int64>(Bytes.size());
    return FString::Printf("%08x %d", FCrc::MemCrc32(Bytes.data(), Count), static_cast<int32>(Count));
}

FString FBwProfileStore::SavePath(const FString& SlotName)
{
    return FSaveGameSlots::GetSlotPath(SlotName);
}

FString FBwProfileStore::BackupPath(const FString& SlotName)
{
    return BwProfileStorePrivate::SiblingPath(SlotName, ".bak");
}

FString FBwProfileStore::ChecksumPath(const FString& SlotName)
{
    const FString SlotPath = SavePath(SlotName);
    return SlotPath.IsEmpty() ? FString() : SlotPath + ".sum";
}

bool FBwProfileStore::KeepCopy(const FString& SlotName, const FString& Tag)
{
    const FString CopyName = FString::Printf("%s.%s.sav", *SlotName, *Tag);
    const FString SlotPath = SavePath(SlotName);
    if (SlotPath.IsEmpty() || !FSaveGameSlots::IsValidSlotName(CopyName))
    {
        return false;
    }
    FinishWrites();
    IFileManager& Files = IFileManager::Get();
    const FString CopyPath = FPaths::Combine(FPaths::GetPath(SlotPath), CopyName);
    if (Files.FileExists(CopyPath))
    {
        return true;
    }
    if (!Files.FileExists(SlotPath))
    {
        return false;
    }
    if (!Files.Copy(CopyPath, SlotPath, true, false))
    {
        UE_LOG(LogBwCore, Warning, "Couldn't keep a copy of %s as %s.", *SlotName, *CopyName);
        return false;
    }
    Files.Copy(CopyPath + ".sum", ChecksumPath(SlotName), true, false);
    return true;
}

FString FBwProfileStore::DescribeSlot(const FString& SlotName)
{
    return SlotName.StartsWith("BwBestScores", ESearchCase::IgnoreCase)
               ? FString("scores")
               : FString("profile (skill tree and lifetime score)");
}

USaveGame* FBwFileProfileStore::Load(const FString& SlotName, UClass* ExpectedClass)
{
    const FString SlotPath = SavePath(SlotName);
    if (SlotPath.IsEmpty())
    {
        BwProfileStorePrivate::WarnOfInvalidSlotName(SlotName);
        return nullptr;
    }
    // Without a class to check against, nothing can be judged unreadable and set aside.
    if (!ExpectedClass)
    {
        return nullptr;
    }
    // A slot with writes still to come reads as their newest bytes, so that a load soon after a save doesn't
    // wait for the disk.
    if (TArray<uint8> Coming; BwProfileStorePrivate::FBackgroundWrites::Get().GetComingBytes(SlotPath, Coming))
    {
        USaveGame* const Saved = FSaveGameSerializer::LoadFromMemory(Coming);
        return Saved && Saved->IsA(ExpectedClass) ? Saved : nullptr;
    }
    USaveGame* Read = nullptr;
    const EBwSlotRead Outcome = ReadSlotFile(SlotPath, SlotName, ExpectedClass, true, Read);
    if (Outcome != EBwSlotRead::Unreadable)
    {
        return Outcome == EBwSlotRead::Loaded ? Read : nullptr;
    }
    const FString Note = BwProfileStorePrivate::SetAside(SlotName, SlotPath);
    USaveGame* FromBackup = nullptr;
    // Only an object of the slot's class may go back into the slot.
    USaveGame* const Result =
        ReadSlotFile(BackupPath(SlotName), SlotName, ExpectedClass, false, FromBackup) == EBwSlotRead::Loaded
            ? FromBackup
            : nullptr;
    const FString Notice = BwProfileStorePrivate::MakeRecoveryNotice(SlotName, Result != nullptr, Note);
    UE_LOG(LogBwCore, Warning, "%s", *Notice);
    BwPlayerNotices().push_back(FText::FromString(Notice));
    if (Result && !Save(Result, SlotName))
    {
        UE_LOG(LogBwCore, Warning, "Couldn't write %s back from its backup; it will be tried again at the next save.",
               *SlotName);
    }
    return Result;
}

bool FBwFileProfileStore::Save(USaveGame* SaveGame, const FString& SlotName)
{
    const bool bWritten = WriteSlot(SaveGame, SlotName);
    // A save left to the worker is noted there, once its files are written or have failed.
    if (!bWritten || !BwProfileStorePrivate::FBackgroundWrites::Get().bOn)
    {
        BwProfileStorePrivate::NoteSaveOutcome(SlotName, bWritten);
    }
    return bWritten;
}

bool FBwFileProfileStore::WriteSlot(USaveGame* SaveGame, const FString& SlotName)
{
    using namespace BwProfileStorePrivate;
    const FString SlotPath = SavePath(SlotName);
    if (SlotPath.IsEmpty())
    {
        WarnOfInvalidSlotName(SlotName);
        return false;
    }
    TArray<uint8> Bytes;
    if (!FSaveGameSerializer::SaveToMemory(SaveGame, Bytes))
    {
        UE_LOG(LogBwCore, Warning, "Couldn't serialise %s to save it.", *SlotName);
        return false;
    }
    FBackgroundWrites& Writes = FBackgroundWrites::Get();
    const bool bInBackground = Writes.bOn;
    // While an earlier write of the slot is still to come, its file is read once that write is done.
    std::optional<bool> bCurrentIsGood;
    if (!bInBackground || Writes.IsSettled(SlotPath))
    {
        USaveGame* Current = nullptr;
        bCurrentIsGood = ReadSlotFile(SlotPath, SlotName, SaveGame->GetClass(), true, Current) == EBwSlotRead::Loaded;
    }
    if (!bInBackground)
    {
        return WriteSlotFiles(SlotName, NameSlotFiles(SlotName), Bytes, *bCurrentIsGood);
    }
    Writes.Queue({SlotName, NameSlotFiles(SlotName), std::move(Bytes), bCurrentIsGood});
    return true;
}

FBwProfileStoreOverride::FBwProfileStoreOverride(TSharedRef<FBwProfileStore> Store)
    : Previous(std::exchange(BwProfileStorePrivate::Instance(), std::move(Store)))
{
}

FBwProfileStoreOverride::~FBwProfileStoreOverride()
{
    BwProfileStorePrivate::Instance() = std::move(Previous);
}
