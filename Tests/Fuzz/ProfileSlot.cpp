// A profile slot as the store finds it on the disk: the input's first line is the checksum sidecar, the rest the
// slot file. The store reads it with every check (the tag, the class, the sidecar, the save-game reader), and
// what it takes saves and loads again as a profile; what it can't take is set aside and never loaded.
#include "BwFuzz.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Profile/BwPlayerProfile.h"
#include "Profile/BwProfileStore.h"
#include "SaveGame/SaveGame.h"
#include "UObject/Class.h"

namespace BwFuzzProfileSlotPrivate
{
constexpr const char* SlotName = "FuzzProfile";

// Every file of the slot (the slot, its sidecar, its backup and what a refused load set aside), so the next
// input finds none.
void ClearSlotFolder()
{
    const FString Folder = FPaths::GetPath(FBwProfileStore::SavePath(SlotName));
    IFileManager::Get().DeleteDirectory(Folder, false, true);
}
} // namespace BwFuzzProfileSlotPrivate

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    using namespace BwFuzzProfileSlotPrivate;
    BwFuzz::FInput Input(Data, Size);
    const FString Sidecar = Input.TakeLine();
    const TArray<uint8> Slot = Input.TakeRestBytes();
    ClearSlotFolder();
    const FString SlotPath = FBwProfileStore::SavePath(SlotName);
    BW_FUZZ_CHECK(FFileHelper::SaveArrayToFile(Slot, SlotPath), "couldn't write %s", *SlotPath);
    // Written after the slot, so the store holds the slot to it rather than taking it for an older build's.
    BW_FUZZ_CHECK(FFileHelper::SaveStringToFile(Sidecar, FBwProfileStore::ChecksumPath(SlotName)),
                  "couldn't write the sidecar");

    UClass* const Class = UBwPlayerProfile::StaticClass();
    if (USaveGame* const Loaded = FBwProfileStore::Get().Load(SlotName, Class))
    {
        BW_FUZZ_CHECK(Loaded->IsA(Class), "the store gave a %s for a profile", *Loaded->GetClass()->GetName());
        BW_FUZZ_CHECK(FBwProfileStore::Get().Save(Loaded, SlotName), "a profile the store read won't save");
        USaveGame* const Again = FBwProfileStore::Get().Load(SlotName, Class);
        BW_FUZZ_CHECK(Again && Again->IsA(Class), "the profile saved loads back refused");
        Loaded->MarkAsGarbage();
        Again->MarkAsGarbage();
    }
    ClearSlotFolder();
    BwFuzz::CollectInputGarbage();
    return 0;
}
