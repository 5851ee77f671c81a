/*
 * Draws two towers side by side and finds their hats by colour, counting gold and pink pixels in
 * the finished picture. A plain block theme is made active first, then the towers are spawned, one
 * with crown layers in its spec and one with an owner who chose a hat. The looks subsystem is
 * updated before drawing so that the hats are there to count. The hat tops are then projected
 * through the same view to check which half of the picture they fall in.
 */
#include "Engine/GameInstance.h"
#include "Engine/SceneView.h"
#include "Engine/TestWorld.h"
#include "Materials/BasicShapes.h"
#include "Materials/Material.h"
#include "OpenGL/OpenGLRenderer.h"
#include "Players/BwPlayerState.h"
#include "RenderTestSupport.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"
#include "UObject/GarbageCollection.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerLooksSubsystem.h"

#include <gtest/gtest.h>

namespace BwTowerHatsPictureTestPrivate
{
using namespace BwRenderTest;

// Dark blue unlit blocks, so that the hats' colours stand out on them.
UBwThemeDataAsset* MakeBlockTheme()
{
    UBwThemeDataAsset* const Theme = NewObject<UBwThemeDataAsset>();
    UMaterial* const Blue = MakeMaterial(FLinearColor(0.02f, 0.04f, 0.3f, 1.0f));
    // Unlit keeps the blocks at one flat colour. Its red is very low, while both hat counts ask
    // for red above 90.
    Blue->ShadingModel = EMaterialShadingModel::Unlit;
    FBwTowerVisuals Block;
    Block.Mesh = TSoftObjectPtr<UObject>(FSoftObjectPath(FBasicShapes::Cube));
    Block.Material = TSoftObjectPtr<UObject>(Blue);
    Block.UIPrimaryColor = FLinearColor(0.02f, 0.04f, 0.3f, 1.0f);
    Theme->TowerVisuals[EBwTowerRole::SingleTarget] = Block;
    return Theme;
}

// Owner may be null, as for the merged tower, which then has its crowns alone. With Crowns at 0
// the spec carries no hat layer, and the hat is left to the owner's choice.
ABwTowerBase* SpawnTower(UWorld& World, const FVector& At, ABwPlayerState* const Owner, const int32 Crowns)
{
    FBwTowerSpec Spec;
    FBwTowerTrait Trait;
    Trait.Trait = EBwTrait::Crit;
    Spec.Traits.push_back(Trait);
    // Ranks start at 1 and are added in rising order: 4 crowns give layers 1, 2, 3 and 4.
    for (int32 Rank = 1; Rank <= Crowns; ++Rank)
    {
        FBwHatLayer Crown;
        Crown.CrownRank = Rank;
        Spec.Hats.push_back(Crown);
    }
    const FTransform Where(At);
    ABwTowerBase* const Tower = World.SpawnActorDeferred<ABwTowerBase>(ABwTowerBase::StaticClass(), Where);
    Tower->Setup(Spec, Owner, 0);
    Tower->FinishSpawning(Where);
    return Tower;
}

struct FHatPixels
{
    int32 Gold = 0;
    int32 Pink = 0;
};

FHatPixels CountHatPixels(const TArray<uint8>& Rgba)
{
    FHatPixels Counts;
    // Adding 3 to the index, rather than taking 3 from the unsigned size, keeps an empty array
    // from wrapping round, and it also stops before an incomplete last pixel.
    for (size_t Index = 0; Index + 3 < Rgba.size(); Index += 4)
    {
        const int32 R = Rgba[Index];
        const int32 G = Rgba[Index + 1];
        const int32 B = Rgba[Index + 2];
        // Crown gold (1, 0.8, 0.2) and party-hat pink (1, 0.35, 0.7), however the light falls on them.
        Counts.Gold += (R > 90 && G > R * 0.55 && G < R && B < G * 0.6) ? 1 : 0;
        // The tests compare channels with one another, so a dimmed hat still counts until its red
        // falls to 90. Full pink is about (255, 89, 179): blue lies between 89.25 and 255, and
        // green is below blue. No pixel counts twice, because gold needs blue below 0.6 of green
        // and pink needs green below blue.
        Counts.Pink += (R > 90 && B > R * 0.35 && B < R && G < B) ? 1 : 0;
    }
    return Counts;
}
} // namespace BwTowerHatsPictureTestPrivate

