/*
 * Checks how towers are chosen for a merge: one given pair, a player's selection, and the pair an
 * automatic merge picks from the board. What they share is that the leader has to stand in a
 * Beacon beam while feeders may stand anywhere. The first two work on hand-made tower records and
 * one made-up beam, the third on a test board whose beam comes from two Beacons. The last test
 * reads the registry's version counter.
 */
#include "Players/BwMergePlanning.h"

#include "BwSimTestBoard.h"
#include "Engine/TestWorld.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMergeRules.h"
#include "Sim/Effects/BwBeaconBeams.h"
#include "Sim/State/BwSimState.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/BwTowerRegistry.h"

#include <gtest/gtest.h>

// The tests share the namespace with their helpers, so that a unity build sees no loose helper names.
namespace BwMergePlanningTestPrivate
{
// A tower record with a spec named Name standing at (X, Y).
FBwSimTower MakeTower(const int32 Id, const double X, const double Y, const char* const Name = "Tower")
{
    FBwSimTower Tower;
    Tower.Id = Id;
    Tower.Location = FVector(X, Y, 0.0);
    // The trait matters: the tests clear Traits to make a tower that counts as having no spec.
    Tower.Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}, Name);
    return Tower;
}

// A selected tower with the permission verdict and the waiting flag.
FBwSelectedTower Pick(const FBwSimTower* const Tower, const EBwPermissionKind VerdictKind = EBwPermissionKind::Allowed,
                      const char* const VerdictText = "", const bool bWaitingOnMerge = false)
{
    return {Tower, VerdictKind, VerdictText, bWaitingOnMerge};
}

// One beam along the x axis from 0 to 1000: a tower of footprint 110 stands in it within 170 of the axis.
TArray<FBwBeaconBeam> MakeBeams()
{
    FBwBeaconBeam Beam;
    // No tower in these tests has the ids 100 or 101, so the beam's ends can't be mistaken for one
    // of them.
    Beam.TowerA = 100;
    Beam.TowerB = 101;
    Beam.EndA = FVector(0.0, 0.0, 120.0);
    Beam.EndB = FVector(1000.0, 0.0, 120.0);
    return {Beam};
}

// ---- Pairs and selections

TEST(BwCheckMergePair, FirstFailingRuleWins)
{
    const FBwMergeRules Merge;
    const TArray<FBwBeaconBeam> Beams = MakeBeams();
    // InBeam is 50 from the axis and Outside is 600, against a reach of 170.
    const FBwSimTower InBeam = MakeTower(1, 500.0, 50.0, "Ember");
    const FBwSimTower Outside = MakeTower(2, 500.0, 600.0, "Frost");
    FBwSimTower NoSpec = MakeTower(3, 500.0, 0.0);
    NoSpec.Spec.Traits.clear();
    struct FCase
    {
        const FBwSimTower* Leader;
        const FBwSimTower* Feeder;
        const char* Expected;
    };
    // The rows follow the order of the checks: a missing tower or spec, then a tower paired with
    // itself, then the beam. The last two rows use the same towers both ways round and show that
    // only the leader's place counts.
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
    // Here the last argument is the feeder. The two false cases are a tower with itself and a
    // leader outside the beam.
    EXPECT_TRUE(BwTutorCanMergeInBeam(&InBeam, Beams, Merge, &Outside));
    EXPECT_FALSE(BwTutorCanMergeInBeam(&InBeam, Beams, Merge, &InBeam));
    EXPECT_FALSE(BwTutorCanMergeInBeam(&Outside, Beams, Merge, &InBeam));
}

class BwFindMergePartnersTest : public ::testing::Test
{
protected:
    FBwMergeSelection Find(const TArray<FBwSelectedTower>& Selection, const FBwSimTower* Preferred = nullptr) const
    {
        return BwFindMergePartners(Selection, Preferred, Beams, Merge);
    }

    FBwMergeRules Merge;
    TArray<FBwBeaconBeam> Beams = MakeBeams();
    // From the beam's axis, OutA is 600 away, OutB 700, InA 40 and InB 60, so only the last two
    // can lead.
    FBwSimTower OutA = MakeTower(1, 500.0, 600.0);
    FBwSimTower OutB = MakeTower(2, 300.0, -700.0);
    FBwSimTower InA = MakeTower(3, 200.0, 40.0);
    FBwSimTower InB = MakeTower(4, 800.0, -60.0);
};

