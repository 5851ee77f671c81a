/*
 * Checks nesting, entry counts and total entry memory against fixed limits; a reader that shares
 * one limiter for a whole read adds up memory across its containers.
 */
#include "Serialization/PropertyReadLimits.h"

#include "Serialization/PropertyValueError.h"
#include "UObject/Struct.h"

bool FPropertyReadLimiter::CheckDepth(const FProperty& Property, int32 Depth, FPropertyValueError& Error)
{
    // The limit itself is allowed: a value at depth 62 with an inline nesting of 2 reaches 64 and
    // passes, at 63 it fails.
    return Depth + BwReflection::GetInlineNesting(Property) <= BwPropertyReadLimits::MaxDepth
               ? true
               : Error.Failf("the value is nested more than %d deep", BwPropertyReadLimits::MaxDepth);
}

bool FPropertyReadLimiter::CheckEntryCount(int64 Count, FPropertyValueError& Error)
{
    return Count <= BwPropertyReadLimits::MaxEntries
               ? true
               : Error.Failf("the list has more than %d entries", BwPropertyReadLimits::MaxEntries);
}

bool FPropertyReadLimiter::Reserve(int64 Count, int32 EntrySize, FPropertyValueError& Error)
{
    // Count is bounded by what a text or JSON document can hold, so the product can't overflow.
    Bytes += Count * EntrySize;
    // Bytes only grows, so a failed call leaves the total above the limit.
    if (Bytes > BwPropertyReadLimits::MaxEntryBytes)
    {
        return Error.Failf("the value's entries would take more than %lld MiB",
                           static_cast<long long>(BwPropertyReadLimits::MaxEntryBytes >> 20));
    }
    return true;
}
