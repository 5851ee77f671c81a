/*
 * Builds the spec of a merged tower from a leader and a feeder. BwMergeTowerSpecs sets up one
 * FBwMergeWork and hands it from step to step; later steps read what earlier ones left in it, so
 * their order matters. WeighMega picks the base that SetValueFields needs, the traits are placed
 * before the mega rank and the hats ask for the new primary trait, and the numbers are bounded
 * before the name is made. The functions at the end serve other callers as well: a tower's parts,
 * its lineage, growth by value levels and the bonus from weights.
 */
#include "TowerNumbers/BwMergeTowerSpecs.h"

#include "Rules/BwLevelRules.h"
#include "Rules/BwMergeRules.h"
#include "Rules/BwMoneyRounding.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "Text/Text.h"
#include "TowerNumbers/BwAddUpMerge.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "TowerNumbers/BwMergeIntoLevelled.h"
#include "TowerNumbers/BwMergeWork.h"
#include "TowerNumbers/BwMergedName.h"
#include "UObject/Property.h"
#include "UObject/ScriptStruct.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace BwMergeTowerSpecsPrivate
{
// No number a merge writes goes past this, so that a saved spec never holds an infinity.
constexpr float NumberLimit = 1e30f;

float Bounded(const float Value)
{
    return BwFloatFigure(Value);
}

// Every float of the stats within the limits, NaN as 0.
void BoundStats(FBwTowerStats& Stats)
{
    // Goes through the reflected properties, so a new float property of the stats is bounded
    // without a change here.
    for (const FProperty* const Property : StaticStruct<FBwTowerStats>()->GetProperties())
    {
        if (Property->GetKind() == EPropertyKind::Float)
        {
            float* const Value = static_cast<float*>(Property->ContainerPtrToValuePtr(&Stats));
            *Value = Bounded(*Value);
        }
    }
}

// Run once after the steps that write numbers, so those steps needn't each guard against NaN or
// infinity.
void BoundSpec(FBwTowerSpec& Spec)
{
    BoundStats(Spec.Stats);
    for (FBwTowerTrait& Entry : Spec.Traits)
    {
        std::transform(Entry.Full.begin(), Entry.Full.end(), Entry.Full.begin(), Bounded);
    }
    Spec.ValueLevels = Bounded(Spec.ValueLevels);
    Spec.ValueShort = Bounded(Spec.ValueShort);
}

// A double as a float within the limits (NaN stays NaN for BoundSpec to clear): a cast out of range is undefined.
float Narrow(const double Value)
{
    if (std::isnan(Value))
    {
        return static_cast<float>(Value);
    }
    return static_cast<float>(std::clamp(Value, -static_cast<double>(NumberLimit), static_cast<double>(NumberLimit)));
}

// LevelCostBase when set, else the total cost.
int64 BaseValue(const FBwTowerSpec& Spec)
{
    return Spec.LevelCostBase > 0 ? Spec.LevelCostBase : Spec.GetTotalCost();
}

// The gold a side is worth: its value levels' worth when merging recorded some, else its cost.
double Worth(const FBwLevelledTower& Tower, const FBwLevelRules& Levels)
{
    // Written as a negation so that NaN also falls back to the cost.
    if (!(Tower.Spec.ValueLevels > 0.0f))
    {
        return static_cast<double>(Tower.Cost);
    }
    // Levels gained beyond the upgrade tiers: level 6 with 3 upgrades gives 6 - 3 - 1 = 2, which
    // are added to the value levels. A tower still within its tiers would come out negative and
    // counts as 0.
    const double Past = static_cast<double>(Tower.Level) - static_cast<double>(Tower.Spec.Upgrades.size()) - 1.0;
    return Tower.Spec.GetWorthAt(std::max(0.0, Past) + static_cast<double>(Tower.Spec.ValueLevels), Levels);
}

// The mega-by-value rule: which part is the base, their combined worth, and whether that makes a mega merge.
void WeighMega(FBwMergeWork& Work)
{
    const FBwMergeRules& Rules = Work.Rules;
    const bool bFights = Work.Leader.Spec.IsFighter() || Work.Feeder.Spec.IsFighter();
    // Returning here leaves the base unset, which SetValueFields takes as nothing to do. It also
    // keeps the missing level rules from being dereferenced below.
    if (!Work.bSharedPrimary || !Work.Levels || !Rules.bMegaByValue || !bFights)
    {
        return;
    }
    // High is the leader's worth and Low the feeder's, whichever is larger; the min and max below
    // sort them.
    const double High = Worth(Work.Leader, *Work.Levels);
    const double Low = Worth(Work.Feeder, *Work.Levels);
    // On equal worth the leader is the base.
    Work.Base = High >= Low ? &Work.Leader : &Work.Feeder;
    const FBwLevelledTower& Lesser = Work.Base == &Work.Leader ? Work.Feeder : Work.Leader;
    const double Share = BwMergeWeightBonus(Rules, Work.Base->Weight, Lesser.Weight);
    // The bonus goes on the smaller worth only. Worths of 1000 and 400 with a share of 0.5 combine
    // to 1.5 * 400 + 1000 = 1600, a mega merge if the base value is 1600 or less. With bEqualWorth
    // the merge is mega whatever the sum.
    Work.CombinedWorth = (1.0 + Share) * std::min(High, Low) + std::max(High, Low);
    Work.bMega = Work.CombinedWorth >= static_cast<double>(BaseValue(Work.Base->Spec)) || Rules.bEqualWorth;
}

void SetIdentity(FBwMergeWork& Work)
{
    const FBwTowerSpec& Leader = Work.Leader.Spec;
    const FBwTowerSpec& Feeder = Work.Feeder.Spec;
    FBwTowerSpec& Spec = Work.Spec;
    // One above the higher side: generations 2 and 0 give 3.
    Spec.Generation = BwSaturatingAdd32(std::max(Leader.Generation, Feeder.Generation), 1);
    Spec.Recipe = Leader.GetRoles();
    const TArray<EBwTowerRole> FeederRoles = Feeder.GetRoles();
    Spec.Recipe.insert(Spec.Recipe.end(), FeederRoles.begin(), FeederRoles.end());

    TArray<FBwMergedPart> LeaderParts;
    TArray<FBwMergedPart> FeederParts;
    // The parts are kept only when both sides can name theirs. Otherwise the recipe is filled
    // without matching parts, and BwGetMergedParts will return false for the merged tower as well.
    if (BwGetMergedParts(Work.Leader, LeaderParts) && BwGetMergedParts(Work.Feeder, FeederParts))
    {
        Spec.MergedParts = std::move(LeaderParts);
        Spec.MergedParts.insert(Spec.MergedParts.end(), FeederParts.begin(), FeederParts.end());
    }

    Spec.Look = Leader.Look;
    Spec.SecondaryLook = Feeder.Look;
    Spec.bHasSecondaryLook = Leader.Look != Feeder.Look;
    // The feeder's delivery is used only when the leader has none, and a Gourmand leader ends up
    // without any.
    Spec.Delivery = Leader.Delivery != EBwDelivery::None ? Leader.Delivery : Feeder.Delivery;
    if (Leader.Look == EBwTowerRole::Gourmand)
    {
        Spec.Delivery = EBwDelivery::None;
    }
    Spec.DefaultTargeting = Leader.DefaultTargeting;
    Spec.FootprintRadius = Leader.FootprintRadius;
    Spec.Cost = BwSaturatingAdd(Work.Leader.Cost, Work.Feeder.Cost);
    // The gain shrinks with the generation, so it needs the new one set above: a merge bonus of
    // 0.3 gives 1.3 at generation 1 and 1.1 at generation 3.
    Work.Gain = 1.0f + Work.Rules.MergeBonus / static_cast<float>(Spec.Generation);
}

// The level power of the combined worth over the base: negative when an equal-worth merge falls short.
double MegaLevels(const FBwMergeWork& Work)
{
    const FBwLevelRules& Levels = *Work.Levels;
    const FBwTowerSpec& Base = Work.Base->Spec;
    const double U = Work.CombinedWorth;
    return Work.Rules.bEqualWorth ? Base.LevelsForGold(U, Levels) : Base.GetWeightBonus(U, Levels);
}

void SetValueFields(FBwMergeWork& Work)
{
    if (!Work.Base)
    {
        return;
    }
    const FBwTowerSpec& Base = Work.Base->Spec;
    FBwTowerSpec& Spec = Work.Spec;
    // Carried over even when the merge isn't mega, so that later merges measure against the same
    // base value.
    Spec.LevelCostBase = BaseValue(Base);
    if (!Work.bMega)
    {
        return;
    }
    BwRebuildMegaBase(Work);
    const double Levels = MegaLevels(Work);
    Spec.ValueLevels = Narrow(std::max(Levels, 0.0));
    // A shortfall is kept apart, since ValueLevels never goes below 0: Levels of -2 store 0 value
    // levels and 2 short, and the working stats shrink by those two levels right here.
    if (Levels < 0.0)
    {
        Spec.ValueShort = Narrow(-Levels);
        BwGrowStatsByValueLevels(Work.W, Spec, Levels, *Work.Levels);
    }
    // Capped before the cast so that adding 1 can't overflow. A base with 3 upgrades gives 4
    // tiers; one without upgrades passes on the tiers it had recorded.
    const int32 Tiers = static_cast<int32>(std::min<size_t>(Base.Upgrades.size(), 0x7ffffffe)) + 1;
    Spec.ValueTiers = Tiers > 1 ? Tiers : Base.ValueTiers;
    // The base's own mastery counts only with both a node and modifiers; else the one it recorded
    // earlier is passed on.
    const bool bOwnMastery = !Base.Mastery.SkillNode.IsNone() && !Base.Mastery.Modifiers.empty();
    Spec.ValueMastery = bOwnMastery ? Base.Mastery.SkillNode : Base.ValueMastery;
}

void AddUp(FBwMergeWork& Work)
{
    if (!Work.Rules.bMergesAddUp || Work.bMega)
    {
        return;
    }
    bool bFollowPlace = false;
    uint8 Mask = BwDamageNumber::All;
    // The follow-place flag and the mask start at defaults and go on to BwScaleDamageNumbers
    // together with the scale, so the call has to come before they are read.
    const float Scale = BwAddUpScale(Work.Leader.Spec, Work.Leader.Stats, Work.Leader.Cost, Work.Feeder.Spec,
                                     Work.Feeder.Stats, Work.Feeder.Cost, Work.Spec, Work.Rules, bFollowPlace, Mask);
    // A scale this close to 1 is treated as no change.
    if (std::fabs(Scale - 1.0f) > 0.0001f)
    {
        BwScaleDamageNumbers(Work.Spec.Stats, Work.Spec, Scale, bFollowPlace ? &Work.Rules : nullptr, Mask);
    }
}

void SetLineage(FBwMergeWork& Work)
{
    TArray<EBwTrait> Lineage = BwGetLineage(Work.Leader.Spec);
    // The leader's traits keep their order and the feeder adds only new ones: Crit and Splash with
    // Splash and FrostNova give Crit, Splash, FrostNova.
    for (const EBwTrait Trait : BwGetLineage(Work.Feeder.Spec))
    {
        if (std::find(Lineage.begin(), Lineage.end(), Trait) == Lineage.end())
        {
            Lineage.push_back(Trait);
        }
    }
    Work.Spec.Lineage = std::move(Lineage);
}

void SetMegaRank(FBwMergeWork& Work)
{
    const FBwTowerSpec& Leader = Work.Leader.Spec;
    const FBwTowerSpec& Feeder = Work.Feeder.Spec;
    if (Work.bSharedPrimary)
    {
        // One above the higher rank, so ranks 2 and 5 give 6.
        Work.Spec.MegaRank = BwSaturatingAdd32(std::max(Leader.MegaRank, Feeder.MegaRank), 1);
        return;
    }
    const TOptional<EBwTrait> Primary = Work.Spec.GetPrimaryTrait();
    // Without a shared primary the rank follows the side whose primary trait the merged tower
    // kept, the leader asked first; a primary from neither side starts at 0.
    Work.Spec.MegaRank = Primary == Leader.GetPrimaryTrait()   ? Leader.MegaRank
                         : Primary == Feeder.GetPrimaryTrait() ? Feeder.MegaRank
                                                               : 0;
}

void SetHats(FBwMergeWork& Work)
{
    const FBwTowerSpec& Leader = Work.Leader.Spec;
    const FBwTowerSpec& Feeder = Work.Feeder.Spec;
    TArray<FBwHatLayer>& Hats = Work.Spec.Hats;
    Hats = Leader.Hats;
    // The order is the leader's layers, the feeder's layers, the feeder itself and last the crown.
    Hats.insert(Hats.end(), Feeder.Hats.begin(), Feeder.Hats.end());
    FBwHatLayer Fed;
    Fed.Look = Feeder.Look;
    const TOptional<EBwTrait> FeederPrimary = Feeder.GetPrimaryTrait();
    // A feeder without a primary trait shows its first trait, and one without traits gets Crit so
    // that the layer still has a value.
    Fed.Trait = FeederPrimary ? *FeederPrimary : !Feeder.Traits.empty() ? Feeder.Traits[0].Trait : EBwTrait::Crit;
    Hats.push_back(Fed);
    const TOptional<EBwTrait> Primary = Work.Spec.GetPrimaryTrait();
    if (Work.bSharedPrimary && Primary)
    {
        FBwHatLayer Crown;
        Crown.Look = Leader.Look;
        Crown.Trait = *Primary;
        // Reads the new rank, so SetMegaRank has to run first.
        Crown.CrownRank = Work.Spec.MegaRank;
        Hats.push_back(Crown);
    }
}

void TakeMastery(FBwMergeWork& Work, const FBwLevelledTower& Tower, const FBwTowerMastery& Mastery)
{
    const bool bPassed = Work.bMega || Tower.Level < Mastery.Level;
    if (Mastery.SkillNode.IsNone() || Mastery.Modifiers.empty() || !bPassed)
    {
        return;
    }
    TArray<FBwMergedMastery>& Masteries = Work.Spec.MergedMasteries;
    // A node is listed once and the first entry stays. SetMasteries goes through the leader before
    // the feeder, and a tower's own mastery before its merged ones, so the leader's entry wins.
    const bool bPresent =
        std::any_of(Masteries.begin(), Masteries.end(),
                    [&Mastery](const FBwMergedMastery& Entry) { return Entry.Mastery.SkillNode == Mastery.SkillNode; });
    if (!bPresent)
    {
        FBwMergedMastery Merged;
        Merged.Mastery = Mastery;
        Masteries.push_back(std::move(Merged));
    }
}

void SetMasteries(FBwMergeWork& Work)
{
    for (const FBwLevelledTower* const Tower : {&Work.Leader, &Work.Feeder})
    {
        TakeMastery(Work, *Tower, Tower->Spec.Mastery);
        for (const FBwMergedMastery& Merged : Tower->Spec.MergedMasteries)
        {
            TakeMastery(Work, *Tower, Merged.Mastery);
        }
    }
}
} // namespace BwMergeTowerSpecsPrivate

