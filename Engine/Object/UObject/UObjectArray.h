#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"

class UObject;

// One place of the object table. A place's serial number changes every time it takes a new object, so a
// weak pointer that remembers (place, serial) can never read an object that came after its own.
struct FUObjectItem
{
    UObject* Object = nullptr;
    int32 SerialNumber = 0;
    // CollectGarbage's scratch, valid in the collection whose number it holds: the strong references the
    // reflected fields hold to the object, and whether the object stays.
    int32 GcReflectedRefs = 0;
    uint32 GcRefsEpoch = 0;
    uint32 GcKeepEpoch = 0;
};

// The table of every living object, in places reused lowest-freed-last. Game thread only.
class FUObjectArray
{
public:
    int32 Num() const { return static_cast<int32>(Items.size()); }
    int32 GetObjectCount() const { return LiveCount; }
    FUObjectItem& GetItem(int32 Index) { return Items[static_cast<size_t>(Index)]; }
    const FUObjectItem& GetItem(int32 Index) const { return Items[static_cast<size_t>(Index)]; }

    // The object at the place when it still holds the one the serial number names.
    UObject* FindObject(int32 Index, int32 SerialNumber) const
    {
        if (Index < 0 || Index >= Num() || SerialNumber == 0)
        {
            return nullptr;
        }
        const FUObjectItem& Item = Items[static_cast<size_t>(Index)];
        return Item.SerialNumber == SerialNumber ? Item.Object : nullptr;
    }

    int32 Add(UObject* Object);
    void Remove(int32 Index);

private:
    TArray<FUObjectItem> Items;
    TArray<int32> FreeIndices;
    int32 NextSerialNumber = 1;
    int32 LiveCount = 0;
};

extern FUObjectArray GUObjectArray;
