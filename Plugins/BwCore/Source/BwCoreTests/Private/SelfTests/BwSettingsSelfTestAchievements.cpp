/*
 * Checks achievement progress in four steps: the best a profile keeps, the text and fill of a
 * goal's bar, the choice among the best games for a wave goal, and the signature trophies in the
 * default rules. The first three use goals and games made by the helpers, the last the loaded
 * rules. The order matters, because the first step leaves a best of 23 in the profile and the
 * third reads it back.
 */
#include "Profile/BwAchievementProgress.h"
#include "Profile/BwPlayerProfile.h"
#include "Profile/BwScoreRecord.h"
#include "Rules/BwAchievementTypes.h"
#include "Rules/BwGameRules.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSettingsSelfTest.h"
#include "Theme/BwDefaultGameModeRules.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <algorithm>
#include <cmath>

namespace BwSettingsSelfTestAchievementsPrivate
{
// A null id gives the goal the empty name, under which the profile must refuse to keep a best; the
// damage goal below therefore has a progress of 0.
FBwAchievement MakeGoal(const char* Id, const EBwAchievementKind Kind, const float Amount)
{
    FBwAchievement Goal;
    Goal.Id = Id ? FName(Id) : FName();
    Goal.Kind = Kind;
    Goal.Amount = Amount;
    return Goal;
}

FBwScoreRecord MakeBestGame(const bool bEndless, const int32 Wave)
{
    FBwScoreRecord Game;
    Game.bEndless = bEndless;
    Game.Wave = Wave;
    return Game;
}

// The gallery's rows for so many signature trophies: a heading row and four trophies a row.
int32 GalleryRows(const int32 Trophies)
{
    // Adding 3 before the division rounds up to whole rows, and the last 1 is the heading: 41
    // trophies give 44 / 4 = 11, plus 1 is 12. With no trophies the heading goes too.
    return Trophies == 0 ? 0 : (Trophies + 3) / 4 + 1;
}
} // namespace BwSettingsSelfTestAchievementsPrivate

void BwSelfTestAchievements(FBwSelfTestTally& Tally)
{
    using namespace BwSettingsSelfTestAchievementsPrivate;
    using EKind = EBwAchievementKind;

    // The strong pointer holds the profile against garbage collection until the function returns,
    // which a raw local pointer wouldn't do.
    const TStrongObjectPtr<UBwPlayerProfile> Profile(NewObject<UBwPlayerProfile>());
    const FName Endurance("Achievement.Endurance");
    // A first value, a lower one and a higher one: the 8 must be turned down and the 23 taken. The
    // raise without a name must be refused although its amount is above zero.
    const bool bTook12 = Profile->RaiseAchievementBest(Endurance, 12.0f);
    const bool bTook8 = Profile->RaiseAchievementBest(Endurance, 8.0f);
    const bool bTook23 = Profile->RaiseAchievementBest(Endurance, 23.0f);
    const bool bTookNoId = Profile->RaiseAchievementBest(FName(), 5.0f);
    Tally.Check(bTook12 && !bTook8 && bTook23 && !bTookNoId && Profile->GetAchievementBest(Endurance) == 23.0f &&
                    Profile->GetAchievementBest(FName("Achievement.Other")) == 0.0f,
                FString::Printf("an achievement's best in one game is kept as the most: %.0f after 12, 8 and 23 (8 %s)",
                                Profile->GetAchievementBest(Endurance), bTook8 ? "TAKEN" : "left"));

    const FBwAchievement WaveGoal = MakeGoal("Achievement.Endurance", EKind::ReachWave, 30.0f);
    const FBwAchievement DamageGoal = MakeGoal(nullptr, EKind::TowerDamage, 250000.0f);
    // The amount is 0, yet BwAchievementGoal must answer 1 for a win.
    const FBwAchievement WinGoal = MakeGoal(nullptr, EKind::WinQuick, 0.0f);
    const FString WaveText = BwAchievementProgressText(WaveGoal, 23.0f).ToString();
    // The tolerance of 1e-8 below is finer than the step between neighbouring floats near 0.77,
    // about 6e-8, so the fill must in effect equal 23.0f / 30.0f exactly. The 40 of 30 tested
    // beside it must stop at a full bar.
    const float WaveFill = WaveGoal.GetProgressShare(23.0f);
    // 23 of 30 as a float: the bar's fill is the progress over the goal, worked out as the game works it out.
    Tally.Check(BwAchievementShowsProgress(EKind::ReachWave) && BwAchievementShowsProgress(EKind::TowerDamage) &&
                    !BwAchievementShowsProgress(EKind::WinQuick) &&
                    !BwAchievementShowsProgress(EKind::SignatureTower) &&
                    std::fabs(WaveFill - 23.0f / 30.0f) <= 1e-8f && WaveGoal.GetProgressShare(40.0f) == 1.0f &&
                    DamageGoal.GetProgressShare(125000.0f) == 0.5f && BwAchievementGoal(WinGoal) == 1.0f &&
                    WaveText.Equals("Wave 23 of 30", ESearchCase::IgnoreCase) &&
                    BwAchievementProgressText(WinGoal, 1.0f).IsEmpty(),
                FString::Printf("a bar reads \"%s\" (%.2f full) for wave 23 of 30, half full for 125,000 of 250,000 "
                                "damage, and a win has none",
                                *WaveText, WaveFill));

    // The quick game has the higher wave, so a choice that overlooked bEndless would answer 41
    // instead of 34. Both are above the profile's 23, so an answer of 23 would mean the games
    // weren't looked at.
    const TArray<FBwScoreRecord> BestGames{MakeBestGame(false, 41), MakeBestGame(true, 34)};
    const float WithGames = BwAchievementProgress(WaveGoal, Profile.Get(), BestGames);
    // Without games only the profile's kept best is left, the 23 raised above.
    const float WithoutGames = BwAchievementProgress(WaveGoal, Profile.Get(), {});
    Tally.Check(WithGames == 34.0f && WithoutGames == 23.0f &&
                    BwAchievementProgress(DamageGoal, Profile.Get(), BestGames) == 0.0f,
                FString::Printf("reaching wave 30: best %.0f with an endless game to wave 34 among the best games (a "
                                "quick game's 41 not counted), %.0f without",
                                WithGames, WithoutGames));

    FString Error;
    // Without the rules the suite records a failed check and leaves, so the tally gets its fourth
    // check either way.
    const UBwGameRules* const Rules = BwLoadDefaultRules(Error);
    if (!Rules)
    {
        Tally.Check(false, "the default rules didn't load: " + Error);
        return;
    }
    // Whatever isn't a signature trophy counts as the ladder in the message, so the two numbers
    // add up to the size of the list.
    const int32 Trophies = static_cast<int32>(std::count_if(Rules->Achievements.begin(), Rules->Achievements.end(),
                                                            [](const FBwAchievement& Each)
                                                            { return Each.Kind == EKind::SignatureTower; }));
    // 41 is a minimum, so further trophies pass. The gallery rows appear only in the message and
    // decide nothing.
    Tally.Check(
        Trophies >= 41,
        FString::Printf("the achievements: %d on the ladder, %d signature trophies in %d gallery rows (41 would "
                        "take 12)",
                        static_cast<int32>(Rules->Achievements.size()) - Trophies, Trophies, GalleryRows(Trophies)));
}
