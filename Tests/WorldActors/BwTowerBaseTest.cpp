/*
 * Checks that a tower actor and its record in the simulation stay in step through spawning,
 * levelling, selling, orphaning and removal. The actor's SimId joins the two sides: tests act on
 * one side and read the other through FindTower or the actor's own fields. Setters on the actor
 * change the record and mirror the result back, while changes made straight to the simulation wait
 * for SyncFromSim on one tower or SyncTowerActors on the subsystem. Two tests also follow summons
 * from the simulation's shared list to the tower that shows them, one of them counting heap
 * allocations.
 */
#include "WorldActors/BwTowerBase.h"
#include "BwAllocationCount.h"
#include "BwSimTestBoard.h"
#include "Engine/TestWorld.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Sim/Hits/BwSimHits.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Summons/BwSimSummon.h"
#include "UObject/GarbageCollection.h"
#include "WorldActors/BwSimSubsystem.h"
#include "WorldActors/BwTowerRegistry.h"

#include <gtest/gtest.h>

namespace BwTowerBaseTest
{
// A tower kind with listed upgrades to level 4 that branches into two ways at level 3.
FBwTowerSpec MakeBranchingSpec()
{
    // A tower starts at level 1, so the three listed prices buy levels 2, 3 and 4. The tests lean
    // on these numbers: 120 to build, 40 for level 2, then a way's 500 in place of the listed 60.
    FBwTowerSpec Spec;
    Spec.DisplayName = FText::FromString("Frost");
    Spec.Cost = 120;
    FBwTowerTrait Trait;
    Trait.Trait = EBwTrait::Slow;
    Spec.Traits.push_back(Trait);
    for (const int32 Cost : {40, 60, 80})
    {
        FBwTowerUpgrade Upgrade;
        Upgrade.Cost = Cost;
        Spec.Upgrades.push_back(Upgrade);
    }
    // Each way holds a single upgrade, so a tower that has taken one has no listed price left once
    // it stands at level 3.
    Spec.BranchTier = 3;
    for (const char* Name : {"Glacier", "Blizzard"})
    {
        FBwTowerBranch Branch;
        Branch.Name = FText::FromString(Name);
        FBwTowerUpgrade Upgrade;
        Upgrade.Cost = 500;
        Branch.Upgrades.push_back(Upgrade);
        Spec.Branches.push_back(Branch);
    }
    return Spec;
}

// Gives each test a world and simulation of its own, since gtest builds a new fixture object for
// every test.
class TowerBaseTest : public ::testing::Test
{
protected:
    // The world goes first, so that its actors have ended play and let go of their objects by the
    // time the collection runs.
    void TearDown() override
    {
        World.Destroy(EEndPlayReason::LevelTransition);
        CollectGarbage();
    }

    // Setup has to run between the deferred spawn and FinishSpawning, so that the tower already
    // has its spec when it begins play. The world owns the returned actor.
    ABwTowerBase* Spawn(const FBwTowerSpec& Spec, const FVector& Location = FVector(100.0, 200.0, 0.0))
    {
        const FTransform Where(Location);
        ABwTowerBase* const Tower = World->SpawnActorDeferred<ABwTowerBase>(ABwTowerBase::StaticClass(), Where);
        Tower->Setup(Spec, nullptr, -1);
        Tower->FinishSpawning(Where);
        return Tower;
    }
    // Hands out a reference to the live simulation, not a copy, so tests can change it in place.
    FBwSimState& Sim() const { return UBwSimSubsystem::Get(World.Get())->Sim; }

    FTestWorld World;
};
} // namespace BwTowerBaseTest

using BwTowerBaseTest::MakeBranchingSpec;
using BwTowerBaseTest::TowerBaseTest;

