#pragma once

#include "AI/BwAIPlayer.h"
#include "BwEconomyTestWorld.h"
#include "BwSimTestBoard.h"
#include "LogCapture.h"
#include "Match/Merges/BwMerges.h"
#include "Players/BwPlayerController.h"
#include "WorldActors/BwTowerRegistry.h"

namespace BwMergesTest
{
using BwEconomyTest::EconomyWorld;

// Two players of one process, each with their own purse, and two Beacons whose beam runs along the x axis from 0
// to 1000: towers near the axis stand in it.
class MergesTest : public EconomyWorld
{
protected:
    void SetUp() override
    {
        EconomyWorld::SetUp();
        SetGoldMode(EBwGoldMode::Split);
        AnnController = Cast<ABwPlayerController>(LogIn("Ann", false));
        BoController = Cast<ABwPlayerController>(LogIn("Bo"));
        ASSERT_NE(AnnController, nullptr);
        ASSERT_NE(BoController, nullptr);
        Ann = BwGetPlayerState(AnnController);
        Bo = BwGetPlayerState(BoController);
        Ann->PlayerKey = "ann-key";
        Bo->PlayerKey = "bo-key";
        const FBwTowerSpec Beacon = BwMakeTestTowerSpec(EBwDelivery::None, {EBwTrait::Aura}, "Beacon");
        SpawnTower(Beacon, nullptr, FVector(0.0, 0.0, 0.0));
        SpawnTower(Beacon, nullptr, FVector(1000.0, 0.0, 0.0));
    }

    ABwTowerBase* Fighter(ABwPlayerState* Owner, const double X, const double Y, const char* Name,
                          const EBwTrait Trait = EBwTrait::Splash)
    {
        return SpawnTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {Trait}, Name), Owner, FVector(X, Y, 0.0));
    }

    // The one tower of the registry that isn't a Beacon and has been merged.
    ABwTowerBase* FindMerged() const
    {
        for (ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(World.Get()))
        {
            if (Tower->Spec.Generation > 0)
            {
                return Tower;
            }
        }
        return nullptr;
    }

    ABwPlayerController* AnnController = nullptr;
    ABwPlayerController* BoController = nullptr;
    ABwPlayerState* Ann = nullptr;
    ABwPlayerState* Bo = nullptr;
};
} // namespace BwMergesTest
