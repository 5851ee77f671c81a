/*
 * Checks two short texts about an upgrade: how much a value changes in percent, and whether a
 * newly chosen way overrides the tower's attack. The second compares a spec before and after the
 * choice, so both specs are needed to tell a new way from one already taken.
 */
#include "Hud/BwUpgradeTexts.h"

#include "Rules/BwTowerSpec.h"

#include <gtest/gtest.h>

namespace BwUpgradeTextsTest
{
TEST(BwUpgradeTexts, TheUpgradeAllChangeCountsHalfPercentsTiesToEven)
{
    struct FCase
    {
        float Now;
        float After;
        const char* Expected;
    };
    // A drop from 100 to 99.6 rounds to no change and reads as the same. From 0 no percentage can
    // be taken, so a gain is "new" and 0 to 0 gives no text.
    const FCase Cases[] = {
        {100.0f, 100.0f, " (same)"},
        {100.0f, 99.6f, " (same)"},
        // Just past half a percent is the first step up; 25.5 half percents go to the even 26.
        {100.0f, 100.6f, " (+1%)"},
        {8.0f, 9.0f, " (+13%)"},
        {100.0f, 110.0f, " (+10%)"},
        {100.0f, 90.0f, " (-10%)"},
        {100.0f, 0.0f, " (-100%)"},
        {0.0f, 5.0f, " (new)"},
        {0.0f, 0.0f, ""},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_STREQ(*BwUpgradeAllChange(Case.Now, Case.After), Case.Expected) << Case.Now << " -> " << Case.After;
    }
}

TEST(BwUpgradeTexts, AnAttackOverrideShowsOnlyForANewWayThatSetsAnAttackStat)
{
    // The copies below differ from this spec only in ChosenBranch, so a line can come only from
    // the way picked.
    FBwTowerSpec Before;
    Before.Branches.resize(3);
    // Setting Damage gives no line, unlike setting ChainJumps: not every stat counts as the
    // attack's.
    Before.Branches[0].Changes.push_back({EBwStat::Damage, EBwWayOp::Set, 40.0f, 0});
    Before.Branches[1].Changes.push_back({EBwStat::ChainJumps, EBwWayOp::Set, 6.0f, 0});
    // Adding to an attack stat tunes the attack; only setting it is an override.
    Before.Branches[2].Changes.push_back({EBwStat::ChainJumps, EBwWayOp::Add, 2.0f, 0});
    FBwTowerSpec Damage = Before;
    Damage.ChosenBranch = 0;
    FBwTowerSpec Chains = Before;
    Chains.ChosenBranch = 1;
    FBwTowerSpec MoreChains = Before;
    MoreChains.ChosenBranch = 2;
    // Index 5 lies past the three ways and must give an empty line.
    FBwTowerSpec Stray = Before;
    Stray.ChosenBranch = 5;
    EXPECT_STREQ(*BwAttackOverrideLine(Before, Chains), "Attack override: Yes");
    EXPECT_STREQ(*BwAttackOverrideLine(Before, Damage), "");
    EXPECT_STREQ(*BwAttackOverrideLine(Chains, Chains), "") << "the way was chosen already";
    EXPECT_STREQ(*BwAttackOverrideLine(Before, MoreChains), "");
    EXPECT_STREQ(*BwAttackOverrideLine(Before, Stray), "");
}
} // namespace BwUpgradeTextsTest
