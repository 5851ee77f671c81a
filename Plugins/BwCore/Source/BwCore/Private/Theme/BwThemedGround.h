#pragma once

#include "GameFramework/Actor.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"

#include "BwThemedGround.generated.h"

class UBwThemedSurfaceComponent;
class UStaticMeshComponent;

// A flat ground that wears the theme's ground: the engine's plane, blocking everything, dressed by its themed
// surface. Levels scale it to their size.
UCLASS()
class ABwThemedGround : public AActor
{
    GENERATED_BODY()
public:
    ABwThemedGround();

    UPROPERTY(VisibleAnywhere, BlueprintReadOnly) TObjectPtr<UStaticMeshComponent> Mesh;
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly) TObjectPtr<UBwThemedSurfaceComponent> ThemedSurface;
};
