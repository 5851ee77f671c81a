/*
 * Checks the pure planning behind tower merges, upgrade sprees and taking merged towers apart,
 * each test comparing a plan with an answer worked by hand. The planners report trouble through a
 * refusal text, an empty one meaning success, and give their plan in a result struct or in out
 * parameters. Most tests build loose tower records and priced specs with the helpers below; the
 * automatic pair search needs a board with two Beacons, and the merge requests need actors in a
 * test world. The request tests share one pending request across calls, so there the order of the
 * pieces is part of what is tested.
 */
#include "Sim/BwMergePlanning.h"

#include "BwSimTestBoard.h"
#include "Engine/TestWorld.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMergeRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Sim/BwMergePlanningBatch.h"
#include "Sim/BwMergePlanningTakeApart.h"
#include "Sim/BwMergePlanningUpgrades.h"
#include "Sim/BwTowerRegistry.h"
#include "Sim/Effects/BwBeaconBeams.h"
#include "Sim/State/BwSimState.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

// The tests share the namespace with their helpers, so that a unity build sees no loose helper names.
namespace BwMergePlanningTestPrivate
{
// A tower record with a spec named Name standing at (X, Y).
FBwSimTower MakeTower(const int32 Id, const double X, const double Y, const char* const Name = "Tower")
{
    // The record is returned by value and belongs to no board. Callers hand its address to the
    // planners, so it must live in a local or a fixture member for as long as a selection or
    // result points at it.
    FBwSimTower Tower;
    Tower.Id = Id;
    Tower.Location = FVector(X, Y, 0.0);
    Tower.Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}, Name);
    return Tower;
}

// A selected tower with the permission verdict and the waiting flag.
FBwSelectedTower Pick(const FBwSimTower* const Tower, const int32 VerdictKind = 0, const char* const VerdictText = "",
                      const bool bWaitingOnMerge = false)
{
    // Filled by position, so the order here must follow the struct's fields. The raw tower pointer
    // is kept as given, null included.
    return {Tower, VerdictKind, VerdictText, bWaitingOnMerge};
}

// One beam along the x axis from 0 to 1000: a tower of footprint 110 stands in it within 170 of the axis.
TArray<FBwBeaconBeam> MakeBeams()
{
    // The end ids 100 and 101 stay clear of the small ids the tests give their own towers, so no
    // tested tower is taken for one of the beam's Beacons.
    FBwBeaconBeam Beam;
    Beam.TowerA = 100;
    Beam.TowerB = 101;
    Beam.EndA = FVector(0.0, 0.0, 120.0);
    Beam.EndB = FVector(1000.0, 0.0, 120.0);
    return {Beam};
}

// A spec whose levels cost the listed amounts from level 1 on, with ways at BranchTier when given.
FBwTowerSpec MakePricedSpec(const TArray<int32>& LevelCosts, const int32 BranchTier = 0, const int32 WayCount = 0)
{
    // The entry at index 0 pays for level 1 -> 2, index 1 for 2 -> 3: {10, 20, 40, 80} takes a
    // tower from level 1 to 5 for 150. A BranchTier of 0 leaves the spec without a way point.
    FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash});
    for (const int32 Cost : LevelCosts)
    {
        FBwTowerUpgrade Upgrade;
        Upgrade.Cost = Cost;
        Spec.Upgrades.push_back(Upgrade);
    }
    Spec.BranchTier = BranchTier;
    // The ways start without prices of their own, and the levels bought on such a way are then
    // paid from the spec's own list.
    Spec.Branches.resize(static_cast<size_t>(WayCount));
    return Spec;
}

// ---- Pairs and selections

TEST(BwCheckMergePair, FirstFailingRuleWins)
{
    const FBwMergeRules Merge;
    const TArray<FBwBeaconBeam> Beams = MakeBeams();
    const FBwSimTower InBeam = MakeTower(1, 500.0, 50.0, "Ember");
    const FBwSimTower Outside = MakeTower(2, 500.0, 600.0, "Frost");
    // Stands on the beam's axis, so its place can't be what refuses it: a record without traits
    // counts as no tower at all.
    FBwSimTower NoSpec = MakeTower(3, 500.0, 0.0);
    NoSpec.Spec.Traits.clear();
    struct FCase
    {
        const FBwSimTower* Leader;
        const FBwSimTower* Feeder;
        const char* Expected;
    };
    // The leader is the one that must stand in the beam, and the refusal carries its name. A
    // feeder may stand anywhere: Outside is 600 from the axis and still feeds InBeam, but can't
    // lead it.
    const FCase Cases[] = {
        {nullptr, &InBeam, "Pick a tower to merge with."},
        {&InBeam, nullptr, "Pick a tower to merge with."},
        {&NoSpec, &InBeam, "Pick a tower to merge with."},
        {&InBeam, &NoSpec, "Pick a tower to merge with."},
        {&InBeam, &InBeam, "A tower can't merge with itself."},
        {&InBeam, &Outside, ""},
        {&Outside, &InBeam, "Frost isn't standing in a Beacon beam."},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(BwCheckMergePair(Case.Leader, Case.Feeder, Beams, Merge), FString(Case.Expected)) << Case.Expected;
    }
    // The same pair rules give a yes or no here: the first tower is the leader and the last one
    // its feeder, so swapping the two changes the answer.
    EXPECT_TRUE(BwTutorCanMergeInBeam(&InBeam, Beams, Merge, &Outside));
    EXPECT_FALSE(BwTutorCanMergeInBeam(&InBeam, Beams, Merge, &InBeam));
    EXPECT_FALSE(BwTutorCanMergeInBeam(&Outside, Beams, Merge, &InBeam));
}

