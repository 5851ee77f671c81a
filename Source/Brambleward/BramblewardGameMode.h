#pragma once

#include "Match/BwGameMode.h"
#include "UObject/ObjectMacros.h"

#include "BramblewardGameMode.generated.h"

// The game's own game mode, named by the shipped GlobalDefaultGameMode: the match flow with the shipped rules.
UCLASS(Config = Game)
class ABramblewardGameMode : public ABwGameMode
{
    GENERATED_BODY()
public:
    ABramblewardGameMode();
};
