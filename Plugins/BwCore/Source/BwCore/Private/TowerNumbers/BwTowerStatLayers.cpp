/*
 * Works out a tower's stats by passing whole stats blocks through a fixed series of steps. The
 * tier's stats take the masteries, then the level curve, the nova shortening and, for merged
 * towers, the stack floors; training comes last, trait scales before stat scales. A second block
 * without masteries goes through the same later steps, so that trait training can tell the
 * levelled base from what mastery added. The three public functions share BuildLayers and differ
 * in which layers they ask for, which lets the cheaper ones skip blocks they don't return.
 */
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
// Holds only while IncomeShareFromWave is the last stat: a stat numbered after it would get no
// scale, as both kinds of scale list are cut off at this count.
constexpr int32 StatCount = static_cast<int32>(EBwStat::IncomeShareFromWave) + 1;
// A scale this close to 1 changes nothing.
constexpr float NoChange = 1e-8f;

// The combined scale of each stat, applied in the order in which the stats first got one: the stat scales in
// stat order, then the hub scales of stats without a stat scale, then the kind scales of stats without either.
// Fixed storage: the layers are built for every tower whenever its numbers go stale.
class FStatScaleMap
{
public:
    // Scales of one stat add their bonuses instead of multiplying: 1.2 from the training and 1.3
    // from the hub give 1 + 0.2 + 0.3 = 1.5, not 1.56. Kind scales count only when the tower has a
    // primary trait and theirs matches it.
    FStatScaleMap(const FBwTraining& Training, const TOptional<EBwTrait> Primary)
    {
        std::fill(std::begin(Combined), std::end(Combined), 1.0f);
        std::fill(std::begin(First), std::end(First), ESource::None);
        AddDense(Training.StatScales, ESource::Own);
        AddDense(Training.HubStatScales, ESource::Hub);
        if (!Primary)
        {
            return;
        }
        for (const FBwKindStatScale& KindScale : Training.KindStatScales)
        {
            const int32 Stat = static_cast<int32>(KindScale.Stat);
            if (KindScale.Primary != *Primary || Stat >= StatCount || !(KindScale.Scale > 0.0f))
            {
                continue;
            }
            Combined[Stat] += KindScale.Scale - 1.0f;
            // Only a stat's first source is noted, so ForEach visits it once, and KindOrder takes
            // a stat at most once and can't outgrow StatCount.
            if (First[Stat] == ESource::None)
            {
                First[Stat] = ESource::Kind;
                KindOrder[KindCount++] = static_cast<uint8>(Stat);
            }
        }
    }

    // Calls Apply(stat, combined scale) for every stat that got a scale, in their order.
    template <class FApply>
    void ForEach(const FApply& Apply) const
    {
        for (const ESource Source : {ESource::Own, ESource::Hub})
        {
            for (int32 Stat = 0; Stat < StatCount; ++Stat)
            {
                if (First[Stat] == Source)
                {
                    Apply(static_cast<EBwStat>(Stat), Combined[Stat]);
                }
            }
        }
        for (int32 Index = 0; Index < KindCount; ++Index)
        {
            Apply(static_cast<EBwStat>(KindOrder[Index]), Combined[KindOrder[Index]]);
        }
    }

private:
    enum class ESource : uint8
    {
        None,
        Own,
        Hub,
        Kind,
    };

    // A scale list by stat number; a scale of 0 or less (or NaN) counts as none.
    void AddDense(const TArray<float>& Scales, const ESource Source)
    {
        const int32 Count = static_cast<int32>(std::min<size_t>(Scales.size(), StatCount));
        for (int32 Stat = 0; Stat < Count; ++Stat)
        {
            const float Scale = Scales[static_cast<size_t>(Stat)];
            if (!(Scale > 0.0f))
            {
                continue;
            }
            Combined[Stat] += Scale - 1.0f;
            if (First[Stat] == ESource::None)
            {
                First[Stat] = Source;
            }
        }
    }

    float Combined[StatCount];
    ESource First[StatCount];
    uint8 KindOrder[StatCount];
    int32 KindCount = 0;
};

// Runs on the tier's stats before the level curve, so the curve acts on the mastered values too.
// The tower's own mastery needs a skill node, modifiers and a shown level that reaches its level;
// merged masteries are checked by level alone, each for itself, and aren't handed the owner's
// rank.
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
    // The first slow part is free and each further one adds 0.5 under the root: with power 0 and
    // three slow parts the factor is 1 / sqrt(2), so a 10 s nova comes every 7.07 s.
    const float Factor = 1.0f / std::sqrt(1.0f + 0.15f * Power + 0.5f * static_cast<float>(std::max(SlowParts - 1, 0)));
    // Both blocks get the same factor, so their difference stays mastery's share. When the
    // levelled block wasn't built, this changes a default value that isn't read.
    Layers.LevelledStats.NovaSeconds *= Factor;
    Layers.MasteredStats.NovaSeconds *= Factor;
}

