#include "TowerNumbers/BwTowerStatLayers.h"

#include "Rules/BwGameRules.h"
#include "Rules/BwStatsByName.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTraining.h"
#include "TowerNumbers/BwCountSlowParts.h"
#include "TowerNumbers/BwLevelCurve.h"
#include "TowerNumbers/BwMergedStackFloors.h"
#include "TowerNumbers/BwSoftCaps.h"
#include "TowerNumbers/BwStatModifier.h"
#include "TowerNumbers/BwTraitKeyNumbers.h"

#include <algorithm>
#include <cmath>

namespace BwTowerStatLayersPrivate
{
constexpr int32 StatCount = static_cast<int32>(EBwStat::IncomeShareFromWave) + 1;
// A scale this close to 1 changes nothing.
constexpr float NoChange = 1e-8f;

// The combined scale of each stat, applied in the order in which the stats first got one. Fixed storage: the
// layers are built for every tower whenever its numbers go stale.
class FStatScaleMap
{
public:
    void Add(const int32 StatIndex, const float Scale)
    {
        if (StatIndex < 0 || StatIndex >= StatCount || !(Scale > 0.0f))
        {
            return;
        }
        if (!bPresent[StatIndex])
        {
            bPresent[StatIndex] = true;
            Combined[StatIndex] = 1.0f;
            Order[Num++] = static_cast<uint8>(StatIndex);
        }
        Combined[StatIndex] += Scale - 1.0f;
    }

    int32 Count() const { return Num; }
    EBwStat StatAt(const int32 Position) const { return static_cast<EBwStat>(Order[Position]); }
    float ScaleAt(const int32 Position) const { return Combined[Order[Position]]; }

private:
    // Combined and Order are written before they are read: only bPresent needs clearing.
    float Combined[StatCount];
    bool bPresent[StatCount] = {};
    uint8 Order[StatCount];
    int32 Num = 0;
};

bool IsEmptyTraining(const FBwTraining& Training)
{
    return Training.TraitScales.empty() && Training.StatScales.empty() && Training.KindStatScales.empty() &&
           Training.HubStatScales.empty() && Training.AttackModifiers.empty() && Training.KindWeights.empty();
}

void ApplyMasteries(const FBwTowerSpec& Spec, const int32 Tier, const FBwTowerStatContext& Context,
                    FBwTowerStats& Stats)
{
    const int32 MasteryLevel = Spec.GetShownLevel(Tier);
    const FBwTowerMastery& Own = Spec.Mastery;
    if (!Own.SkillNode.IsNone() && !Own.Modifiers.empty() && MasteryLevel >= Own.Level)
    {
        const float RankScale =
            Context.Rules ? Context.Rules->GetSkillRankScale(Own.SkillNode, Context.MasteryRank) : 1.0f;
        for (const FBwStatModifier& Modifier : Own.Modifiers)
        {
            ApplyModifier(Stats, Modifier.Stat, Modifier.Amount * (Modifier.bScalesWithRank ? RankScale : 1.0f));
        }
    }
    for (const FBwMergedMastery& Merged : Spec.MergedMasteries)
    {
        if (MasteryLevel < Merged.Mastery.Level)
        {
            continue;
        }
        for (const FBwStatModifier& Modifier : Merged.Mastery.Modifiers)
        {
            ApplyModifier(Stats, Modifier.Stat, Spec.GetMasteryModifierAmount(Merged, Modifier, Context.Rules, 1.0f));
        }
    }
}

// Merged slow parts and levels make a nova come round faster.
void ShortenNovaInterval(const FBwTowerSpec& Spec, const int32 Tier, FBwTowerStatLayers& Layers)
{
    if (!Spec.HasTrait(EBwTrait::FrostNova))
    {
        return;
    }
    const float Power = BwGetLevelPower(Spec, Tier);
    const int32 SlowParts = BwCountSlowParts(Spec);
    const float Factor = 1.0f / std::sqrt(1.0f + 0.15f * Power + 0.5f * static_cast<float>(std::max(SlowParts - 1, 0)));
    Layers.LevelledStats.NovaSeconds *= Factor;
    Layers.MasteredStats.NovaSeconds *= Factor;
}

// Training scales only the levelled base of a trait's numbers: what mastery added passes through unscaled.
void ApplyTraitScales(const FBwTowerSpec& Spec, const FBwTraining& Training, FBwTowerStatLayers& Layers)
{
    for (const FBwTowerTrait& Entry : Spec.Traits)
    {
        const size_t TraitIndex = static_cast<size_t>(Entry.Trait);
        const float Scale = TraitIndex < Training.TraitScales.size() ? Training.TraitScales[TraitIndex] : 1.0f;
        if (!(std::fabs(Scale - 1.0f) > NoChange))
        {
            continue;
        }
        if (Entry.Trait == EBwTrait::Chain)
        {
            const float Base = Layers.LevelledStats.ChainDamageFalloff;
            Layers.TrainedStats.ChainDamageFalloff =
                Layers.MasteredStats.ChainDamageFalloff - Base + BwSoftScale(Base, Scale, 0.95f);
            continue;
        }
        const FBwTraitKeyNumbers Base = BwReadTraitKeyNumbers(Entry.Trait, Layers.LevelledStats);
        FBwTraitKeyNumbers Numbers = BwReadTraitKeyNumbers(Entry.Trait, Layers.MasteredStats);
        for (int32 Index = 0; Index < Numbers.Num; ++Index)
        {
            const bool bCount = Index == 1 && (Entry.Trait == EBwTrait::Eat || Entry.Trait == EBwTrait::Boomerang);
            if (bCount)
            {
                continue;
            }
            const float FromMastery = Numbers.Values[Index] - Base.Values[Index];
            const float Cap = BwTrainingCap(Entry.Trait, Index);
            Numbers.Values[Index] =
                Cap > 0.0f ? FromMastery + BwSoftScale(Base.Values[Index], Scale, std::max(Cap - FromMastery, 0.0001f))
                           : FromMastery + Base.Values[Index] * Scale;
        }
        BwSetTraitKeyNumbers(Entry.Trait, Layers.TrainedStats, Numbers.AsSpan());
    }
}

float ScaleStat(const EBwStat Stat, const float Value, const float Scale)
{
    switch (Stat)
    {
    case EBwStat::FireInterval:
    case EBwStat::SummonInterval:
    case EBwStat::IncomeDelayWaves:
    case EBwStat::EatsPerLife:
        // Less is better: a scale up shortens them.
        return Value / Scale;
    case EBwStat::ChainDamageKept:
        return BwSoftScale(Value, Scale, 0.95f);
    case EBwStat::SlowDepth:
        return BwSoftScale(Value, Scale, BwGetStatMax(EBwStat::SlowDepth));
    case EBwStat::IncomeLeech:
        return BwSoftScale(Value, Scale, BwGetStatMax(EBwStat::IncomeLeech));
    default:
        return Value * Scale;
    }
}

void ApplyStatScales(const FBwTowerSpec& Spec, const FBwTraining& Training, FBwTowerStats& Stats)
{
    FStatScaleMap Scales;
    for (size_t Index = 0; Index < Training.StatScales.size(); ++Index)
    {
        Scales.Add(static_cast<int32>(std::min<size_t>(Index, StatCount)), Training.StatScales[Index]);
    }
    for (size_t Index = 0; Index < Training.HubStatScales.size(); ++Index)
    {
        Scales.Add(static_cast<int32>(std::min<size_t>(Index, StatCount)), Training.HubStatScales[Index]);
    }
    if (const TOptional<EBwTrait> Primary = Spec.GetPrimaryTrait())
    {
        for (const FBwKindStatScale& KindScale : Training.KindStatScales)
        {
            if (KindScale.Primary == *Primary)
            {
                Scales.Add(static_cast<int32>(KindScale.Stat), KindScale.Scale);
            }
        }
    }
    for (int32 Position = 0; Position < Scales.Count(); ++Position)
    {
        const float Scale = Scales.ScaleAt(Position);
        if (!(std::fabs(Scale - 1.0f) > NoChange) || !(Scale > 0.0f))
        {
            continue;
        }
        const EBwStat Stat = Scales.StatAt(Position);
        Stats.SetStat(Stat, ScaleStat(Stat, Stats.GetStat(Stat), Scale));
    }
}
} // namespace BwTowerStatLayersPrivate

