#pragma once

#include "GameFramework/Actor.h"
#include "UObject/ObjectPtr.h"

#include "SkyLight.generated.h"

class USkyLightComponent;

// The sky's light placed in a map: its one component, "SkyLightComponent0", is the root.
UCLASS()
class ASkyLight : public AActor
{
    GENERATED_BODY()
public:
    ASkyLight();

    USkyLightComponent* GetLightComponent() const;

private:
    UPROPERTY() TObjectPtr<USkyLightComponent> LightComponent;
};
