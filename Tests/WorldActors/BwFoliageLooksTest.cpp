/*
 * Spawns foliage pieces in a test world and checks which mesh, scale and material each one ends up
 * with, from its kind, its size and the active theme. A piece takes the theme's foliage entry at
 * its kind modulo the list length, or one of three built-in looks when that entry gives no usable
 * mesh. Some tests fill the theme before spawning and others afterwards, so both the first
 * dressing and the redressing of a standing piece are covered.
 */
#include "BwThemedWorldTest.h"
#include "Components/StaticMeshComponent.h"
#include "Materials/BasicShapes.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Materials/StaticMesh.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"
#include "WorldActors/BwFoliage.h"
#include "WorldActors/Effects/BwEffectsSubsystem.h"
#include "WorldActors/Effects/BwShotVisuals.h"

#include <gtest/gtest.h>

namespace BwFoliageLooksTestPrivate
{
class BwFoliageLooksTest : public BwThemedWorldTest
{
protected:
    // Spawning is deferred so that Kind and Size are already set when FinishSpawning runs; a plain
    // spawn would finish the piece with its defaults, kind 0 and size 1.
    ABwFoliage* Spawn(const int32 Kind, const float Size)
    {
        const FTransform Where(FVector(300.0, 0.0, 0.0));
        ABwFoliage* const Piece = (*World)->SpawnActorDeferred<ABwFoliage>(ABwFoliage::StaticClass(), Where);
        Piece->Kind = Kind;
        Piece->Size = Size;
        Piece->FinishSpawning(Where);
        return Piece;
    }
};
} // namespace BwFoliageLooksTestPrivate

using BwFoliageLooksTestPrivate::BwFoliageLooksTest;

TEST_F(BwFoliageLooksTest, TheBuiltInRockStandsOnTheGroundAtItsSize)
{
    const ABwFoliage* const Rock = Spawn(2, 1.0f);
    EXPECT_EQ(Rock->Mesh->GetStaticMesh(), LoadObject<UStaticMesh>(nullptr, FBasicShapes::Sphere));
    EXPECT_TRUE(Rock->Mesh->GetRelativeScale3D().Equals(FVector(2.1, 1.7, 1.1)));
    // The engine sphere is 100 across about its centre: lifted by its half height times the scale.
    EXPECT_NEAR(Rock->Mesh->GetRelativeLocation().Z, 50.0 * 1.1, 1e-6);
    EXPECT_EQ(Spawn(3, 1.0f)->Mesh->GetStaticMesh(), LoadObject<UStaticMesh>(nullptr, FBasicShapes::Cone))
        << "kind 3 is a tree again";
}

TEST_F(BwFoliageLooksTest, ThemeFoliageIsTakenByKindAndJitteredBySizeAndFollowsThemeChanges)
{
    // The piece is spawned before the theme has any foliage, so the cylinder found later can only
    // come from the theme change reaching a standing piece.
    ABwFoliage* const Piece = Spawn(3, 1.5f);
    FBwFoliageVisuals First;
    First.Mesh = TSoftObjectPtr<UObject>(LoadObject<UStaticMesh>(nullptr, FBasicShapes::Cube));
    FBwFoliageVisuals Second;
    Second.Mesh = TSoftObjectPtr<UObject>(LoadObject<UStaticMesh>(nullptr, FBasicShapes::Cylinder));
    Second.Scale = FVector(2.0, 2.0, 3.0);
    Second.SizeJitter = 0.4f;
    Theme->Foliage = {First, Second};
    GameInstance->GetSubsystem<UBwThemeSubsystem>()->SetActiveTheme(Theme.Get());
    EXPECT_EQ(Piece->Mesh->GetStaticMesh(), LoadObject<UStaticMesh>(nullptr, FBasicShapes::Cylinder))
        << "3 mod 2 takes the second, redressed on the theme change";
    // Jitter scales how far the size is from 1: 1 + (1.5 - 1) x 0.4 = 1.2, so 2.0 becomes 2.4 and
    // 3.0 becomes 3.6.
    EXPECT_TRUE(Piece->Mesh->GetRelativeScale3D().Equals(FVector(2.4, 2.4, 3.6), 1e-5)) << "1.2 times its scale";
}

