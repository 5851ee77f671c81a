#pragma once

#include "Engine/GameInstance.h"
#include "Engine/TestWorld.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/BwTowerBase.h"

#include <gtest/gtest.h>

// A game world of a game instance with a theme subsystem, a theme to make active, and towers of a given spec
// spawned at the origin.
class BwThemedWorldTest : public ::testing::Test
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
    UBwThemeSubsystem& Themes() const { return *GameInstance->GetSubsystem<UBwThemeSubsystem>(); }
    // Makes Theme the active one, as a theme change does.
    void Activate() const { Themes().SetActiveTheme(Theme.Get()); }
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
