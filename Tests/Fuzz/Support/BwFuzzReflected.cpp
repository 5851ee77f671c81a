/*
 * Checks that a reflected structure survives a round trip through the serializer the caller passes
 * in. CheckStructForm loads the input into one value, saves it, loads those bytes into a second,
 * fresh value and saves that too. The two saved forms must match; the input itself is never
 * compared, since other bytes may read as the same value.
 */
#include "BwFuzzReflected.h"

#include "BwFuzz.h"
#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"
#include "Serialization/ObjectAndNameAsStringProxyArchive.h"
#include "UObject/ScriptStruct.h"

#include <new>

namespace BwFuzzReflectedPrivate
{
// Reads the bytes into the value: false when the archive refused them. OutRead: how many were read.
bool Load(const TArray<uint8>& Bytes, const UScriptStruct& Struct, void* Value, BwFuzz::FStructSerializer Serialize,
          int64& OutRead)
{
    FMemoryReader Reader(Bytes, true);
    FObjectAndNameAsStringProxyArchive Ar(Reader, true);
    Serialize(Ar, &Struct, Value);
    // Position and error come from Reader, which holds the bytes, not from the proxy around it.
    OutRead = Reader.Tell();
    return !Reader.IsError();
}

TArray<uint8> Save(const UScriptStruct& Struct, void* Value, BwFuzz::FStructSerializer Serialize)
{
    TArray<uint8> Bytes;
    FMemoryWriter Writer(Bytes, true);
    FObjectAndNameAsStringProxyArchive Ar(Writer, false);
    Serialize(Ar, &Struct, Value);
    BW_FUZZ_CHECK(!Writer.IsError(), "a %s read won't write", *Struct.GetName());
    return Bytes;
}
} // namespace BwFuzzReflectedPrivate

namespace BwFuzz
{
// The memory is raw until InitializeStruct builds the fields in it. The aligned form of new serves
// structures whose alignment is above the default, and the destructor must free with the same
// alignment.
FStructValue::FStructValue(const UScriptStruct& InStruct)
    : Struct(InStruct), Memory(::operator new(static_cast<size_t>(InStruct.GetStructureSize()),
                                              std::align_val_t(static_cast<size_t>(InStruct.GetMinAlignment()))))
{
    Struct.InitializeStruct(Memory);
}

FStructValue::~FStructValue()
{
    // The fields are destroyed first, while their memory is still there.
    Struct.DestroyStruct(Memory);
    ::operator delete(Memory, std::align_val_t(static_cast<size_t>(Struct.GetMinAlignment())));
}

const UScriptStruct* FindStruct(const FString& Name)
{
    return Name.IsEmpty() ? nullptr : UScriptStruct::FindStruct(Name);
}

void CheckStructForm(const uint8_t* Data, size_t Size, FStructSerializer Serialize)
{
    using namespace BwFuzzReflectedPrivate;
    FInput Input(Data, Size);
    const UScriptStruct* const Struct = FindStruct(Input.TakeLine());
    if (!Struct)
    {
        return;
    }
    const TArray<uint8> Bytes = Input.TakeRestBytes();
    {
        // The inner block ends both values before CollectInputGarbage, so neither is still alive
        // when the input's objects are collected.
        FStructValue Value(*Struct);
        int64 Read = 0;
        if (Load(Bytes, *Struct, Value.Get(), Serialize, Read))
        {
            const TArray<uint8> Written = Save(*Struct, Value.Get(), Serialize);
            FStructValue Again(*Struct);
            BW_FUZZ_CHECK(Load(Written, *Struct, Again.Get(), Serialize, Read), "the %s written reads back refused",
                          *Struct->GetName());
            // Read now holds the second load's count. The first load's count isn't checked, so an
            // input with bytes left over is still taken.
            BW_FUZZ_CHECK(Read == static_cast<int64>(Written.size()),
                          "%lld of the %zu bytes of the %s written read back", static_cast<long long>(Read),
                          Written.size(), *Struct->GetName());
            BW_FUZZ_CHECK(Save(*Struct, Again.Get(), Serialize) == Written, "the %s read back writes other bytes",
                          *Struct->GetName());
        }
    }
    CollectInputGarbage();
}
} // namespace BwFuzz
