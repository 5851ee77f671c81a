#include "Serialization/BoundedSerialization.h"

#include <limits>

namespace BoundedSerializationPrivate
{
bool SerializeCount(FArchive& Ar, const size_t Size, const int64 MinBytesEach, const uint32 MaxCount, int32& OutCount)
{
    if (Ar.IsSaving())
    {
        // More than an int32 can count can't be written, let alone read back.
        OutCount = static_cast<int32>(Size);
        if (Size > static_cast<size_t>(std::numeric_limits<int32>::max()))
        {
            Ar.SetError();
            OutCount = 0;
        }
        Ar << OutCount;
        return true;
    }
    Ar << OutCount;
    // A negative count, taken unsigned, lies above the bound too.
    const bool bAboveBound = static_cast<uint32>(OutCount) > MaxCount;
    // Within the bound a count may still promise more entries than the bytes left hold: resizing to it would
    // reserve memory for data that isn't there. The archive marks itself failed, as reading past its end would.
    return !bAboveBound && Ar.CheckLoadCount(OutCount, MinBytesEach);
}
} // namespace BoundedSerializationPrivate
