/*
 * Calls the subsystem's event handlers by hand, without a simulation step, and checks what comes
 * out at two ends: the damage credited to the tower's owner, and the looks gathered by the damage
 * numbers and the shot visuals. Towers are real actors whose simulation records are found through
 * their SimId, while the enemy is a record held by the fixture and mapped to a bare actor. The
 * batch run switch is set outside the world, so teardown puts it back before the world is
 * destroyed and collected.
 */
#include "Engine/TestWorld.h"
#include "GameFramework/Actor.h"
#include "Misc/App.h"
#include "Players/BwPlayerState.h"
#include "Sim/Effects/BwThrowPath.h"
#include "Sim/State/BwSimEvents.h"
#include "Sim/State/BwSimState.h"
#include "UObject/GarbageCollection.h"
#include "WorldActors/BwBatchRun.h"
#include "WorldActors/BwSimSubsystem.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/Effects/BwDamageNumbersSubsystem.h"
#include "WorldActors/Effects/BwEffectsSubsystem.h"
#include "WorldActors/Effects/BwShotVisuals.h"

#include <gtest/gtest.h>

namespace BwSimSubsystemCosmeticsTestPrivate
{
// A game world with one owned tower of each delivery asked for and one enemy actor, and the simulation's
// handlers called as the step would.
class BwSimSubsystemCosmeticsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Subsystem = UBwSimSubsystem::Get(World.Get());
        ASSERT_NE(Subsystem, nullptr);
        Owner = World->SpawnActor<ABwPlayerState>();
        // The id is set before the actor is mapped, because it is the key. The record itself is
        // not added to the simulation: the handlers get it passed in.
        Enemy.Id = 77;
        Enemy.Location = FVector(500.0, 0.0, 0.0);
        EnemyActor = World->SpawnActor<AActor>();
        Subsystem->EnemyActors.insert_or_assign(Enemy.Id, EnemyActor);
    }
    void TearDown() override
    {
        // Switched off here too, so that the setting cannot reach the next test, however this one
        // ended.
        BwSetBatchRun(false);
        World.Destroy(EEndPlayReason::LevelTransition);
        CollectGarbage();
    }
    ABwTowerBase* Spawn(const EBwTrait Trait, const EBwDelivery Delivery)
    {
        FBwTowerSpec Spec;
        FBwTowerTrait First;
        First.Trait = Trait;
        Spec.Traits.push_back(First);
        Spec.Delivery = Delivery;
        const FTransform Where(FVector::ZeroVector);
        // Setup runs between the two halves of the deferred spawn, so the tower has its spec and
        // owner by the time spawning finishes.
        ABwTowerBase* const Tower = World->SpawnActorDeferred<ABwTowerBase>(ABwTowerBase::StaticClass(), Where);
        Tower->Setup(Spec, Owner, -1);
        Tower->FinishSpawning(Where);
        return Tower;
    }
    // Looks the record up on each call and dereferences it unchecked, so the tower must come from
    // Spawn and its record must still be in the simulation.
    const FBwSimTower& Record(const ABwTowerBase& Tower) const { return *Subsystem->Sim.FindTower(Tower.SimId); }
    UBwDamageNumbersSubsystem& Numbers() const { return *World->GetSubsystem<UBwDamageNumbersSubsystem>(); }
    ABwShotVisuals& Shots() const { return *UBwEffectsSubsystem::Get(World.Get())->GetShotVisuals(); }

    FTestWorld World;
    UBwSimSubsystem* Subsystem = nullptr;
    ABwPlayerState* Owner = nullptr;
    FBwSimEnemy Enemy;
    AActor* EnemyActor = nullptr;
};
} // namespace BwSimSubsystemCosmeticsTestPrivate

using BwSimSubsystemCosmeticsTestPrivate::BwSimSubsystemCosmeticsTest;

