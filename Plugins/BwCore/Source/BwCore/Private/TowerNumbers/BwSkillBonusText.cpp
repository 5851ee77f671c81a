/*
 * Writes what a rank of an enemy skill gives. BwFormatBonusValue turns one scale into a
 * percentage, an armor figure or a count, and BwDescribeNodeRankEffect sets the present value
 * beside the next gain, looking further ahead for counts, which can stay the same over several
 * ranks.
 */
#include "TowerNumbers/BwSkillBonusText.h"

#include "Rules/BwEnemySkillScales.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwGameTypes.h"
#include "Rules/BwSkillTypes.h"

#include <algorithm>
#include <cmath>
#include <limits>

FString BwFormatBonusValue(const FBwSkillNode& Node, const float Value)
{
    const EBwEnemySkill Skill = Node.EnemySkill;
    if (!BwEnemySkillHasFlatBonus(Skill))
    {
        // The scale is a multiplier here, so 1.25 reads "+25%".
        return FString::Printf("+%.0f%%", (static_cast<double>(Value) - 1.0) * 100.0);
    }
    if (Skill == EBwEnemySkill::Armor || Skill == EBwEnemySkill::HeadArmor || Skill == EBwEnemySkill::BossArmor)
    {
        // Rounded to one decimal, and %g drops an empty one: 2.34 reads "+2.3" and 3.0 reads "+3".
        return FString::Printf("+%g", std::floor(static_cast<double>(Value) * 10.0 + 0.5) * 0.1);
    }
    // A count from the rules asset; a scale that isn't a number or is past any count reads as none or the most.
    const double Whole = std::floor(static_cast<double>(Value) + 0.0001);
    // The negated test also catches NaN. Both limits are settled before the cast, which is
    // undefined for values outside int32. The small addition above lets 2.99999 count as 3.
    const int32 Count = !(Whole > 0.0) ? 0
                        : Whole >= static_cast<double>(std::numeric_limits<int32>::max())
                            ? std::numeric_limits<int32>::max()
                            : static_cast<int32>(Whole);
    return FString::Printf("+%d", Count);
}

FString BwDescribeNodeRankEffect(const UBwGameRules& Rules, const FBwSkillNode& Node, const int32 Rank,
                                 const int32 HighestRank)
{
    const auto Value = [&Rules, &Node](const int32 AtRank) { return Rules.GetSkillRankScale(Node.Id, AtRank); };
    const FString Now = BwFormatBonusValue(Node, Value(Rank));
    // Past this point a higher rank exists, so asking for Rank + 1 is valid.
    if (Rank >= HighestRank)
    {
        return FString::Printf("Now: %s.", *Now);
    }
    switch (Node.EnemySkill)
    {
    case EBwEnemySkill::GuardCount:
    case EBwEnemySkill::CureCount:
    case EBwEnemySkill::SwallowCopies:
    case EBwEnemySkill::SplitCopies:
    case EBwEnemySkill::BodyLength:
    case EBwEnemySkill::BossSummons:
    {
        // Uses the same small addition as BwFormatBonusValue, so the count compared here agrees
        // with the one shown.
        const auto Whole = [&Value](const int32 AtRank)
        { return std::max(static_cast<int64>(std::floor(static_cast<double>(Value(AtRank)) + 0.0001)), int64{0}); };
        const int64 Count = Whole(Rank);
        int32 At = Rank + 1;
        // Looks for the first rank that raises the count, at most 20 ahead and not beyond
        // HighestRank. From rank 3 with a count of 1, rank 4 giving 1 and rank 5 giving 2, it
        // stops at 5 and the text names 4 ranks.
        while (At < Rank + 20 && At < HighestRank && Whole(At) <= Count)
        {
            ++At;
        }
        return FString::Printf("Now: %s. +%lld once it has %d ranks.", *Now, static_cast<long long>(Count + 1), At - 1);
    }
    default:
        return FString::Printf("Now: %s. At the next rank: %s.", *Now, *BwFormatBonusValue(Node, Value(Rank + 1)));
    }
}
