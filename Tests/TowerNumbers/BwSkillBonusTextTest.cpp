/*
 * Checks how an enemy skill's value is written as a bonus. The node's skill picks one of three
 * forms: a percentage over 1, an armour amount with one decimal, or a whole count.
 */
#include "TowerNumbers/BwSkillBonusText.h"

#include "Rules/BwSkillTypes.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// Sets the skill alone; every other field keeps its default.
FBwSkillNode EnemyNode(const EBwEnemySkill Skill)
{
    FBwSkillNode Node;
    Node.EnemySkill = Skill;
    return Node;
}
} // namespace

TEST(BwSkillBonusText, BonusReadsAsAShareOneDecimalOrAWholeCount)
{
    struct FCase
    {
        EBwEnemySkill Skill;
        float Value;
        const char* Expected;
    };
    // A share of 1.15 gives (1.15 - 1) x 100 = 15%. Armour 2.25 rounds up to 2.3. A count drops
    // its fraction, so 1.5 gives 1, and stays between 0 and the largest int32, with NaN as 0.
    const FCase Cases[] = {
        {EBwEnemySkill::Health, 1.15f, "+15%"},
        {EBwEnemySkill::Speed, 1.0f, "+0%"},
        {EBwEnemySkill::None, 1.5f, "+50%"},
        {EBwEnemySkill::Armor, 2.25f, "+2.3"},
        {EBwEnemySkill::Armor, 2.0f, "+2"},
        {EBwEnemySkill::HeadArmor, 0.04f, "+0"},
        {EBwEnemySkill::BossArmor, 12.34f, "+12.3"},
        {EBwEnemySkill::GuardCount, 2.0f, "+2"},
        {EBwEnemySkill::GuardCount, 1.5f, "+1"},
        {EBwEnemySkill::GuardCount, -0.5f, "+0"},
        // A scale stored as 2.99995 is meant as 3.
        {EBwEnemySkill::SplitCopies, 2.99995f, "+3"},
        {EBwEnemySkill::BossSummons, std::numeric_limits<float>::quiet_NaN(), "+0"},
        {EBwEnemySkill::BossSummons, std::numeric_limits<float>::infinity(), "+2147483647"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(BwFormatBonusValue(EnemyNode(Case.Skill), Case.Value), FString(Case.Expected))
            << static_cast<int32>(Case.Skill) << " at " << Case.Value;
    }
}