TEST_F(BwSimSubsystemCosmeticsTest, DamageIsCreditedToTheTowersOwnerAndShownAsANumberOfItsKind)
{
    const ABwTowerBase* const Tower = Spawn(EBwTrait::Crit, EBwDelivery::Projectile);
    struct FCase
    {
        EBwDamageReport Report;
        bool bShown;
        EBwDamageNumberKind Kind;
    };
    // Reports and number kinds do not match one to one: Plain and Summon both show as Hit. Eat
    // shows nothing, so the Kind in its row is never compared.
    const FCase Cases[] = {
        {EBwDamageReport::Plain, true, EBwDamageNumberKind::Hit},
        {EBwDamageReport::Crit, true, EBwDamageNumberKind::Crit},
        {EBwDamageReport::Armoured, true, EBwDamageNumberKind::Armoured},
        {EBwDamageReport::Burn, true, EBwDamageNumberKind::Burn},
        {EBwDamageReport::Poison, true, EBwDamageNumberKind::Poison},
        {EBwDamageReport::Summon, true, EBwDamageNumberKind::Hit},
        {EBwDamageReport::Eat, false, EBwDamageNumberKind::Hit},
    };
    // A running total over the rows, as the owner's sum is never reset: 12.5 after the first and
    // 87.5 after all seven.
    double Credited = 0.0;
    for (const FCase& Case : Cases)
    {
        // Without this, the Crit row would find the Hit entry of the row before it as well, since
        // the kind is part of the key, and count 2 instead of 1.
        Numbers().Pending.clear();
        Subsystem->OnEnemyDamaged(Enemy, Tower->SimId, 12.5f, static_cast<uint8>(Case.Report));
        Credited += 12.5;
        EXPECT_DOUBLE_EQ(Owner->DamageDealt, Credited) << "every kind is credited";
        ASSERT_EQ(Numbers().Pending.size(), Case.bShown ? 1u : 0u) << static_cast<int32>(Case.Report);
        if (Case.bShown)
        {
            const auto& [Key, Pending] = *Numbers().Pending.begin();
            EXPECT_EQ(Key.Kind, Case.Kind);
            EXPECT_EQ(Key.PlayerId, Owner->GetPlayerId());
            EXPECT_EQ(Key.Target.Get(), EnemyActor);
            // The enemy's actor was spawned without a location, so the 500 comes from the record.
            // The 200 in Z is the raise, as the record lies at 0.
            EXPECT_TRUE(Pending.Location.Equals(FVector(500.0, 0.0, 200.0))) << "at the record, raised";
        }
    }
    // Zero and negative amounts leave the total at 87.5; adding the -3 would have made it 84.5.
    Subsystem->OnEnemyDamaged(Enemy, Tower->SimId, 0.0f, 0);
    Subsystem->OnEnemyDamaged(Enemy, Tower->SimId, -3.0f, 0);
    EXPECT_DOUBLE_EQ(Owner->DamageDealt, Credited) << "nothing below 0 is credited";
}

TEST_F(BwSimSubsystemCosmeticsTest, DamageWithoutATowerShowsANumberForNobody)
{
    // Tower id 0 stands for damage that no tower dealt. The number is still queued, under player
    // -1, and the owner gets no credit.
    Subsystem->OnEnemyDamaged(Enemy, 0, 30.0f, 0);
    ASSERT_EQ(Numbers().Pending.size(), 1u);
    EXPECT_EQ(Numbers().Pending.begin()->first.PlayerId, -1);
    EXPECT_DOUBLE_EQ(Owner->DamageDealt, 0.0);
}

TEST_F(BwSimSubsystemCosmeticsTest, ABatchRunCreditsButShowsNothing)
{
    const ABwTowerBase* const Tower = Spawn(EBwTrait::Crit, EBwDelivery::Projectile);
    BwSetBatchRun(true);
    Subsystem->OnEnemyDamaged(Enemy, Tower->SimId, 10.0f, 0);
    Subsystem->OnTowerFired(Record(*Tower), {Enemy.Location}, 0);
    EXPECT_DOUBLE_EQ(Owner->DamageDealt, 10.0);
    EXPECT_TRUE(Numbers().Pending.empty());
    // Ending the batch run brings nothing back: the shot fired during it has left neither a
    // projectile nor a flash.
    BwSetBatchRun(false);
    EXPECT_TRUE(Shots().Projectiles.empty() && Shots().Flashes.empty());
}

