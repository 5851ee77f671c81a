/*
 * Exercises the per-world registry of placed towers through an economy test world, where spawning
 * and destroying towers is enough to change what the registry reports. Its static getters hand out
 * references to lists the registry keeps, and the cases compare versions, addresses and allocation
 * counts to tell a kept list from a rebuilt one. Tower records are matched to actors by address
 * rather than by value. Beacon beams are cached in the same way but also depend on where the
 * towers stand.
 */
#include "WorldActors/BwTowerRegistry.h"

#include "../Match/BwEconomyTestWorld.h"
#include "BwAllocationCount.h"
#include "Rules/BwMergeRules.h"
#include "Sim/Effects/BwBeaconBeams.h"
#include "WorldActors/BwTowerQueries.h"

namespace BwTowerRegistryTest
{
class TowerRegistryTest : public BwEconomyTest::EconomyWorld
{
};
} // namespace BwTowerRegistryTest

using BwTowerRegistryTest::TowerRegistryTest;

// Equal BuiltAtVersion values across two asks show that the second ask reused the list. Spawning,
// destroying and changing the rules must each be noticed by the very next ask, with no explicit
// refresh in between.
TEST_F(TowerRegistryTest, TheTowerListIsRebuiltOnlyWhenTowersOrRulesChange)
{
    ABwPlayerState* const Ann = LogInPlayer("Ann", false);
    ABwTowerBase* const Tower = SpawnTower(BwEconomyTest::MakeKind("Ember", 100)->Spec, Ann, FVector::ZeroVector);
    const FBwTowerContext& First = UBwTowerRegistry::GetTowerList(World.Get());
    ASSERT_EQ(First.Towers.size(), 1u);
    EXPECT_EQ(First.Towers[0], &Tower->SimRecord);
    // Copied by value, because First refers to the registry's own list and would show the new
    // version after a rebuild.
    const int64 Built = First.BuiltAtVersion;
    EXPECT_EQ(UBwTowerRegistry::GetTowerList(World.Get()).BuiltAtVersion, Built);
    ABwTowerBase* const Second = SpawnTower(BwEconomyTest::MakeKind("Frost", 100)->Spec, Ann, FVector(500, 0, 0));
    EXPECT_EQ(UBwTowerRegistry::GetTowerList(World.Get()).Towers.size(), 2u);
    Second->Destroy();
    EXPECT_EQ(UBwTowerRegistry::GetTowerList(World.Get()).Towers.size(), 1u);
    // The strong pointer keeps the second rules object from being garbage collected while the
    // state and the list point at it.
    TStrongObjectPtr<UBwGameRules> Other(NewObject<UBwGameRules>());
    // No tower changes here, so a list that watched the tower version alone would still carry the
    // old rules.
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
    // Spawning already registered this tower. The repeated add raises the version by one without a
    // second entry, and the null add after it raises nothing, so the total is Version + 1.
    Registry->AddTower(Tower);
    Registry->AddTower(nullptr);
    EXPECT_EQ(Registry->Placed.size(), 1u);
    EXPECT_EQ(Registry->TowerVersion, Version + 1);
    ABwTowerBase* const Stranger = SpawnTower(BwEconomyTest::MakeKind("Frost", 100)->Spec, Ann, FVector(500, 0, 0));
    Registry->RemoveTower(Stranger);
    // Read after the first removal, which takes out a registered tower. The second removal finds
    // nothing, so the version must stay at this value and cached lists stay valid.
    const int64 Removed = Registry->TowerVersion;
    Registry->RemoveTower(Stranger);
    EXPECT_EQ(Registry->TowerVersion, Removed);
    EXPECT_EQ(Registry->Placed.size(), 1u);
    // Comparing addresses proves that the lookup through a tower gives the same list object, not
    // an equal copy.
    EXPECT_EQ(&BwTowerListOf(Tower), &UBwTowerRegistry::GetTowerList(World.Get()));
}