FBwMergeWork::FBwMergeWork(const FBwLevelledTower& InLeader, const FBwLevelledTower& InFeeder,
                           const FBwMergeRules& InRules, const FBwLevelRules* const InLevels)
    : Leader(InLeader), Feeder(InFeeder), Rules(InRules), Levels(InLevels)
{
}

bool FBwMergeWork::LeaderDelivers() const
{
    return Leader.Spec.Delivery != EBwDelivery::None;
}

bool FBwMergeWork::FeederDelivers() const
{
    return Feeder.Spec.Delivery != EBwDelivery::None;
}

FBwTowerSpec BwMergeTowerSpecs(const FBwLevelledTower& Leader, const FBwLevelledTower& Feeder,
                               const FBwMergeRules& Rules, const FBwNamingRules* const ThemeNaming,
                               const FBwLevelRules* const Levels)
{
    using namespace BwMergeTowerSpecsPrivate;
    FBwMergeWork Work(Leader, Feeder, Rules, Levels);
    // Both sides enter with their input stats, so branch attack numbers count in the merge and not
    // just the plain stats.
    Work.L = BwMergeInputStats(Leader);
    Work.F = BwMergeInputStats(Feeder);
    Work.bSharedPrimary = Leader.Spec.HasSamePrimaryTrait(Feeder.Spec);
    if (Work.bSharedPrimary)
    {
        Work.SharedPrimary = *Leader.Spec.GetPrimaryTrait();
    }
    WeighMega(Work);
    SetIdentity(Work);
    BwPlaceMergedTraits(Work);
    BwMergeAttackNumbers(Work);
    BwApplySpecialMergeRules(Work);
    SetValueFields(Work);
    BwFinishMergedStats(Work);
    BwFollowTraitChanges(Work);
    AddUp(Work);
    SetLineage(Work);
    SetMegaRank(Work);
    SetHats(Work);
    SetMasteries(Work);
    // Has to follow the last step that changes numbers; whatever is written after it would go
    // unbounded into the spec.
    BoundSpec(Work.Spec);
    Work.Spec.DisplayName = FText::FromString(BwMakeMergedName(Work.Spec, Rules.Naming, ThemeNaming));
    // The spec is a member, so without the move it would be copied.
    return std::move(Work.Spec);
}

