/*
 * Works out an achievement's goal and how far progress has come towards it; the goal's floor of 1
 * keeps that division away from zero.
 */
#include "Rules/BwAchievementTypes.h"

#include "Math/MathUtility.h"

#include <algorithm>
#include <cmath>

float BwAchievementGoal(const FBwAchievement& Achievement)
{
    switch (Achievement.Kind)
    {
    case EBwAchievementKind::TowerDamage:
        return FMath::Max(Achievement.Amount, 1.0f);
    case EBwAchievementKind::ReachWave:
    case EBwAchievementKind::BuildTowers:
    case EBwAchievementKind::MegaMerge:
    case EBwAchievementKind::ClearFoliage:
    case EBwAchievementKind::DefeatBoss:
    case EBwAchievementKind::LevelTower:
        // 2.5 becomes floor(3.0) = 3; 0.2 becomes 0, raised to 1.
        return FMath::Max(std::floor(Achievement.Amount + 0.5f), 1.0f);
    default:
        return 1.0f;
    }
}

float FBwAchievement::GetProgressShare(const float Progress) const
{
    // std::clamp would let a NaN through.
    if (std::isnan(Progress))
    {
        return 1.0f;
    }
    return std::clamp(Progress / BwAchievementGoal(*this), 0.0f, 1.0f);
}
