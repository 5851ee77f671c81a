#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"

class FString;

// Base64 with the standard alphabet and "=" padding.
struct FBase64
{
    static FString Encode(const uint8* Bytes, int64 Count);
    static FString Encode(const TArray<uint8>& Bytes);

    // False, with OutBytes emptied, for anything but well-formed padded Base64: a length that is not a
    // multiple of four, a character outside the alphabet (white space included), padding other than one
    // or two "=" at the very end, or bits under the padding that are not zero ("Zh==": only "Zg==" is "f").
    // So a text that decodes is the one Encode writes for its bytes. The empty text decodes to no bytes.
    static bool Decode(const FString& Text, TArray<uint8>& OutBytes);
};