TEST_F(BwFoliageLooksTest, AClearedPieceShowsItsRingAndPuff)
{
    ABwFoliage* const Piece = Spawn(0, 1.0f);
    Piece->Clear();
    const ABwShotVisuals* const Shots = UBwEffectsSubsystem::Get(World->Get())->GetShotVisuals();
    ASSERT_EQ(Shots->Rings.size(), 1u);
    ASSERT_EQ(Shots->Flashes.size(), 1u);
    EXPECT_TRUE(Piece->IsHidden());
}

TEST_F(BwFoliageLooksTest, AtSizeOneTheVisualsScaleIsTakenWhateverItsJitter)
{
    FBwFoliageVisuals Visuals;
    Visuals.Mesh = TSoftObjectPtr<UObject>(LoadObject<UStaticMesh>(nullptr, FBasicShapes::Cube));
    Visuals.Scale = FVector(1.5, 2.5, 4.0);
    // At size 1 the distance from 1 is zero, so even a jitter of 7 multiplies nothing and the
    // factor stays 1.
    for (const float Jitter : {0.0f, 0.4f, 7.0f})
    {
        Visuals.SizeJitter = Jitter;
        Theme->Foliage = {Visuals};
        Activate();
        EXPECT_TRUE(Spawn(5, 1.0f)->Mesh->GetRelativeScale3D().Equals(FVector(1.5, 2.5, 4.0))) << Jitter;
    }
}

TEST_F(BwFoliageLooksTest, AThemeModelThatIsNotLoadedFallsBackToTheBuiltInLook)
{
    FBwFoliageVisuals Unloaded;
    Unloaded.Mesh = TSoftObjectPtr<UObject>(FSoftObjectPath("/Game/Tests/Nowhere/SM_Gone.SM_Gone"));
    FBwFoliageVisuals NotAMesh;
    NotAMesh.Mesh = TSoftObjectPtr<UObject>(Theme.Get());
    // Two ways of having no usable mesh: a path whose asset is not in memory, and a loaded object
    // of another class. With one entry in the list, 4 mod 1 picks it, and only then does the
    // fallback choose among the built-in looks.
    for (const FBwFoliageVisuals& Visuals : {Unloaded, NotAMesh})
    {
        Theme->Foliage = {Visuals};
        Activate();
        const ABwFoliage* const Piece = Spawn(4, 1.0f);
        EXPECT_EQ(Piece->Mesh->GetStaticMesh(), LoadObject<UStaticMesh>(nullptr, FBasicShapes::Sphere))
            << "4 mod 3: the built-in bush";
        EXPECT_TRUE(Piece->Mesh->GetRelativeScale3D().Equals(FVector(2.3, 2.3, 1.5)));
        EXPECT_NE(Cast<UMaterialInstanceDynamic>(Piece->Mesh->GetMaterial(0)), nullptr) << "tinted";
    }
}

TEST_F(BwFoliageLooksTest, ARedressedPieceShowsTheNewModelsOwnMaterialsWhenTheThemeGivesNone)
{
    ABwFoliage* const Piece = Spawn(0, 1.0f);
    // The tint must be there first, or the last check could pass without anything having been
    // removed.
    ASSERT_NE(Cast<UMaterialInstanceDynamic>(Piece->Mesh->GetMaterial(0)), nullptr) << "the built-in tint";
    UStaticMesh* const Cube = LoadObject<UStaticMesh>(nullptr, FBasicShapes::Cube);
    FBwFoliageVisuals Visuals;
    Visuals.Mesh = TSoftObjectPtr<UObject>(Cube);
    // A mesh where the material should be counts as no material.
    Visuals.Material = TSoftObjectPtr<UObject>(Cube);
    Theme->Foliage = {Visuals};
    Activate();
    EXPECT_EQ(Piece->Mesh->GetStaticMesh(), Cube);
    // The tint was set on the component for slot 0, so a redress that swapped only the mesh would
    // leave it covering the cube's own material.
    EXPECT_EQ(Piece->Mesh->GetMaterial(0), Cube->GetMaterial(0));
}
