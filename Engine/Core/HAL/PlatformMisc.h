#pragma once

#include "CoreTypes.h"
#include "Text/String.h"

// What the machine is, as the operating system describes it.
struct FPlatformMisc
{
    // The system's name and release: "Linux 6.1.0-18-amd64".
    static FString GetOSVersion();
    // The processor's brand text, trimmed; empty when the system doesn't say.
    static FString GetCPUBrand();
    // Physical processor cores (not their hardware threads), at least 1.
    static int32 NumberOfCores();
};
