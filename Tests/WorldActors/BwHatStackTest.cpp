/*
 * Builds towers with stacks of hats and checks how the stack is sized, seated, coloured and
 * grouped into instanced mesh components. A tower's spec lists the hat layers from the bottom up;
 * the tower turns them into transforms, height spans and instances, and CheckHatsFlush compares
 * the drawn instances with what was stacked. The fixture prepares a theme before a tower is
 * spawned, and the tests then read the tower's fields directly. The last test sends a spec over a
 * network pair to see the joiner build the same stack.
 */
#include "BwThemedWorldTest.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Engine/GameInstance.h"
#include "Engine/TestWorld.h"
#include "Materials/BasicShapes.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Materials/StaticMesh.h"
#include "Misc/App.h"
#include "NetTestPair.h"
#include "Profile/BwPlayerSettings.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"
#include "UObject/GarbageCollection.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/BwTowerBase.h"

#include <gtest/gtest.h>

namespace BwHatStackTestPrivate
{
// A rank of 0 makes an ordinary hat, drawn as the trait's hat mesh if the theme has one and
// otherwise as the look's own model.
FBwHatLayer Hat(const EBwTowerRole Look, const EBwTrait Trait, const int32 CrownRank = 0)
{
    FBwHatLayer Layer;
    Layer.Look = Look;
    Layer.Trait = Trait;
    Layer.CrownRank = CrownRank;
    return Layer;
}

// The look and trait are the same as those of the cube hat used in these tests, so the rank alone
// is what turns the layer into a crown.
FBwHatLayer Crown(const int32 Rank)
{
    return Hat(EBwTowerRole::SingleTarget, EBwTrait::Crit, Rank);
}

UStaticMesh* Shape(const char* const Path)
{
    return LoadObject<UStaticMesh>(nullptr, Path);
}

// A theme that dresses the single-target look as a 100 cm cube seated on its top, and gives Burn a sphere hat;
// Splash has no visuals and Chain no hat.
class BwHatStackTest : public BwThemedWorldTest
{
protected:
    void SetUp() override
    {
        // The pad lifts the model by 10 cm, and the expected heights count on it: the cube's top
        // is at 60 with the pad and at 50 without.
        FBwPlayerSettings::Get().bTowerPads = true;
        BwThemedWorldTest::SetUp();
        FBwTowerVisuals Cube;
        Cube.Mesh = TSoftObjectPtr<UObject>(Shape(FBasicShapes::Cube));
        Cube.UIPrimaryColor = FLinearColor(0.2f, 0.4f, 0.9f, 1.0f);
        Theme->TowerVisuals[EBwTowerRole::SingleTarget] = Cube;
        Theme->HatMeshes[EBwTrait::Burn] = TSoftObjectPtr<UObject>(Shape(FBasicShapes::Sphere));
        Activate();
    }
    void TearDown() override
    {
        // The flag is shared by the whole process and the test that turns it off does not turn it
        // on again; left off, later tests would find no hat components.
        FApp::SetCanEverRender(true);
        BwThemedWorldTest::TearDown();
    }
    // The tower itself has the single-target look, so the stack stands on the theme's cube
    // whatever the hats are.
    ABwTowerBase* Spawn(const TArray<FBwHatLayer>& Hats) const
    {
        FBwTowerSpec Spec;
        Spec.Look = EBwTowerRole::SingleTarget;
        FBwTowerTrait Trait;
        Trait.Trait = EBwTrait::Crit;
        Spec.Traits.push_back(Trait);
        Spec.Hats = Hats;
        return SpawnTower(Spec);
    }
    static int32 CountInstances(const ABwTowerBase& Tower)
    {
        int32 Count = 0;
        for (const UInstancedStaticMeshComponent* const Layer : Tower.HatLayers)
        {
            Count += Layer->GetInstanceCount();
        }
        return Count;
    }
    // HatInstances holds a pair for a hat: X is the index of its component in HatLayers and Y the
    // index of its instance inside that component. The transform is read back from the component,
    // so it shows what is drawn and not what was planned.
    static FTransform InstanceOf(const ABwTowerBase& Tower, const size_t Hat)
    {
        const FIntPoint At = Tower.HatInstances[Hat];
        FTransform Placed;
        Tower.HatLayers[static_cast<size_t>(At.X)]->GetInstanceTransform(At.Y, Placed);
        return Placed;
    }
};
} // namespace BwHatStackTestPrivate

