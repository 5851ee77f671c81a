#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

class UWorld;

// What only the layers above can say for the online code's messages and announcements; installed at start-up.
struct FBwOnlineHooks
{
    // The display name of the world's map in the game's list of maps (the list's first when none matches).
    TFunction<FString(const UWorld&)> MapDisplayName;
    // The difficulty label of a difficulty name and skill level.
    TFunction<FString(const FString&, int32)> DifficultyLabel;
    // This build's version text.
    TFunction<FString()> BuildVersion;
};
FBwOnlineHooks& BwOnlineHooks();
