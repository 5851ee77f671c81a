#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Engine/EngineBaseTypes.h"

// What one connection has been sent of one replicated actor (its own fields, then each replicated
// component's): the change count of each field when it last went, and the ids and keys of each fast array's
// entries as they went. The server keeps one per actor per connection, from the actor's spawn there to its end.
struct FNetObjectChannel
{
    TArray<uint32> SentSerials;
    // Field index to (entry id to entry key).
    TMap<int32, TMap<int32, int32>> FastArrays;
};

struct FNetActorChannel
{
    TArray<FNetObjectChannel> Objects;
    ENetRole SentRole = ROLE_None;
};
