#pragma once

#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"

#include "Player.generated.h"

class APlayerController;

// Someone a player controller serves: the local player, or (with the net layer) a joiner's connection.
UCLASS(Abstract, Transient)
class UPlayer : public UObject
{
    GENERATED_BODY()
public:
    // The controller it plays through in the current world; null between worlds.
    APlayerController* GetPlayerController() const;
    void SetPlayerController(APlayerController* InPlayerController);

private:
    TWeakObjectPtr<APlayerController> PlayerController;
};
