#pragma once

// Worlds with colliding components for the collision and component tests.
#include "Components/PrimitiveComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/CollisionProfile.h"
#include "Engine/TestWorld.h"
#include "Fixtures/BwFrameworkTestTypes.h"
#include "Materials/BasicShapes.h"
#include "Materials/StaticMesh.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"

#include <gtest/gtest.h>

namespace BwCollisionTest
{
inline UStaticMesh* LoadShape(const char* Path)
{
    return LoadObject<UStaticMesh>(nullptr, Path);
}

// A registered component of the actor at the world transform.
template <class T>
T* AddComponent(AActor& Owner, const char* Name, const FTransform& Transform = FTransform::Identity)
{
    T* const Component = NewObject<T>(&Owner, Name);
    Component->SetWorldTransform(Transform);
    Component->RegisterComponent();
    return Component;
}

// A registered static mesh component showing one of the basic shapes.
inline UStaticMeshComponent* AddShape(AActor& Owner, const char* Name, const char* ShapePath,
                                      const FTransform& Transform, const FName Profile = "BlockAll")
{
    UStaticMeshComponent* const Component = AddComponent<UStaticMeshComponent>(Owner, Name, Transform);
    Component->SetStaticMesh(LoadShape(ShapePath));
    Component->SetCollisionProfileName(Profile);
    return Component;
}

// A begun world and a way to make actors in it; what is left is collected afterwards.
class CollisionWorldTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        World.Destroy(EEndPlayReason::LevelTransition);
        CollectGarbage();
    }

    ABwTestBareActor* SpawnActor() { return World->SpawnActor<ABwTestBareActor>(); }

    FTestWorld World;
};
} // namespace BwCollisionTest
