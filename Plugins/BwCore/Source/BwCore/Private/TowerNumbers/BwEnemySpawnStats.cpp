/*
 * Builds the numbers an enemy spawns with by laying changes one after another over the stats
 * BwMakeEnemyStats gives for its kind and the difficulty. The extra players' health goes into the
 * scale handed to that call; tuning, skills, boss affixes, rolled resists and mutators then edit
 * the same FBwEnemyStats in place. The order counts, because each step works on what the earlier
 * ones left. The context's rules may be null, and then affixes and mutators are skipped.
 */
#include "TowerNumbers/BwEnemySpawnStats.h"

#include "Rules/BwEnemySkillScales.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMoneyRounding.h"
#include "Rules/BwWaveContext.h"
#include "TowerNumbers/BwBossAffixes.h"
#include "TowerNumbers/BwDamageTypeLabels.h"
#include "TowerNumbers/BwEnemyStatsForWave.h"
#include "TowerNumbers/BwMutatorNames.h"
#include "TowerNumbers/BwScoreRounding.h"

#include <algorithm>

namespace BwEnemySpawnStatsPrivate
{
bool HasMutator(const FBwWaveContext& Context, const FName& Mutator)
{
    return std::find(Context.Mutators.begin(), Context.Mutators.end(), Mutator) != Context.Mutators.end();
}

// Each extra player adds the context's share of health, else the rules'.
float ScaleHealthForPlayers(const FBwWaveContext& Context, const int32 Players, const float HealthScale)
{
    // Zero players count like one, so the extra share never turns negative.
    const float ExtraPlayers = static_cast<float>(std::max(Players - 1, 0));
    // A negative share in the context means it has none of its own; zero is a real value and
    // switches the scaling off. With a share of 0.5, three players give (2 * 0.5 + 1) = 2 times
    // HealthScale.
    if (Context.HealthPerExtraPlayer >= 0.0f)
    {
        return (ExtraPlayers * Context.HealthPerExtraPlayer + 1.0f) * HealthScale;
    }
    if (Context.Rules)
    {
        return (ExtraPlayers * Context.Rules->HealthPerExtraPlayer + 1.0f) * HealthScale;
    }
    return HealthScale;
}

// Runs after the difficulty has scaled the stats, so ArmorAdd goes on in full and is not
// multiplied by the difficulty's armour.
void ApplySpawnTuning(const FBwSpawnScales& Scales, FBwEnemyStats& Stats)
{
    // Worked out in double because a float can't hold every whole number above 16,777,216.
    Stats.Bounty = BwRoundToInt64(static_cast<double>(Stats.Bounty) * static_cast<double>(Scales.BountyScale));
    Stats.ScoreValue = BwRoundScore(static_cast<double>(Stats.ScoreValue) * static_cast<double>(Scales.ScoreScale));
    Stats.Speed *= Scales.SpeedScale;
    Stats.Armor += Scales.ArmorAdd;
    // The floor only raises: with a floor of 0.3, a resistance of 0.2 becomes 0.3 and one of 0.5
    // stays.
    Stats.SlowResistance = std::max(Stats.SlowResistance, Scales.ResistanceFloor);
    Stats.FreezeResistance = std::max(Stats.FreezeResistance, Scales.ResistanceFloor);
}

void ApplyMutators(const FBwWaveContext& Context, const UBwGameRules& Rules, FBwEnemyStats& Stats)
{
    const FBwMutatorRules& Mutators = Rules.MutatorRules;
    if (HasMutator(Context, BwMutatorSecondWind()))
    {
        Stats.SecondWindShare = Mutators.SecondWindHealth;
    }
    if (HasMutator(Context, BwHardenedByVictoryId()))
    {
        // Takes its share of MaxHealth as it stands after players, difficulty, skills and affixes.
        // A step that changed MaxHealth after this one would leave the shield at the old size.
        Stats.ShieldMax = Mutators.ShieldShare * Stats.MaxHealth;
        Stats.ShieldRefillSeconds = Mutators.ShieldRefillSeconds;
    }
    if (HasMutator(Context, BwMutatorGoldDust()))
    {
        Stats.Bounty =
            BwRoundToInt64(static_cast<double>(Stats.Bounty) * static_cast<double>(Mutators.GoldDustKillGold));
    }
}
} // namespace BwEnemySpawnStatsPrivate

FBwEnemyStats BwMakeSpawnEnemyStats(const FBwWaveContext& Context, const FBwSpawnScales& Scales,
                                    const UBwEnemyDefinition* const Definition, const float HealthScale,
                                    const bool bBoss, const TArray<FName>& AffixIds,
                                    const TArray<EBwDamageType>& RolledResists)
{
    using namespace BwEnemySpawnStatsPrivate;
    const UBwGameRules* const Rules = Context.Rules;
    // The players' share is part of the scale before the kind's health is multiplied, so the lower
    // limit of 0.1 in CopyKind applies to the product of both.
    const float Health = ScaleHealthForPlayers(Context, Scales.Players, HealthScale);
    const FBwLifeCosts& LifeCosts = BwGetRulesOrDefaults(Rules).LifeCosts;
    // Without rules bosses have no freeze floor: not the rules' default.
    const float FreezeFloor = Rules ? Rules->BossMinFreezeResistance : 0.0f;
    FBwEnemyStats Stats = BwMakeEnemyStats(Definition, Health, bBoss, FreezeFloor, LifeCosts, Context.Difficulty);
    ApplySpawnTuning(Scales, Stats);
    if (Context.EnemySkills)
    {
        Context.EnemySkills->ApplyToStats(Stats, Definition);
    }
    // The affixes need the rules' Endless numbers, so without rules the ids are ignored.
    if (!AffixIds.empty() && Rules)
    {
        ApplyBossAffixes(Stats, AffixIds, Scales.Wave, Rules->Endless);
    }
    BwApplyRolledResists(Stats, RolledResists, Scales.Wave);
    if (Rules)
    {
        ApplyMutators(Context, *Rules, Stats);
    }
    return Stats;
}

void BwApplyRolledResists(FBwEnemyStats& Stats, const TArray<EBwDamageType>& Resists, const int32 Wave)
{
    // An empty roll leaves the resists and the amount that earlier steps set; any other roll
    // replaces both.
    if (Resists.empty())
    {
        return;
    }
    // The rolled list may be the stats' own, which is rebuilt here.
    const TArray<EBwDamageType> Rolled = Resists;
    Stats.Resists.clear();
    for (const EBwDamageType Type : Rolled)
    {
        // Keeps the first of each type: a roll of A, B, A gives A, B.
        if (std::find(Stats.Resists.begin(), Stats.Resists.end(), Type) == Stats.Resists.end())
        {
            Stats.Resists.push_back(Type);
        }
    }
    // Depends on the wave alone, so rolling more types does not weaken the resistance to each.
    Stats.ResistAmount = BwResistShare(Wave);
}