TEST_F(TowerBaseTest, SetUpTheTowerStandsInTheSimulationAndTheWorldsTowers)
{
    ABwTowerBase* const Tower = Spawn(MakeBranchingSpec());
    ASSERT_NE(Tower->SimId, 0);
    const FBwSimTower* const Record = Sim().FindTower(Tower->SimId);
    ASSERT_NE(Record, nullptr);
    EXPECT_EQ(Record->Location, FVector(100.0, 200.0, 0.0));
    EXPECT_EQ(Record->TotalSpent, 120);
    EXPECT_EQ(Tower->TotalSpent, 120);
    EXPECT_EQ(UBwSimSubsystem::Get(World.Get())->FindTowerBySimId(Tower->SimId), Tower);
    EXPECT_EQ(UBwTowerRegistry::GetTowers(World.Get()), (TArray<ABwTowerBase*>{Tower}));

    // Moving the actor moves its record; ending it takes the record out.
    Tower->SetActorLocation(FVector(300.0, 200.0, 0.0));
    // Record was looked up before the move, so reading through the same pointer shows that the
    // record is updated in place and without a sync call.
    EXPECT_EQ(Record->Location, FVector(300.0, 200.0, 0.0));
    // The id is kept aside because the lookup after Destroy must not read it from the ended actor.
    // Record is not read again either, since its tower has left the simulation.
    const int32 Id = Tower->SimId;
    Tower->Destroy();
    EXPECT_EQ(Sim().FindTower(Id), nullptr);
    EXPECT_TRUE(UBwTowerRegistry::GetTowers(World.Get()).empty());
}

TEST_F(TowerBaseTest, LevelsArePricedAndAWayIsTakenAtTheBranchPoint)
{
    ABwTowerBase* const Tower = Spawn(MakeBranchingSpec());
    // Passing -1 means that no way is named, which is enough below the branch point.
    EXPECT_EQ(Tower->GetNextLevelCost(-1), 40);
    EXPECT_TRUE(Tower->LevelUp(40, -1));
    EXPECT_EQ(Tower->Tier, 2);
    EXPECT_EQ(Tower->TotalSpent, 160);
    // Level 3 is the branch point, priced with the way's own upgrade (the first way for none).
    EXPECT_TRUE(Tower->IsChoosingBranch());
    EXPECT_EQ(Tower->GetNextLevelCost(1), 500);
    EXPECT_EQ(Tower->GetNextLevelCost(-1), 500);
    // Without a valid way the level is refused.
    EXPECT_FALSE(Tower->LevelUp(500, 2));
    // The refused call offered the right price of 500, so way 2, one past the last index, is the
    // sole reason for the refusal.
    EXPECT_EQ(Tower->Tier, 2);
    EXPECT_TRUE(Tower->LevelUp(500, 1));
    EXPECT_EQ(Tower->Tier, 3);
    EXPECT_EQ(Tower->Branch, 1);
    EXPECT_EQ(Tower->Spec.ChosenBranch, 1);
    // The build price and both levels add up: 120 + 40 + 500 = 660. The refused attempt added
    // nothing.
    EXPECT_EQ(Tower->TotalSpent, 660);
    EXPECT_FALSE(Tower->IsChoosingBranch());
    // Past the way's last listed upgrade only the rules' level pricing goes on, and this world has no rules.
    EXPECT_EQ(Tower->GetNextLevelCost(-1), -1);
    EXPECT_FALSE(Tower->HasNextLevel());
    // A price of -1 means there is no next level, so even an offer of 0 gold must not get through.
    EXPECT_FALSE(Tower->LevelUp(0, -1));
    EXPECT_EQ(Tower->Tier, 3);
}

TEST_F(TowerBaseTest, ASaleGivesEverythingBackUntilTheTowerHasActed)
{
    ABwTowerBase* const Tower = Spawn(MakeBranchingSpec());
    EXPECT_EQ(Tower->GetSellValue(), 120);
    Tower->MarkActed();
    // The default rules keep 70 % for a tower that has fought.
    EXPECT_EQ(Tower->GetSellValue(), 84);
}

