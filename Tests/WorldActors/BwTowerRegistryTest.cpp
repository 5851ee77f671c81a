#include "WorldActors/BwTowerRegistry.h"

#include "../Match/BwEconomyTestWorld.h"

namespace BwTowerRegistryTest
{
class TowerRegistryTest : public BwEconomyTest::EconomyWorld
{
};
} // namespace BwTowerRegistryTest

using BwTowerRegistryTest::TowerRegistryTest;

TEST_F(TowerRegistryTest, TheTowerListIsRebuiltOnlyWhenTowersOrRulesChange)
{
    ABwPlayerState* const Ann = LogInPlayer("Ann", false);
    ABwTowerBase* const Tower = SpawnTower(BwEconomyTest::MakeKind("Ember", 100)->Spec, Ann, FVector::ZeroVector);
    const FBwTowerContext& First = UBwTowerRegistry::GetTowerList(World.Get());
    ASSERT_EQ(First.Towers.size(), 1u);
    EXPECT_EQ(First.Towers[0], &Tower->SimRecord);
    const int64 Built = First.BuiltAtVersion;
    EXPECT_EQ(UBwTowerRegistry::GetTowerList(World.Get()).BuiltAtVersion, Built);
    ABwTowerBase* const Second = SpawnTower(BwEconomyTest::MakeKind("Frost", 100)->Spec, Ann, FVector(500, 0, 0));
    EXPECT_EQ(UBwTowerRegistry::GetTowerList(World.Get()).Towers.size(), 2u);
    Second->Destroy();
    EXPECT_EQ(UBwTowerRegistry::GetTowerList(World.Get()).Towers.size(), 1u);
    TStrongObjectPtr<UBwGameRules> Other(NewObject<UBwGameRules>());
    State->SetRules(Other.Get(), false);
    EXPECT_EQ(UBwTowerRegistry::GetTowerList(World.Get()).Rules, Other.Get());
    EXPECT_TRUE(UBwTowerRegistry::GetTowerList(nullptr).Towers.empty());
}

TEST_F(TowerRegistryTest, AddingATowerAgainKeepsOneEntryButBumpsTheVersionAndRemovingAStrangerDoesNot)
{
    ABwPlayerState* const Ann = LogInPlayer("Ann", false);
    ABwTowerBase* const Tower = SpawnTower(BwEconomyTest::MakeKind("Ember", 100)->Spec, Ann, FVector::ZeroVector);
    UBwTowerRegistry* const Registry = UWorld::GetSubsystem<UBwTowerRegistry>(World.Get());
    ASSERT_NE(Registry, nullptr);
    const int64 Version = Registry->TowerVersion;
    Registry->AddTower(Tower);
    Registry->AddTower(nullptr);
    EXPECT_EQ(Registry->Placed.size(), 1u);
    EXPECT_EQ(Registry->TowerVersion, Version + 1);
    ABwTowerBase* const Stranger = SpawnTower(BwEconomyTest::MakeKind("Frost", 100)->Spec, Ann, FVector(500, 0, 0));
    Registry->RemoveTower(Stranger);
    const int64 Removed = Registry->TowerVersion;
    Registry->RemoveTower(Stranger);
    EXPECT_EQ(Registry->TowerVersion, Removed);
    EXPECT_EQ(Registry->Placed.size(), 1u);
    EXPECT_EQ(&BwTowerListOf(Tower), &UBwTowerRegistry::GetTowerList(World.Get()));
}