using BwHatStackTestPrivate::BwHatStackTest;
using BwHatStackTestPrivate::Crown;
using BwHatStackTestPrivate::Hat;

TEST_F(BwHatStackTest, EachHatIsSmallerThanTheOneBelowDownToAFloor)
{
    TArray<FBwHatLayer> Hats;
    for (int32 Index = 0; Index < 31; ++Index)
    {
        Hats.push_back(Crown(1));
    }
    const ABwTowerBase* const Tower = Spawn(Hats);
    ASSERT_EQ(Tower->HatTransforms.size(), 31u);
    struct FCase
    {
        size_t Hat;
        double Size;
    };
    // 0.45 x 0.9^i up to the ninth hat, then 0.85 a step; a crown is 1.2 wide and 0.6 tall of its size.
    const FCase Cases[] = {{0, 0.45}, {1, 0.405}, {8, 0.193710}, {9, 0.164654}, {10, 0.139956}, {30, 0.05}};
    // The first crown is 1.2 x 0.45 = 0.54 wide and 0.6 x 0.45 = 0.27 tall in scale. By the steps
    // alone the hat at index 30 would shrink to about 0.005, so its 0.05 is the floor.
    for (const FCase& Case : Cases)
    {
        const FVector Scale = Tower->HatTransforms[Case.Hat].GetScale3D();
        EXPECT_NEAR(Scale.X, 1.2 * Case.Size, 1e-5) << Case.Hat;
        EXPECT_NEAR(Scale.Z, 0.6 * Case.Size, 1e-5) << Case.Hat;
    }
    ASSERT_EQ(Tower->HatLayers.size(), 1u) << "same model, material and gold: one component";
    EXPECT_EQ(Tower->HatLayers[0]->GetStaticMesh(), BwHatStackTestPrivate::Shape(FBasicShapes::Cone))
        << "a theme without a crown draws the engine cone";
    EXPECT_EQ(CountInstances(*Tower), 31);
}

TEST_F(BwHatStackTest, HatsShareAComponentOnlyWithTheSameModelMaterialAndColour)
{
    const ABwTowerBase* const Tower = Spawn({
        Hat(EBwTowerRole::SingleTarget, EBwTrait::Crit),           // a look hat: the cube
        Crown(1), Hat(EBwTowerRole::SingleTarget, EBwTrait::Burn), // a trait hat: the sphere in the look's colour
        Crown(1), Hat(EBwTowerRole::SingleTarget, EBwTrait::Crit),
        Crown(3),                                  // a brighter gold
        Hat(EBwTowerRole::Splash, EBwTrait::Burn), // a sphere in white
    });
    EXPECT_EQ(Tower->HatTransforms.size(), 7u);
    ASSERT_EQ(Tower->HatLayers.size(), 5u);
    // Components are numbered by first use, not by neighbourhood: the fourth hat goes back to
    // component 1 as its second instance, {1, 1}, and the fifth to the cubes as {0, 1}.
    const TArray<FIntPoint> Expected = {{0, 0}, {1, 0}, {2, 0}, {1, 1}, {0, 1}, {3, 0}, {4, 0}};
    EXPECT_EQ(Tower->HatInstances, Expected);
    EXPECT_EQ(Tower->HatLayers[2]->GetStaticMesh(), BwHatStackTestPrivate::Shape(FBasicShapes::Sphere));
}

