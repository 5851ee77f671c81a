#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

// One IPv4 address of one of this machine's network adapters, as the system lists them.
struct FNetAdapterAddress
{
    // Most significant byte first.
    uint32 Address = 0;
    // The on-link prefix length, 0 to 32 (24 for a 255.255.255.0 netmask).
    int32 PrefixLength = 0;
    bool bUp = false;
    bool bLoopback = false;
};

// Every IPv4 address of every adapter, in the system's order; false, with the system's reason, when the list
// can't be read.
bool BwListNetAdapters(TArray<FNetAdapterAddress>& OutAddresses, FString& OutError);
