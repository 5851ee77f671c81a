#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"
#include "TowerNumbers/BwStatusCurve.h"

// For a check that opens a real match, whose start sets the status-curve override of its rules variant and writes
// to the saved folder (its balance log, the profile's first settling): takes both as they are when it is made and
// puts them back in PutBack, so the check leaves the process as the run guard expects. Files that appeared since
// are removed, changed ones written back; the logs folder is left alone, as the guard leaves it.
class FBwProcessStateKeeper
{
public:
    FBwProcessStateKeeper();
    void PutBack() const;

private:
    FBwStatusCurveOverride StatusCurve;
    TMap<FString, TArray<uint8>> SavedFiles;
};