TEST_F(BwHatStackTest, AStackSitsFlushOnTheSeatAndTheCheckSaysSo)
{
    ABwTowerBase* const Tower = Spawn({Hat(EBwTowerRole::SingleTarget, EBwTrait::Crit), Crown(1),
                                       Hat(EBwTowerRole::SingleTarget, EBwTrait::Burn), Crown(2)});
    FString Report;
    EXPECT_TRUE(Tower->CheckHatsFlush(Report)) << *Report;
    // The cube is centred 10 cm up on the pad, so its top is at 60; each hat's bottom rests on the one below.
    EXPECT_EQ(Report.Left(40), FString("4 hats flush from a seat 60 cm up (100% "));
    // X is the bottom of a hat and Y its top, so a flush stack has each X equal to the Y before
    // it.
    EXPECT_NEAR(Tower->HatHeights.front().X, 60.0, 1e-3);
    for (size_t Index = 1; Index < Tower->HatHeights.size(); ++Index)
    {
        EXPECT_NEAR(Tower->HatHeights[Index].X, Tower->HatHeights[Index - 1].Y, 1e-4) << Index;
    }
    EXPECT_NEAR(Tower->HatTop, Tower->HatHeights.back().Y, 1e-4);
    // The first hat, a 0.45 cube, is 45 tall: the next stands on 105.
    EXPECT_NEAR(Tower->HatHeights[0].Y, 105.0, 1e-3);
}

TEST_F(BwHatStackTest, TheDrawnSpansFollowTheStackAndSinkWhereTheModelSeatsLow)
{
    // Cubes of 0.45 and, at the third layer, 0.45 x 0.9^2 from the seat at 60; the Splash layer between has
    // nothing to show.
    const ABwTowerBase* const Flush =
        Spawn({Hat(EBwTowerRole::SingleTarget, EBwTrait::Crit), Hat(EBwTowerRole::Splash, EBwTrait::Chain),
               Hat(EBwTowerRole::SingleTarget, EBwTrait::Crit)});
    // The layer that shows nothing takes up no height but still counts as a step in size: the
    // second cube is 100 x 0.45 x 0.81 = 36.45 tall, ending at 141.45, and not the 40.5 of a
    // second layer.
    const TArray<FVector2D> Spans = Flush->GetDrawnHatSpans();
    ASSERT_EQ(Spans.size(), 2u);
    EXPECT_NEAR(Spans[0].X, 60.0, 1e-3);
    EXPECT_NEAR(Spans[0].Y, 105.0, 1e-3);
    EXPECT_NEAR(Spans[1].X, 105.0, 1e-3);
    EXPECT_NEAR(Spans[1].Y, 141.45, 1e-3);

    // A model that seats its next hat half way up its own height: the second hat sinks into the first.
    Theme->TowerVisuals[EBwTowerRole::SingleTarget].HatHeight = 0.5f;
    // The active theme is edited in place, and the new tower reads the value when it builds its
    // hats. The first hat is 45 tall, so half way up is 22.5, and the second is 45 x 0.9 = 40.5
    // tall. Only differences are compared, which keeps the height of the seat out of the test.
    const TArray<FVector2D> Sunk =
        Spawn({Hat(EBwTowerRole::SingleTarget, EBwTrait::Crit), Hat(EBwTowerRole::SingleTarget, EBwTrait::Crit)})
            ->GetDrawnHatSpans();
    ASSERT_EQ(Sunk.size(), 2u);
    EXPECT_NEAR(Sunk[1].X - Sunk[0].X, 22.5, 1e-3);
    EXPECT_NEAR(Sunk[1].Y - Sunk[1].X, 40.5, 1e-3);
    EXPECT_TRUE(Spawn({})->GetDrawnHatSpans().empty());
}

TEST_F(BwHatStackTest, TheCheckFindsWhatIsWrongWithAStack)
{
    ABwTowerBase* const Tower = Spawn({Crown(1), Crown(1), Crown(1)});
    FString Report;
    // The stack has to pass untouched, so that what is reported later comes from the two moves
    // alone.
    ASSERT_TRUE(Tower->CheckHatsFlush(Report)) << *Report;
    // Knock the second crown 5 cm up and the third off the side.
    FTransform Placed = BwHatStackTest::InstanceOf(*Tower, 1);
    Placed.SetTranslation(Placed.GetTranslation() + FVector(0.0, 0.0, 5.0));
    // The three crowns share rank and model, so they sit in one component and the instance index
    // equals the hat's index. The report counts hats from 1, which makes this one hat 2.
    Tower->HatLayers[0]->UpdateInstanceTransform(1, Placed);
    Placed = BwHatStackTest::InstanceOf(*Tower, 2);
    // The third crown rises by the same 5 cm as the second, so the gap between them stays closed
    // and no floating is reported for it. Its 5.0 cm of drift is the height alone; the 200 cm
    // sideways shows up as hanging off the side.
    Placed.SetTranslation(Placed.GetTranslation() + FVector(0.0, 200.0, 5.0));
    Tower->HatLayers[0]->UpdateInstanceTransform(2, Placed);
    EXPECT_FALSE(Tower->CheckHatsFlush(Report));
    EXPECT_EQ(Report, FString("hat 2 floats 5.0 cm over the one below; hat 2 is drawn 5.0 cm from where it was "
                              "stacked; hat 3 is drawn 5.0 cm from where it was stacked; hat 3 hangs off the side"));
}