TEST_F(TowerBaseTest, TirednessAndFullnessFollowTheRecord)
{
    ABwTowerBase* const Tower = Spawn(MakeBranchingSpec());
    // This is a copy, so the cases can set any value without touching the simulation's own record;
    // SyncFromSim takes whatever record it is given.
    FBwSimTower Record = *Sim().FindTower(Tower->SimId);
    struct FTiredCase
    {
        float Fatigue;
        uint8 Tired;
    };
    // Fatigue runs from 0 to 1 and is shown as a whole percentage, rounded to the nearest: 0.0049
    // is 0.49 % and gives 0, 0.995 is 99.5 % and gives 100. The last case drops from 100 to 20, so
    // the shown value must be able to fall as well.
    for (const FTiredCase& Case :
         {FTiredCase{0.0049f, 0}, FTiredCase{0.5f, 50}, FTiredCase{0.995f, 100}, FTiredCase{0.2f, 20}})
    {
        Record.Fatigue = Case.Fatigue;
        Tower->SyncFromSim(Record);
        EXPECT_EQ(Tower->Tired, Case.Tired) << Case.Fatigue;
    }
    struct FFullCase
    {
        int32 Eaten;
        int32 Step;
    };
    // The steps are uneven: 4 eaten already make step 1, while 217 and 1249 share step 19. The
    // pairs 3 and 4, and 1249 and 1250, sit on either side of a threshold and catch a count that
    // is off by one.
    for (const FFullCase& Case : {FFullCase{0, 0}, FFullCase{3, 0}, FFullCase{4, 1}, FFullCase{50, 10},
                                  FFullCase{217, 19}, FFullCase{1249, 19}, FFullCase{1250, 20}})
    {
        Record.EatsDone = Case.Eaten;
        Tower->SyncFromSim(Record);
        EXPECT_EQ(Tower->FullnessStep, Case.Step) << Case.Eaten;
    }
}

TEST_F(TowerBaseTest, WithoutARecordOrOnAClientTheSettersChangeNothing)
{
    ABwTowerBase* const Tower = Spawn(MakeBranchingSpec());
    // The record still exists here and 40 is the right price, so the role alone must stop the
    // calls.
    Tower->SetRole(ROLE_SimulatedProxy);
    EXPECT_FALSE(Tower->LevelUp(40, -1));
    Tower->SetWavesStood(3);
    Tower->SetTargetingMode(EBwTargetingMode::Strongest);
    Tower->AddGoldEarned(10);
    EXPECT_EQ(Tower->Tier, 1);
    EXPECT_EQ(Tower->WavesStood, 0);
    EXPECT_EQ(Tower->TargetingMode, EBwTargetingMode::First);
    EXPECT_EQ(Tower->GoldEarned, 0);

    // Authority comes back before the record is removed, so that the missing record is the one
    // thing left to stop the setter.
    Tower->SetRole(ROLE_Authority);
    Sim().RemoveTower(Tower->SimId);
    Tower->SetWavesStood(3);
    EXPECT_EQ(Tower->WavesStood, 0);
    // With a record the setters change it and mirror it back.
    ABwTowerBase* const Other = Spawn(MakeBranchingSpec(), FVector(900.0, 0.0, 0.0));
    // Negative input must not push a count below zero: -2 waves leave 0, and the -1 freezes below
    // leave 0 while the slows and kills of the same call still count.
    Other->SetWavesStood(-2);
    Other->SetTargetingMode(EBwTargetingMode::Strongest);
    Other->AddEffectCounts(2, -1, 3);
    EXPECT_EQ(Other->WavesStood, 0);
    EXPECT_EQ(Other->TargetingMode, EBwTargetingMode::Strongest);
    // The record is read as well as the actor, because a setter that changed just the actor would
    // be undone by a later sync.
    EXPECT_EQ(Sim().FindTower(Other->SimId)->TargetingMode, EBwTargetingMode::Strongest);
    EXPECT_EQ(Other->Slows, 2);
    EXPECT_EQ(Other->Freezes, 0);
    EXPECT_EQ(Other->Kills, 3);
}

TEST_F(TowerBaseTest, AnOrphanedTowerHasAnOwnerNameButNoOwner)
{
    ABwTowerBase* const Tower = Spawn(MakeBranchingSpec());
    EXPECT_FALSE(Tower->IsOrphaned());
    Tower->SetLeftBuilder("Bo", "bo-key");
    EXPECT_TRUE(Tower->IsOrphaned());
    EXPECT_EQ(Tower->OwnerKey, "bo-key");
    // The list of players holds a single null, which must not be kept as an entry even though two
    // keys come with it.
    Tower->SetMergedBy({"bo-key", "cy-key"}, {nullptr});
    EXPECT_TRUE(Tower->MergedByPlayers.empty());
}

