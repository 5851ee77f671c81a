/*
 * These tests check how a merged tower is split into the part taken out and the rest, and how its
 * worth is divided between the two. The fixture builds rules with one Splash and one Chain kind,
 * and the tests describe merged towers as lists of parts that TakeApart runs through
 * BwTakeApartTower. The gold cases cover a tower worth less than, exactly as much as, or more than
 * its parts. The other tests cover merging the remaining parts again and the reasons for a
 * refusal.
 */
#include "Match/BwMergePlanningTakeApart.h"

#include "BwSimTestBoard.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTowerSpec.h"
#include "TowerNumbers/BwTowerStatLayers.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

// The tests share the namespace with their helpers, so that a unity build sees no loose helper names.
namespace BwMergePlanningTakeApartTestPrivate
{
class BwTakeApartTowerTest : public ::testing::Test
{
protected:
    BwTakeApartTowerTest()
    {
        // The order matters to the tests: Kinds[1] is the Chain kind, and popping the last entry
        // of the rules removes Chain.
        for (const EBwTowerRole Role : {EBwTowerRole::Splash, EBwTowerRole::Chain})
        {
            TStrongObjectPtr<UBwTowerDefinition> Kind(NewObject<UBwTowerDefinition>());
            // The three prices are those of the upgrades from level 1, 2 and 3, so going from 1 to
            // 2 costs 50 and from 3 to 4 costs 160.
            Kind->Spec = BwMakePricedTestTowerSpec({50, 80, 160}, 3, 2);
            Kind->Spec.Look = Role;
            Kind->Spec.Mastery.SkillNode = FName(Role == EBwTowerRole::Splash ? "SplashMastery" : "ChainMastery");
            // Kind has to be read here, before the next line moves it away. Kinds then holds the
            // strong reference for the life of the test.
            Rules->Towers.push_back(Kind.Get());
            Kinds.push_back(std::move(Kind));
        }
        // Chain's node gets a rank of its own, so a rating that asked for the wrong node would
        // give different stats.
        Rebuilding.SkillRankOf = [](const FName Node) { return Node == FName("ChainMastery") ? 4 : 1; };
    }
    static FBwTowerSpec MakeMerged(const TArray<FBwMergedPart>& Parts)
    {
        FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash, EBwTrait::Chain});
        // Two parts make generation 1 and three make generation 2, one for each merge.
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
    static constexpr EBwTowerRole Splash = EBwTowerRole::Splash;
    static constexpr EBwTowerRole Chain = EBwTowerRole::Chain;
};

TEST_F(BwTakeApartTowerTest, ATowerWorthLessThanItsPartsSharesItsWorth)
{
    // A part lists its role, level, way (-1 for none) and gold spent. The parts add up to 120 but
    // the tower is worth 90, so each counts for 60 * 90 / 120 = 45.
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
    // The Splash part sits in the middle, so the one taken out is found by its role and not by its
    // place. Scaling gives 50 * 100 / 150 = 33 when rounded down. The last part gets 100 - 33 - 33
    // = 34, which keeps the sum at 100.
    const FBwTakeApartPlan Plan =
        TakeApart(MakeMerged({{Chain, 2, -1, 50}, {Splash, 1, -1, 50}, {Chain, 1, -1, 50}}), 100);
    EXPECT_TRUE(Plan.Refusal.IsEmpty());
    EXPECT_EQ(Plan.Taken.Spent, 33);
    EXPECT_EQ(Plan.Rest.Spent, 67);
    // The merge made again records each part with its share.
    const TArray<FBwMergedPart>& Parts = Plan.Rest.Spec.MergedParts;
    ASSERT_EQ(Parts.size(), 2u);
    EXPECT_EQ(Parts[0].Spent, 33);
    EXPECT_EQ(Parts[1].Spent, 34);
}

TEST_F(BwTakeApartTowerTest, OnePartComesBackAtItsLevelAndWayAndBuysLevelsWithExtraGold)
{
    // 300 against parts of 120: 180 was paid after merging, half of it goes with each part.
    const FBwTakeApartPlan Plan = TakeApart(MakeMerged({{Splash, 3, 1, 60}, {Chain, 1, -1, 60}}), 300);
    ASSERT_TRUE(Plan.Refusal.IsEmpty());
    EXPECT_EQ(Plan.Taken.Branch, 1);
    // The way travels beside the spec in Branch, while the spec itself stays the one without a way
    // chosen.
    EXPECT_EQ(Plan.Taken.Spec.ChosenBranch, -1);
    // Each keeps its half of the upgrades in its worth, bought levels or not: the two are worth the 300.
    EXPECT_EQ(Plan.Taken.Spent, 150);
    EXPECT_EQ(Plan.Rest.Spent, 150);
    // Level 3 -> 4 costs 160: 90 buys nothing.
    EXPECT_EQ(Plan.Taken.Level, 3);
    // Level 1 -> 2 costs 50, 2 -> 3 would need a way.
    EXPECT_EQ(Plan.Rest.Level, 2);
    EXPECT_EQ(Plan.Rest.Branch, -1);
}

