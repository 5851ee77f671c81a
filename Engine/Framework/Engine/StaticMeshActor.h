#pragma once

#include "GameFramework/Actor.h"
#include "UObject/ObjectPtr.h"

#include "StaticMeshActor.generated.h"

class UStaticMeshComponent;

// A mesh placed in a map: its one component, "StaticMeshComponent0", is the root; maps set its mesh and
// materials.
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