// Training scales only the levelled base of a trait's numbers: what mastery added passes through unscaled.
void ApplyTraitScales(const FBwTowerSpec& Spec, const FBwTraining& Training, FBwTowerStatLayers& Layers)
{
    // Base and mastered numbers are read from layers this loop doesn't change, so a trait listed
    // twice is not scaled twice.
    for (const FBwTowerTrait& Entry : Spec.Traits)
    {
        const size_t TraitIndex = static_cast<size_t>(Entry.Trait);
        const float Scale = TraitIndex < Training.TraitScales.size() ? Training.TraitScales[TraitIndex] : 1.0f;
        // Written as a negated comparison so that a NaN scale is skipped as well.
        if (!(std::fabs(Scale - 1.0f) > NoChange))
        {
            continue;
        }
        if (Entry.Trait == EBwTrait::Chain)
        {
            // Chain trains its falloff alone, with the same split: mastery's share is kept and the
            // levelled base is scaled softly towards 0.95.
            const float Base = Layers.LevelledStats.ChainDamageFalloff;
            Layers.TrainedStats.ChainDamageFalloff =
                Layers.MasteredStats.ChainDamageFalloff - Base + BwSoftScale(Base, Scale, 0.95f);
            continue;
        }
        const FBwTraitKeyNumbers Base = BwReadTraitKeyNumbers(Entry.Trait, Layers.LevelledStats);
        FBwTraitKeyNumbers Numbers = BwReadTraitKeyNumbers(Entry.Trait, Layers.MasteredStats);
        for (int32 Index = 0; Index < Numbers.Num; ++Index)
        {
            // The second number of Eat and Boomerang keeps its mastered value, whatever the scale.
            const bool bCount = Index == 1 && (Entry.Trait == EBwTrait::Eat || Entry.Trait == EBwTrait::Boomerang);
            if (bCount)
            {
                continue;
            }
            // Without a cap, a levelled 10 that mastery raised to 14 ends at 4 + 10 * 1.5 = 19
            // with scale 1.5, not at 21. With a cap, the base may only use the room mastery left:
            // a cap of 0.9 with 0.2 from mastery leaves 0.7. The least room of 0.0001 keeps that
            // limit above zero.
            const float FromMastery = Numbers.Values[Index] - Base.Values[Index];
            const float Cap = BwTrainingCap(Entry.Trait, Index);
            Numbers.Values[Index] =
                Cap > 0.0f ? FromMastery + BwSoftScale(Base.Values[Index], Scale, std::max(Cap - FromMastery, 0.0001f))
                           : FromMastery + Base.Values[Index] * Scale;
        }
        BwSetTraitKeyNumbers(Entry.Trait, Layers.TrainedStats, Numbers.AsSpan());
    }
}

// The scale must be above 0, which ApplyStatScales checks, because some stats are divided by it: a
// fire interval of 2 s with scale 1.25 becomes 1.6 s. Stats with a ceiling go through BwSoftScale
// instead of a plain product.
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

// Unlike trait scales, these act on the whole current value, mastery and trait training included:
// the 19 from a trait scale becomes 22.8 with a stat scale of 1.2.
void ApplyStatScales(const FBwTowerSpec& Spec, const FBwTraining& Training, FBwTowerStats& Stats)
{
    FStatScaleMap(Training, Spec.GetPrimaryTrait())
        .ForEach(
            [&Stats](const EBwStat Stat, const float Scale)
            {
                // Added reductions can bring a combined scale to 0 or below, as 0.4 and 0.5 give
                // -0.1; such a stat keeps its value.
                if (std::fabs(Scale - 1.0f) > NoChange && Scale > 0.0f)
                {
                    Stats.SetStat(Stat, ScaleStat(Stat, Stats.GetStat(Stat), Scale));
                }
            });
}

// Which layers a caller needs: the mastered layer always; the levelled one for the layers' own sake or for the
// trait scales of a training; the trained one when there is training.
enum class ELayers : uint8
{
    Mastered,
    Trained,
    All,
};

