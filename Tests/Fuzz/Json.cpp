// JSON text (assets, maps, rules patches, HTTP bodies): what the reader accepts is written, condensed and
// pretty, and reads back to a value that writes the same text.
#include "BwFuzz.h"
#include "Json/JsonSerializer.h"

namespace BwFuzzJsonPrivate
{
// TFactory picks the layout, condensed or pretty. The writer it creates fills Text through the
// pointer, so Text has to outlive the Serialize call.
template <class TFactory>
FString Write(const TSharedPtr<FJsonValue>& Value)
{
    FString Text;
    BW_FUZZ_CHECK(FJsonSerializer::Serialize(Value, FString(), TFactory::Create(&Text)), "a value read won't write");
    return Text;
}

// The message is copied out whether or not the read succeeded, because the reader that holds it is
// gone once this returns.
bool Read(const FString& Text, TSharedPtr<FJsonValue>& OutValue, FString& OutError)
{
    const TSharedRef<TJsonReader<>> Reader = TJsonReaderFactory<>::Create(Text);
    const bool bRead = FJsonSerializer::Deserialize(Reader, OutValue);
    OutError = Reader->GetErrorMessage();
    return bRead;
}

// Compares the two written texts, not the two values. The first text isn't held against the input,
// whose spacing may rightly differ from the writer's.
template <class TFactory>
void CheckRoundTrip(const TSharedPtr<FJsonValue>& Value)
{
    const FString Written = Write<TFactory>(Value);
    TSharedPtr<FJsonValue> Again;
    FString Error;
    // The read is done inside the check's condition: it fills Again, which the next write needs.
    BW_FUZZ_CHECK(Read(Written, Again, Error), "the written text reads back refused (%s): %s", *Error, *Written);
    const FString Rewritten = Write<TFactory>(Again);
    BW_FUZZ_CHECK(Rewritten == Written, "the text read back writes otherwise:\n%s\n%s", *Written, *Rewritten);
}
} // namespace BwFuzzJsonPrivate

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    using namespace BwFuzzJsonPrivate;
    TSharedPtr<FJsonValue> Value;
    FString Error;
    if (!Read(BwFuzz::ToText(Data, Size), Value, Error))
    {
        // Refusing malformed text is an ordinary result; only a refusal without a message counts
        // as a failure.
        BW_FUZZ_CHECK(!Error.IsEmpty(), "the text was refused without a reason");
        return 0;
    }
    CheckRoundTrip<FCondensedJsonStringWriterFactory>(Value);
    CheckRoundTrip<FPrettyJsonStringWriterFactory>(Value);
    return 0;
}
