#pragma once

#include "Match/BwGameMode.h"
#include "UObject/SoftObjectPath.h"

#include "BwHudScenarioGameMode.generated.h"

// The shipped game's match, for a test program that doesn't link the game module: the match flow with the
// shipped rules.
UCLASS()
class ABwHudScenarioGameMode : public ABwGameMode
{
    GENERATED_BODY()
public:
    ABwHudScenarioGameMode()
    {
        Rules = TSoftObjectPtr<UBwGameRules>(FSoftObjectPath("/Game/Data/DA_Rules_Bramble.DA_Rules_Bramble"));
    }
};