TEST_F(BwFindMergePartnersTest, NoLeaderInAnyBeam)
{
    const FBwMergeSelection Result = Find({Pick(&OutA), Pick(&OutB)});
    EXPECT_EQ(Result.Refusal, FString("None of these towers stands in a Beacon beam, so none can lead a merge."));
    EXPECT_TRUE(Result.bNoLeaderInBeam);
    EXPECT_EQ(Result.Leader, nullptr);
    EXPECT_TRUE(Result.Feeders.empty());
}

TEST_F(BwFindMergePartnersTest, PreferredLeaderOutsideBeamsIsPassedOver)
{
    // OutA is preferred but can't lead, so the first selected tower in a beam does. That is InB,
    // although InA is nearer the axis. The feeders keep the order of the selection, with OutA
    // among them.
    const FBwMergeSelection Result = Find({Pick(&OutA), Pick(&InB), Pick(&InA), Pick(&OutB)}, &OutA);
    EXPECT_TRUE(Result.Refusal.IsEmpty());
    EXPECT_EQ(Result.Leader, &InB);
    EXPECT_EQ(Result.Feeders, (TArray<const FBwSimTower*>{&OutA, &InA, &OutB}));

    // InA stands in the beam, so the preference wins over InB, which was selected earlier.
    const FBwMergeSelection Preferred = Find({Pick(&OutA), Pick(&InB), Pick(&InA)}, &InA);
    EXPECT_EQ(Preferred.Leader, &InA);
    EXPECT_EQ(Preferred.Feeders, (TArray<const FBwSimTower*>{&OutA, &InB}));
}

TEST_F(BwFindMergePartnersTest, TowersThatCannotJoinAreCountedByGroup)
{
    FBwSimTower Gone = MakeTower(9, 0.0, 0.0);
    Gone.Spec.Traits.clear();
    // A verdict with a text counts as a player who has left, even when it also needs approval, so
    // OutB and InB make 2 and OutA alone is the teammate's. The null entry and the tower without a
    // spec are in no group.
    const TArray<FBwSelectedTower> Selection = {
        Pick(&InA),
        Pick(&OutA, EBwPermissionKind::NeedsApproval),
        Pick(&OutB, EBwPermissionKind::Allowed, "Ana left the game: their Ember waits for them."),
        Pick(&InB, EBwPermissionKind::NeedsApproval, "Ana left the game: their Frost waits for them."),
        Pick(nullptr),
        Pick(&Gone),
    };
    const FBwMergeSelection Result = Find(Selection);
    EXPECT_EQ(Result.LeftOut, (TArray<FString>{"1 of them is a teammate's: merge those one at a time (it asks them)",
                                               "2 belong to a player who has left"}));
    // InA alone remains. It does stand in a beam, so the refusal is about the number of towers and
    // the flag stays false.
    EXPECT_EQ(Result.Refusal, FString("Select at least two of your towers to merge them all."));
    EXPECT_FALSE(Result.bNoLeaderInBeam);

    // OutB is selected twice and each entry is counted by its own verdict, once as a teammate's
    // and once as a departed player's. The wording changes with the number: "1 of them is", "2 of
    // them are".
    const FBwMergeSelection Others =
        Find({Pick(&InA), Pick(&OutA, EBwPermissionKind::NeedsApproval), Pick(&OutB, EBwPermissionKind::NeedsApproval),
              Pick(&InB, EBwPermissionKind::Allowed, "", true), Pick(&OutB, EBwPermissionKind::Allowed, "x")});
    EXPECT_EQ(Others.LeftOut,
              (TArray<FString>{"2 of them are a teammate's: merge those one at a time (it asks them)",
                               "1 belongs to a player who has left", "1 is waiting on a merge to be approved"}));
}

