// The game state's part of the match record: the run tags the record carries and the skill points the match's
// score earns.
#include "Players/BwGameState.h"

#include "BwLog.h"
#include "GameFramework/PlayerState.h"
#include "Profile/BwPlayerProfile.h"
#include "Profile/BwScoreLedger.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMapList.h"
#include "Rules/BwMoneyRounding.h"

#include <algorithm>

// Works on a copy, so the replicated RunTags stays as the host set it and the bot tag follows
// whoever is in PlayerArray at the time of the call. The enum holds bit positions, hence the
// shift.
int32 ABwGameState::GetRunTags() const
{
    int32 Tags = RunTags;
    for (const TObjectPtr<APlayerState>& Player : PlayerArray)
    {
        if (Player && Player->IsABot())
        {
            Tags |= 1 << static_cast<int32>(EBwRunTag::WithAI);
        }
    }
    return Tags;
}

int32 ABwGameState::AwardSkillPoints(UBwScoreLedger& Ledger, const int64 NewScore, FString& OutSummary) const
{
    // The ledger comes first: if it can't be saved, the method returns before the profile has been
    // touched.
    Ledger.AppendGame(MatchId, NewScore, Score, bEndless, BwMapKey(MapType).ToString(), GetRunTags());
    if (!Ledger.Save())
    {
        UE_LOG(LogBwCore, Warning,
               "Couldn't save the score record: this game's score didn't count towards skill points.");
        OutSummary = "Couldn't save your score record: this game's score didn't count towards skill points.";
        return 0;
    }
    // Settled before the two earned counts are read, so anything this changes isn't reported as
    // earned by this match.
    UBwPlayerProfile::SettleSkillPoints(*Rules);
    UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
    const int32 EarnedBefore = Profile->GetSkillPointsEarned(*Rules);
    const int32 EnemyBefore = Profile->GetEnemySkillPointsEarned(*Rules);
    Profile->LifetimeScore = BwSaturatingAdd(Profile->LifetimeScore, std::max<int64>(0, NewScore));
    // Score is the match's total and NewScore the part being entered now. With a total of 1500 and
    // 500 new, the gain is the worth of 1500 less the worth of 1000, so a match entered in several
    // parts earns the same as one entered whole, even if the conversion isn't linear.
    const int64 Gain =
        Rules->GetSkillPointsForScore(Score) - Rules->GetSkillPointsForScore(std::max<int64>(0, Score - NewScore));
    Profile->SkillScore = BwSaturatingAdd(Profile->SkillScore, std::max<int64>(0, Gain));
    // A match with mutators feeds both scores with the same gain; the enemy score is an extra, not
    // a share.
    if (!Mutators.empty())
    {
        Profile->EnemySkillScore = BwSaturatingAdd(Profile->EnemySkillScore, std::max<int64>(0, Gain));
    }
    if (!UBwPlayerProfile::Save(Profile))
    {
        UE_LOG(LogBwCore, Warning, "Couldn't save the profile: this game's score didn't count towards skill points.");
        OutSummary = "Couldn't save your profile: this game's score didn't count towards skill points.";
        return 0;
    }
    // Points are the difference in whole points earned, so a gain that doesn't reach the next
    // point reports 0.
    const int32 Points = Profile->GetSkillPointsEarned(*Rules) - EarnedBefore;
    const int32 EnemyPoints = Profile->GetEnemySkillPointsEarned(*Rules) - EnemyBefore;
    // At least 1, because it divides below. With a step of 1000 and a skill score of 2300, 700 is
    // still to go, which is then turned back into match score; exactly on a multiple, a full step
    // remains.
    const int64 Step = std::max(1, Rules->ScorePerSkillPoint);
    const int64 Next = Rules->GetScoreForSkillPoints(Step - Profile->SkillScore % Step);
    const int32 ToSpend = Profile->GetSkillPointsToSpend(*Rules);
    OutSummary.Empty();
    if (Points >= 1)
    {
        OutSummary += FString::Printf("+%d skill point%s!  ", Points, Points == 1 ? "" : "s");
    }
    if (EnemyPoints >= 1)
    {
        OutSummary +=
            FString::Printf("+%d enemy skill point%s (mutators)!  ", EnemyPoints, EnemyPoints == 1 ? "" : "s");
    }
    OutSummary +=
        FString::Printf("%d to spend in Skills (main menu)  |  %lld score next game to the next  |  "
                        "lifetime score %lld",
                        ToSpend, static_cast<long long>(Next), static_cast<long long>(Profile->LifetimeScore));
    UE_LOG(LogBwCore, Log, "Skill points: %s.", *OutSummary);
    return Points;
}
