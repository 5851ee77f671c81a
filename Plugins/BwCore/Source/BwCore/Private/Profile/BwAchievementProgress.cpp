/*
 * Works out how far a player has come toward an achievement and words it for display.
 * BwAchievementShowsProgress is the gate shared with the tracker, which keeps bests only for the
 * kinds it accepts. A kind added there also needs a pattern in BwAchievementProgressText and a
 * case in the tracker's GetProgress.
 */
#include "Profile/BwAchievementProgress.h"

#include "Math/MathUtility.h"
#include "Profile/BwPlayerProfile.h"
#include "Profile/BwScoreRecord.h"
#include "Rules/BwAchievementTypes.h"

#include <cmath>

#define LOCTEXT_NAMESPACE "BwAchievements"

float BwAchievementProgress(const FBwAchievement& Achievement, const UBwPlayerProfile* Profile,
                            const TArray<FBwScoreRecord>& TopGames)
{
    float Progress = Profile ? Profile->GetAchievementBest(Achievement.Id) : 0.0f;
    if (Achievement.Kind == EBwAchievementKind::ReachWave)
    {
        for (const FBwScoreRecord& Game : TopGames)
        {
            // Waves of games that weren't endless don't count: with a best of 8, an endless game
            // at wave 12 gives 12, while a normal one at wave 20 changes nothing.
            Progress = Game.bEndless ? FMath::Max(Progress, static_cast<float>(Game.Wave)) : Progress;
        }
    }
    return Progress;
}

bool BwAchievementShowsProgress(const EBwAchievementKind Kind)
{
    switch (Kind)
    {
    case EBwAchievementKind::ReachWave:
    case EBwAchievementKind::BuildTowers:
    case EBwAchievementKind::MegaMerge:
    case EBwAchievementKind::TowerDamage:
    case EBwAchievementKind::ClearFoliage:
    case EBwAchievementKind::DefeatBoss:
    case EBwAchievementKind::LevelTower:
        return true;
    default:
        return false;
    }
}

FText BwAchievementProgressText(const FBwAchievement& Achievement, const float Progress)
{
    FText Pattern;
    switch (Achievement.Kind)
    {
    case EBwAchievementKind::ReachWave:
        Pattern = LOCTEXT("Wave", "Wave {0} of {1}");
        break;
    case EBwAchievementKind::BuildTowers:
        Pattern = LOCTEXT("Towers", "{0} of {1} towers");
        break;
    case EBwAchievementKind::MegaMerge:
        Pattern = LOCTEXT("Crowns", "Crowned {0} of {1} times");
        break;
    case EBwAchievementKind::TowerDamage:
        Pattern = LOCTEXT("Damage", "{0} of {1} damage");
        break;
    case EBwAchievementKind::ClearFoliage:
        Pattern = LOCTEXT("Foliage", "{0} of {1} cleared");
        break;
    case EBwAchievementKind::DefeatBoss:
        Pattern = LOCTEXT("Bosses", "{0} of {1} bosses");
        break;
    case EBwAchievementKind::LevelTower:
        Pattern = LOCTEXT("Level", "Level {0} of {1}");
        break;
    default:
        return FText();
    }
    // Rounded down so that the line can't claim a goal too early: 19.9 of 20 shows as 19. Zero and
    // negative progress show as 0.
    const int64 Count = Progress > 0.0f ? FMath::TruncToInt64(std::floor(static_cast<double>(Progress))) : 0;
    // The goal goes to the nearest whole number instead, halves up: 19.5 becomes 20.
    const int64 Goal = FMath::TruncToInt64(std::floor(static_cast<double>(BwAchievementGoal(Achievement)) + 0.5));
    return FText::Format(Pattern, Count, Goal);
}

#undef LOCTEXT_NAMESPACE
