#pragma once

#include "CoreTypes.h"

// The 64-bit XXH3 hash with seed 0, as the engine's FXxHash64.
struct FXxHash64
{
    uint64 Hash = 0;

    // A negative length hashes no bytes.
    static FXxHash64 HashBuffer(const void* Data, int64 Length);

    friend bool operator==(const FXxHash64& A, const FXxHash64& B) { return A.Hash == B.Hash; }
};