bool BwGetMergedParts(const FBwLevelledTower& Tower, TArray<FBwMergedPart>& OutParts)
{
    OutParts.clear();
    const FBwTowerSpec& Spec = Tower.Spec;
    if (!Spec.Recipe.empty())
    {
        // A recipe whose parts don't match it in number can't be taken apart: the result is false
        // and an empty list.
        if (Spec.MergedParts.size() != Spec.Recipe.size())
        {
            return false;
        }
        OutParts = Spec.MergedParts;
        return true;
    }
    // A tower without a recipe is its own single part, with its whole cost as spent.
    FBwMergedPart Part;
    Part.Role = Spec.Look;
    Part.Level = Tower.Level;
    Part.Branch = Spec.ChosenBranch;
    Part.Spent = Tower.Cost;
    OutParts.push_back(Part);
    return true;
}

TArray<EBwTrait> BwGetLineage(const FBwTowerSpec& Spec)
{
    // A merged tower keeps its recorded lineage, including traits it no longer has; else the
    // lineage is its present traits, each once.
    if (!Spec.Lineage.empty())
    {
        return Spec.Lineage;
    }
    TArray<EBwTrait> Lineage;
    for (const FBwTowerTrait& Entry : Spec.Traits)
    {
        if (std::find(Lineage.begin(), Lineage.end(), Entry.Trait) == Lineage.end())
        {
            Lineage.push_back(Entry.Trait);
        }
    }
    return Lineage;
}

