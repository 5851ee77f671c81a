/*
 * Spawns a ghost in a bare test world and checks what construction alone leaves behind, since
 * nothing is shown on it first: a pad with its mesh, a tower part without one, and no look.
 */
#include "WorldActors/BwBuildGhost.h"

#include "Components/StaticMeshComponent.h"
#include "Engine/SceneView.h"
#include "Engine/TestWorld.h"
#include "Materials/BasicShapes.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Materials/StaticMesh.h"
#include "UObject/GarbageCollection.h"

#include <gtest/gtest.h>

TEST(BwBuildGhost, ANewGhostIsHiddenWithAPadAndAColourMaterialReady)
{
    FTestWorld World;
    const ABwBuildGhost* const Ghost = World->SpawnActor<ABwBuildGhost>();
    ASSERT_NE(Ghost, nullptr);
    EXPECT_TRUE(Ghost->IsHidden()) << "never shown, it draws nothing";
    EXPECT_FALSE(Ghost->PrimaryActorTick.bCanEverTick);
    EXPECT_EQ(Ghost->TowerMesh->GetStaticMesh(), nullptr);
    EXPECT_EQ(Ghost->BaseMesh->GetStaticMesh(), LoadObject<UStaticMesh>(nullptr, FBasicShapes::Cylinder));
    EXPECT_FALSE(Ghost->TowerMesh->IsCollisionEnabled());
    EXPECT_FALSE(Ghost->BaseMesh->IsCollisionEnabled());
    ASSERT_NE(Ghost->Material, nullptr);
    // The dynamic material is an instance of the ghost's own BasicMaterial, so the two must stay
    // paired.
    EXPECT_EQ(Ghost->Material->GetParentInterface(), Ghost->BasicMaterial);
    EXPECT_FALSE(Ghost->ShownLook.has_value());
    // The world goes first, so that the collection runs with the level already torn down.
    World.Destroy(EEndPlayReason::LevelTransition);
    CollectGarbage();
}
