#include "Theme/BwThemeHomeBaseSubsystem.h"
#include "BwThemedWorldTest.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMeshActor.h"
#include "Materials/BasicShapes.h"
#include "Materials/StaticMesh.h"
#include "WorldActors/BwMapLayout.h"

#include <gtest/gtest.h>

namespace BwThemeHomeBaseSubsystemTestPrivate
{
class BwThemeHomeBaseSubsystemTest : public BwThemedWorldTest
{
protected:
    ABwMapLayout* SpawnLayout(const EBwMapType Type, const FVector& Where, const FRotator& Turn = FRotator())
    {
        const FTransform Transform(Turn, Where);
        ABwMapLayout* const Layout = (*World)->SpawnActorDeferred<ABwMapLayout>(ABwMapLayout::StaticClass(), Transform);
        Layout->MapType = Type;
        Layout->FinishSpawning(Transform);
        return Layout;
    }
    // The theme's home base as this shape, its size and turn.
    void SetHomeBase(const char* const Shape, const float Size, const FRotator& Turn = FRotator())
    {
        Theme->HomeBase.Mesh = TSoftObjectPtr<UObject>(LoadObject<UStaticMesh>(nullptr, Shape));
        Theme->HomeBase.Size = Size;
        Theme->HomeBase.Rotation = Turn;
    }
    AStaticMeshActor* Model() const { return (*World)->GetSubsystem<UBwThemeHomeBaseSubsystem>()->HomeBaseActor.Get(); }
    static bool CoreHidden(const ABwMapLayout& Layout)
    {
        return Layout.CorePillar->bHiddenInGame && Layout.CoreOrb->bHiddenInGame;
    }
};
} // namespace BwThemeHomeBaseSubsystemTestPrivate

using BwThemeHomeBaseSubsystemTestPrivate::BwThemeHomeBaseSubsystemTest;

TEST_F(BwThemeHomeBaseSubsystemTest, TheModelIsSizedWithinItsBoundsAndStandsOnTheCore)
{
    const ABwMapLayout* const Layout = SpawnLayout(EBwMapType::Chaos, FVector(1000.0, 500.0, 100.0));
    struct FCase
    {
        float Size;
        double Scale;
    };
    // The engine cube is 100 across about its centre.
    for (const FCase& Case : {FCase{20.0f, 0.5}, FCase{450.0f, 4.5}, FCase{5000.0f, 20.0}})
    {
        SetHomeBase(FBasicShapes::Cube, Case.Size);
        Activate();
        ASSERT_NE(Model(), nullptr);
        EXPECT_FALSE(Model()->IsHidden());
        EXPECT_TRUE(Model()->GetActorScale3D().Equals(FVector(Case.Scale, Case.Scale, Case.Scale), 1e-9)) << Case.Size;
        EXPECT_TRUE(Model()->GetActorLocation().Equals(FVector(1000.0, 500.0, 100.0 + 50.0 * Case.Scale), 1e-6))
            << "its lowest point at the core's height: " << Case.Size;
        EXPECT_TRUE(CoreHidden(*Layout));
    }
    EXPECT_EQ(Model()->GetStaticMeshComponent()->GetStaticMesh(), LoadObject<UStaticMesh>(nullptr, FBasicShapes::Cube));
}

TEST_F(BwThemeHomeBaseSubsystemTest, TheThemesTurnIsTakenInTheModelsFrameThenTheCores)
{
    SpawnLayout(EBwMapType::Chaos, FVector(0.0, 0.0, 0.0), FRotator(0.0, 90.0, 0.0));
    // The flat plane stood on its edge: 100 high, so its lowest point is 50 below its middle.
    SetHomeBase(FBasicShapes::Plane, 100.0f, FRotator(90.0, 0.0, 0.0));
    Activate();
    ASSERT_NE(Model(), nullptr);
    EXPECT_NEAR(Model()->GetActorLocation().Z, 50.0, 1e-6);
    const FQuat Expected = FQuat(FRotator(0.0, 90.0, 0.0)) * FQuat(FRotator(90.0, 0.0, 0.0));
    EXPECT_TRUE(Model()->GetActorQuat().Equals(Expected, 1e-6));
}

TEST_F(BwThemeHomeBaseSubsystemTest, AThemeWithoutAModelBringsTheCoreBack)
{
    const ABwMapLayout* const Layout = SpawnLayout(EBwMapType::Chaos, FVector::ZeroVector);
    SetHomeBase(FBasicShapes::Cube, 300.0f);
    Activate();
    ASSERT_NE(Model(), nullptr);
    const TStrongObjectPtr<UBwThemeDataAsset> Plain(NewObject<UBwThemeDataAsset>());
    Themes().SetActiveTheme(Plain.Get());
    EXPECT_TRUE(Model()->IsHidden());
    EXPECT_FALSE(Layout->CorePillar->bHiddenInGame);
    EXPECT_FALSE(Layout->CoreOrb->bHiddenInGame);
}

TEST_F(BwThemeHomeBaseSubsystemTest, OnlyMapsWithTheGamesOwnCoreGetAModel)
{
    const ABwMapLayout* const Layout = SpawnLayout(EBwMapType::Valley, FVector::ZeroVector);
    SetHomeBase(FBasicShapes::Cube, 300.0f);
    Activate();
    EXPECT_EQ(Model(), nullptr);
    EXPECT_FALSE(CoreHidden(*Layout));
}

TEST_F(BwThemeHomeBaseSubsystemTest, AWorldThatBeginsWithAThemeShowsItsModelAtOnce)
{
    SetHomeBase(FBasicShapes::Cube, 300.0f);
    Activate();
    FWorldCreationParams Params;
    Params.OwningGameInstance = GameInstance.Get();
    FTestWorld Later(Params, false);
    ABwMapLayout* const Layout = Later->SpawnActor<ABwMapLayout>();
    Layout->MapType = EBwMapType::Chaos;
    Later->BeginPlay();
    const UBwThemeHomeBaseSubsystem* const HomeBase = Later->GetSubsystem<UBwThemeHomeBaseSubsystem>();
    ASSERT_NE(HomeBase->HomeBaseActor, nullptr);
    EXPECT_FALSE(HomeBase->HomeBaseActor->IsHidden());
    EXPECT_TRUE(CoreHidden(*Layout));
    Later.Destroy(EEndPlayReason::LevelTransition);
}
