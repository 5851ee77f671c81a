#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"

// One tower under the cursor, as the players' controller ranks it: smaller keys come first.
struct FBwPickEntry
{
    // The tower's simulation id.
    int32 Id = 0;
    float Key = 0.0f;
    float SecondKey = 0.0f;
};

// The ids in the order a click cycles through them: Current first when it is among the entries (-1 for none),
// then the others by Key, SecondKey and Id. An id listed twice counts once, where it first stands.
TArray<int32> BwTowerPickOrder(const TArray<FBwPickEntry>& Entries, int32 Current);

// The id after Current in the list (the first one after the last); the first id when Current isn't listed;
// -1 for an empty list.
int32 BwNextTowerId(const TArray<int32>& Ids, int32 Current);
