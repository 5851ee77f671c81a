#include "TowerNumbers/BwSkillBonusText.h"

#include "Rules/BwEnemySkillScales.h"
#include "Rules/BwGameTypes.h"
#include "Rules/BwSkillTypes.h"

#include <cmath>
#include <limits>

FString BwFormatBonusValue(const FBwSkillNode& Node, const float Value)
{
    const EBwEnemySkill Skill = Node.EnemySkill;
    if (!BwEnemySkillHasFlatBonus(Skill))
    {
        return FString::Printf("+%.0f%%", (static_cast<double>(Value) - 1.0) * 100.0);
    }
    if (Skill == EBwEnemySkill::Armor || Skill == EBwEnemySkill::HeadArmor || Skill == EBwEnemySkill::BossArmor)
    {
        return FString::Printf("+%g", std::floor(static_cast<double>(Value) * 10.0 + 0.5) * 0.1);
    }
    // A count from the rules asset; a scale that isn't a number or is past any count reads as none or the most.
    const double Whole = std::floor(static_cast<double>(Value) + 0.0001);
    const int32 Count = !(Whole > 0.0) ? 0
                        : Whole >= static_cast<double>(std::numeric_limits<int32>::max())
                            ? std::numeric_limits<int32>::max()
                            : static_cast<int32>(Whole);
    return FString::Printf("+%d", Count);
}
