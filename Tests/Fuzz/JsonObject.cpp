// JSON into reflected values (assets, maps, rules): the input's first line names a structure, the rest is a
// JSON object of its fields. What the converter takes is written as JSON, and that reads back to a value that
// writes the same JSON.
#include "BwFuzz.h"
#include "BwFuzzReflected.h"
#include "Serialization/JsonObjectConverter.h"
#include "UObject/ScriptStruct.h"
#include "Json/JsonSerializer.h"

namespace BwFuzzJsonObjectPrivate
{
FString Write(const UScriptStruct& Struct, const void* Value)
{
    FString Text;
    BW_FUZZ_CHECK(FJsonSerializer::Serialize(FJsonObjectConverter::UStructToJsonObject(Struct, Value),
                                             FCondensedJsonStringWriterFactory::Create(&Text)),
                  "a %s read won't write as JSON", *Struct.GetName());
    return Text;
}

bool Read(const FString& Text, const UScriptStruct& Struct, void* Value, FString& OutError)
{
    TSharedPtr<FJsonObject> Object;
    if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object) || !Object)
    {
        OutError = "no JSON object";
        return false;
    }
    return FJsonObjectConverter::JsonObjectToUStruct(*Object, Struct, Value, OutError);
}
} // namespace BwFuzzJsonObjectPrivate

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    using namespace BwFuzzJsonObjectPrivate;
    BwFuzz::FInput Input(Data, Size);
    const UScriptStruct* const Struct = BwFuzz::FindStruct(Input.TakeLine());
    if (!Struct)
    {
        return 0;
    }
    {
        const BwFuzz::FStructValue Value(*Struct);
        FString Error;
        if (Read(Input.TakeRestText(), *Struct, Value.Get(), Error))
        {
            const FString Written = Write(*Struct, Value.Get());
            const BwFuzz::FStructValue Again(*Struct);
            BW_FUZZ_CHECK(Read(Written, *Struct, Again.Get(), Error), "the %s written reads back refused (%s): %s",
                          *Struct->GetName(), *Error, *Written);
            const FString Rewritten = Write(*Struct, Again.Get());
            BW_FUZZ_CHECK(Rewritten.Equals(Written, ESearchCase::CaseSensitive),
                          "the %s read back writes otherwise:\n%s\n%s", *Struct->GetName(), *Written, *Rewritten);
        }
    }
    BwFuzz::CollectInputGarbage();
    return 0;
}