TEST_F(BwHatStackTest, ALayerWithNothingToShowIsLeftOutAndTheCheckCountsIt)
{
    // Chain has no hat mesh and Splash no visuals.
    ABwTowerBase* const Tower =
        Spawn({Crown(1), Hat(EBwTowerRole::Splash, EBwTrait::Chain), Hat(EBwTowerRole::SingleTarget, EBwTrait::Chain)});
    // Only Splash with Chain has neither a hat mesh nor a model to fall back on. The single-target
    // layer with Chain still gets the cube, which leaves the crown and the cube.
    EXPECT_EQ(Tower->HatTransforms.size(), 2u);
    FString Report;
    EXPECT_FALSE(Tower->CheckHatsFlush(Report));
    EXPECT_EQ(Report, FString("2 of its 3 hats are drawn"));
}

TEST_F(BwHatStackTest, ARaisedModelMovesTheStackWithoutRebuildingIt)
{
    ABwTowerBase* const Tower = Spawn({Crown(1), Hat(EBwTowerRole::SingleTarget, EBwTrait::Burn)});
    const TArray<TObjectPtr<UInstancedStaticMeshComponent>> Before = Tower->HatLayers;
    const double BottomBefore = BwHatStackTest::InstanceOf(*Tower, 1).GetTranslation().Z;
    FBwPlayerSettings::Get().bTowerPads = false;
    // The hats are the same and only the seat moves, from 60 to 50, so the existing instances are
    // shifted down by 10 and no components are made.
    Tower->ApplyTheme();
    FBwPlayerSettings::Get().bTowerPads = true;
    EXPECT_EQ(Tower->HatLayers, Before) << "the same components";
    EXPECT_NEAR(Tower->HatSeat, 50.0f, 1e-3) << "without the pad the cube's top is at 50";
    EXPECT_NEAR(BwHatStackTest::InstanceOf(*Tower, 1).GetTranslation().Z, BottomBefore - 10.0, 1e-3);
    FString Report;
    EXPECT_TRUE(Tower->CheckHatsFlush(Report)) << *Report;

    // The theme has not really changed here; the notification by itself is enough to replace the
    // components.
    Tower->HandleThemeChanged(nullptr);
    EXPECT_NE(Tower->HatLayers[0].Get(), Before[0].Get()) << "a theme change always rebuilds";
}

TEST_F(BwHatStackTest, NoComponentsWhereNothingIsDrawn)
{
    ABwTowerBase* const Tower = Spawn({Crown(1), Crown(2)});
    ASSERT_EQ(Tower->HatLayers.size(), 2u);
    // Rendering goes off only after the layers exist, so the empty lists show that a rebuild also
    // takes down what was drawn before.
    FApp::SetCanEverRender(false);
    Tower->HandleThemeChanged(nullptr);
    EXPECT_TRUE(Tower->HatLayers.empty());
    EXPECT_TRUE(Tower->HatHeights.empty());
    EXPECT_FALSE(Tower->bHatsBuilt);
    EXPECT_NEAR(Tower->HatTop, Tower->HatSeat, 1e-3) << "the top is the seat again";
}

