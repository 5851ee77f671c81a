// The untagged binary form of reflected values (snapshots, resume points): SerializeBin.
#include "BwFuzzReflected.h"
#include "Serialization/StructSerialization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    BwFuzz::CheckStructForm(Data, Size,
                            [](FArchive& Ar, const UStruct* Struct, void* Value) { SerializeBin(Ar, Struct, Value); });
    return 0;
}
