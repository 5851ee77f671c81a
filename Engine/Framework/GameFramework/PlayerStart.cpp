/*
 * Gives the actor a plain scene root to carry its transform.
 */
#include "GameFramework/PlayerStart.h"

#include "Components/SceneComponent.h"

APlayerStart::APlayerStart()
{
    SetRootComponent(CreateDefaultSubobject<USceneComponent>("Root"));
}