// Two towers well outside the beam (600 and 700 from its axis) and two inside it (40 and 60), so
// each test decides who can lead by whom it selects and in which order.
class BwFindMergePartnersTest : public ::testing::Test
{
protected:
    // The result points at the selected towers themselves, which is why the tests can compare
    // leader and feeders by address.
    FBwMergeSelection Find(const TArray<FBwSelectedTower>& Selection, const FBwSimTower* Preferred = nullptr) const
    {
        return BwFindMergePartners(Selection, Preferred, Beams, Merge);
    }

    FBwMergeRules Merge;
    TArray<FBwBeaconBeam> Beams = MakeBeams();
    FBwSimTower OutA = MakeTower(1, 500.0, 600.0);
    FBwSimTower OutB = MakeTower(2, 300.0, -700.0);
    FBwSimTower InA = MakeTower(3, 200.0, 40.0);
    FBwSimTower InB = MakeTower(4, 800.0, -60.0);
};

TEST_F(BwFindMergePartnersTest, NoLeaderInAnyBeam)
{
    // Both towers could feed a merge, yet no feeders are listed without a leader to take them. The
    // flag tells this refusal from the others without reading its text.
    const FBwMergeSelection Result = Find({Pick(&OutA), Pick(&OutB)});
    EXPECT_EQ(Result.Refusal, FString("None of these towers stands in a Beacon beam, so none can lead a merge."));
    EXPECT_TRUE(Result.bNoLeaderInBeam);
    EXPECT_EQ(Result.Leader, nullptr);
    EXPECT_TRUE(Result.Feeders.empty());
}

TEST_F(BwFindMergePartnersTest, PreferredLeaderOutsideBeamsIsPassedOver)
{
    // With the preferred tower outside, the first selected tower in a beam leads: InB, although
    // InA has the lower id. The passed-over OutA still feeds, and the feeders keep the order of
    // the selection.
    const FBwMergeSelection Result = Find({Pick(&OutA), Pick(&InB), Pick(&InA), Pick(&OutB)}, &OutA);
    EXPECT_TRUE(Result.Refusal.IsEmpty());
    EXPECT_EQ(Result.Leader, &InB);
    EXPECT_EQ(Result.Feeders, (TArray<const FBwSimTower*>{&OutA, &InA, &OutB}));

    // Once the preferred tower stands in a beam it leads, even though InB was selected before it.
    const FBwMergeSelection Preferred = Find({Pick(&OutA), Pick(&InB), Pick(&InA)}, &InA);
    EXPECT_EQ(Preferred.Leader, &InA);
    EXPECT_EQ(Preferred.Feeders, (TArray<const FBwSimTower*>{&OutA, &InB}));
}

TEST_F(BwFindMergePartnersTest, TowersThatCannotJoinAreCountedByGroup)
{
    FBwSimTower Gone = MakeTower(9, 0.0, 0.0);
    Gone.Spec.Traits.clear();
    // Any verdict text puts a tower in the group of players who have left, whatever its kind; kind
    // 2 without a text means a teammate's. The null entry and the record without traits are
    // dropped uncounted. That leaves InA alone, one short of a merge.
    const TArray<FBwSelectedTower> Selection = {
        Pick(&InA),
        Pick(&OutA, 2),
        Pick(&OutB, 0, "Ana left the game: their Ember waits for them."),
        Pick(&InB, 2, "Ana left the game: their Frost waits for them."),
        Pick(nullptr),
        Pick(&Gone),
    };
    const FBwMergeSelection Result = Find(Selection);
    EXPECT_EQ(Result.LeftOut, (TArray<FString>{"1 of them is a teammate's: merge those one at a time (it asks them)",
                                               "2 belong to a player who has left"}));
    EXPECT_EQ(Result.Refusal, FString("Select at least two of your towers to merge them all."));
    EXPECT_FALSE(Result.bNoLeaderInBeam);

    // The counts go by entry, not by tower: OutB is listed twice, once as a teammate's and once as
    // a departed player's, and counts in both groups. The groups are reported in a fixed order,
    // teammates first and waiting towers last.
    const FBwMergeSelection Others =
        Find({Pick(&InA), Pick(&OutA, 2), Pick(&OutB, 2), Pick(&InB, 0, "", true), Pick(&OutB, 0, "x")});
    EXPECT_EQ(Others.LeftOut,
              (TArray<FString>{"2 of them are a teammate's: merge those one at a time (it asks them)",
                               "1 belongs to a player who has left", "1 is waiting on a merge to be approved"}));
}

