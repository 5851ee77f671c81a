/*
 * Folds bytes into a 32-bit FNV-1a hash one at a time; a null buffer leaves the hash as given.
 */
#include "Hash/Fnv.h"

#include "Text/String.h"

uint32 Fnv1a32(const void* Data, int64 Length, uint32 Hash)
{
    const uint8* Bytes = static_cast<const uint8*>(Data);
    for (int64 Index = 0; Bytes != nullptr && Index < Length; ++Index)
    {
        Hash = (Hash ^ Bytes[Index]) * 16777619u;
    }
    return Hash;
}

uint32 Fnv1a32(const FString& Text)
{
    return Fnv1a32(*Text, Text.Len());
}
