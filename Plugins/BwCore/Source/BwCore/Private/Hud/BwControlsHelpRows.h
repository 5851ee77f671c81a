#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"

// One row of the controls list: what to press (with the player's bindings as they are now) and what it does.
struct FBwControlsRow
{
    FString Keys;
    FString Description;
};

// The controls list's 33 rows in their order, made anew each time so that a rebound key shows at once.
void BwMakeControlsRows(TArray<FBwControlsRow>& OutRows);