// Must use the same test as ApplyTraitScales: a scale that passes there but not here would be
// applied against a levelled block that was never filled.
bool ScalesTraits(const FBwTowerSpec& Spec, const FBwTraining& Training)
{
    for (const FBwTowerTrait& Entry : Spec.Traits)
    {
        const size_t TraitIndex = static_cast<size_t>(Entry.Trait);
        if (TraitIndex < Training.TraitScales.size() && std::fabs(Training.TraitScales[TraitIndex] - 1.0f) > NoChange)
        {
            return true;
        }
    }
    return false;
}

// The layers asked for, the level curve worked out once for the tower and applied to the blocks that need it.
void BuildLayers(const FBwTowerSpec& Spec, const int32 Tier, const FBwTowerStatContext& Context, const ELayers Needed,
                 FBwTowerStatLayers& Layers)
{
    Layers.TierStats = Spec.GetStatsAtTier(Tier);
    // Caps the tier's own count before the other layers are copied from it; masteries and the
    // curve come later and are not held to 6 here.
    Layers.TierStats.EatCount = std::min(Layers.TierStats.EatCount, 6);

    Layers.MasteredStats = Layers.TierStats;
    ApplyMasteries(Spec, Tier, Context, Layers.MasteredStats);

    // Missing or empty training also spares the levelled block, unless all layers were asked for.
    const bool bTrained = Needed != ELayers::Mastered && Context.Training && !Context.Training->IsEmpty();
    const bool bLevelled = Needed == ELayers::All || (bTrained && ScalesTraits(Spec, *Context.Training));
    const FBwLevelCurve Curve(Spec, Tier, Context.Rules);
    if (bLevelled)
    {
        Layers.LevelledStats = Layers.TierStats;
        Curve.ApplyTo(Layers.LevelledStats);
    }
    Curve.ApplyTo(Layers.MasteredStats);
    ShortenNovaInterval(Spec, Tier, Layers);
    // Floors come after the curve and the masteries, so they are compared with the finished
    // untrained numbers, and training then builds on the raised values.
    if (Context.Rules && Spec.Generation > 0)
    {
        if (bLevelled)
        {
            BwRaiseMergedStackFloors(Layers.LevelledStats, Spec, Tier, Context.Rules);
        }
        BwRaiseMergedStackFloors(Layers.MasteredStats, Spec, Tier, Context.Rules);
    }

    // TrainedStats is still at its defaults here, so a caller asking for Mastered may read only
    // MasteredStats.
    if (Needed == ELayers::Mastered)
    {
        return;
    }
    Layers.TrainedStats = Layers.MasteredStats;
    if (!bTrained)
    {
        return;
    }
    // Trait scales have to come first: they write numbers derived from the mastered layer into
    // TrainedStats and would overwrite a stat scale already applied to the same field.
    if (bLevelled)
    {
        ApplyTraitScales(Spec, *Context.Training, Layers);
    }
    ApplyStatScales(Spec, *Context.Training, Layers.TrainedStats);
}
} // namespace BwTowerStatLayersPrivate

FBwTowerStatLayers BwBuildTowerStatLayers(const FBwTowerSpec& Spec, const int32 Tier,
                                          const FBwTowerStatContext& Context)
{
    using namespace BwTowerStatLayersPrivate;
    FBwTowerStatLayers Layers;
    BuildLayers(Spec, Tier, Context, ELayers::All, Layers);
    return Layers;
}

FBwTowerStats BwGetTowerStats(const FBwTowerSpec& Spec, const int32 Tier, const int32 MasteryRank,
                              const UBwGameRules* const Rules)
{
    using namespace BwTowerStatLayersPrivate;
    FBwTowerStatLayers Layers;
    // LevelledStats and TrainedStats stay unfinished in this local block, so only the mastered one
    // is returned.
    BuildLayers(Spec, Tier, FBwTowerStatContext{MasteryRank, Rules, nullptr}, ELayers::Mastered, Layers);
    return Layers.MasteredStats;
}

FBwTowerStats BwGetTrainedTowerStats(const FBwTowerSpec& Spec, const int32 Tier, const int32 MasteryRank,
                                     const UBwGameRules* const Rules, const FBwTraining* const Training)
{
    using namespace BwTowerStatLayersPrivate;
    FBwTowerStatLayers Layers;
    // Null or empty training still gives a full result, as BuildLayers copies the mastered layer
    // into the trained one first.
    BuildLayers(Spec, Tier, FBwTowerStatContext{MasteryRank, Rules, Training}, ELayers::Trained, Layers);
    return Layers.TrainedStats;
}
