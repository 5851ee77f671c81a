#pragma once

#include "CoreTypes.h"
#include "Delegates/Delegate.h"

class FString;
class IPakFile;

// Process-wide notices of the engine core.
class FCoreDelegates
{
public:
    // Raised once when the process starts to shut down, while modules and subsystems still exist.
    static FSimpleMulticastDelegate OnPreExit;

    // How a package (.pak) file is mounted: path and mount order in, the mounted package or null out. The pak file
    // system (Engine/Framework's FPakMounts) binds it when its library loads; unbound, no package can be mounted.
    DECLARE_DELEGATE_RetVal_TwoParams(IPakFile*, FMountPak, const FString&, int32);
    static FMountPak MountPak;
};
