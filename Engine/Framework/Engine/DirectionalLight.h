#pragma once

#include "GameFramework/Actor.h"
#include "UObject/ObjectPtr.h"

#include "DirectionalLight.generated.h"

class UDirectionalLightComponent;

// The sun placed in a map: its one component, "LightComponent0", is the root and shines along the actor's
// forward axis.
UCLASS()
class ADirectionalLight : public AActor
{
    GENERATED_BODY()
public:
    ADirectionalLight();

    UDirectionalLightComponent* GetComponent() const;

private:
    UPROPERTY() TObjectPtr<UDirectionalLightComponent> LightComponent;
};
