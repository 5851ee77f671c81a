/*
 * Works out the factor by which a merged tower's damage numbers are multiplied so that its
 * measured damage comes to a target built from its two parts. BwAddUpScale measures both parts and
 * the merged spec, has BwFindDamageNumbersThatCount choose the numbers to touch, measures again
 * with those doubled and extrapolates in a straight line to the target. It changes no stats
 * itself: the factor, mask and by-place flag go back to the caller, and BwScaleDamageNumbers
 * applies such a factor. Single-target and group damage are judged as two separate figures.
 */
#include "TowerNumbers/BwAddUpMerge.h"

#include "Rules/BwMergeRules.h"
#include "Rules/BwStatsByName.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "TowerNumbers/BwEffectiveDamage.h"
#include "TowerNumbers/BwMergedTraits.h"
#include "TowerNumbers/BwSignatureFusion.h"
#include "TowerNumbers/BwTraitTable.h"

#include <algorithm>
#include <cmath>

namespace BwAddUpMergePrivate
{
// A gain smaller than this share of the figure is no gain.
constexpr float Threshold = 0.000001f;

// The measure of a spec with a stats block: warm, against five plain enemies, without rules.
FBwTowerDps Measure(const FBwTowerSpec& Spec, const FBwTowerStats& Stats)
{
    return BwEvaluateTowerDps(Spec, Stats, FBwDpsTarget{0.0f, 0.2f, 0.0f, 1.0f}, 1.0f, nullptr, 5, true);
}

float Figure(const FBwTowerDps& Dps, const int32 Which)
{
    return Which == 0 ? Dps.Single : Dps.Group;
}

// The margin grows with the base, so float noise in a large figure isn't taken for a gain: a base
// of 500 needs more than 0.0005. The inner max keeps the margin above zero when the base is 0.
bool Gains(const float Gained, const float Base)
{
    return Gained > std::max(Base, Threshold) * Threshold;
}

// Works on a copy, so the spec's own stats stay as they are. Null rules scale each masked number
// by the full X.
FBwTowerDps MeasureScaled(const FBwTowerSpec& Spec, const float X, const FBwMergeRules* const Rules, const uint8 Mask)
{
    FBwTowerStats Scaled = Spec.Stats;
    BwScaleDamageNumbers(Scaled, Spec, X, Rules, Mask);
    return Measure(Spec, Scaled);
}
} // namespace BwAddUpMergePrivate

// The pointer leads into Stats itself, so writing through it changes that block, and it lives no
// longer than the block does.
float* BwDamageNumberOf(FBwTowerStats& Stats, const EBwTrait Trait, uint8& OutBit)
{
    const FBwTraitInfo* const Info = BwFindTraitInfo(Trait);
    if (!Info || Info->DamageKey < 0)
    {
        OutBit = 0;
        return nullptr;
    }
    const FBwStatField Field = BwGetStatField(Info->Keys[Info->DamageKey].Stat);
    if (!Field.Float || Field.bComplement)
    {
        OutBit = 0;
        return nullptr;
    }
    OutBit = Info->DamageBit;
    return &(Stats.*Field.Float);
}

uint8 BwFindDamageNumbersThatCount(const FBwTowerSpec& Spec, const FBwTowerDps& Base, const FBwMergeRules& Rules)
{
    using namespace BwAddUpMergePrivate;
    if (!Rules.bAddUpScalesWhatCounts)
    {
        return BwDamageNumber::All;
    }
    // A gain in either figure is enough, so a number that only helps against groups still counts.
    const auto Counts = [&](const FBwTowerStats& Doubled)
    {
        const FBwTowerDps Dps = Measure(Spec, Doubled);
        return Gains(Dps.Single - Base.Single, Base.Single) || Gains(Dps.Group - Base.Group, Base.Group);
    };
    uint8 Mask = 0;
    FBwTowerStats Doubled = Spec.Stats;
    Doubled.Damage *= 2.0f;
    Mask |= Counts(Doubled) ? BwDamageNumber::Damage : 0;
    for (const FBwTowerTrait& Entry : Spec.Traits)
    {
        // Starts again from the spec's stats, so each number is tested alone and an earlier
        // doubling can't hide or lend a gain.
        Doubled = Spec.Stats;
        uint8 Bit = 0;
        if (float* const Number = BwDamageNumberOf(Doubled, Entry.Trait, Bit))
        {
            *Number *= 2.0f;
            Mask |= Counts(Doubled) ? Bit : 0;
        }
    }
    return Mask;
}