void BwGrowStatsByValueLevels(FBwTowerStats& Stats, const FBwTowerSpec& Spec, const double Levels,
                              const FBwLevelRules& LevelRules)
{
    const double Growth = LevelRules.DamageGrowth;
    // Growth compounds and works both ways: at 0.1, two levels take 100 to 121, and minus two take
    // it to about 82.6.
    Stats.Damage = BwMergeTowerSpecsPrivate::Narrow(Stats.Damage * std::pow(1.0 + Growth, Levels));
    for (const FBwTowerTrait& Entry : Spec.Traits)
    {
        uint8 Bit = 0;
        float* const Number = BwDamageNumberOf(Stats, Entry.Trait, Bit);
        // Traits without a damage number are left alone.
        if (!Number)
        {
            continue;
        }
        const double Boost = Entry.Tier == EBwTraitTier::Primary     ? LevelRules.PrimaryBoost
                             : Entry.Tier == EBwTraitTier::Secondary ? LevelRules.SecondaryBoost
                                                                     : LevelRules.TertiaryBoost;
        // Trait numbers grow in proportion to their tier's boost. With boosts of 0.2 for primary
        // and 0.1 for secondary, a secondary trait has a share of 0.5 and grows by 1.05 a level
        // where a primary grows by 1.1. A primary boost of 0 would divide by zero, so the share is
        // 0 and the numbers stay as they are.
        const double Share = LevelRules.PrimaryBoost > 0.0f ? Boost / LevelRules.PrimaryBoost : 0.0;
        *Number = BwMergeTowerSpecsPrivate::Narrow(*Number * std::pow(1.0 + Share * Growth, Levels));
    }
}

double BwMergeWeightBonus(const FBwMergeRules& Rules, const int32 BaseWeight, const int32 LesserWeight)
{
    const double Bonus = Rules.bEqualWorth ? Rules.EqualWorthBonus : Rules.MegaValueBonus;
    // Subtracted in 64 bits so that extreme weights can't overflow. A heavier lesser tower raises
    // the bonus and a heavier base lowers it: with a bonus of 0.5 and a step of 0.1, weights 3
    // against a base of 1 give 0.7, and the other way round 0.3.
    const double Share = static_cast<double>(int64(LesserWeight) - int64(BaseWeight)) * Rules.WeightGoldStep + Bonus;
    // The result stays between 0 and the larger of the cap and the bonus, so a heavy base can't
    // make the lesser tower count for less than its own worth.
    return std::max(std::min(Share, std::max(static_cast<double>(Rules.WeightMaxBonus), Bonus)), 0.0);
}
