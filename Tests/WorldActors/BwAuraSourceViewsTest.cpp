/*
 * Checks the views that show which towers give an aura, and the two sums built on auras: the haste
 * one tower gives another, and the total reach bonus. The first two tests build real towers in a
 * test match, because ids must resolve to live actors and reach depends on where they stand. The
 * last needs no match, since adding up bonuses never looks at the tower.
 */
#include "WorldActors/BwAuraSourceViews.h"

#include "../Match/BwHudTestMatch.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTowerStats.h"
#include "Sim/Towers/BwTowerContext.h"
#include "WorldActors/BwTowerBase.h"

#include <gtest/gtest.h>

namespace BwAuraSourceViewsTest
{
using AuraSourceViewsTest = FBwHudTestMatch;

TEST_F(AuraSourceViewsTest, EachSourceNamesItsLiveTowerOrNoneAndKeepsItsBonusAndShare)
{
    ABwTowerBase* const Giver = BuildTower();
    ASSERT_NE(Giver, nullptr);
    // An id of 0 stands for no tower, so the first source below would prove nothing if the built
    // tower had it.
    ASSERT_NE(Giver->SimId, 0);
    // A live tower, no tower, and an id that belongs to no tower in this match.
    const TArray<FBwAuraSource> Sources = {
        {Giver->SimId, FVector::ZeroVector, 0.2f, 1.0f},
        {0, FVector::ZeroVector, 0.1f, 0.5f},
        {Giver->SimId + 999, FVector::ZeroVector, 0.3f, 0.25f},
    };
    const TArray<FBwAuraSourceView> Views = BwMakeAuraSourceViews(Giver, Sources);
    // Sources without a tower still get a view, in the same order, so their bonus and share are
    // not lost.
    ASSERT_EQ(Views.size(), 3u);
    EXPECT_EQ(Views[0].Tower.Get(), Giver);
    EXPECT_FLOAT_EQ(Views[0].Bonus, 0.2f);
    EXPECT_FLOAT_EQ(Views[0].Share, 1.0f);
    EXPECT_FALSE(Views[1].Tower.IsValid()) << "id 0 is no tower";
    EXPECT_FLOAT_EQ(Views[1].Share, 0.5f);
    EXPECT_FALSE(Views[2].Tower.IsValid()) << "a tower gone matches none";
    EXPECT_FLOAT_EQ(Views[2].Bonus, 0.3f);
    EXPECT_TRUE(BwMakeAuraSourceViews(nullptr, {}).empty());
}
TEST_F(AuraSourceViewsTest, TheAuraBetweenTwoTowersIsTheGiversHasteWhereTheOtherStands)
{
    const UBwGameRules* const Rules = Match->State()->Rules.Get();
    // -1 means not found yet, so the loop keeps the first match of each kind and the asserts after
    // it catch rules that have none.
    int32 BeaconKind = -1;
    int32 PlainKind = -1;
    for (int32 Index = 0; Index < static_cast<int32>(Rules->Towers.size()); ++Index)
    {
        const FBwTowerSpec& Spec = Rules->Towers[Index]->Spec;
        if (BeaconKind < 0 && Spec.HasTrait(EBwTrait::Aura) && !Rules->Towers[Index]->bEndlessOnly)
        {
            BeaconKind = Index;
        }
        // The plain tower must lack an aura, or the check in the reverse direction could not
        // expect zero.
        if (PlainKind < 0 && Spec.IsFighter() && !Spec.HasTrait(EBwTrait::Aura) && !Rules->Towers[Index]->bEndlessOnly)
        {
            PlainKind = Index;
        }
    }
    ASSERT_GE(BeaconKind, 0);
    ASSERT_GE(PlainKind, 0);
    ABwTowerBase* const Beacon = BuildTower(BeaconKind);
    ABwTowerBase* const Other = BuildTower(PlainKind);
    ASSERT_NE(Beacon, nullptr);
    ASSERT_NE(Other, nullptr);
    // Range and bonus come from the built tower instead of fixed numbers, so rebalancing it
    // doesn't break the test.
    const FBwTowerStats& Haste = Beacon->GetStats();
    ASSERT_LE(FVector::Dist2D(Beacon->GetActorLocation(), Other->GetActorLocation()), Haste.Range)
        << "the two stand within the Beacon's reach";
    ASSERT_GT(Haste.FireRateBonus, 0.0f);
    // The whole bonus is expected anywhere within reach; it doesn't fade with distance.
    EXPECT_FLOAT_EQ(BwAuraBetweenTowers(*Beacon, Other), Haste.FireRateBonus);
    EXPECT_EQ(BwAuraBetweenTowers(*Beacon, nullptr), 0.0f) << "no receiver";
    EXPECT_EQ(BwAuraBetweenTowers(*Beacon, Beacon), 0.0f) << "not to itself";
    EXPECT_EQ(BwAuraBetweenTowers(*Other, Beacon), 0.0f) << "a tower without an aura gives none";
    // Moved last, as the checks above need the pair in reach. Three times the range along X is
    // clearly outside.
    Other->SetActorLocation(Beacon->GetActorLocation() + FVector(Haste.Range * 3.0, 0.0, 0.0));
    EXPECT_EQ(BwAuraBetweenTowers(*Beacon, Other), 0.0f) << "out of reach";
}
} // namespace BwAuraSourceViewsTest

TEST(BwAuraSourceViews, TheReachBonusIsTheSumOfEachSharedBonus)
{
    // Each bonus is multiplied by its share before adding: 0.2 * 0.5 + 0.3 * 1.0 = 0.4. No sources
    // give 0.
    const struct
    {
        const char* What;
        TArray<FBwAuraSourceView> Sources;
        float Sum;
    } Cases[] = {
        {"none", {}, 0.0f},
        {"one whole", {{nullptr, 0.2f, 1.0f}}, 0.2f},
        {"two shared", {{nullptr, 0.2f, 0.5f}, {nullptr, 0.3f, 1.0f}}, 0.4f},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_FLOAT_EQ(BwSumAuraRangeBonus(Case.Sources), Case.Sum) << Case.What;
    }
}