// Two towers on the offscreen driver: the merged one wears a stack of gold crowns, the other the party hat its
// owner chose. Each hat shows in its colour above its tower.
TEST(BwTowerHatsPicture, CrownsAndAChosenHatAreDrawnOnTheirTowers)
{
    using namespace BwTowerHatsPictureTestPrivate;
    FOpenGLRenderer* const Renderer = GetRenderer();
    ASSERT_NE(Renderer, nullptr);
    const TStrongObjectPtr<UGameInstance> GameInstance(NewObject<UGameInstance>());
    GameInstance->Init();
    const TStrongObjectPtr<UBwThemeDataAsset> Theme(MakeBlockTheme());
    // The theme is set before the world and its towers exist, so they are spawned with it already
    // active.
    GameInstance->GetSubsystem<UBwThemeSubsystem>()->SetActiveTheme(Theme.Get());
    {
        FWorldCreationParams Params;
        Params.OwningGameInstance = GameInstance.Get();
        FTestWorld World(Params);
        ABwPlayerState* const Owner = World->SpawnActor<ABwPlayerState>();
        // The choice is made before the tower with this owner is spawned and before the looks are
        // updated.
        Owner->Cosmetics.Hat = FName("PartyHat");
        const ABwTowerBase* const Merged = SpawnTower(*World.Get(), FVector(0.0, -150.0, 0.0), nullptr, 4);
        const ABwTowerBase* const Chosen = SpawnTower(*World.Get(), FVector(0.0, 150.0, 0.0), Owner, 0);
        ASSERT_EQ(Merged->HatHeights.size(), 4u);
        UBwTowerLooks::Get(World.Get())->Update();
        // Instances are not layers: the merged tower alone has four hat heights, yet both towers
        // together come to three instances.
        ASSERT_EQ(UBwTowerLooks::Get(World.Get())->CountHatInstances(), 3);

        const FVector Target(0.0, 0.0, 120.0);
        // The camera looks along growing X, which puts negative Y on the left and positive Y on
        // the right.
        const FSceneView View = MakeViewLookingAt(FVector(-450.0, 0.0, 300.0), Target, GoldenSize);
        TArray<uint8> Pixels;
        FIntPoint Size;
        FString Picture;
        ASSERT_TRUE(DrawPicture(*Renderer, *World.Get(), View, "BwTowerHatsPicture", Pixels, Size, Picture));

        const FHatPixels Counts = CountHatPixels(Pixels);
        std::printf("Hat pixels: %d gold, %d pink, in %s.\n", Counts.Gold, Counts.Pink, *Picture);
        EXPECT_GT(Counts.Gold, 30) << "the crowns; the picture is " << *Picture;
        EXPECT_GT(Counts.Pink, 30) << "the party hat";
        // The crowns stand over the merged tower's top, on the left of the picture, the party hat on the right.
        FVector2D CrownAt;
        FVector2D PartyAt;
        // HatTop is taken as a height above the tower's own location, so the projected point is
        // the top of its hats.
        ASSERT_TRUE(View.ProjectWorldToScreen(Merged->GetActorLocation() + FVector(0.0, 0.0, Merged->HatTop), CrownAt));
        ASSERT_TRUE(View.ProjectWorldToScreen(Chosen->GetActorLocation() + FVector(0.0, 0.0, Chosen->HatTop), PartyAt));
        EXPECT_LT(CrownAt.X, Size.X * 0.5);
        EXPECT_GT(PartyAt.X, Size.X * 0.5);
        World.Destroy(EEndPlayReason::LevelTransition);
    }
    // Runs after the world's scope has closed, while the game instance and the theme are still
    // held.
    CollectGarbage();
}