TEST_F(TowerRegistryTest, ARecordOfTheTowerListLeadsBackToItsOwnTowerAndACopyOfItToNone)
{
    ABwPlayerState* const Ann = LogInPlayer("Ann", false);
    ABwTowerBase* const Ember = SpawnTower(BwEconomyTest::MakeKind("Ember", 100)->Spec, Ann, FVector::ZeroVector);
    ABwTowerBase* const Frost = SpawnTower(BwEconomyTest::MakeKind("Frost", 100)->Spec, Ann, FVector(500, 0, 0));
    const TArray<ABwTowerBase*> Towers = UBwTowerRegistry::GetTowers(World.Get());
    const FBwTowerContext& List = UBwTowerRegistry::GetTowerList(World.Get());
    ASSERT_EQ(List.Towers.size(), 2u);
    EXPECT_EQ(UBwTowerRegistry::FindTowerOf(Towers, List.Towers[0]), Ember);
    EXPECT_EQ(UBwTowerRegistry::FindTowerOf(Towers, List.Towers[1]), Frost);
    // A copy holds the same id but is no tower's record: the actor found must own what the planner looked at.
    const FBwSimTower Copy = Frost->SimRecord;
    EXPECT_EQ(UBwTowerRegistry::FindTowerOf(Towers, &Copy), nullptr);
    EXPECT_EQ(UBwTowerRegistry::FindTowerOf(Towers, nullptr), nullptr);
    // The record is genuine, but its tower is not in the array passed in, so the search must not
    // reach beyond that array.
    EXPECT_EQ(UBwTowerRegistry::FindTowerOf({Ember}, &Frost->SimRecord), nullptr);
}

// What asks for the beams every frame (the tower window's Merge button) builds nothing while the towers stay; a
// Beacon moved away or gone takes its beam with it at the next ask.
TEST_F(TowerRegistryTest, TheBeaconBeamsAreKeptUntilATowerComesGoesOrMoves)
{
    ABwPlayerState* const Ann = LogInPlayer("Ann", false);
    UBwTowerDefinition* const Beacon = BwEconomyTest::MakeKind("Beacon", 100);
    // The trait has to be set before the spawns below, which take the Spec as it is at that
    // moment.
    Beacon->Spec.Traits[0].Trait = EBwTrait::Aura;
    ABwTowerBase* const First = SpawnTower(Beacon->Spec, Ann, FVector::ZeroVector);
    ABwTowerBase* const Second = SpawnTower(Beacon->Spec, Ann, FVector(1000, 0, 0));
    const FBwMergeRules& Merge = Rules->Merge;
    // Two Beacons 1000 apart make one beam for the pair, not one from each end.
    ASSERT_EQ(UBwTowerRegistry::GetBeaconBeams(World.Get(), Merge).size(), 1u);

    // The counter is read right before the ask, after the ask above has filled the cache, so an
    // equal count afterwards means that nothing was allocated.
    const int64 Before = BwAllocationCount();
    const TArray<FBwBeaconBeam>& Kept = UBwTowerRegistry::GetBeaconBeams(World.Get(), Merge);
    EXPECT_EQ(BwAllocationCount(), Before) << "the same towers give the kept list";
    EXPECT_EQ(&BwGetBeaconBeams(First, Merge), &Kept);

    // The first Beacon stands at the origin, so this puts the pair 1000 beyond the link range.
    // Moving adds or removes no tower, so the beams have to follow positions as well.
    Second->SetActorLocation(FVector(Merge.BeamLinkRange + 1000.0, 0.0, 0.0));
    EXPECT_TRUE(UBwTowerRegistry::GetBeaconBeams(World.Get(), Merge).empty()) << "moved out of reach";
    Second->SetActorLocation(FVector(1000, 0, 0));
    ASSERT_EQ(UBwTowerRegistry::GetBeaconBeams(World.Get(), Merge).size(), 1u);
    // Kept is the reference taken before the moves. Reading it here relies on the registry
    // refilling the same array rather than handing out a new one.
    EXPECT_EQ(Kept[0].EndB.X, 1000.0) << "moved back: the beam ends where the tower stands";
    First->Destroy();
    EXPECT_TRUE(UBwTowerRegistry::GetBeaconBeams(World.Get(), Merge).empty()) << "one Beacon left";
    EXPECT_TRUE(UBwTowerRegistry::GetBeaconBeams(nullptr, Merge).empty());
}
