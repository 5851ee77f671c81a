// Save-game bytes (slot files, the profile store): a save game read is written, and its bytes read back to a
// save game that writes the same bytes.
#include "SaveGame/SaveGame.h"
#include "BwFuzz.h"
#include "SaveGame/SaveGameSerializer.h"
#include "UObject/Class.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const TArray<uint8> Bytes(Data, Data + Size);
    if (USaveGame* const SaveGame = FSaveGameSerializer::LoadFromMemory(Bytes))
    {
        TArray<uint8> Written;
        BW_FUZZ_CHECK(FSaveGameSerializer::SaveToMemory(SaveGame, Written), "a %s read won't write",
                      *SaveGame->GetClass()->GetName());
        USaveGame* const Again = FSaveGameSerializer::LoadFromMemory(Written);
        BW_FUZZ_CHECK(Again != nullptr, "the %s written reads back refused", *SaveGame->GetClass()->GetName());
        TArray<uint8> Rewritten;
        BW_FUZZ_CHECK(FSaveGameSerializer::SaveToMemory(Again, Rewritten) && Rewritten == Written,
                      "the %s read back writes other bytes", *SaveGame->GetClass()->GetName());
        SaveGame->MarkAsGarbage();
        Again->MarkAsGarbage();
    }
    BwFuzz::CollectInputGarbage();
    return 0;
}