TEST_F(BwSimSubsystemCosmeticsTest, TowerEventsReachTheirTowersCosmetics)
{
    // All towers of this test share one set of shot visuals and no frame passes before the tick
    // near the end, so what one block adds is still there for the next.
    const ABwTowerBase* const Shooter = Spawn(EBwTrait::Crit, EBwDelivery::Projectile);
    Subsystem->OnTowerFired(Record(*Shooter), {Enemy.Location}, 0);
    ASSERT_EQ(Shots().Projectiles.size(), 1u) << "a shot flies to the enemy";
    EXPECT_EQ(Shots().Flashes.size(), 1u) << "from a flash at the muzzle";

    const ABwTowerBase* const Chain = Spawn(EBwTrait::Chain, EBwDelivery::Projectile);
    // Segments are compared with a count taken just before the call, so the check does not depend
    // on what earlier shots left.
    const size_t SegmentsBefore = Shots().Segments.size();
    Subsystem->OnTowerFired(Record(*Chain), {Enemy.Location, FVector(800.0, 0.0, 0.0)}, 1);
    EXPECT_GT(Shots().Segments.size(), SegmentsBefore) << "a chain's bolts";

    const ABwTowerBase* const Pulse = Spawn(EBwTrait::Slow, EBwDelivery::Pulse);
    Subsystem->OnTowerFired(Record(*Pulse), {Enemy.Location}, 0);
    EXPECT_EQ(Shots().Rings.size(), 1u) << "a pulse's ring";

    const ABwTowerBase* const Thrower = Spawn(EBwTrait::Crit, EBwDelivery::Projectile);
    FBwThrowPath Flight;
    Flight.Length = 900.0f;
    Flight.Width = 200.0f;
    Subsystem->OnTowerBoomerang(Record(*Thrower), Flight, {Enemy.Location}, 0);
    EXPECT_EQ(Shots().Boomerangs.size(), 1u);

    const ABwTowerBase* const Piercer = Spawn(EBwTrait::Crit, EBwDelivery::Projectile);
    // The chain's bolts are in Segments too, so the beam is checked by its growth of exactly 2.
    const size_t BoltsBefore = Shots().Segments.size();
    Subsystem->OnTowerPierce(Record(*Piercer), FVector(1500.0, 0.0, 0.0), {Enemy.Location}, 0);
    EXPECT_EQ(Shots().Segments.size(), BoltsBefore + 2) << "a straight beam of a glow and a core";

    // Every other event finds its tower and plays without a theme; none of them changes the match.
    const FBwSimTower& Any = Record(*Shooter);
    Subsystem->OnTowerIncome(Any, 30, true);
    Subsystem->OnTowerSummoned(Any, Enemy.Location);
    Subsystem->OnSummonClash(Any, Enemy.Location, 1);
    Subsystem->OnSummonBump(Any, Enemy.Location);
    Subsystem->OnNovaFusion(Any, {Enemy.Location}, {Enemy.Location});
    Subsystem->OnFusion(Any, 3, {Enemy.Location}, 200.0f);
    Subsystem->OnCascadeLink(Any, 5, FVector::ZeroVector, {Enemy.Location}, {}, {Enemy.Location});
    // Shells leave once the attack's own look has played (0.4 s at the most).
    World.TickFrames(1, 0.5f);
    // The count was 1 after the first shot; a single 0.5 s frame outlasts the 0.4 s delay, so the
    // shell has left and makes it 2.
    EXPECT_EQ(Shots().Projectiles.size(), 2u) << "the cascade's shell flies too";
    // A lower bound only, as several of the events above may add flashes of their own.
    EXPECT_GE(Shots().Flashes.size(), 4u) << "the bump's flash among them";
}