class BwFindAutoMergePairTest : public ::testing::Test
{
protected:
    BwFindAutoMergePairTest()
    {
        // Two Beacons 1000 apart: their beam runs along the x axis.
        Board.AddTower(BwMakeTestAuraSpec(0.2f, 500.0f), FVector(0.0, 0.0, 0.0));
        Board.AddTower(BwMakeTestAuraSpec(0.2f, 500.0f), FVector(1000.0, 0.0, 0.0));
    }
    int32 Add(const double X, const double Y, const bool bMerged = false)
    {
        FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash});
        // Generation 0 is a tower never merged; anything merged has a higher one.
        Spec.Generation = bMerged ? 1 : 0;
        return Board.AddTower(Spec, FVector(X, Y, 0.0));
    }
    // The ids of the pair found, 0 for none.
    std::pair<int32, int32> FindPair(bool& bOutMergedOnly)
    {
        const FBwSimTower* Leader = nullptr;
        const FBwSimTower* Feeder = nullptr;
        const bool bFound =
            BwFindAutoMergePair(Board.State.GetTowerContext(), Board.Rules->Merge, Leader, Feeder, bOutMergedOnly);
        // The search can name a leader and still find no feeder. It returns true only when there
        // is a feeder.
        EXPECT_EQ(bFound, Feeder != nullptr);
        return {Leader ? Leader->Id : 0, Feeder ? Feeder->Id : 0};
    }

    FBwSimTestBoard Board;
};

TEST_F(BwFindAutoMergePairTest, OneMergedTowerPairsUnmergedOnesTwoPairOnlyMerged)
{
    Add(200.0, -400.0);                           // first by y, outside the beam
    const int32 Leader = Add(500.0, 50.0);        // first in the beam
    const int32 Nearest = Add(700.0, 300.0);      // 320 away
    Add(100.0, 350.0);                            // 500 away
    const int32 MergedA = Add(900.0, 60.0, true); // in the beam, nearer, but merged
    // Nearest of all, but it doesn't attack.
    Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::None, {EBwTrait::Splash}), FVector(520.0, 60.0, 0.0));
    // Starts as true, so that the false below must have been written by the search.
    bool bMergedOnly = true;
    // From the leader at (500, 50), the tower at (700, 300) is 200 and 250 off, which is 320; the
    // one at (100, 350) is 400 and 300 off, which is 500. The tower at (200, -400) comes earlier
    // by y but can't lead from outside the beam.
    EXPECT_EQ(FindPair(bMergedOnly), std::make_pair(Leader, Nearest));
    EXPECT_FALSE(bMergedOnly);

    // With a second merged tower the search looks at merged ones only. MergedA leads from the
    // beam, and MergedB is taken from 840 away although unmerged towers stand nearer.
    const int32 MergedB = Add(900.0, 900.0, true);
    EXPECT_EQ(FindPair(bMergedOnly), std::make_pair(MergedA, MergedB));
    EXPECT_TRUE(bMergedOnly);
}

TEST_F(BwFindAutoMergePairTest, NoPairWithoutALeaderInABeamOrASecondTower)
{
    bool bMergedOnly = true;
    const int32 Alone = Add(500.0, 50.0);
    // A leader with nobody to feed it is still reported, with 0 for the feeder.
    EXPECT_EQ(FindPair(bMergedOnly), std::make_pair(Alone, 0));
    EXPECT_FALSE(bMergedOnly);

    // 900 from the axis is outside the beam, so the two towers now on offer have no leader and
    // neither is named.
    BwGetTestTower(Board, Alone).Location = FVector(500.0, 900.0, 0.0);
    Add(400.0, 1200.0);
    EXPECT_EQ(FindPair(bMergedOnly), std::make_pair(0, 0));
}

TEST_F(BwFindAutoMergePairTest, EqualDistancesKeepTheEarlierTowerInLocationOrder)
{
    const int32 Leader = Add(500.0, 0.0);
    // Both candidates are exactly 300 from the leader. The one at y -300 comes first in location
    // order, and the later one must be strictly nearer to replace it.
    const int32 Earlier = Add(500.0, -300.0);
    Add(500.0, 300.0);
    bool bMergedOnly = true;
    EXPECT_EQ(FindPair(bMergedOnly), std::make_pair(Leader, Earlier));
}

TEST(BwGetTowerRegistryVersion, ReadsTheRegistrysCounter)
{
    // Without a world the version is 0 and nothing is looked up.
    EXPECT_EQ(BwGetTowerRegistryVersion(nullptr), 0);
    FTestWorld World;
    UBwTowerRegistry* const Registry = World->GetSubsystem<UBwTowerRegistry>();
    ASSERT_NE(Registry, nullptr);
    // The counter is set by hand, so that 7 can only have come from this registry.
    Registry->TowerVersion = 7;
    EXPECT_EQ(BwGetTowerRegistryVersion(World.Get()), 7);
}
} // namespace BwMergePlanningTestPrivate
