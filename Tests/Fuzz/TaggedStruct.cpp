// The tagged form of reflected values (save games): SerializeTaggedProperties.
#include "BwFuzzReflected.h"
#include "Serialization/TaggedSerialization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    BwFuzz::CheckStructForm(Data, Size,
                            [](FArchive& Ar, const UStruct* Struct, void* Value)
                            { SerializeTaggedProperties(Ar, Struct, Value); });
    return 0;
}
