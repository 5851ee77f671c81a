#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

// What the online services hold for the signed-in account, as the online check gathers it for the score record.
struct FBwOnlineStanding
{
    int64 LifetimePoints = 0;
    // The best endless score on the boards per map name (names ignore case).
    TMap<FString, int64> EndlessBests;
    // An earlier check took this account off the boards.
    bool bOffBoardsBefore = false;
    // The services hold an active sanction against the account.
    bool bSanctioned = false;
};
