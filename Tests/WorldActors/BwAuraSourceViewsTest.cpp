#include "WorldActors/BwAuraSourceViews.h"

#include "../Match/BwHudTestMatch.h"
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
    ASSERT_NE(Giver->SimId, 0);
    const TArray<FBwAuraSource> Sources = {
        {Giver->SimId, FVector::ZeroVector, 0.2f, 1.0f},
        {0, FVector::ZeroVector, 0.1f, 0.5f},
        {Giver->SimId + 999, FVector::ZeroVector, 0.3f, 0.25f},
    };
    const TArray<FBwAuraSourceView> Views = BwMakeAuraSourceViews(Giver, Sources);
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
} // namespace BwAuraSourceViewsTest

TEST(BwAuraSourceViews, TheReachBonusIsTheSumOfEachSharedBonus)
{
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
