#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

class UClass;
class USaveGame;

// What reading one slot file gave. Stored nowhere; the numbers are the ones the store's callers log.
enum class EBwSlotRead : uint8
{
    // No such file.
    Missing = 0,
    // Damaged, cut short, of another class, or failing its checksum.
    Unreadable = 1,
    Loaded = 2,
};

// The one reader and writer of every save-game slot. Beside each slot file S.sav in the saved folder's
// "SaveGames" it keeps a checksum sidecar S.sav.sum ("%08x %d": the CRC-32 and the length of S.sav) and a
// backup S.bak of the last S.sav that read back whole. A save goes to S.sav.tmp, is flushed to the disk and
// moved over S.sav, and the folder is flushed after, so a crash or a power cut leaves the old slot or the new
// one, never part of one. A load that finds S.sav unreadable sets it aside as S.unreadable-<UTC time>.sav,
// falls back on the backup, writes what it read back to the slot and leaves a notice for the player.
//
// Everything that saves or loads goes through Get(), on the game thread. With writes in the background (the
// game turns them on at start-up) a save makes its bytes on the game thread and leaves the file steps to a
// worker: the same files in the same order, saves of a slot one after another, so that a flush to the disk
// that waits on a busy disk stalls no frame. A save that a newer one of its slot overtakes while it waits is
// never written, one of the bytes the slot's file holds writes nothing, and writes that come together share
// their folder's last flush, which is made before the worker goes idle. A load of a slot with writes still to
// come reads their newest bytes; a kept copy and the process's shut-down wait for the writes.
class FBwProfileStore
{
public:
    virtual ~FBwProfileStore() = default;
    // The object the slot holds (of the expected class, or one derived from it), or null when the slot has no
    // file or neither the file nor its backup can be read. The caller checks the class of what it gets.
    virtual USaveGame* Load(const FString& SlotName, UClass* ExpectedClass) = 0;
    // True when S.sav holds the object's new bytes, also when only the sidecar or the backup could not be
    // written; false when the object could not be serialised or its file could not be written or moved into
    // place (the previous slot then stays as it was). With writes in the background, true once the bytes are
    // made and handed over: a write that fails then is logged and noted as lost output by the worker.
    virtual bool Save(USaveGame* SaveGame, const FString& SlotName) = 0;

    // The process-wide store: a file store, made on first use and kept until the process ends, unless an
    // FBwProfileStoreOverride stands in for it.
    static FBwProfileStore& Get();

    // Whether the file store's saves leave their file steps to a worker (off at first). Game thread only.
    static void SetWritesInBackground(bool bOn);
    // Waits until every save left to a worker has written its files or failed (and been logged and noted).
    static void FinishWrites();
    // Save, written before it returns even with writes in the background, for a caller that acts on the answer
    // (the score record, whose save decides whether scores may go).
    static bool SaveAndWait(USaveGame* SaveGame, const FString& SlotName);

    // The slot loaded through Get() when it holds an object of the class, otherwise a new object of the class in
    // the transient package. Never null for a save-game class.
    static USaveGame* LoadOrNew(const FString& SlotName, UClass* Class);

    // Reads one slot file with every check: the "GVAS" tag, the expected class's path near its start (a file of
    // another class is never deserialised), the sidecar when asked, then the engine's save-game reader. The
    // out-reference is null first and is set to whatever object the reader made.
    static EBwSlotRead ReadSlotFile(const FString& FilePath, const FString& SlotName, UClass* ExpectedClass,
                                    bool bCheckChecksum, USaveGame*& OutObject);
    // Whether the bytes pass the slot's sidecar: a slot without a readable sidecar passes, and so does one whose
    // sidecar is older than the file (written by a build that writes none, or a save stopped before its
    // sidecar), with a log line; a sidecar that disagrees and is not older fails.
    static bool ChecksumHolds(const TArray<uint8>& Bytes, const FString& SlotName, const FString& FilePath);
    // "%08x %d" of the bytes' CRC-32 and their count.
    static FString ChecksumText(const TArray<uint8>& Bytes);

    // The full paths of S.sav, S.bak and S.sav.sum; empty for a name that names no slot (one that could reach
    // another folder: see FSaveGameSlots::IsValidSlotName).
    static FString SavePath(const FString& SlotName);
    static FString BackupPath(const FString& SlotName);
    static FString ChecksumPath(const FString& SlotName);

    // Keeps a copy of S.sav and its sidecar as S.Tag.sav once: the first copy under a tag is kept for good.
    // True when the copy exists afterwards.
    static bool KeepCopy(const FString& SlotName, const FString& Tag);

    // The words that name the slot in a notice: "scores" or "profile (skill tree and lifetime score)".
    static FString DescribeSlot(const FString& SlotName);
};

// The store on the files of the saved folder. It holds no state: the files are its state.
class FBwFileProfileStore : public FBwProfileStore
{
public:
    USaveGame* Load(const FString& SlotName, UClass* ExpectedClass) override;
    // A slot that couldn't be written stays noted as lost to the run (NoteLostOutput) until a later save of it
    // succeeds.
    bool Save(USaveGame* SaveGame, const FString& SlotName) override;

private:
    bool WriteSlot(USaveGame* SaveGame, const FString& SlotName);
};

// Makes another store the process-wide one while it lives, and puts the previous one back after.
class FBwProfileStoreOverride
{
public:
    explicit FBwProfileStoreOverride(TSharedRef<FBwProfileStore> Store);
    ~FBwProfileStoreOverride();
    FBwProfileStoreOverride(const FBwProfileStoreOverride&) = delete;
    FBwProfileStoreOverride& operator=(const FBwProfileStoreOverride&) = delete;

private:
    TSharedRef<FBwProfileStore> Previous;
};