TEST_F(BwHatStackTest, CrownGoldBrightensWithRank)
{
    ABwTowerBase* const Tower = Spawn({Crown(1), Crown(3)});
    ASSERT_EQ(Tower->HatLayers.size(), 2u);
    // Through the material the component was given: k = floor(2.4 ln(rank) + 4.5), 4 for rank 1, 7 for rank 3.
    const FLinearColor Expected[] = {FLinearColor(1.0f, 0.8f, 0.2f, 1.0f), FLinearColor(1.75f, 1.4f, 0.35f, 1.75f)};
    // The colour is the base gold times k / 4. Rank 3 gives 2.4 x 1.0986 + 4.5 = 7.14, so k is 7
    // and the factor 1.75, which lifts red from 1.0 to 1.75 and alpha with it.
    for (size_t Index = 0; Index < 2; ++Index)
    {
        const auto* const Tinted = Cast<UMaterialInstanceDynamic>(Tower->HatLayers[Index]->GetMaterial(0));
        ASSERT_NE(Tinted, nullptr);
        FLinearColor Colour;
        ASSERT_TRUE(Tinted->GetVectorParameterValue(FName("Color"), Colour));
        EXPECT_TRUE(Colour.Equals(Expected[Index], 1e-5)) << Index;
    }
}

TEST(BwHatStackNetTest, AJoinerBuildsTheStackFromTheReplicatedSpec)
{
    FNetTestPair Pair;
    FString Error;
    // A plain map: the tower actor needs no game mode of its own to travel.
    ASSERT_TRUE(Pair.HostAndJoin(Error, FString(), "L_Test?listen")) << *Error;
    // The strong pointer keeps the theme from being garbage collected while the pair ticks, as a
    // plain local pointer would not.
    const TStrongObjectPtr<UBwThemeDataAsset> Theme(NewObject<UBwThemeDataAsset>());
    FBwTowerVisuals Cube;
    Cube.Mesh = TSoftObjectPtr<UObject>(BwHatStackTestPrivate::Shape(FBasicShapes::Cube));
    Theme->TowerVisuals[EBwTowerRole::SingleTarget] = Cube;
    // The theme is set through the joiner's own game instance and the host is given none, so the
    // cube on the joiner is dressed from its local theme and only the spec has to travel.
    UBwThemeSubsystem* const JoinerThemes = Pair.JoinerWorld()->GetGameInstance()->GetSubsystem<UBwThemeSubsystem>();
    ASSERT_NE(JoinerThemes, nullptr);
    JoinerThemes->SetActiveTheme(Theme.Get());

    FBwTowerSpec Spec;
    FBwTowerTrait Trait;
    Trait.Trait = EBwTrait::Crit;
    Spec.Traits.push_back(Trait);
    Spec.Hats = {Crown(1), Hat(EBwTowerRole::SingleTarget, EBwTrait::Crit), Crown(2)};
    const FTransform Where(FVector(0.0, 0.0, 0.0));
    ABwTowerBase* const Tower = Pair.HostWorld()->SpawnActorDeferred<ABwTowerBase>(ABwTowerBase::StaticClass(), Where);
    // Setup comes before FinishSpawning, so the tower already has its spec when spawning
    // completes.
    Tower->Setup(Spec, nullptr, 0);
    Tower->FinishSpawning(Where);

    ABwTowerBase* Copy = nullptr;
    ASSERT_TRUE(Pair.TickUntil(
        [&]
        {
            // The copy appears on the joiner only after some ticks, so it is looked up again on
            // each try and tested for null before its hats are counted.
            Copy = Pair.FindOnJoiner<ABwTowerBase>(Tower);
            return Copy && Copy->HatTransforms.size() == 3;
        }));
    FString Report;
    EXPECT_TRUE(Copy->CheckHatsFlush(Report)) << *Report;
    EXPECT_EQ(Copy->HatLayers.size(), 3u) << "two golds and the cube";

    // A merge on the host takes a hat off: the joiner's stack follows.
    Spec.Hats.pop_back();
    // Assigning the spec is the only step taken on the host; the wait then passes once the joiner
    // has received it and rebuilt its stack from three hats to two.
    Tower->Spec = Spec;
    ASSERT_TRUE(Pair.TickUntil([&] { return Copy->HatTransforms.size() == 2; }));
}
