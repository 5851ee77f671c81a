/*
 * Bundles one team plan into a reflected struct without logic; UPROPERTY makes its object
 * references known to the engine, and its defaults are Id 0 and no agreement.
 */
#pragma once

#include "CoreTypes.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"

#include "BwTeamProjectView.generated.h"

class ABwTowerBase;
class APlayerState;

// The AI team's current plan, as every machine shows it.
USTRUCT()
struct FBwTeamProjectView
{
    GENERATED_BODY()

    UPROPERTY() TObjectPtr<ABwTowerBase> Anchor;
    UPROPERTY() TObjectPtr<ABwTowerBase> Part;
    UPROPERTY() TObjectPtr<APlayerState> Owner;
    UPROPERTY() TObjectPtr<APlayerState> Contributor;
    UPROPERTY() FString PartKind;
    UPROPERTY() FString Merged;
    UPROPERTY() int32 Id = 0;
    UPROPERTY() bool bPersonAgreed = false;
};
