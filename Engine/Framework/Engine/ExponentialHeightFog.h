#pragma once

#include "GameFramework/Actor.h"
#include "UObject/ObjectPtr.h"

#include "ExponentialHeightFog.generated.h"

class UExponentialHeightFogComponent;

// Haze placed in a map: its one component, "HeightFogComponent0", is the root.
UCLASS()
class AExponentialHeightFog : public AActor
{
    GENERATED_BODY()
public:
    AExponentialHeightFog();

    UExponentialHeightFogComponent* GetComponent() const;

private:
    UPROPERTY() TObjectPtr<UExponentialHeightFogComponent> Component;
};
