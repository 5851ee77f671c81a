/*
 * Turns an enemy kind into stats in three layers, each calling the one below. BwMakeBaseEnemyStats
 * copies the kind, sets its rank and lives cost and adds the boss version; BwMakeEnemyStats
 * multiplies the result by the difficulty; BwMakeWaveEnemyStats puts boss affixes on top. The
 * difficulty therefore also scales what the boss version added, while affixes work on numbers
 * already scaled.
 */
#include "TowerNumbers/BwEnemyStatsForWave.h"

#include "Rules/BwDifficulty.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMoneyRounding.h"
#include "TowerNumbers/BwBossAffixes.h"
#include "TowerNumbers/BwScoreRounding.h"

#include <algorithm>

namespace BwEnemyStatsForWavePrivate
{
void CopyKind(const UBwEnemyDefinition& Kind, const float HealthScale, FBwEnemyStats& Stats)
{
    // The scale counts as at least 0.1, so a zero or negative one still leaves a tenth of the
    // health: a kind with 200 gets 20.
    Stats.MaxHealth = std::max(HealthScale, 0.1f) * Kind.MaxHealth;
    Stats.Speed = Kind.Speed;
    Stats.Armor = Kind.Armor;
    Stats.MinDamageFraction = Kind.MinDamageFraction;
    Stats.SlowResistance = Kind.SlowResistance;
    Stats.FreezeResistance = Kind.FreezeResistance;
    Stats.Bounty = Kind.Bounty;
    Stats.ScoreValue = Kind.ScoreValue;
    Stats.Size = Kind.Size;
    Stats.bPushImmune = Kind.bPushImmune;
    Stats.Swallow = Kind.Swallow;
    Stats.Guard = Kind.Guard;
    Stats.Throw = Kind.Throw;
    Stats.Cure = Kind.Cure;
}

// A kind brought as a wave's boss takes its boss version.
void ApplyBossVersion(const UBwEnemyDefinition& Kind, const float BossMinFreezeResistance, FBwEnemyStats& Stats)
{
    // Expects stats fresh from CopyKind: health, speed, armour and the swallow numbers are changed
    // in place, while size, bounty and score are worked out from the kind again.
    const FBwBossVersion& Boss = Kind.Boss;
    Stats.MaxHealth *= Boss.HealthMultiplier;
    Stats.Size = Kind.Size * Boss.SizeMultiplier;
    Stats.Bounty = BwRoundToInt64(static_cast<double>(Kind.Bounty) * static_cast<double>(Boss.BountyMultiplier));
    Stats.ScoreValue = BwRoundScore(static_cast<double>(Kind.ScoreValue) * static_cast<double>(Boss.ScoreMultiplier));
    Stats.Speed *= Boss.SpeedMultiplier;
    Stats.Armor += Boss.ArmorAdd;
    Stats.SlowResistance = std::max(Stats.SlowResistance, Boss.SlowResistance);
    // The highest of the kind's, the boss version's and the rules' value wins; they are not added
    // up.
    Stats.FreezeResistance = std::max({Stats.FreezeResistance, Boss.FreezeResistance, BossMinFreezeResistance});
    // Summoning is taken over only as a complete set. If the enemy, the interval or the count is
    // missing, all three fields keep their defaults.
    if (Boss.SummonEnemy && Boss.SummonEvery > 0.0f && Boss.SummonCount > 0)
    {
        Stats.SummonEnemy = Boss.SummonEnemy;
        Stats.SummonEvery = Boss.SummonEvery;
        Stats.SummonCount = Boss.SummonCount;
    }
    if (Boss.SprintEvery > 0.0f && Boss.SprintSeconds > 0.0f)
    {
        Stats.SprintEvery = Boss.SprintEvery;
        // A sprint lasts no longer than the time between sprints: 8 seconds every 5 becomes 5.
        Stats.SprintSeconds = std::min(Boss.SprintSeconds, Boss.SprintEvery);
        Stats.SprintSpeedMultiplier = Boss.SprintSpeedMultiplier;
    }
    Stats.Swallow.Cooldown *= Boss.SwallowCooldownMultiplier;
    Stats.Swallow.Radius *= Boss.SwallowRadiusMultiplier;
}
} // namespace BwEnemyStatsForWavePrivate

