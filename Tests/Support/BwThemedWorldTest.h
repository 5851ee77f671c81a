#pragma once

#include "Engine/GameInstance.h"
#include "Engine/TestWorld.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"
#include "UObject/GarbageCollection.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/BwTowerBase.h"

#include <gtest/gtest.h>

// A world of its own game instance, whose theme asset a test fills and activates (ActivateTheme), and towers of a
// given spec spawned at the origin.
class FBwThemedWorldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GameInstance->Init();
        FWorldCreationParams Params;
        Params.OwningGameInstance = GameInstance.Get();
        World = MakeUnique<FTestWorld>(Params);
    }
    void TearDown() override
    {
        World->Destroy(EEndPlayReason::LevelTransition);
        World.reset();
        CollectGarbage();
    }
    void ActivateTheme() { GameInstance->GetSubsystem<UBwThemeSubsystem>()->SetActiveTheme(Theme.Get()); }
    ABwTowerBase* SpawnTower(const FBwTowerSpec& Spec) const
    {
        const FTransform Where(FVector::ZeroVector);
        ABwTowerBase* const Tower = (*World)->SpawnActorDeferred<ABwTowerBase>(ABwTowerBase::StaticClass(), Where);
        Tower->Setup(Spec, nullptr, -1);
        Tower->FinishSpawning(Where);
        return Tower;
    }

    TStrongObjectPtr<UGameInstance> GameInstance{NewObject<UGameInstance>()};
    TStrongObjectPtr<UBwThemeDataAsset> Theme{NewObject<UBwThemeDataAsset>()};
    TUniquePtr<FTestWorld> World;
};
