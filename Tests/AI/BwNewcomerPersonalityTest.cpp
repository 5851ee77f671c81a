/*
 * Checks that BwAIPlanner::NewcomerPersonality hands out one shared object, and pins its texts,
 * weights and empty lists.
 */
#include "AI/BwNewcomerPersonality.h"
#include "Rules/BwAITypes.h"

#include <gtest/gtest.h>

namespace
{
TEST(BwNewcomerPersonalityTest, TheNewcomerIsMadeOnceWithItsOwnWeightsAndNoLines)
{
    const FBwAIPersonality& Newcomer = BwAIPlanner::NewcomerPersonality();
    // Comparing addresses rather than fields shows that both calls return the same object, so a
    // reference kept from one call stays the one later callers get.
    EXPECT_EQ(&Newcomer, &BwAIPlanner::NewcomerPersonality());
    EXPECT_EQ(Newcomer.Id, FName("Newcomer"));
    EXPECT_EQ(Newcomer.DisplayName.ToString(), "Newcomer");
    EXPECT_EQ(Newcomer.Description.ToString(),
              "A first-timer, for tests: builds where it happens to click and rarely upgrades.");
    EXPECT_FLOAT_EQ(Newcomer.Support, 0.5f);
    EXPECT_FLOAT_EQ(Newcomer.AskGain, 100.0f);
    EXPECT_FLOAT_EQ(Newcomer.Merging, 0.0f);
    EXPECT_FLOAT_EQ(Newcomer.Placing, 0.2f);
    EXPECT_FLOAT_EQ(Newcomer.Upgrading, 0.3f);
    EXPECT_TRUE(Newcomer.CrewNames.empty());
    EXPECT_TRUE(Newcomer.SkillPlan.empty());
    EXPECT_TRUE(Newcomer.Lines.GoodMove.empty());
}
} // namespace
