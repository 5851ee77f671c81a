/*
 * Works out the merged tower's damage, fire interval and range, then what its eating, summoning,
 * burning and sundering gain from the two parts. The steps share one FBwMergeWork: L and F are
 * read as the parts' inputs, while W is built up step by step. BwMergeAttackNumbers sets the basic
 * numbers, BwApplySpecialMergeRules adds to them, and BwRebuildMegaBase replaces W for a mega
 * merge. BwFinishMergedStats then copies W into the spec and makes its last changes on that copy,
 * so it has to follow the others. Counts saturate at the int32 range throughout.
 */
#include "TowerNumbers/BwMergedAttack.h"

#include "Rules/BwLevelRules.h"
#include "Rules/BwMergeRules.h"
#include "Rules/BwMoneyRounding.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "TowerNumbers/BwMergeTowerSpecs.h"
#include "TowerNumbers/BwMergeWork.h"
#include "TowerNumbers/BwMergedTraits.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace BwMergedAttackPrivate
{
// The floor for intervals used as divisors: 0 or a negative interval counts as this, which keeps a
// rate at or below about 10000.
constexpr float TinyInterval = 0.0001f;

float Rate(const float Interval)
{
    return 1.0f / std::max(Interval, TinyInterval);
}

// Two intervals as one: the rates combined with a share of the smaller, min × share + max.
float CombineIntervals(const float A, const float B, const float Share)
{
    const float RateA = Rate(A);
    const float RateB = Rate(B);
    // With intervals 1 and 0.5 and a share of 0.5, the rates 1 and 2 give 0.5 + 2 = 2.5, so the
    // result is 0.4. A positive share makes the result shorter than both inputs.
    return 1.0f / (std::min(RateA, RateB) * Share + std::max(RateA, RateB));
}

// A count from a float: floor(x + 0.5), NaN 0, the int32 range kept.
int32 RoundCount(const double Value)
{
    const double Rounded = std::floor(Value + 0.5);
    // Written as a negated test so that NaN, which fails every comparison, lands here along with
    // zero and negatives.
    if (!(Rounded > 0.0))
    {
        return 0;
    }
    // The range is tested while the value is still a double, because casting one that int32 can't
    // hold is undefined.
    return Rounded >= 2147483647.0 ? std::numeric_limits<int32>::max() : static_cast<int32>(Rounded);
}

// Adds in 64 bits and clamps, so a sum past the int32 range stops at its end instead of
// overflowing: 2147483647 + 1 stays 2147483647.
int32 AddCounts(const int32 A, const int32 B)
{
    const int64 Sum = int64(A) + int64(B);
    return static_cast<int32>(
        std::clamp<int64>(Sum, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
}

// The product of two int32 values fits in 64 bits, so it is exact before the clamp.
int32 MultiplyCounts(const int32 A, const int32 B)
{
    const int64 Product = int64(A) * int64(B);
    return static_cast<int32>(
        std::clamp<int64>(Product, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
}

bool Has(const FBwTowerSpec& Spec, const EBwTrait Trait)
{
    return Spec.HasTrait(Trait) != nullptr;
}

// The darts a poisoner that doesn't share the trait in question brings: max(1, its shots), else 0.
int32 PoisonTerm(const FBwTowerSpec& Part, const FBwTowerStats& Stats, const EBwTrait Shared)
{
    // A part that already has the Shared trait gives 0, so a poisonous eater doesn't count its own
    // darts as something it swallowed.
    return Has(Part, EBwTrait::Poison) && !Has(Part, Shared) ? std::max(1, Stats.ShotCount) : 0;
}

// A null entry gives 0, so a trait the merged tower lacks adds nothing to the ropes.
float PlaceFactorOf(const FBwTowerSpec& Spec, const FBwTowerTrait* const Entry, const FBwMergeRules& Rules)
{
    return Entry ? BwTraitPlaceFactor(Spec, *Entry, Rules) : 0.0f;
}

// Used when both parts lead with the same trait. The smaller number adds a share on top of the
// larger, and Gain plays no part here, unlike in MergeOtherAttack.
void MergeSharedAttack(FBwMergeWork& Work, const FBwTowerStats& Source, const bool bBothDeliver, const bool bBothHit)
{
    const FBwTowerStats& L = Work.L;
    const FBwTowerStats& F = Work.F;
    const auto Found = Work.Rules.MegaHitShares.find(Work.SharedPrimary);
    // The share set for this trait applies to damage alone; the fire interval below uses
    // MegaBaseShare. Hits of 10 and 20 with a share of 0.5 give 25.
    const float Share = Found != Work.Rules.MegaHitShares.end() ? Found->second : Work.Rules.MegaBaseShare;
    Work.W.Damage = bBothHit       ? std::min(L.Damage, F.Damage) * Share + std::max(L.Damage, F.Damage)
                    : bBothDeliver ? std::max(L.Damage, F.Damage)
                                   : Source.Damage;
    Work.W.FireInterval =
        bBothDeliver ? CombineIntervals(L.FireInterval, F.FireInterval, Work.Rules.MegaBaseShare) : Source.FireInterval;
    // With a single delivering part the range is that part's, even if the other's is longer;
    // otherwise the longer one counts.
    const bool bOneDelivers = Work.LeaderDelivers() != Work.FeederDelivers();
    Work.W.Range = bOneDelivers ? Source.Range : std::max(L.Range, F.Range);
}

// Used when the leading traits differ. Two delivering parts are averaged, and Gain then raises
// damage and range and shortens the interval. Damage per second therefore grows by Gain squared:
// 10 damage every 1 second with a Gain of 1.2 becomes 12 every 0.833, or 14.4 a second.
void MergeOtherAttack(FBwMergeWork& Work, const FBwTowerStats& Source, const bool bBothDeliver, const bool bBothHit)
{
    const FBwTowerStats& L = Work.L;
    const FBwTowerStats& F = Work.F;
    const bool bNeither = !Work.LeaderDelivers() && !Work.FeederDelivers();
    // A delivering part that deals no damage doesn't halve the other's hit: the larger damage is
    // taken instead of the average.
    const float Damage = bBothHit       ? (L.Damage + F.Damage) / 2.0f
                         : bBothDeliver ? std::max(L.Damage, F.Damage)
                                        : Source.Damage;
    const float Interval = bBothDeliver ? (L.FireInterval + F.FireInterval) / 2.0f : Source.FireInterval;
    const float Range = bBothDeliver ? (L.Range + F.Range) / 2.0f
                        : bNeither   ? std::max(L.Range, F.Range)
                                     : Source.Range;
    const float G = Work.Gain;
    Work.W.Damage = Damage * G;
    Work.W.FireInterval = Interval / G;
    Work.W.Range = Range * G;
    if (Work.Rules.bBaseKeepsHit && bBothDeliver && L.Damage > 0.0f)
    {
        // The leader keeps its own hit when the average would deal less a second.
        const float Merged = Work.W.Damage / std::max(Work.W.FireInterval, TinyInterval);
        // Gain enters twice because it scales both the hit and the rate, which makes this
        // comparable with Merged. With Gain 1 and equal intervals of 1, hits of 20 and 4 average
        // to 12, below the leader's 20, so the leader's hit and interval are restored together.
        const float Own = G * G * L.Damage / std::max(L.FireInterval, TinyInterval);
        if (Merged < Own)
        {
            Work.W.Damage = G * L.Damage;
            Work.W.FireInterval = L.FireInterval / G;
        }
        // The range is kept at the leader's scaled range or better even when the averaged hit won.
        Work.W.Range = std::max(G * L.Range, Work.W.Range);
    }
}

// The splash ropes an eater gets from a part that splashes but doesn't eat.
int32 SplashRopes(const FBwMergeWork& Work, const FBwTowerSpec& Part, const FBwTowerStats& Stats)
{
    const FBwTowerTrait* const Splash = Work.Spec.HasTrait(EBwTrait::Splash);
    if (!Splash || !Has(Part, EBwTrait::Splash) || Has(Part, EBwTrait::Eat))
    {
        return 0;
    }
    const double Factor = BwTraitPlaceFactor(Work.Spec, *Splash, Work.Rules);
    // With a place factor of 0.5, a radius of 300 and a spacing of 100 this is 1.5, which rounds
    // to 2 ropes. A negative radius counts as 0.
    return RoundCount(Factor * std::max(0.0f, Stats.SplashRadius) / static_cast<double>(Work.Rules.EaterSplashSpacing));
}

// A merged tower that doesn't lead with Burn applies one stack per hit, whatever its parts
// applied. Otherwise the larger part's count is the start and one bonus at most is added: parts
// with 2 and 3 stacks and a both-parents bonus of 1 give 4.
int32 BurnStacksPerHit(const FBwMergeWork& Work)
{
    const TOptional<EBwTrait> Primary = Work.Spec.GetPrimaryTrait();
    if (!Primary || *Primary != EBwTrait::Burn)
    {
        return 1;
    }
    const int32 A = Has(Work.Leader.Spec, EBwTrait::Burn) ? Work.L.BurnStacksPerHit : 0;
    const int32 B = Has(Work.Feeder.Spec, EBwTrait::Burn) ? Work.F.BurnStacksPerHit : 0;
    const int32 Extra = Work.bSharedPrimary ? Work.Rules.BurnStacksPerMega
                        : A >= 1 && B >= 1  ? Work.Rules.BurnStacksFromBothParents
                                            : 0;
    return AddCounts(std::max({1, A, B}), Extra);
}
} // namespace BwMergedAttackPrivate

void BwApplyBranchAttackChanges(const FBwTowerSpec& Spec, FBwTowerStats& Stats, const int32 Level)
{
    if (Spec.ChosenBranch < 0 || Spec.ChosenBranch >= static_cast<int32>(Spec.Branches.size()))
    {
        return;
    }
    for (const FBwWayChange& Change : Spec.Branches[Spec.ChosenBranch].Changes)
    {
        const bool bAttack =
            Change.Stat == EBwStat::Damage || Change.Stat == EBwStat::Range || Change.Stat == EBwStat::FireInterval;
        // Set changes are skipped because they would overwrite the merged number instead of
        // adjusting it.
        if (!bAttack || Change.Op == EBwWayOp::Set || Change.FromTier > Level)
        {
            continue;
        }
        const float Current = Stats.GetStat(Change.Stat);
        // Each change works on the result of the one before, so the order of the list matters: 10
        // damage with ×2 and then +5 gives 25, the other way round 30.
        Stats.SetStat(Change.Stat, Change.Op == EBwWayOp::Multiply ? Change.Value * Current : Change.Value + Current);
    }
}

int32 BwCountEaterRopes(const FBwEaterRopeContext& Context, const FBwTowerSpec& Part, const FBwTowerStats& PartStats)
{
    using namespace BwMergedAttackPrivate;
    if (Has(Part, EBwTrait::Eat) || !Context.Merged || !Context.Rules)
    {
        return 0;
    }
    int32 Ropes = 0;
    if (Context.Chain && Has(Part, EBwTrait::Chain))
    {
        const double Factor = PlaceFactorOf(*Context.Merged, Context.Chain, *Context.Rules);
        Ropes = AddCounts(Ropes, RoundCount(Factor * std::max(0, PartStats.ChainJumps)));
    }
    if (Context.Pierce && Has(Part, EBwTrait::Pierce))
    {
        const double Factor = PlaceFactorOf(*Context.Merged, Context.Pierce, *Context.Rules);
        // Widened before the subtraction so that the lowest int32 can't overflow. A pierce count
        // of 4 leaves 3 past the first, and a factor of 0.5 makes that 1.5, rounded to 2 ropes.
        Ropes = AddCounts(Ropes, RoundCount(Factor * std::max<int64>(0, int64(PartStats.PierceCount) - 1)));
    }
    return Ropes;
}

void BwMergeAttackNumbers(FBwMergeWork& Work)
{
    using namespace BwMergedAttackPrivate;
    const bool bLeaderDelivers = Work.LeaderDelivers();
    const bool bFeederDelivers = Work.FeederDelivers();
    // The leader is the source unless the feeder alone delivers, so two parts without a delivery
    // fall back to the leader's numbers.
    const FBwTowerStats& Source = bLeaderDelivers || !bFeederDelivers ? Work.L : Work.F;
    const bool bBothDeliver = bLeaderDelivers && bFeederDelivers;
    const bool bBothHit = bBothDeliver && Work.L.Damage > 0.0f && Work.F.Damage > 0.0f;
    if (Work.bSharedPrimary)
    {
        MergeSharedAttack(Work, Source, bBothDeliver, bBothHit);
    }
    else
    {
        MergeOtherAttack(Work, Source, bBothDeliver, bBothHit);
    }
    // The leader's branch changes go on after the merge so that they act on the merged numbers. A
    // mega merge skips them, since its numbers are taken again from the base's top tier.
    if (!Work.bMega && Work.Leader.bHasBranchStats)
    {
        BwApplyBranchAttackChanges(Work.Leader.Spec, Work.W, Work.Leader.Level);
    }
}

void BwApplySpecialMergeRules(FBwMergeWork& Work)
{
    using namespace BwMergedAttackPrivate;
    const FBwMergeRules& Rules = Work.Rules;
    const FBwTowerSpec& Leader = Work.Leader.Spec;
    const FBwTowerSpec& Feeder = Work.Feeder.Spec;
    const FBwTowerStats& L = Work.L;
    const FBwTowerStats& F = Work.F;
    FBwTowerStats& W = Work.W;
    if (Work.bSharedPrimary && Work.SharedPrimary == EBwTrait::Summon)
    {
        W.SummonInterval = CombineIntervals(L.SummonInterval, F.SummonInterval, Rules.MegaBaseShare);
    }
    if (Work.bSharedPrimary && Work.SharedPrimary == EBwTrait::Eat)
    {
        W.EatCount = AddCounts(L.EatCount, F.EatCount);
        W.EatDamagePerSecond = std::min(L.EatDamagePerSecond, F.EatDamagePerSecond) * Rules.MegaBaseShare +
                               std::max(L.EatDamagePerSecond, F.EatDamagePerSecond);
    }
    // A Gourmand that swallows a shooter chews as hard as the shooter shot.
    if (Leader.Look == EBwTowerRole::Gourmand && Has(Leader, EBwTrait::Eat) && !Has(Feeder, EBwTrait::Eat) &&
        Work.FeederDelivers() && F.Damage > 0.0f)
    {
        // The feeder's damage per second over all its shots, with a shot count below 1 taken as 1.
        // Two shots of 10 every 0.5 seconds make 40; averaged with a chew of 20 at a Gain of 1
        // that is 30.
        const float Shot =
            static_cast<float>(std::max(1, F.ShotCount)) * F.Damage / std::max(F.FireInterval, TinyInterval);
        const float Chew = (Shot * 0.5f + L.EatDamagePerSecond * 0.5f) * Work.Gain;
        // The swallowed shooter can only raise the chewing damage, never lower it.
        W.EatDamagePerSecond = std::max(W.EatDamagePerSecond, Chew);
    }

    const bool bEater = Work.Spec.HasTrait(EBwTrait::Eat) && (Has(Leader, EBwTrait::Eat) || Has(Feeder, EBwTrait::Eat));
    const int32 PoisonMouths = PoisonTerm(Feeder, F, EBwTrait::Eat) + PoisonTerm(Leader, L, EBwTrait::Eat);
    if (bEater && Work.Spec.HasTrait(EBwTrait::Poison))
    {
        W.EatCount = AddCounts(W.EatCount, PoisonMouths);
    }
    const bool bSummoner =
        Work.Spec.HasTrait(EBwTrait::Summon) && (Has(Leader, EBwTrait::Summon) || Has(Feeder, EBwTrait::Summon));
    if (Rules.bSummonTraitsRide && bSummoner && Work.Spec.HasTrait(EBwTrait::Poison))
    {
        W.SummonMaxCount = AddCounts(W.SummonMaxCount,
                                     PoisonTerm(Feeder, F, EBwTrait::Summon) + PoisonTerm(Leader, L, EBwTrait::Summon));
    }
    if (Rules.bEaterRopes && bEater)
    {
        const FBwEaterRopeContext Context{&Work.Spec, Work.Spec.HasTrait(EBwTrait::Chain),
                                          Work.Spec.HasTrait(EBwTrait::Pierce), &Rules};
        int32 Ropes = AddCounts(SplashRopes(Work, Leader, L), SplashRopes(Work, Feeder, F));
        Ropes = AddCounts(Ropes, BwCountEaterRopes(Context, Leader, L));
        Ropes = AddCounts(Ropes, BwCountEaterRopes(Context, Feeder, F));
        // Each poison mouth multiplies the ropes, with 1 as the least factor: 3 ropes and 2 poison
        // mouths add 6. The count may pass the mouth cap here, which BwFinishMergedStats applies
        // later.
        W.EatCount = AddCounts(W.EatCount, MultiplyCounts(Ropes, std::max(1, PoisonMouths)));
    }
}

// Needs a non-null Work.Base.
void BwRebuildMegaBase(FBwMergeWork& Work)
{
    const FBwLevelledTower& Base = *Work.Base;
    // The top tier is one above the number of upgrades: three upgrades mean tier 4.
    FBwTowerStats Rebuilt = Base.Spec.GetStatsAtTier(static_cast<int32>(Base.Spec.Upgrades.size()) + 1);
    if (Base.Spec.ValueShort > 0.0f && Work.Levels)
    {
        BwGrowStatsByValueLevels(Rebuilt, Base.Spec, Base.Spec.ValueShort, *Work.Levels);
    }
    for (size_t Place = 0; Place < Work.Spec.Traits.size() && Place < Work.Snapshots.size(); ++Place)
    {
        FBwTowerTrait& Entry = Work.Spec.Traits[Place];
        if (Base.Spec.HasTrait(Entry.Trait))
        {
            const FBwTraitKeyNumbers Full = BwTraitFullNumbers(Entry.Trait, Base, Rebuilt, Work.Rules);
            Entry.Full.assign(Full.Values, Full.Values + Full.Num);
            // The snapshot is taken again from the rebuilt numbers, so that BwFollowTraitChanges
            // doesn't read the switch to the base's numbers as a change to the trait.
            Work.Snapshots[Place] = BwReadTraitKeyNumbers(Entry.Trait, Rebuilt);
            continue;
        }
        // The base lacks this trait, so its merged numbers are carried over from W, and its
        // earlier snapshot stays valid.
        BwSetTraitKeyNumbers(Entry.Trait, Rebuilt, BwReadTraitKeyNumbers(Entry.Trait, Work.W).AsSpan());
        BwCopyTraitCompanions(Entry.Trait, Rebuilt, Work.W);
    }
    // Comes after the loop, which still reads the merged numbers from W. Whatever the loop didn't
    // carry over is dropped here.
    Work.W = Rebuilt;
}

void BwFinishMergedStats(FBwMergeWork& Work)
{
    using namespace BwMergedAttackPrivate;
    Work.W.EatCount = std::min(Work.W.EatCount, 6);
    FBwTowerSpec& Spec = Work.Spec;
    // The cap above has to come before this copy. From here on changes go to Stats, and Work.W no
    // longer matches the spec.
    Spec.Stats = Work.W;
    FBwTowerStats& Stats = Spec.Stats;
    if (Spec.HasTrait(EBwTrait::Summon))
    {
        Spec.Delivery = EBwDelivery::None;
        if (Work.Rules.bSummonKeepsPartnerHit)
        {
            const auto Hit = [](const FBwTowerSpec& Part, const FBwTowerStats& PartStats)
            {
                const bool bShoots = !Has(Part, EBwTrait::Summon) && Part.Delivery != EBwDelivery::None;
                return bShoots ? static_cast<float>(std::max(1, PartStats.ShotCount)) * PartStats.Damage : 0.0f;
            };
            const float Best = std::max(Hit(Work.Leader.Spec, Work.L), Hit(Work.Feeder.Spec, Work.F));
            if (Best > 0.0f)
            {
                // Averages the summons' health with the stronger partner's hit and scales it by
                // Gain, never going below the present health: health 40, a hit of 80 and a Gain of
                // 1.1 give 66.
                Stats.SummonHealth = std::max(Stats.SummonHealth, Work.Gain * (Stats.SummonHealth + Best) * 0.5f);
            }
        }
    }
    // A mega merge keeps the burn stacks and sunder time it got from the rebuild.
    if (Work.bMega)
    {
        return;
    }
    Stats.BurnStacksPerHit = BurnStacksPerHit(Work);
    if (Spec.HasTrait(EBwTrait::Sunder))
    {
        const float FromL = Has(Work.Leader.Spec, EBwTrait::Sunder) ? Work.L.SunderDuration : 0.0f;
        const float FromF = Has(Work.Feeder.Spec, EBwTrait::Sunder) ? Work.F.SunderDuration : 0.0f;
        // The longer time counts and the merge adds its bonus: 3 and 5 seconds with a bonus of 1
        // give 6. A part without Sunder counts as 0.
        Stats.SunderDuration = std::max(FromL, FromF) + Work.Rules.SunderSecondsPerMerge;
    }
}
