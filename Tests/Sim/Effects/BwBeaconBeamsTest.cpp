/*
 * Checks which support towers are joined by a beam, both for towers on the board and for one about
 * to be placed. Build and Preview read the tower context as it stands at the call, so a test can
 * move or remove a tower and ask again. A Beacon's link range is the merge rules' base range
 * lengthened by the reach it receives, and a pair is linked when the longer of its two ranges
 * covers the gap.
 */
#include "Sim/Effects/BwBeaconBeams.h"

#include "BwSimTestBoard.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMergeRules.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Towers/BwTowerContext.h"

#include <gtest/gtest.h>

// Not in an anonymous namespace: a unity build warns about tests derived from one.
class BwBeaconBeamsTest : public ::testing::Test
{
protected:
    // Without rules the stats are the specs' own and reach stacks with the built-in falloff of 0.5.
    BwBeaconBeamsTest() { Board.State.Rules = nullptr; }

    // A Beacon that gives no reach.
    int32 AddBeacon(const FVector& Location) { return Board.AddTower(BwMakeTestAuraSpec(0.2f, 500.0f), Location); }
    // A merged fighter led by Splash that carries Reach: it gives reach but is no Beacon.
    int32 AddReachGiver(const float RangeBonus, const float Range, const FVector& Location)
    {
        FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash, EBwTrait::Reach});
        Spec.Traits[1].Tier = EBwTraitTier::Secondary;
        // The generation and the recipe keep this tower from counting as a Beacon: an unmerged
        // spec with the same two traits is a support tower, while a merged one needs Support in
        // its recipe or a lead trait such as Aura.
        Spec.Generation = 1;
        Spec.Recipe = {EBwTowerRole::Splash, EBwTowerRole::Chain};
        Spec.Stats.RangeBonus = RangeBonus;
        Spec.Stats.Range = Range;
        return Board.AddTower(Spec, Location);
    }
    TArray<FBwBeaconBeam> Build() { return BwBuildBeaconBeams(Board.State.GetTowerContext(), Merge); }
    TArray<FBwBeaconBeam> Preview(const FVector& Location, const FBwTowerStats* PlacedStats = nullptr)
    {
        TArray<FBwBeaconBeam> Beams;
        BwPreviewBeaconBeams(Beams, Board.State.GetTowerContext(), Merge.BeamLinkRange, Location, PlacedStats);
        return Beams;
    }
    // Keeps the order of the beams and of the two ids in each, so comparing the result checks
    // both.
    static TArray<std::pair<int32, int32>> Pairs(const TArray<FBwBeaconBeam>& Beams)
    {
        TArray<std::pair<int32, int32>> Result;
        for (const FBwBeaconBeam& Beam : Beams)
        {
            Result.emplace_back(Beam.TowerA, Beam.TowerB);
        }
        return Result;
    }

    FBwSimTestBoard Board;
    // Link range 1500.
    FBwMergeRules Merge;
};

TEST(BwTowerSpecIsSupport, SupportTowersByTraitsOrRecipe)
{
    const auto Merged = [](std::initializer_list<EBwTrait> Traits, TArray<EBwTowerRole> Recipe)
    {
        FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, Traits);
        for (size_t Index = 1; Index < Spec.Traits.size(); ++Index)
        {
            Spec.Traits[Index].Tier = EBwTraitTier::Secondary;
        }
        Spec.Generation = 2;
        Spec.Recipe = std::move(Recipe);
        return Spec;
    };
    FBwTowerSpec NoPrimary = Merged({EBwTrait::Reach}, {EBwTowerRole::Splash});
    // Demotes the only trait, so neither a lead nor the recipe can make this tower a support.
    NoPrimary.Traits[0].Tier = EBwTraitTier::Secondary;
    struct FCase
    {
        const char* Name;
        FBwTowerSpec Spec;
        bool bSupport;
    };
    const FCase Cases[] = {
        {"Aura", BwMakeTestAuraSpec(0.2f, 500.0f), true},
        {"Reach", BwMakeTestReachSpec(0.2f, 500.0f), true},
        {"Splash", BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}), false},
        {"Splash with Reach", BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash, EBwTrait::Reach}), true},
        {"merged with Support", Merged({EBwTrait::Splash}, {EBwTowerRole::Splash, EBwTowerRole::Support}), true},
        {"merged led by Aura", Merged({EBwTrait::Aura, EBwTrait::Splash}, {EBwTowerRole::Splash}), true},
        {"merged carrying Reach", Merged({EBwTrait::Splash, EBwTrait::Reach}, {EBwTowerRole::Splash}), false},
        {"merged without a lead", NoPrimary, false},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Case.Spec.IsSupport(), Case.bSupport) << Case.Name;
    }
}

TEST_F(BwBeaconBeamsTest, NoBeamsWithoutTwoBeacons)
{
    EXPECT_TRUE(Build().empty());
    AddBeacon({0, 0, 0});
    Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}), {100, 0, 0});
    AddReachGiver(0.5f, 300.0f, {200, 0, 0});
    EXPECT_TRUE(Build().empty());
}