// Runs the pair search on a real board, where the beam comes from placed Beacons instead of a
// hand-made list.
class BwFindAutoMergePairTest : public ::testing::Test
{
protected:
    BwFindAutoMergePairTest()
    {
        // Two Beacons 1000 apart: their beam runs along the x axis.
        Board.AddTower(BwMakeTestAuraSpec(0.2f, 500.0f), FVector(0.0, 0.0, 0.0));
        Board.AddTower(BwMakeTestAuraSpec(0.2f, 500.0f), FVector(1000.0, 0.0, 0.0));
    }
    // A generation above 0 is what makes a tower count as merged in the search.
    int32 Add(const double X, const double Y, const bool bMerged = false)
    {
        FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash});
        Spec.Generation = bMerged ? 1 : 0;
        return Board.AddTower(Spec, FVector(X, Y, 0.0));
    }
    // The ids of the pair found, 0 for none.
    std::pair<int32, int32> FindPair(bool& bOutMergedOnly)
    {
        // A leader can come back even when the search fails, so success is tied to the feeder
        // alone: a lone tower in the beam gives its own id and 0.
        const FBwSimTower* Leader = nullptr;
        const FBwSimTower* Feeder = nullptr;
        const bool bFound =
            BwFindAutoMergePair(Board.State.GetTowerContext(), Board.Rules->Merge, Leader, Feeder, bOutMergedOnly);
        EXPECT_EQ(bFound, Feeder != nullptr);
        return {Leader ? Leader->Id : 0, Feeder ? Feeder->Id : 0};
    }

    FBwSimTestBoard Board;
};

TEST_F(BwFindAutoMergePairTest, OneMergedTowerPairsUnmergedOnesTwoPairOnlyMerged)
{
    // Candidates are taken by y, so the leader is the tower at y 50, ahead of the merged one at y
    // 60. From there (700, 300) lies sqrt(200² + 250²), about 320, away, against 400 for the
    // merged tower and 500 for the one at (100, 350).
    Add(200.0, -400.0);                           // first by y, outside the beam
    const int32 Leader = Add(500.0, 50.0);        // first in the beam
    const int32 Nearest = Add(700.0, 300.0);      // 320 away
    Add(100.0, 350.0);                            // 500 away
    const int32 MergedA = Add(900.0, 60.0, true); // in the beam, nearer, but merged
    // Nearest of all, but it doesn't attack.
    Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::None, {EBwTrait::Splash}), FVector(520.0, 60.0, 0.0));
    // Starts as the opposite of the expected answer, so the check fails if the search leaves the
    // flag unwritten.
    bool bMergedOnly = true;
    EXPECT_EQ(FindPair(bMergedOnly), std::make_pair(Leader, Nearest));
    EXPECT_FALSE(bMergedOnly);

    // The second merged tower turns the search to merged towers alone. MergedA leads because it is
    // the one in the beam, and it takes MergedB 840 away although the unmerged tower at (700, 300)
    // is much nearer.
    const int32 MergedB = Add(900.0, 900.0, true);
    EXPECT_EQ(FindPair(bMergedOnly), std::make_pair(MergedA, MergedB));
    EXPECT_TRUE(bMergedOnly);
}

TEST_F(BwFindAutoMergePairTest, NoPairWithoutALeaderInABeamOrASecondTower)
{
    bool bMergedOnly = true;
    // The two Beacons stand on the board as well, but don't count as partners, so the lone tower
    // finds no feeder.
    const int32 Alone = Add(500.0, 50.0);
    EXPECT_EQ(FindPair(bMergedOnly), std::make_pair(Alone, 0));
    EXPECT_FALSE(bMergedOnly);

    // Now there are two towers but both stand far outside the beam, so no leader is found and no
    // feeder is reported either.
    BwGetTestTower(Board, Alone).Location = FVector(500.0, 900.0, 0.0);
    Add(400.0, 1200.0);
    EXPECT_EQ(FindPair(bMergedOnly), std::make_pair(0, 0));
}

