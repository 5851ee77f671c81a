/*
 * Wraps XXH3_64bits, turning a null buffer or a negative length into an empty input.
 */
#include "Hash/XxHash.h"

#include <xxhash.h>

FXxHash64 FXxHash64::HashBuffer(const void* Data, int64 Length)
{
    if (Data == nullptr || Length < 0)
    {
        Length = 0;
    }
    return FXxHash64{static_cast<uint64>(XXH3_64bits(Data, static_cast<size_t>(Length)))};
}
