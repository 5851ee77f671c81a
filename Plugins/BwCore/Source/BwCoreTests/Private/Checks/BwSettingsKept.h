#pragma once

#include "Profile/BwPlayerSettings.h"

// For a check that changes the process-wide player settings in memory: puts every field back however the check
// ends.
struct FBwSettingsKept
{
    FBwSettingsKept() : Kept(FBwPlayerSettings::Get()) {}
    ~FBwSettingsKept() { FBwPlayerSettings::Get() = Kept; }
    FBwSettingsKept(const FBwSettingsKept&) = delete;
    FBwSettingsKept& operator=(const FBwSettingsKept&) = delete;
    const FBwPlayerSettings Kept;
};