TEST_F(BwFindAutoMergePairTest, EqualDistancesKeepTheEarlierTowerInLocationOrder)
{
    // Both others stand 300 from the leader, outside the beam, so neither can lead in its place.
    // The tie goes to y -300, which comes before y 300 in location order.
    const int32 Leader = Add(500.0, 0.0);
    const int32 Earlier = Add(500.0, -300.0);
    Add(500.0, 300.0);
    bool bMergedOnly = true;
    EXPECT_EQ(FindPair(bMergedOnly), std::make_pair(Leader, Earlier));
}

TEST(BwGetTowerRegistryVersion, ReadsTheRegistrysCounter)
{
    // Without a world there is no registry to ask, and the version reads as 0.
    EXPECT_EQ(BwGetTowerRegistryVersion(nullptr), 0);
    FTestWorld World;
    UBwTowerRegistry* const Registry = World->GetSubsystem<UBwTowerRegistry>();
    ASSERT_NE(Registry, nullptr);
    Registry->TowerVersion = 7;
    EXPECT_EQ(BwGetTowerRegistryVersion(World.Get()), 7);
}

// ---- Merge requests in pieces

class BwPlanMergeBatchTest : public ::testing::Test
{
protected:
    // Tower 0 usually serves as the leader, which leaves 31 possible feeders, enough for a request
    // of 30.
    BwPlanMergeBatchTest()
    {
        for (int32 Index = 0; Index < 32; ++Index)
        {
            Towers.push_back(World->SpawnActor<AActor>());
        }
    }
    // The towers from First, Count of them.
    TArray<AActor*> Slice(const int32 First, const int32 Count) const
    {
        // Nothing checks the range: First + Count must stay within the 32 towers. A Count of 0
        // gives the empty piece one refusal case needs.
        return TArray<AActor*>(Towers.begin() + First, Towers.begin() + First + Count);
    }
    FString Plan(AActor* const Leader, const TArray<AActor*>& Piece, const int32 Start, const int32 Total,
                 const int32 Limit = 32)
    {
        // Pending, Feeders and bComplete are the fixture's, so what one call leaves behind is what
        // the next one meets.
        return BwPlanMergeBatch(Pending, Leader, Piece, Start, Total, Limit, Feeders, bComplete);
    }

    // Declared first and so destroyed last: the world outlives the members that refer to its
    // actors.
    FTestWorld World;
    TArray<AActor*> Towers;
    FBwPendingMergeBatch Pending;
    TArray<AActor*> Feeders;
    bool bComplete = false;
};

TEST_F(BwPlanMergeBatchTest, ThreePiecesMakeOneRequest)
{
    // Each piece starts where the last one ended: 0, 10, 20 of 30. Feeders stays empty until the
    // third piece brings the count to 30, then receives all of them in order, and the pending
    // request is emptied for the next one.
    AActor* const Leader = Towers[0];
    EXPECT_EQ(Plan(Leader, Slice(1, 10), 0, 30), FString());
    EXPECT_FALSE(bComplete);
    EXPECT_EQ(Plan(Leader, Slice(11, 10), 10, 30), FString());
    EXPECT_FALSE(bComplete);
    EXPECT_TRUE(Feeders.empty());
    EXPECT_EQ(Plan(Leader, Slice(21, 10), 20, 30), FString());
    EXPECT_TRUE(bComplete);
    EXPECT_EQ(Feeders, Slice(1, 30));
    EXPECT_FALSE(Pending.Leader.IsValid());
    EXPECT_TRUE(Pending.Feeders.empty());
}

TEST_F(BwPlanMergeBatchTest, PiecesThatDoNotFitClearThePendingRequest)
{
    AActor* const Leader = Towers[0];
    const FString Lost = "Part of that merge request was lost on the way: try again.";
    // A piece starting at 10 has nothing to continue, since no request has been opened.
    EXPECT_EQ(Plan(Leader, Slice(11, 10), 10, 30), Lost);

    ASSERT_EQ(Plan(Leader, Slice(1, 10), 0, 30), FString());
    // The start and total fit, but the piece names another leader, so it can't belong to the
    // pending request.
    EXPECT_EQ(Plan(Towers[1], Slice(11, 10), 10, 30), Lost);
    EXPECT_TRUE(Pending.Feeders.empty());
    // Once cleared, the next piece no longer continues anything.
    EXPECT_EQ(Plan(Leader, Slice(11, 10), 10, 30), Lost);

    ASSERT_EQ(Plan(Leader, Slice(1, 10), 0, 30), FString());
    // Ten feeders are held and this piece starts at 20, so the ten between are missing.
    EXPECT_EQ(Plan(Leader, Slice(21, 10), 20, 30), Lost);
    EXPECT_FALSE(bComplete);
}