TEST_F(BwBeaconBeamsTest, TwoBeaconsExactlyOneLinkRangeApartAreLinked)
{
    const int32 A = AddBeacon({0, 100, 30});
    const int32 B = AddBeacon({1500, 100, 50});
    // The heights differ by 20, which would make the straight distance about 1500.13, so the link
    // shows that only the ground distance counts and that the limit itself is included.
    const TArray<FBwBeaconBeam> Beams = Build();
    ASSERT_EQ(Beams.size(), 1u);
    EXPECT_EQ(Beams[0].TowerA, A);
    EXPECT_EQ(Beams[0].TowerB, B);
    // Each end floats 120 above its tower: 30 + 120 = 150 and 50 + 120 = 170.
    EXPECT_EQ(Beams[0].EndA, FVector(0, 100, 150));
    EXPECT_EQ(Beams[0].EndB, FVector(1500, 100, 170));

    Board.State.MoveTower(B, {1500.01, 100, 50});
    EXPECT_TRUE(Build().empty());
}

TEST_F(BwBeaconBeamsTest, ABeaconInReachLinksFromFartherAway)
{
    const int32 Near = AddBeacon({0, 0, 0});
    const int32 Far = AddBeacon({2200, 0, 0});
    EXPECT_TRUE(Build().empty());
    // Reach 0.5 on the first Beacon only: 2250 covers the gap although the other reaches 1500.
    AddReachGiver(0.5f, 300.0f, {-200, 0, 0});
    // The giver stands 200 from Near, inside its range of 300, and 2400 from Far, so one long
    // enough link range is enough for a beam.
    EXPECT_EQ(Pairs(Build()), (TArray<std::pair<int32, int32>>{{Near, Far}}));
}

TEST_F(BwBeaconBeamsTest, BeaconsAreTakenByYThenXAndEveryPairInReachGetsABeam)
{
    const int32 Right = AddBeacon({1000, 0, 0});
    const int32 Left = AddBeacon({0, 0, 0});
    const int32 Below = AddBeacon({500, -400, 0});
    // The ids were handed out in another order, so the result must come from the positions: Below
    // has the smallest Y, and Left comes before Right on X at equal Y.
    EXPECT_EQ(Pairs(Build()), (TArray<std::pair<int32, int32>>{{Below, Left}, {Below, Right}, {Left, Right}}));
}

TEST_F(BwBeaconBeamsTest, ThePreviewLinksWhenEitherLinkRangeCoversTheDistance)
{
    const int32 Beacon = AddBeacon({0, 0, 0});
    const TArray<FBwBeaconBeam> Linked = Preview({1400, 0, 10});
    ASSERT_EQ(Linked.size(), 1u);
    // Id 0 stands for the tower that isn't placed yet, and its end comes first.
    EXPECT_EQ(Linked[0].TowerA, 0);
    EXPECT_EQ(Linked[0].TowerB, Beacon);
    EXPECT_EQ(Linked[0].EndA, FVector(1400, 0, 130));
    EXPECT_EQ(Linked[0].EndB, FVector(0, 0, 120));
    EXPECT_TRUE(Preview({1600, 0, 0}).empty());

    // Reach where the new tower would stand lengthens its link range.
    const int32 AtNewSpot = AddReachGiver(0.5f, 300.0f, {1800, 0, 0});
    EXPECT_EQ(Preview({1600, 0, 0}).size(), 1u);
    Board.State.RemoveTower(AtNewSpot);
    // Reach at the Beacon lengthens the Beacon's.
    AddReachGiver(0.5f, 300.0f, {-200, 0, 0});
    EXPECT_EQ(Preview({1600, 0, 0}).size(), 1u);
}

TEST_F(BwBeaconBeamsTest, APlacedReachTowerStacksWithTheReachAtTheBeacon)
{
    AddBeacon({0, 0, 0});
    AddReachGiver(0.3f, 300.0f, {-200, 0, 0});
    FBwTowerStats Placed;
    Placed.RangeBonus = 0.4f;
    Placed.Range = 2500.0f;
    // Stacked: 0.4 + 0.3 × 0.5 = 0.55, a link range of 2325; the Beacon's own 1.3 × 1500 = 1950.
    EXPECT_TRUE(Preview({2300, 0, 0}).empty());
    // The order of stacking matters here: the stronger bonus counts in full, and taking 0.3 first
    // would give 0.3 + 0.4 × 0.5 = 0.5, a link range of 2250 that falls short of 2300.
    EXPECT_EQ(Preview({2300, 0, 0}, &Placed).size(), 1u);
    EXPECT_TRUE(Preview({2400, 0, 0}, &Placed).empty());
    // A placed tower whose range doesn't reach the Beacon adds nothing.
    Placed.Range = 2000.0f;
    EXPECT_TRUE(Preview({2300, 0, 0}, &Placed).empty());
    Placed.bAuraGlobal = true;
    // A global aura reaches the Beacon whatever its range, so the 2000 no longer matters and the
    // link range is 2325 again.
    EXPECT_EQ(Preview({2300, 0, 0}, &Placed).size(), 1u);
}
