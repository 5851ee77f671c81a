/*
 * Keeps the records of daily runs and rivals and works out the skill-point balances of the two
 * trees. Earned, spent and remaining points are computed anew from the stored achievements,
 * scores, grants and ranks at each call, so there is no running total to keep in step. The sums
 * are made in 64 bits before they are narrowed to int32.
 */
#include "Profile/BwDailyStreak.h"
#include "Profile/BwPlayerProfile.h"
#include "Profile/BwRivals.h"
#include "Rules/BwGameRules.h"

#include <algorithm>
#include <limits>

namespace BwPlayerProfileRecordsPrivate
{
int32 ClampToInt32(const int64 Value)
{
    return static_cast<int32>(std::clamp<int64>(Value, 0, std::numeric_limits<int32>::max()));
}

int64 RanksCost(const UBwGameRules& Rules, const TArray<FBwSkillRank>& Ranks, const TArray<FBwSkillNode>& Nodes)
{
    int64 Cost = 0;
    for (const FBwSkillRank& Rank : Ranks)
    {
        const bool bKnown =
            std::any_of(Nodes.begin(), Nodes.end(), [&Rank](const FBwSkillNode& Node) { return Node.Id == Rank.Node; });
        if (!bKnown)
        {
            continue;
        }
        // The price is that of a rank between 1 and the node's highest: with a highest of 5, a
        // stored 9 is priced as 5 and a stored 0 as 1. The stored entry itself stays as it is.
        const int32 Owned = std::max(1, std::min(Rank.Rank, Rules.GetSkillMaxRank(Rank.Node)));
        Cost = std::min<int64>(Cost + Rules.GetNodeRankCost(Rank.Node, Owned), std::numeric_limits<int32>::max());
    }
    return Cost;
}
} // namespace BwPlayerProfileRecordsPrivate

bool UBwPlayerProfile::RecordDaily(const int32 Day, const int64 Score)
{
    if (DailyLastDay != -1 && Day < DailyLastDay)
    {
        return false;
    }
    // The streak and the same-day test below both need the day recorded before this one, so
    // DailyLastDay may change only after them.
    DailyStreak = BwNextDailyStreak(DailyLastDay, DailyStreak, Day);
    DailyBestStreak = std::max(DailyBestStreak, DailyStreak);
    bool bBest = true;
    if (Day == DailyLastDay)
    {
        bBest = Score > DailyBestScore;
        DailyBestScore = std::max(DailyBestScore, Score);
    }
    else
    {
        // A new day replaces the best even with a lower score: DailyBestScore belongs to the last
        // day played, not to all days.
        DailyBestScore = Score;
    }
    DailyLastDay = Day;
    return bBest;
}

void UBwPlayerProfile::RecordRival(const FString& Name, const FString& MatchId, const FDateTime& When,
                                   const TArray<FBwMapBest>& MapBests)
{
    BwRecordRival(Rivals, Name, MatchId, When, MapBests);
}

int32 UBwPlayerProfile::GetSkillPointsEarned(const UBwGameRules& Rules) const
{
    int64 Points = 0;
    for (const FBwEarnedAchievement& Achievement : Achievements)
    {
        Points += std::max(0, Achievement.Points);
    }
    Points += std::max(0, PricingGrant);
    // A SkillScore still at -1 counts as a score of 0 here.
    Points += Rules.GetFlatSkillPointsForScore(std::max<int64>(0, SkillScore));
    return BwPlayerProfileRecordsPrivate::ClampToInt32(Points);
}

int32 UBwPlayerProfile::GetEnemySkillPointsEarned(const UBwGameRules& Rules) const
{
    const int64 Points = static_cast<int64>(Rules.GetFlatSkillPointsForScore(std::max<int64>(0, EnemySkillScore))) +
                         std::max(0, EnemyPricingGrant);
    return BwPlayerProfileRecordsPrivate::ClampToInt32(Points);
}

int32 UBwPlayerProfile::GetSkillPointsSpent(const UBwGameRules& Rules) const
{
    return BwPlayerProfileRecordsPrivate::ClampToInt32(
        BwPlayerProfileRecordsPrivate::RanksCost(Rules, SkillRanks, Rules.SkillNodes));
}

int32 UBwPlayerProfile::GetEnemySkillPointsSpent(const UBwGameRules& Rules) const
{
    return BwPlayerProfileRecordsPrivate::ClampToInt32(
        BwPlayerProfileRecordsPrivate::RanksCost(Rules, EnemySkillRanks, Rules.EnemySkillNodes));
}

int32 UBwPlayerProfile::GetSkillPointsAfterPrestige(const UBwGameRules& Rules) const
{
    return BwPlayerProfileRecordsPrivate::ClampToInt32(static_cast<int64>(GetSkillPointsEarned(Rules)) -
                                                       PrestigePoints);
}

int32 UBwPlayerProfile::GetSkillPointsToSpend(const UBwGameRules& Rules) const
{
    // A profile that banked or spent more than it earned shows the debt: it is not raised to 0.
    const int64 ToSpend = static_cast<int64>(GetSkillPointsEarned(Rules)) - PrestigePoints - GetSkillPointsSpent(Rules);
    return static_cast<int32>(
        std::clamp<int64>(ToSpend, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
}