TEST_F(BwPlanMergeBatchTest, PiecesThatDoNotAddUpAreRefused)
{
    const FString Refusal = "That merge request doesn't add up: try again.";
    struct FCase
    {
        const char* Name;
        bool bLeader;
        int32 PieceCount;
        int32 Start;
        int32 Total;
        int32 Limit;
    };
    // In the last case the start plus the two towers would pass the largest int32, so the sum must
    // not be formed in 32 bits. Its limit is raised as well, so that the total itself is not what
    // gets refused.
    const FCase Cases[] = {
        {"no leader", false, 2, 0, 2, 32},
        {"total 0", true, 2, 0, 0, 32},
        {"negative start", true, 2, -1, 2, 32},
        {"empty piece", true, 0, 0, 2, 32},
        {"past the total", true, 3, 0, 2, 32},
        {"more than live towers", true, 2, 0, 33, 32},
        {"start near the limit", true, 2, INT32_MAX - 1, INT32_MAX, INT32_MAX},
    };
    for (const FCase& Case : Cases)
    {
        // Opens a sound request of 5 out of 10 first, so that the refusal has something to clear.
        ASSERT_EQ(Plan(Towers[0], Slice(1, 5), 0, 10), FString());
        EXPECT_EQ(
            Plan(Case.bLeader ? Towers[0] : nullptr, Slice(1, Case.PieceCount), Case.Start, Case.Total, Case.Limit),
            Refusal)
            << Case.Name;
        EXPECT_TRUE(Pending.Feeders.empty()) << Case.Name;
    }
}

TEST_F(BwPlanMergeBatchTest, AFeederGoneBeforeTheLastPieceEndsTheRequest)
{
    ASSERT_EQ(Plan(Towers[0], Slice(1, 2), 0, 4), FString());
    // Tower 2 came with the first piece. The pieces still fit together, so its loss shows when the
    // request is completed, and the whole request is dropped rather than merged without it.
    Towers[2]->Destroy();
    EXPECT_EQ(Plan(Towers[0], Slice(3, 2), 2, 4), FString("A tower is gone."));
    EXPECT_FALSE(bComplete);
    EXPECT_TRUE(Feeders.empty());
    EXPECT_TRUE(Pending.Feeders.empty());

    // A single piece that covers the total completes the request at once, and it works straight
    // after the failed one.
    ASSERT_EQ(Plan(Towers[0], Slice(3, 2), 0, 2), FString());
    EXPECT_TRUE(bComplete);
    BwResetPendingMergeBatch(Pending);
    EXPECT_FALSE(Pending.Leader.IsValid());
}

// ---- Upgrades with a budget

TEST(BwAffordableLevels, BuysWhileTheGoldLastsAndStopsAtWayPoints)
{
    // Levels 1 -> 2 cost 10, 2 -> 3 cost 20, ...; the way is chosen for level 3.
    const FBwTowerSpec Spec = MakePricedSpec({10, 20, 40, 80}, 3, 2);
    // A way's own list starts at the level the way is chosen for: its index 0 pays for 2 -> 3,
    // where index 0 of the spec's list pays for 1 -> 2.
    FBwTowerSpec Branched = Spec;
    // The second way prices levels 2 -> 3 at 25 and 3 -> 4 at 50.
    Branched.Branches[1].Upgrades = MakePricedSpec({25, 50}).Upgrades;
    struct FCase
    {
        const char* Name;
        const FBwTowerSpec* Spec;
        int32 Level;
        int32 Way;
        int64 Gold;
        int32 Levels;
        int64 Cost;
        bool bNeedsBranch;
    };
    // The branch flag is set when the missing way is what stops the buying, not when gold runs
    // out: 19 gold against the valid way's 20 leaves it false. With 74 gold the branched tower
    // pays 25 and is one short of the next 50. Gold that matches the price exactly is enough, as
    // 40 + 80 for 120 shows.
    const FCase Cases[] = {
        {"stops before the way point", &Spec, 1, -1, 1000, 1, 10, true},
        {"short of gold", &Spec, 1, -1, 9, 0, 0, false},
        {"invalid way at the way point", &Spec, 2, 5, 1000, 0, 0, true},
        {"no way at the way point", &Spec, 2, -1, 1000, 0, 0, true},
        {"way too dear", &Spec, 2, 0, 19, 0, 0, false},
        {"way taken, then on", &Spec, 2, 0, 150, 3, 140, false},
        {"the way's own prices", &Branched, 2, 1, 74, 1, 25, false},
        {"the way's own prices, more gold", &Branched, 2, 1, 95, 2, 75, false},
        {"past the way point", &Spec, 3, -1, 120, 2, 120, false},
    };
    for (const FCase& Case : Cases)
    {
        const FBwAffordableLevels Result = Case.Spec->GetAffordableLevels(Case.Level, Case.Way, Case.Gold, nullptr);
        EXPECT_EQ(Result.Levels, Case.Levels) << Case.Name;
        EXPECT_EQ(Result.Cost, Case.Cost) << Case.Name;
        EXPECT_EQ(Result.bNeedsBranch, Case.bNeedsBranch) << Case.Name;
    }
}

