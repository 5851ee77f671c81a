#pragma once

#include "GameFramework/Actor.h"
#include "UObject/ObjectPtr.h"

#include "StaticMeshActor.generated.h"

class UStaticMeshComponent;

// A placed piece of scenery: one static mesh, static and blocking, as levels use for floors and walls. Its one
// component, "StaticMeshComponent0", is the root; a map sets its mesh and materials.
UCLASS()
class AStaticMeshActor : public AActor
{
    GENERATED_BODY()
public:
    AStaticMeshActor();

    UStaticMeshComponent* GetStaticMeshComponent() const;

private:
    UPROPERTY() TObjectPtr<UStaticMeshComponent> StaticMeshComponent;
};