// Each tower shows its own summons, in the simulation's order, however the summons of several towers are mixed
// in its list; one that belongs to no tower actor is nobody's, and a summon gone is gone from its tower.
TEST_F(TowerBaseTest, EachTowerShowsItsOwnSummonsInTheSimulationsOrder)
{
    ABwTowerBase* const First = Spawn(MakeBranchingSpec(), FVector(0.0, 0.0, 0.0));
    ABwTowerBase* const Second = Spawn(MakeBranchingSpec(), FVector(500.0, 0.0, 0.0));
    const auto SummonOf = [](const int32 Id, const int32 TowerId)
    {
        FBwSimSummon Summon;
        Summon.Id = Id;
        Summon.TowerId = TowerId;
        Summon.Health = 5.0f;
        Summon.MaxHealth = 10.0f;
        return Summon;
    };
    // The ids keep the order in which the tower lists its summons, so the comparisons below check
    // order as well as membership.
    const auto IdsOf = [](const ABwTowerBase& Tower)
    {
        TArray<int32> Ids;
        for (const FBwSummonView& View : Tower.Summons)
        {
            Ids.push_back(View.Id);
        }
        return Ids;
    };
    // The test relies on no tower holding this id, so that summon 9 finds no actor to show it.
    const int32 Stray = Second->SimId + 100;
    const struct
    {
        const char* Name;
        TArray<std::pair<int32, int32>> Summons; // id, tower
        TArray<int32> FirstIds;
        TArray<int32> SecondIds;
    } Cases[] = {
        {"mixed", {{7, Second->SimId}, {3, First->SimId}, {9, Stray}, {5, Second->SimId}}, {3}, {7, 5}},
        {"one gone", {{7, Second->SimId}, {9, Stray}}, {}, {7}},
        {"none", {}, {}, {}},
    };
    // The cases share the two towers and build on each other: "one gone" must take summon 3 off
    // the first tower, and "none" must then empty the second.
    for (const auto& Case : Cases)
    {
        Sim().Summons.clear();
        for (const auto& [Id, TowerId] : Case.Summons)
        {
            Sim().Summons.push_back(SummonOf(Id, TowerId));
        }
        UBwSimSubsystem::Get(World.Get())->SyncTowerActors();
        EXPECT_EQ(IdsOf(*First), Case.FirstIds) << Case.Name;
        EXPECT_EQ(IdsOf(*Second), Case.SecondIds) << Case.Name;
    }
}

// The match syncs every frame: once the lists have grown, a frame whose summons moved and were hurt reaches the
// towers without touching the heap.
TEST_F(TowerBaseTest, ASettledSyncOfMovingSummonsAllocatesNothing)
{
    ABwTowerBase* const First = Spawn(MakeBranchingSpec(), FVector(0.0, 0.0, 0.0));
    ABwTowerBase* const Second = Spawn(MakeBranchingSpec(), FVector(500.0, 0.0, 0.0));
    // The owners alternate, so the first tower's list must skip summon 2 and hold ids 1 and 3.
    for (const auto& [Id, TowerId] : {std::pair{1, First->SimId}, {2, Second->SimId}, {3, First->SimId}})
    {
        FBwSimSummon Summon;
        Summon.Id = Id;
        Summon.TowerId = TowerId;
        Summon.Health = 10.0f;
        Summon.MaxHealth = 10.0f;
        Sim().Summons.push_back(Summon);
    }
    UBwSimSubsystem* const Subsystem = UBwSimSubsystem::Get(World.Get());
    // This sync lets the towers' lists grow to their size before counting starts; without it the
    // first measured frame would include that growth.
    Subsystem->SyncTowerActors();
    const int64 Before = BwAllocationCount();
    for (int32 Frame = 1; Frame <= 10; ++Frame)
    {
        for (FBwSimSummon& Summon : Sim().Summons)
        {
            Summon.Location.X += 50.0;
            Summon.Health -= 0.5f;
        }
        Subsystem->SyncTowerActors();
    }
    EXPECT_EQ(BwAllocationCount() - Before, 0);
    ASSERT_EQ(First->Summons.size(), 2u);
    EXPECT_EQ(First->Summons[1].Id, 3);
    EXPECT_NEAR(First->Summons[1].Location.X, 500.0, 0.1);
    // Ten frames of 0.5 leave 5 of 10 health. The view holds health as a share of 255, and half of
    // that, 127.5, is cut to 127.
    EXPECT_EQ(First->Summons[1].Health, 127);
}