TEST(BwPlanUpgradeAll, LowestTowersFirstThenTheCheapest)
{
    // Level 1 goes first: tower 2 at 10, then tower 0 at 15. All three then stand at level 2 and
    // cost 20, 20 and 30, the tie going to the earlier index, so 1, 2, 0; level 3 repeats that
    // order at 40, 40 and 60. The null entry is passed over but keeps its index.
    const FBwTowerSpec Cheap = MakePricedSpec({10, 20, 40});
    const FBwTowerSpec Dear = MakePricedSpec({15, 30, 60});
    const TArray<FBwTowerAtLevel> Towers = {{&Dear, 1}, {&Cheap, 2}, {&Cheap, 1}, {nullptr, 1}};
    int64 Spent = 0;
    // Exactly the first eight levels: the ninth, past the listed upgrades, can't be paid and ends the plan.
    EXPECT_EQ(BwPlanUpgradeAll(Towers, 235, true, nullptr, Spent), (TArray<int32>{2, 0, 1, 2, 0, 1, 2, 0}));
    EXPECT_EQ(Spent, 10 + 15 + 20 + 20 + 30 + 40 + 40 + 60);
}

TEST(BwPlanUpgradeAll, UnaffordableOffersAreSkippedOrEndThePlan)
{
    const FBwTowerSpec Spec = MakePricedSpec({10, 20, 40, 100});
    // The level-1 tower's upgrade (100) is out of reach; the level-3 one (40) is not.
    const FBwTowerSpec Dear = MakePricedSpec({100});
    // With the flag false the 100 is skipped, tower 1 buys its level for 40, and the 20 left can't
    // pay its next 100. With it true the plan ends at tower 0, whose turn comes first, and the
    // spent sum is set back to 0.
    const TArray<FBwTowerAtLevel> Towers = {{&Dear, 1}, {&Spec, 3}};
    int64 Spent = 0;
    EXPECT_EQ(BwPlanUpgradeAll(Towers, 60, false, nullptr, Spent), (TArray<int32>{1}));
    EXPECT_EQ(Spent, 40);
    EXPECT_TRUE(BwPlanUpgradeAll(Towers, 60, true, nullptr, Spent).empty());
    EXPECT_EQ(Spent, 0);
}

TEST(BwPlanUpgradeAll, WaysPlanOnlyTowersAtAWayPoint)
{
    const FBwTowerSpec Spec = MakePricedSpec({10, 20, 40, 80}, 3, 2);
    // Same level as the tower beside it, but its way is already chosen, so the way point doesn't
    // hold it up.
    FBwTowerSpec Chosen = Spec;
    Chosen.ChosenBranch = 0;
    const TArray<FBwTowerAtLevel> Towers = {{&Spec, 1}, {&Spec, 2}, {&Chosen, 2}};
    int64 Spent = 0;
    // Without a way the tower at the way point is left alone; the one below stops there.
    EXPECT_EQ(BwPlanUpgradeAll(Towers, 150, true, nullptr, Spent), (TArray<int32>{0, 2, 2, 2}));
    EXPECT_EQ(Spent, 10 + 20 + 40 + 80);
    // With a way only the tower at the way point takes part, and keeps its way for the levels after.
    EXPECT_EQ(BwPlanUpgradeAll(Towers, 150, true, nullptr, Spent, 1), (TArray<int32>{1, 1, 1}));
    EXPECT_EQ(Spent, 20 + 40 + 80);
    // The two ways are numbered 0 and 1, so way 2 doesn't exist and nothing is planned, however
    // much gold there is.
    EXPECT_TRUE(BwPlanUpgradeAll(Towers, 1000, true, nullptr, Spent, 2).empty());
}

// ---- Taking merged towers apart

