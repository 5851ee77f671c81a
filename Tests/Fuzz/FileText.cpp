// The text of a file's bytes (every config, JSON and map file is read this way): a byte-order mark is
// dropped and UTF-16 becomes UTF-8. Loading the file gives the same text, and the text read as bytes again is
// the same text.
#include "BwFuzz.h"
#include "Files/FileHelper.h"
#include "Files/Paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const FString Text = FFileHelper::BytesToString(Data, static_cast<int64>(Size));
    const FString Filename = FPaths::Combine(BwFuzz::GetFuzzContentDir(), "Input.txt");
    BW_FUZZ_CHECK(FFileHelper::SaveArrayToFile(TArray<uint8>(Data, Data + Size), Filename), "couldn't write %s",
                  *Filename);
    FString Loaded;
    BW_FUZZ_CHECK(FFileHelper::LoadFileToString(Loaded, Filename) && Loaded.Equals(Text, ESearchCase::CaseSensitive),
                  "the file's text differs from its bytes' text");
    // A text that begins like a mark was made from one that had a mark before it.
    const std::string& Bytes = Text.ToStdString();
    const bool bLooksMarked =
        Bytes.rfind("\xEF\xBB\xBF", 0) == 0 || Bytes.rfind("\xFF\xFE", 0) == 0 || Bytes.rfind("\xFE\xFF", 0) == 0;
    if (!bLooksMarked)
    {
        const FString Again =
            FFileHelper::BytesToString(reinterpret_cast<const uint8*>(Bytes.data()), static_cast<int64>(Bytes.size()));
        BW_FUZZ_CHECK(Again.Equals(Text, ESearchCase::CaseSensitive), "the text read as bytes again differs");
    }
    return 0;
}