TEST_F(BwTakeApartTowerTest, TheExtraGoldIsSharedByWorthAndAWholeShareStaysWhole)
{
    struct FShareCase
    {
        // The gold recorded for the two parts, the gold paid on top of them, and how much of that
        // extra goes with the part taken out.
        int64 TakenSpent;
        int64 RestSpent;
        int64 Extra;
        int64 TakenShare;
    };
    // The first three shares are whole (490, 220, 180) but fall just short of it in doubles.
    const FShareCase Cases[] = {
        {70, 30, 700, 490}, {110, 40, 300, 220}, {90, 260, 700, 180}, {1, 1, 3, 1}, {1, 1, 1, 0}, {60, 60, 0, 0},
    };
    for (const FShareCase& Case : Cases)
    {
        const int64 Parts = Case.TakenSpent + Case.RestSpent;
        const FBwTakeApartPlan Plan = TakeApart(
            MakeMerged({{Splash, 1, -1, Case.TakenSpent}, {Chain, 1, -1, Case.RestSpent}}), Parts + Case.Extra);
        ASSERT_TRUE(Plan.Refusal.IsEmpty());
        EXPECT_EQ(Plan.Taken.Spent, Case.TakenSpent + Case.TakenShare) << Case.TakenSpent << " of " << Parts;
        // The rest gets whatever the rounding left, so no gold is lost: with 1 and 1 plus 3 extra,
        // the two sides end up with 2 and 3.
        EXPECT_EQ(Plan.Rest.Spent, Case.RestSpent + Case.Extra - Case.TakenShare) << Case.TakenSpent << " of " << Parts;
    }
}

TEST_F(BwTakeApartTowerTest, SeveralPartsAreMergedAgainInOrder)
{
    // The worth equals the sum of the parts, so there is no extra gold and no level is bought that
    // would blur the checks below.
    const FBwTakeApartPlan Plan =
        TakeApart(MakeMerged({{Splash, 1, -1, 100}, {Chain, 3, 0, 100}, {Chain, 2, -1, 100}}), 300);
    ASSERT_TRUE(Plan.Refusal.IsEmpty());
    EXPECT_EQ(Plan.Rest.PartCount, 2);
    EXPECT_EQ(Plan.Rest.Spent, 200);
    EXPECT_EQ(Plan.Rest.Spec.Generation, 1);
    // The merged rest starts at level 1 without a way, although its parts were at levels 3 and 2.
    // Their levels live on only in its merge record.
    EXPECT_EQ(Plan.Rest.Level, 1);
    EXPECT_EQ(Plan.Rest.Branch, -1);
    EXPECT_EQ(Plan.Rest.Spec.Recipe, (TArray<EBwTowerRole>{Chain, Chain}));
    // Each part merged in at its own level and way.
    const TArray<FBwMergedPart>& Parts = Plan.Rest.Spec.MergedParts;
    ASSERT_EQ(Parts.size(), 2u);
    EXPECT_EQ(Parts[0].Level, 3);
    EXPECT_EQ(Parts[0].Branch, 0);
    EXPECT_EQ(Parts[1].Level, 2);
    EXPECT_EQ(Parts[1].Branch, -1);
    EXPECT_EQ(Parts[1].Spent, 100);
    // A part is rated with the player's rank of its mastery.
    const FBwLevelledTower Part =
        BwMakeLevelledPart(Kinds[1]->Spec, {Chain, 3, 0, 100}, Rules.Get(), Rebuilding.SkillRankOf);
    // Here the way is already applied to the spec, unlike in Plan.Taken, because the part is about
    // to be rated. The expected damage uses rank 4, the one the fixture gives Chain's node.
    EXPECT_EQ(Part.Spec.ChosenBranch, 0);
    EXPECT_EQ(Part.Stats.Damage, BwGetTowerStats(Kinds[1]->Spec.WithBranch(0), 3, 4, Rules.Get()).Damage);
}

TEST_F(BwTakeApartTowerTest, RefusalsByMergeRecord)
{
    FBwTowerSpec Legacy = MakeMerged({{Splash, 1, -1, 60}, {Chain, 1, -1, 60}});
    // The recipe still names two kinds but only one part is on record, and that mismatch is what
    // marks the tower as lacking a full record.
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
    // The same reason comes back without naming a kind to take out, so it depends on the tower
    // alone.
    EXPECT_EQ(BwWhyCantTakeApart(Legacy), FString(Cases[2].Expected));

    // Removes Chain, which is not the kind being taken out: a missing kind in the rest is enough
    // to refuse. It comes after the loop so that the rows above run with both kinds present.
    Rules->Towers.pop_back();
    EXPECT_EQ(TakeApart(Mixed, 120).Refusal,
              FString("This game has no tower for one of the kinds in it, so it can't be made again."));
}
} // namespace BwMergePlanningTakeApartTestPrivate