class BwTakeApartTowerTest : public ::testing::Test
{
protected:
    // Sets up the two kinds the merged towers are made of, Splash at index 0 and Chain at index 1,
    // and replaces the merge and skill lookups with ones the tests can predict.
    BwTakeApartTowerTest()
    {
        for (const EBwTowerRole Role : {EBwTowerRole::Splash, EBwTowerRole::Chain})
        {
            TStrongObjectPtr<UBwTowerDefinition> Kind(NewObject<UBwTowerDefinition>());
            Kind->Spec = MakePricedSpec({50, 80, 160}, 3, 2);
            Kind->Spec.Look = Role;
            Kind->Spec.Mastery.SkillNode = FName(Role == EBwTowerRole::Splash ? "SplashMastery" : "ChainMastery");
            // The rules get the raw pointer before the strong one is moved into Kinds, as the
            // moved-from pointer can't be relied on afterwards. Kinds keeps the definition alive,
            // even after a test removes it from the rules.
            Rules->Towers.push_back(Kind.Get());
            Kinds.push_back(std::move(Kind));
        }
        // Stands in for the tower numbers' merge: the leader's spec, one generation up for each feeder.
        Rebuilding.MergeParts = [this](const FBwLevelledTower& Leader, const TArray<FBwLevelledTower>& Feeders)
        {
            // The leader is recorded ahead of its feeders, so Merged[0] is the first part of the
            // remaining tower.
            Merged.push_back(Leader);
            Merged.insert(Merged.end(), Feeders.begin(), Feeders.end());
            FBwLevelledTower Result = Leader;
            Result.Spec.Generation = static_cast<int32>(Feeders.size());
            Result.Spec.BranchTier = 0;
            Result.Level = 1;
            return Result;
        };
        // The two kinds get different ranks, so a part rated with the wrong mastery shows up in
        // its stats.
        Rebuilding.SkillRankOf = [](const FName Node) { return Node == FName("ChainMastery") ? 4 : 1; };
    }
    // Builds a complete merge record: one recipe entry for each part and a generation of one less
    // than the parts. A part lists its kind, level, way (-1 for none) and the gold spent on it.
    static FBwTowerSpec MakeMerged(const TArray<FBwMergedPart>& Parts)
    {
        FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash, EBwTrait::Chain});
        Spec.Generation = static_cast<int32>(Parts.size()) - 1;
        for (const FBwMergedPart& Part : Parts)
        {
            Spec.Recipe.push_back(Part.Role);
        }
        Spec.MergedParts = Parts;
        return Spec;
    }
    FBwTakeApartPlan TakeApart(const FBwTowerSpec& Spec, const int64 TotalSpent,
                               const EBwTowerRole Role = EBwTowerRole::Splash)
    {
        return BwTakeApartTower(Spec, TotalSpent, Role, Rules.Get(), Rebuilding);
    }

    TStrongObjectPtr<UBwGameRules> Rules{NewObject<UBwGameRules>()};
    TArray<TStrongObjectPtr<UBwTowerDefinition>> Kinds;
    FBwPartRebuilding Rebuilding;
    // Every levelled part the merge was given, in order.
    TArray<FBwLevelledTower> Merged;
    static constexpr EBwTowerRole Splash = EBwTowerRole::Splash;
    static constexpr EBwTowerRole Chain = EBwTowerRole::Chain;
};

TEST_F(BwTakeApartTowerTest, ATowerWorthLessThanItsPartsSharesItsWorth)
{
    // The parts record 120 but the tower is worth 90, so each is scaled to 60 * 90 / 120 = 45.
    // Their levels are kept.
    const FBwTakeApartPlan Plan = TakeApart(MakeMerged({{Splash, 1, -1, 60}, {Chain, 1, -1, 60}}), 90);
    EXPECT_TRUE(Plan.Refusal.IsEmpty());
    EXPECT_EQ(Plan.Taken.Spent, 45);
    EXPECT_EQ(Plan.Rest.Spent, 45);
    EXPECT_EQ(Plan.Taken.Level, 1);
    EXPECT_EQ(Plan.Rest.Level, 1);
    EXPECT_EQ(Plan.Taken.Spec.Look, Splash);
    EXPECT_EQ(Plan.Rest.Spec.Look, Chain);
    EXPECT_EQ(Plan.Taken.PartCount, 1);
}

TEST_F(BwTakeApartTowerTest, TheLastPartScaledTakesTheRemainder)
{
    // 50 * 100 / 150 rounds down to 33 for the first two parts, and the last gets 100 - 66 = 34,
    // so no gold is lost. Splash is the middle part and leaves with 33; the two Chain parts make
    // up the other 67.
    const FBwTakeApartPlan Plan =
        TakeApart(MakeMerged({{Chain, 2, -1, 50}, {Splash, 1, -1, 50}, {Chain, 1, -1, 50}}), 100);
    EXPECT_TRUE(Plan.Refusal.IsEmpty());
    EXPECT_EQ(Plan.Taken.Spent, 33);
    EXPECT_EQ(Plan.Rest.Spent, 67);
    ASSERT_EQ(Merged.size(), 2u);
    EXPECT_EQ(Merged[0].Cost, 33);
    EXPECT_EQ(Merged[1].Cost, 34);
}