FBwEnemyStats BwMakeBaseEnemyStats(const UBwEnemyDefinition* const Definition, const float HealthScale,
                                   const bool bForceBoss, const float BossMinFreezeResistance,
                                   const FBwLifeCosts& LifeCosts)
{
    using namespace BwEnemyStatsForWavePrivate;
    FBwEnemyStats Stats;
    if (!Definition)
    {
        return Stats;
    }
    CopyKind(*Definition, HealthScale, Stats);
    // Being a boss outranks being a miniboss: a miniboss kind forced to be a boss loses the mark
    // and costs a boss's lives.
    if (bForceBoss || Definition->bIsBoss)
    {
        Stats.bBoss = true;
        Stats.bMiniboss = false;
        Stats.LivesCost = LifeCosts.Boss;
    }
    else if (Definition->bMiniboss)
    {
        Stats.bMiniboss = true;
        Stats.LivesCost = LifeCosts.Miniboss;
    }
    else
    {
        Stats.LivesCost = LifeCosts.Enemy;
    }
    // Asked before bForceBoss, so a kind that is a boss already never gets the boss version's
    // multipliers, even when it is forced.
    if (Definition->bIsBoss)
    {
        // A boss by itself keeps its own numbers.
        Stats.FreezeResistance = std::max(Stats.FreezeResistance, BossMinFreezeResistance);
    }
    else if (bForceBoss)
    {
        ApplyBossVersion(*Definition, BossMinFreezeResistance, Stats);
    }
    return Stats;
}

FBwEnemyStats BwMakeEnemyStats(const UBwEnemyDefinition* const Definition, const float HealthScale,
                               const bool bForceBoss, const float BossMinFreezeResistance,
                               const FBwLifeCosts& LifeCosts, const FBwDifficulty& Difficulty)
{
    FBwEnemyStats Stats = BwMakeBaseEnemyStats(Definition, HealthScale, bForceBoss, BossMinFreezeResistance, LifeCosts);
    // Also runs on the default stats that a null definition gives.
    Stats.MaxHealth *= Difficulty.EnemyHealth;
    // Holds for forced bosses and boss kinds alike, and comes on top of EnemyHealth: 1.5 and 1.2
    // make 1.8 times the health.
    if (Stats.bBoss)
    {
        Stats.MaxHealth *= Difficulty.BossStrength;
    }
    Stats.Speed *= Difficulty.EnemySpeed;
    // Includes the boss version's ArmorAdd: 10 from the kind and 5 from the boss version become 30
    // at a factor of 2.
    Stats.Armor *= Difficulty.Armor;
    Stats.Bounty = BwRoundToInt64(static_cast<double>(Stats.Bounty) * static_cast<double>(Difficulty.KillGold));
    return Stats;
}

FBwEnemyStats BwMakeWaveEnemyStats(const UBwGameRules& Rules, const UBwEnemyDefinition* const Definition,
                                   const float HealthScale, const bool bForceBoss, const TArray<FName>& AffixIds,
                                   const int32 Wave, const FBwDifficulty& Difficulty)
{
    // HealthScale is used as given, with no share for extra players. BwMakeSpawnEnemyStats calls
    // BwMakeEnemyStats itself because its tuning and skills go in before the affixes.
    FBwEnemyStats Stats = BwMakeEnemyStats(Definition, HealthScale, bForceBoss, Rules.BossMinFreezeResistance,
                                           Rules.LifeCosts, Difficulty);
    if (!AffixIds.empty())
    {
        ApplyBossAffixes(Stats, AffixIds, Wave, Rules.Endless);
    }
    return Stats;
}
