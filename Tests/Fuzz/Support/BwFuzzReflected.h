#pragma once

// For the harnesses of reflected values: a value of a structure named by the input, and the binary forms'
// round trip that the untagged and the tagged harness share.
#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

#include <cstddef>
#include <cstdint>

class FArchive;
class UScriptStruct;
class UStruct;

namespace BwFuzz
{
// A value of a reflected structure with its defaults, for as long as it lives.
class FStructValue
{
public:
    explicit FStructValue(const UScriptStruct& InStruct);
    ~FStructValue();
    FStructValue(const FStructValue&) = delete;
    FStructValue& operator=(const FStructValue&) = delete;

    void* Get() const { return Memory; }

private:
    const UScriptStruct& Struct;
    void* Memory;
};

// The structure a line of the input names ("BwFuzzEveryKind", "/Script/BwCore.BwTowerStats"), or null.
const UScriptStruct* FindStruct(const FString& Name);

using FStructSerializer = void (*)(FArchive& Ar, const UStruct* Struct, void* Data);

// The input's first line names a structure, the rest is read as one in the serialiser's form, object
// references as paths. What reads without error is written, and the bytes written read back whole to a value
// that writes the same bytes.
void CheckStructForm(const uint8_t* Data, size_t Size, FStructSerializer Serialize);
} // namespace BwFuzz
