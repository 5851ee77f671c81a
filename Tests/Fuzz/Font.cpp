// Font files of folder themes: the check before the game takes a font either refuses it with a reason or takes
// it, and a font it takes has a table directory inside the file.
#include "BwFuzz.h"
#include "Theme/Folder/BwFontCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    BwFuzz::FInput Input(Data, Size);
    const TArray<uint8> Bytes = Input.TakeRestBytes();
    FString Reason;
    const bool bTaken = BwCheckUntrustedFont(Bytes, Reason);
    BW_FUZZ_CHECK(bTaken == Reason.IsEmpty(), "taken %d with the reason \"%s\"", bTaken ? 1 : 0, *Reason);
    if (bTaken)
    {
        const size_t Tables = (static_cast<size_t>(Bytes[4]) << 8) | Bytes[5];
        BW_FUZZ_CHECK(12 + Tables * 16 <= Bytes.size(), "a directory of %zu tables in %zu bytes was taken", Tables,
                      Bytes.size());
    }
    return 0;
}