// Whatever the simulation changes in a tower's record reaches its actor at the next sync, however it was changed:
// a sync passes over only the records it has copied as they are.
TEST_F(TowerBaseTest, EveryChangeOfTheRecordReachesTheActorAtTheNextSync)
{
    UBwEnemyDefinition* const Definition = NewObject<UBwEnemyDefinition>();
    // The simulation gets a route before the first case spawns its enemy.
    Sim().Lanes.push_back(MakeShared<FBwStraightTestRoute>(FBwSimTestBoard::LaneLength));
    // Puts the values that the cases can change into one string, so a single comparison covers
    // them together. A field missing here could go stale on the actor without the test noticing.
    const auto Shown = [](const ABwTowerBase& Tower)
    {
        return FString::Printf("kills %lld slows %lld freezes %lld damage %g mode %d waves %d income %lld acted %d "
                               "spent %lld tier %d",
                               static_cast<long long>(Tower.Kills), static_cast<long long>(Tower.Slows),
                               static_cast<long long>(Tower.Freezes), Tower.GetTotalDamage(),
                               static_cast<int32>(Tower.TargetingMode), Tower.WavesStood,
                               static_cast<long long>(Tower.IncomePaid), Tower.bActed ? 1 : 0,
                               static_cast<long long>(Tower.TotalSpent), Tower.Tier);
    };
    const struct
    {
        const char* Name;
        TFunction<void(FBwSimState&, FBwSimTower&)> Change;
    } Cases[] = {
        {"a killing hit",
         [Definition](FBwSimState& State, FBwSimTower& Record)
         {
             const int32 EnemyId = State.SpawnEnemy(Definition, FBwEnemyStats(), 0.0f, 1, nullptr, 0);
             // The damage is far beyond the health of an enemy with default stats, so the hit
             // counts as a kill.
             HitEnemy(State, Record, EnemyId, 1.0e6f, false, false, EBwTrait::Slow, EBwDamageKind::Hit, nullptr);
         }},
        {"tallies taken over",
         [](FBwSimState& State, FBwSimTower& Record) { State.AddTowerTallies(Record.Id, 2, 3, 4); }},
        {"damage taken over", [](FBwSimState& State, FBwSimTower& Record)
         { State.AddTowerDamageByKind(Record.Id, static_cast<uint8>(EBwTrait::Crit), 50.0f); }},
        {"targeting", [](FBwSimState& State, FBwSimTower& Record)
         { State.SetTowerTargeting(Record.Id, EBwTargetingMode::Strongest); }},
        {"a wave stood", [](FBwSimState& State, FBwSimTower& Record) { State.PayTowerIncome(Record.Id); }},
        {"a level bought",
         [](FBwSimState& State, FBwSimTower& Record) { State.LevelUpTower(Record.Id, 40, -1, nullptr); }},
        // A load may leave the revisions as they were: the changed tower set says so.
        {"a record made anew",
         [](FBwSimState& State, FBwSimTower& Record)
         {
             Record.Kills = 9;
             ++State.TowerVersion;
         }},
    };
    double X = 0.0;
    for (const auto& Case : Cases)
    {
        // Earlier towers stay in the world, so each case builds 500 further along, and later syncs
        // run over a growing number of settled towers.
        ABwTowerBase* const Tower = Spawn(MakeBranchingSpec(), FVector(X += 500.0, 0.0, 0.0));
        UBwSimSubsystem* const Subsystem = UBwSimSubsystem::Get(World.Get());
        Subsystem->SyncTowerActors();
        // Nothing new since: this sync passes over every tower, and the change must still reach the next one.
        Subsystem->SyncTowerActors();
        const FString Before = Shown(*Tower);
        FBwSimTower& Record = *Sim().FindTower(Tower->SimId);
        Case.Change(Sim(), Record);
        Subsystem->SyncTowerActors();
        // This shows that something reached the actor; the comparison with Copy below shows that
        // nothing was left behind.
        EXPECT_NE(Shown(*Tower), Before) << Case.Name;
        // Copy takes the whole record directly through SyncFromSim, which makes it the measure for
        // what the subsystem's sync should have brought over.
        ABwTowerBase* const Copy = Spawn(MakeBranchingSpec(), FVector(X, 300.0, 0.0));
        Copy->SyncFromSim(Record);
        EXPECT_EQ(Shown(*Tower), Shown(*Copy)) << Case.Name;
        // Copy goes before the next case, so that it does not take part in the syncs that follow.
        Copy->Destroy();
    }
}
