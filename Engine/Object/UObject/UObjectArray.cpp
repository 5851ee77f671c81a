/*
 * Hands out and takes back the places of the global object table: Add fills the most recently
 * freed place, or a new one at the end, under a fresh serial number, and Remove empties it for
 * reuse.
 */
#include "UObject/UObjectArray.h"

#include <limits>

// Constant-initialised, so objects may be made from any static initialiser of a module that loads later.
constinit FUObjectArray GUObjectArray;

int32 FUObjectArray::Add(UObject* Object)
{
    int32 Index;
    if (!FreeIndices.empty())
    {
        Index = FreeIndices.back();
        FreeIndices.pop_back();
    }
    else
    {
        Index = Num();
        Items.emplace_back();
    }
    FUObjectItem& Item = Items[static_cast<size_t>(Index)];
    Item = FUObjectItem();
    Item.Object = Object;
    Item.SerialNumber = NextSerialNumber;
    // Wraps to 1 and not 0, since FindObject takes 0 as no object.
    NextSerialNumber = NextSerialNumber == std::numeric_limits<int32>::max() ? 1 : NextSerialNumber + 1;
    ++LiveCount;
    return Index;
}

void FUObjectArray::Remove(int32 Index)
{
    FUObjectItem& Item = Items[static_cast<size_t>(Index)];
    Item = FUObjectItem();
    FreeIndices.push_back(Index);
    --LiveCount;
}
