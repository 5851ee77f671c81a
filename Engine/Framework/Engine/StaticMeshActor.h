#pragma once

#include "GameFramework/Actor.h"
#include "UObject/ObjectPtr.h"

#include "StaticMeshActor.generated.h"

class UStaticMeshComponent;

// A placed piece of scenery: one static mesh that doesn't move and blocks as world static geometry, as levels
// use for floors and walls. A map sets its mesh through the component named "StaticMeshComponent".
UCLASS()
class AStaticMeshActor : public AActor
{
    GENERATED_BODY()
public:
    AStaticMeshActor();

    UStaticMeshComponent* GetStaticMeshComponent() const;

    UPROPERTY() TObjectPtr<UStaticMeshComponent> StaticMeshComponent;
};