TEST_F(BwTakeApartTowerTest, OnePartComesBackAtItsLevelAndWayAndBuysLevelsWithExtraGold)
{
    // 300 against parts of 120: 180 was paid after merging, half of it goes with each part.
    const FBwTakeApartPlan Plan = TakeApart(MakeMerged({{Splash, 3, 1, 60}, {Chain, 1, -1, 60}}), 300);
    ASSERT_TRUE(Plan.Refusal.IsEmpty());
    // A single part reports its way beside the spec, which itself comes back with no way chosen.
    EXPECT_EQ(Plan.Taken.Branch, 1);
    EXPECT_EQ(Plan.Taken.Spec.ChosenBranch, -1);
    EXPECT_EQ(Plan.Taken.Spent, 60);
    // Level 3 -> 4 costs 160: 90 buys nothing.
    EXPECT_EQ(Plan.Taken.Level, 3);
    // Level 1 -> 2 costs 50, 2 -> 3 would need a way.
    EXPECT_EQ(Plan.Rest.Level, 2);
    EXPECT_EQ(Plan.Rest.Branch, -1);
}

TEST_F(BwTakeApartTowerTest, SeveralPartsAreMergedAgainInOrder)
{
    // The recorded 300 equals the tower's worth, so nothing is scaled and there is no extra gold
    // to buy levels with.
    const FBwTakeApartPlan Plan =
        TakeApart(MakeMerged({{Splash, 1, -1, 100}, {Chain, 3, 0, 100}, {Chain, 2, -1, 100}}), 300);
    ASSERT_TRUE(Plan.Refusal.IsEmpty());
    EXPECT_EQ(Plan.Rest.PartCount, 2);
    EXPECT_EQ(Plan.Rest.Spent, 200);
    EXPECT_EQ(Plan.Rest.Spec.Generation, 1);
    // The remaining tower is a fresh merge: it starts at level 1 without a way, since the old
    // levels and ways went into its parts.
    EXPECT_EQ(Plan.Rest.Level, 1);
    EXPECT_EQ(Plan.Rest.Branch, -1);
    ASSERT_EQ(Merged.size(), 2u);
    // Each part at its own level and way, rated with the player's rank of its mastery.
    EXPECT_EQ(Merged[0].Level, 3);
    EXPECT_EQ(Merged[0].Spec.ChosenBranch, 0);
    EXPECT_EQ(Merged[0].Stats.Damage, BwGetTowerStats(Kinds[1]->Spec.WithBranch(0), 3, 4, Rules.Get()).Damage);
    EXPECT_EQ(Merged[1].Level, 2);
    EXPECT_EQ(Merged[1].Spec.ChosenBranch, -1);
    EXPECT_EQ(Merged[1].Cost, 100);
}

TEST_F(BwTakeApartTowerTest, RefusalsByMergeRecord)
{
    FBwTowerSpec Legacy = MakeMerged({{Splash, 1, -1, 60}, {Chain, 1, -1, 60}});
    // The recipe still names two parts but the record holds one, which marks the record as
    // incomplete.
    Legacy.MergedParts.pop_back();
    const FBwTowerSpec OneKind = MakeMerged({{Chain, 1, -1, 60}, {Chain, 1, -1, 60}});
    const FBwTowerSpec Mixed = MakeMerged({{Splash, 1, -1, 60}, {Chain, 1, -1, 60}});
    struct FCase
    {
        const FBwTowerSpec Spec;
        EBwTowerRole Role;
        const char* Expected;
    };
    const FCase Cases[] = {
        {BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}), Splash,
         "It was never merged: there is nothing in it to take out."},
        {OneKind, Chain, "It is all one kind: there is nothing else to take it from."},
        {Legacy, Splash,
         "It was merged before towers kept a record of what went into them, so it can't be taken apart."},
        {Mixed, EBwTowerRole::Slow, "There is no such tower in it."},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(TakeApart(Case.Spec, 120, Case.Role).Refusal, FString(Case.Expected)) << Case.Expected;
    }
    // The reason can be asked for without choosing a part or giving the tower's worth, and it is
    // the same text.
    EXPECT_EQ(BwWhyCantTakeApart(Legacy), FString(Cases[2].Expected));

    // Removes Chain from the rules. Splash, the part asked for, could still be made, but the rest
    // could not, so the whole request is refused.
    Rules->Towers.pop_back();
    EXPECT_EQ(TakeApart(Mixed, 120).Refusal,
              FString("This game has no tower for one of the kinds in it, so it can't be made again."));
}
} // namespace BwMergePlanningTestPrivate