FBwTowerStatLayers BwBuildTowerStatLayers(const FBwTowerSpec& Spec, const int32 Tier,
                                          const FBwTowerStatContext& Context)
{
    using namespace BwTowerStatLayersPrivate;
    FBwTowerStatLayers Layers;
    Layers.TierStats = Spec.GetStatsAtTier(Tier);
    Layers.TierStats.EatCount = std::min(Layers.TierStats.EatCount, 6);

    FBwTowerStats Mastered = Layers.TierStats;
    ApplyMasteries(Spec, Tier, Context, Mastered);

    Layers.LevelledStats = BwApplyLevelCurve(Layers.TierStats, Spec, Tier, Context.Rules);
    Layers.MasteredStats = BwApplyLevelCurve(Mastered, Spec, Tier, Context.Rules);
    ShortenNovaInterval(Spec, Tier, Layers);
    if (Context.Rules && Spec.Generation > 0)
    {
        BwRaiseMergedStackFloors(Layers.LevelledStats, Spec, Tier, Context.Rules);
        BwRaiseMergedStackFloors(Layers.MasteredStats, Spec, Tier, Context.Rules);
    }

    Layers.TrainedStats = Layers.MasteredStats;
    if (!Context.Training || IsEmptyTraining(*Context.Training))
    {
        return Layers;
    }
    ApplyTraitScales(Spec, *Context.Training, Layers);
    ApplyStatScales(Spec, *Context.Training, Layers.TrainedStats);
    return Layers;
}

FBwTowerStats BwGetTowerStats(const FBwTowerSpec& Spec, const int32 Tier, const int32 MasteryRank,
                              const UBwGameRules* const Rules)
{
    return BwBuildTowerStatLayers(Spec, Tier, FBwTowerStatContext{MasteryRank, Rules, nullptr}).MasteredStats;
}

FBwTowerStats BwGetTrainedTowerStats(const FBwTowerSpec& Spec, const int32 Tier, const int32 MasteryRank,
                                     const UBwGameRules* const Rules, const FBwTraining* const Training)
{
    return BwBuildTowerStatLayers(Spec, Tier, FBwTowerStatContext{MasteryRank, Rules, Training}).TrainedStats;
}
