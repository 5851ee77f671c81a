#pragma once

#include "CoreTypes.h"

class FProperty;
class FPropertyValueError;

// Limits on values read from text or JSON, so that a hostile file can neither overflow the stack nor make a
// reader allocate without end: values nested deeper, lists, sets and maps longer, or entries that would take
// more memory in all, are refused.
namespace BwPropertyReadLimits
{
inline constexpr int32 MaxDepth = 64;
inline constexpr int32 MaxEntries = 1 << 20;
inline constexpr int64 MaxEntryBytes = int64(256) << 20;
} // namespace BwPropertyReadLimits

// Applies the limits for one read. Entries are counted at their own size, which is what a file of "{}" or
// "()" entries makes a reader fill.
class FPropertyReadLimiter
{
public:
    // A value of the property at Depth: refused when it, or what its writer always writes below it (the fields
    // of a structure, the entries of a C array, however little the text gives of them), lies deeper than
    // MaxDepth, so that whatever is read can be written and read back.
    static bool CheckDepth(const FProperty& Property, int32 Depth, FPropertyValueError& Error);
    // A list, set or map of Count entries.
    static bool CheckEntryCount(int64 Count, FPropertyValueError& Error);
    // Count more entries of EntrySize bytes: false once the entries of the whole read would pass MaxEntryBytes.
    bool Reserve(int64 Count, int32 EntrySize, FPropertyValueError& Error);

private:
    int64 Bytes = 0;
};
