#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

// The test and automation switches a player controller acts on, read once at its begin play.
struct FBwControllerAutomation
{
    // -BwAutoPlay: world time of the joiner's first build; below 0 when off or done.
    double AutoPlayAt = -1.0;
    // -BwBuildAt=: the builds to ask for, once.
    FString BuildAt;
    // -BwWatchGold, and the gold text last logged.
    bool bWatchGold = false;
    FString LastGoldText;
};
