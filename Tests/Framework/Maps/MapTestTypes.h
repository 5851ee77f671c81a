#pragma once

// Actors for the map tests; the maps are under Content/Tests/Maps/.
#include "Components/SceneComponent.h"
#include "Containers/Containers.h"
#include "GameFramework/Actor.h"
#include "Math/Vector.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"

#include "MapTestTypes.generated.h"

// A component with data a map sets: points along a route, and a number.
UCLASS()
class UBwMapTestRoute : public USceneComponent
{
    GENERATED_BODY()
public:
    UPROPERTY() TArray<FVector> Points;
    UPROPERTY() int32 Width = 1;
};

UCLASS()
class ABwMapTestActor : public AActor
{
    GENERATED_BODY()
public:
    ABwMapTestActor();
    void OnConstruction(const FTransform& Transform) override;

    UPROPERTY() TObjectPtr<USceneComponent> Root;
    UPROPERTY() TObjectPtr<UBwMapTestRoute> Route;
    UPROPERTY() int32 Lane = 0;
    UPROPERTY() FString Label;

    // What Lane held when construction ran: a map's fields are set before it.
    int32 LaneAtConstruction = -1;
};
