/*
 * Builds the actor's root and route in its constructor, and copies Lane when OnConstruction runs,
 * after the base class's part.
 */
#include "Maps/MapTestTypes.h"

ABwMapTestActor::ABwMapTestActor()
{
    Root = CreateDefaultSubobject<USceneComponent>("Root");
    SetRootComponent(Root);
    Route = CreateDefaultSubobject<UBwMapTestRoute>("Route");
    Route->SetupAttachment(Root);
}

void ABwMapTestActor::OnConstruction(const FTransform& Transform)
{
    Super::OnConstruction(Transform);
    LaneAtConstruction = Lane;
}