void BwScaleDamageNumbers(FBwTowerStats& Stats, const FBwTowerSpec& Spec, const float X,
                          const FBwMergeRules* const Rules, const uint8 Mask)
{
    using namespace BwAddUpMergePrivate;
    if (Mask & BwDamageNumber::Damage)
    {
        Stats.Damage *= X;
    }
    for (const FBwTowerTrait& Entry : Spec.Traits)
    {
        uint8 Bit = 0;
        float* const Number = BwDamageNumberOf(Stats, Entry.Trait, Bit);
        if (!Number || !(Mask & Bit))
        {
            continue;
        }
        // Only growth is weakened, and only for trait numbers: with X 1.5 and a place factor of
        // 0.5 the number grows by 1.25. An X of 1 or less applies in full, as does the change to
        // Damage above.
        const float Factor = Rules && X > 1.0f ? 1.0f + (X - 1.0f) * BwTraitPlaceFactor(Spec, Entry, *Rules) : X;
        *Number *= Factor;
    }
}

float BwAddUpScale(const FBwTowerSpec& Leader, const FBwTowerStats& LeaderStats, const int64 LeaderCost,
                   const FBwTowerSpec& Feeder, const FBwTowerStats& FeederStats, const int64 FeederCost,
                   const FBwTowerSpec& Merged, const FBwMergeRules& Rules, bool& bOutFollowPlace, uint8& OutMask)
{
    using namespace BwAddUpMergePrivate;
    bOutFollowPlace = false;
    OutMask = BwDamageNumber::All;
    const FBwTowerDps PL = Measure(Leader, LeaderStats);
    const FBwTowerDps PF = Measure(Feeder, FeederStats);
    const float K = 1.0f + (BwFindSignatureFusion(Merged, nullptr) ? Rules.SignatureAddUpBonus : Rules.AddUpBonus);
    const FBwTowerDps M = Measure(Merged, Merged.Stats);
    OutMask = BwFindDamageNumbersThatCount(Merged, M, Rules);
    const FBwTowerDps G2 = MeasureScaled(Merged, 2.0f, nullptr, OutMask);
    // Without the by-place rule the two trial measures are the same, so Placed comes out equal to
    // Flat.
    const FBwTowerDps G3 = Rules.bAddUpFollowsPlace ? MeasureScaled(Merged, 2.0f, &Rules, OutMask) : G2;
    // Both costs must be above zero, since the price comparison below divides by them.
    const bool bPricing = Rules.bAddUpPricesFeeders && LeaderCost > 0 && FeederCost > 0;

    bool bQualified = false;
    float Flat = 0.0f;
    float Placed = 0.0f;
    for (int32 Which = 0; Which < 2; ++Which)
    {
        const float High = std::max(Figure(PL, Which), Figure(PF, Which));
        const float Low = std::min(Figure(PL, Which), Figure(PF, Which));
        const float Current = Figure(M, Which);
        const float Doubled = Figure(G2, Which) - Current;
        // A figure that neither part has, or that doubling doesn't raise, can't guide the factor;
        // skipping it also keeps Doubled from being a zero divisor.
        if (!(High > Threshold) || !Gains(Doubled, Current))
        {
            continue;
        }
        bQualified = true;
        const float Target = K * Low + High;
        // Takes the figure to grow linearly with the factor. With parts of 100 and 40 and K 1.1
        // the target is 144; a merged figure of 120 that gains 80 when doubled gives 1 + 24 / 80 =
        // 1.3.
        float A = 1.0f + (Target - Current) / Doubled;
        const float PlacedGain = Figure(G3, Which) - Current;
        float B = Gains(PlacedGain, Current) ? 1.0f + (Target - Current) / PlacedGain : A;
        const bool bFeederLarger = Figure(PF, Which) >= Figure(PL, Which);
        const double LargerCost = static_cast<double>(bFeederLarger ? FeederCost : LeaderCost);
        const double SmallerCost = static_cast<double>(bFeederLarger ? LeaderCost : FeederCost);
        // Decides whether the smaller part is negligible, by damage or by damage per cost. With a
        // minimum share of 0.2, figures of 100 and 10 compare 20 with 10, too small; at costs of
        // 400 and 100 they compare 0.05 with 0.1, and the part counts.
        const double LargeShare = bPricing ? High * Rules.AddUpMinShare / LargerCost : High * Rules.AddUpMinShare;
        const double Small = bPricing ? Low / SmallerCost : Low;
        if (LargeShare > Small)
        {
            // A part too small to count never makes the merged tower weaker.
            A = std::max(A, 1.0f);
            B = std::max(B, 1.0f);
        }
        // The more demanding figure sets the factor. The 0 stops a merged figure far above its
        // target from giving a negative factor.
        Flat = std::max({Flat, A, 0.0f});
        Placed = std::max({Placed, B, 0.0f});
    }
    if (!bQualified)
    {
        return 1.0f;
    }
    if (Rules.bAddUpFollowsPlace && Flat > 1.0f && Placed <= Rules.AddUpMaxScale)
    {
        bOutFollowPlace = true;
        return Placed;
    }
    // Past the maximum the scaling is dropped altogether, not capped. This is reached with
    // by-place scaling too, when Placed exceeds the maximum, and then Flat decides alone.
    if (Flat > Rules.AddUpMaxScale)
    {
        return 1.0f;
    }
    return std::max(Rules.AddUpMinScale, Flat);
}
