#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"

// This PC's address on the home network, as the host screen tells friends to type it: the first private
// address (10.x, 172.16-31.x, 192.168.x) of the machine's adapters, else the first other usable one, else empty.
FString BwFindLocalLanAddress();

// The choice behind BwFindLocalLanAddress over IPv4 addresses written without port, in the system's order:
// loopback (127.x), link-local (169.254.x) and anything that isn't four parts are passed over.
FString BwPickLocalLanAddress(const TArray<FString>& Addresses);
