/*
 * Checks the short labels shown for a tower: its level, as a numeral or a number, and the suffix
 * naming its chosen way. The level label depends on how many tiers the spec lists and on the worth
 * a merge has added.
 */
#include "Rules/BwTowerSpec.h"

#include "Text/Text.h"

#include <gtest/gtest.h>

namespace BwTowerSpecLevelLabelTest
{
FBwTowerSpec WithTiers(const int32 Tiers)
{
    FBwTowerSpec Spec;
    // The first tier is the tower itself, so three tiers need two upgrades. Tiers must be at least
    // 1, since a negative size would turn into a huge one.
    Spec.Upgrades.resize(static_cast<size_t>(Tiers - 1));
    return Spec;
}

TEST(BwTowerSpecLevelLabel, ListedTiersAreNumeralsUpToVElseLevels)
{
    const struct
    {
        const char* Name;
        int32 Tiers;
        int32 Tier;
        const char* Expected;
    } Cases[] = {
        {"tier 0 of three reads as the first", 3, 0, "I"}, {"tier 3 of three", 3, 3, "III"},
        {"past the listed tiers", 3, 4, "Lv 4"},           {"a single tier", 1, 1, "Lv 1"},
        {"a single tier levelled", 1, 3, "Lv 3"},          {"the fifth of six", 6, 5, "V"},
        {"the numerals stop at V", 6, 6, "Lv 6"},          {"a negative tier", 3, -1, "Lv -1"},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(WithTiers(Case.Tiers).LevelLabel(Case.Tier), FString(Case.Expected)) << Case.Name;
    }
}

TEST(BwTowerSpecLevelLabel, AMergedTowersWorthCountsAsLevels)
{
    FBwTowerSpec Spec = WithTiers(3);
    Spec.ValueLevels = 2.7f;
    Spec.ValueTiers = 4;
    Spec.ValueShort = 0.5f;
    // Only whole value levels count, so 2.7 adds 2 to tier 1. The merged tower reads as a number
    // although tier 1 of three would otherwise be a numeral.
    EXPECT_EQ(Spec.LevelLabel(1), "Lv 3") << "short of the base: no tiers folded in";
    Spec.ValueShort = 0.0f;
    EXPECT_EQ(Spec.LevelLabel(1), "Lv 6") << "2 + 1, and the three tiers past the first";
}

TEST(BwTowerSpecLevelLabel, TheWaySuffixNamesOnlyAChosenWayThatExists)
{
    FBwTowerSpec Spec;
    FBwTowerBranch Way;
    Way.Name = FText::FromString("Frost");
    Spec.Branches = {Way};
    // With one branch, 1 is the first index past the end.
    for (const int32 Chosen : {-1, 1, 7})
    {
        Spec.ChosenBranch = Chosen;
        EXPECT_TRUE(Spec.BranchSuffix().IsEmpty()) << Chosen;
    }
    Spec.ChosenBranch = 0;
    EXPECT_EQ(Spec.BranchSuffix(), " (Frost)");
}
} // namespace BwTowerSpecLevelLabelTest
