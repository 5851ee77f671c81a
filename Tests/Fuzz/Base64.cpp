// Base64 (codes players paste, signed blobs): a text that decodes is the only text of its bytes, so encoding
// them gives it back; and any bytes encode to a text that decodes to them.
#include "Misc/Base64.h"
#include "BwFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const FString Text = BwFuzz::ToText(Data, Size);
    TArray<uint8> Bytes;
    if (FBase64::Decode(Text, Bytes))
    {
        BW_FUZZ_CHECK(FBase64::Encode(Bytes).Equals(Text, ESearchCase::CaseSensitive),
                      "\"%s\" decodes, but its bytes encode otherwise", *Text);
    }
    else
    {
        BW_FUZZ_CHECK(Bytes.empty(), "a refused text left decoded bytes");
    }
    const TArray<uint8> Raw(Data, Data + Size);
    TArray<uint8> Decoded;
    BW_FUZZ_CHECK(FBase64::Decode(FBase64::Encode(Raw), Decoded) && Decoded == Raw,
                  "%zu bytes encoded don't decode back", Size);
    return 0;
}
