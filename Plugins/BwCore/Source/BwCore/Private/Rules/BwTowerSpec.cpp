/*
 * Answers questions about a tower spec without changing it: its numbers and price at a level, what
 * a way turns it into, how strongly its traits count and how it fights. Prices and worth share one
 * growth curve, so LevelCostOf, GetWorthAt and LevelsForGold have to change together. Trait
 * strength depends on both a trait's tier and its place in the list, which makes the order of
 * Traits part of the data. The stack, combust and crowd estimates take the stats as an argument
 * and build on the attack rate where time matters. Sums of money saturate instead of wrapping.
 */
#include "Rules/BwTowerSpec.h"

#include "Math/MathUtility.h"
#include "Rules/BwFusionRules.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwLevelRules.h"
#include "Rules/BwMergeRules.h"
#include "Rules/BwMoneyRounding.h"
#include "Rules/BwStatsByName.h"
#include "Rules/BwTowerKinds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace BwTowerSpecPrivate
{
// Level costs stop here, so that a sum of a few of them still fits in int64.
constexpr int64 MaxLevelCost = (int64(1) << 62) - 1;

// Growth at or below this counts as none: the worth formulas switch to their linear form.
constexpr double FlatGrowth = 1.0001;

const FBwMergeRules& GetMergeRules(const UBwGameRules* const Rules)
{
    return BwGetRulesOrDefaults(Rules).Merge;
}

const FBwLevelRules& GetLevelRules(const UBwGameRules* const Rules)
{
    return BwGetRulesOrDefaults(Rules).Levels;
}

// The index found here also serves as the trait's place for the falloff, so if a trait were listed
// twice, its first entry would decide.
int32 FindTraitIndex(const TArray<FBwTowerTrait>& Traits, const EBwTrait Trait)
{
    for (int32 Index = 0; Index < static_cast<int32>(Traits.size()); ++Index)
    {
        if (Traits[Index].Trait == Trait)
        {
            return Index;
        }
    }
    return INDEX_NONE;
}

// Traits from the fourth place on weaken by the falloff for each place past the third.
float GetPlaceFalloff(const int32 Index, const FBwMergeRules& Merge)
{
    return Index >= 3 ? std::pow(Merge.ExtraTraitFalloff, static_cast<float>(Index - 2)) : 1.0f;
}

// The base value B of the worth formulas: LevelCostBase when set, else the total cost; at least 1.
double GetBaseValue(const FBwTowerSpec& Spec)
{
    const int64 Base = Spec.LevelCostBase >= 1 ? Spec.LevelCostBase : Spec.GetTotalCost();
    return static_cast<double>(std::max<int64>(Base, 1));
}

// Levels past the listed tiers, plus the worth that merging recorded.
double GetLevelPower(const FBwTowerSpec& Spec, const int32 Tier)
{
    // With two listed upgrades the list reaches level 3, so tier 5 counts 2 levels here and tier 3
    // or lower counts none. The sum is done in int64 so that extreme tiers don't overflow.
    const int64 PastList = std::max<int64>(int64(Tier) - (int64(Spec.Upgrades.size()) + 1), 0);
    return static_cast<double>(PastList) + std::max(static_cast<double>(Spec.ValueLevels), 0.0);
}

// A level count from a float: floor for the usual values, NaN counting 0 and the int32 range kept.
int32 WholeLevels(const float Value)
{
    if (!(Value > 0.0f))
    {
        return 0;
    }
    return FMath::FloorToInt32(Value);
}

// The stats that WithBranch leaves alone when it is asked to keep the main numbers.
bool IsMainNumber(const EBwStat Stat)
{
    return Stat == EBwStat::Damage || Stat == EBwStat::Range || Stat == EBwStat::FireInterval;
}

// For Add and Multiply the order of Value and Current is irrelevant, while Set ignores Current. An
// operation outside the enumeration multiplies.
float ApplyWayOp(const EBwWayOp Op, const float Value, const float Current)
{
    switch (Op)
    {
    case EBwWayOp::Add:
        return Value + Current;
    case EBwWayOp::Set:
        return Value;
    case EBwWayOp::Multiply:
    default:
        return Value * Current;
    }
}

// The price of the level after Tier with Listed upgrades listed, the cost of the one at an index from
// UpgradeCost: a listed upgrade's cost, past the list the rules' level pricing.
template <class FUpgradeCost>
int64 LevelCostOf(const FBwTowerSpec& Spec, const int32 Tier, const UBwGameRules* const Rules, const int64 Listed,
                  const FUpgradeCost& UpgradeCost)
{
    // -1 marks a tier that has no next level to buy, which keeps it apart from a listed upgrade
    // that costs 0.
    if (Tier < 1)
    {
        return -1;
    }
    if (Tier <= Listed)
    {
        return UpgradeCost(Tier - 1);
    }
    const FBwLevelRules& Levels = GetLevelRules(Rules);
    int64 Base = Spec.LevelCostBase;
    // Without a set base, the growth starts from all that the listed levels cost together: the
    // tower itself plus each upgrade that UpgradeCost reports, which for a way includes the way's
    // own.
    if (Base < 1)
    {
        Base = Spec.Cost;
        for (int64 Index = 0; Index < Listed; ++Index)
        {
            Base = BwSaturatingAdd(Base, UpgradeCost(Index));
        }
    }
    // The first level past the list has exponent 0 and so costs base times fraction. With base
    // 100, fraction 0.5, growth 2, two listed upgrades and no ValueLevels, tier 3 pays 50, tier 4
    // pays 100 and tier 5 pays 200. ValueLevels moves a merged tower further up the same curve.
    const double Exponent =
        static_cast<double>(int64(Tier) - (Listed + 1)) + std::max(static_cast<double>(Spec.ValueLevels), 0.0);
    const double Price = std::pow(static_cast<double>(Levels.CostGrowth), Exponent) *
                         static_cast<double>(std::max<int64>(Base, 1)) *
                         static_cast<double>(Levels.FirstLevelCostFraction);
    // The lower bound of 1 keeps levels past the list from being free, which the early stop in
    // GetCostToTier relies on.
    return std::clamp<int64>(BwRoundToInt64(Price), 1, MaxLevelCost);
}
} // namespace BwTowerSpecPrivate

const FBwTowerStats& FBwTowerSpec::GetStatsAtTier(const int32 Tier) const
{
    // Upgrade 0 holds the stats of tier 2, hence the offset of 2 below. With three upgrades, tier
    // 9 is capped to 4 and reads upgrade 2; tiers of 1 and less read the base stats.
    const int64 Capped = std::min<int64>(Tier, static_cast<int64>(Upgrades.size()) + 1);
    return Capped <= 1 ? Stats : Upgrades[static_cast<size_t>(Capped - 2)].Stats;
}

int32 FBwTowerSpec::GetShownLevel(const int32 Tier) const
{
    using namespace BwTowerSpecPrivate;
    // Folded tiers count only while ValueShort is not above 0. Tier 4 with ValueLevels 2.7 and
    // ValueTiers 3 shows 4 + 2 + 2 = 8, but 6 when ValueShort is positive.
    const int64 FoldedTiers = ValueShort <= 0.0f ? std::max(ValueTiers - 1, 0) : 0;
    const int64 Shown = int64(Tier) + WholeLevels(ValueLevels) + FoldedTiers;
    return static_cast<int32>(
        std::clamp<int64>(Shown, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
}

// Builds a copy with the way's traits, upgrades, stat changes and mastery put in, in that order:
// the changes must come after the upgrades are swapped, because they act on the final list. Parts
// the way leaves empty stay as they were. An invalid branch returns a plain copy whose
// ChosenBranch is untouched.
FBwTowerSpec FBwTowerSpec::WithBranch(const int32 Branch, const bool bKeepMainNumbers) const
{
    using namespace BwTowerSpecPrivate;
    FBwTowerSpec Copy = *this;
    if (Branch < 0 || Branch >= static_cast<int32>(Branches.size()) || BranchTier < 2)
    {
        return Copy;
    }
    const FBwTowerBranch& Way = Branches[static_cast<size_t>(Branch)];
    if (!Way.Traits.empty())
    {
        Copy.Traits = Way.Traits;
    }
    if (!Way.Upgrades.empty())
    {
        // Upgrade i raises the tower to level i + 2: those below the way's level stay.
        const size_t Kept = std::min(Copy.Upgrades.size(), static_cast<size_t>(BranchTier - 2));
        Copy.Upgrades.resize(Kept);
        Copy.Upgrades.insert(Copy.Upgrades.end(), Way.Upgrades.begin(), Way.Upgrades.end());
    }
    // Starts at the way's own level: with BranchTier 4 the first index is 2, which is level 4. The
    // base stats and lower upgrades are not touched, and tiers past the list inherit the changes
    // through the last upgrade.
    for (size_t Index = static_cast<size_t>(BranchTier - 2); Index < Copy.Upgrades.size(); ++Index)
    {
        const int64 Level = static_cast<int64>(Index) + 2;
        FBwTowerStats& UpgradeStats = Copy.Upgrades[Index].Stats;
        for (const FBwWayChange& Change : Way.Changes)
        {
            if (Level < Change.FromTier || (bKeepMainNumbers && IsMainNumber(Change.Stat)))
            {
                continue;
            }
            // Changes to the same stat build on each other in list order, since each reads what
            // the one before stored: adding 5 and then doubling turns 10 into 30, the reverse
            // order into 25.
            UpgradeStats.SetStat(Change.Stat, ApplyWayOp(Change.Op, Change.Value, UpgradeStats.GetStat(Change.Stat)));
        }
    }
    if (!Way.Mastery.SkillNode.IsNone() && !Way.Mastery.Modifiers.empty())
    {
        Copy.Mastery = Way.Mastery;
    }
    Copy.ChosenBranch = Branch;
    return Copy;
}

FBwTowerSpec FBwTowerSpec::AtTier(const int32 Tier, const int32 Branch) const
{
    // A spec that already has a way is returned as it is. Applying the way again would repeat its
    // Add and Multiply changes, as WithBranch itself doesn't check ChosenBranch.
    const bool bTakesWay = ChosenBranch == -1 && BranchTier > 1 && Tier >= BranchTier && Branch >= 0 &&
                           Branch < static_cast<int32>(Branches.size());
    return bTakesWay ? WithBranch(Branch) : *this;
}

int64 FBwTowerSpec::GetTotalCost() const
{
    int64 Total = Cost;
    for (const FBwTowerUpgrade& Upgrade : Upgrades)
    {
        Total = BwSaturatingAdd(Total, Upgrade.Cost);
    }
    return Total;
}

int64 FBwTowerSpec::GetLevelCost(const int32 Tier, const UBwGameRules* const Rules) const
{
    return BwTowerSpecPrivate::LevelCostOf(*this, Tier, Rules, static_cast<int64>(Upgrades.size()),
                                           [this](const int64 Index)
                                           { return Upgrades[static_cast<size_t>(Index)].Cost; });
}

// Prices a level as if the way were taken, without copying the whole spec. It has to list upgrades
// exactly as WithBranch does, or the price quoted beforehand would differ from the one after the
// choice.
int64 FBwTowerSpec::GetBranchLevelCost(const int32 Branch, const int32 Tier, const UBwGameRules* const Rules) const
{
    if (Branch < 0 || Branch >= static_cast<int32>(Branches.size()) || BranchTier < 2 ||
        Branches[static_cast<size_t>(Branch)].Upgrades.empty())
    {
        // The way changes no upgrade's cost.
        return GetLevelCost(Tier, Rules);
    }
    // As WithBranch lists them: the upgrades below the way's level, then the way's own.
    const TArray<FBwTowerUpgrade>& Way = Branches[static_cast<size_t>(Branch)].Upgrades;
    // With BranchTier 3 one upgrade is kept, so tier 1 pays the spec's first upgrade, tier 2 the
    // way's first, and tiers past both lists follow the growth curve.
    const int64 Kept = std::min(static_cast<int64>(Upgrades.size()), static_cast<int64>(BranchTier - 2));
    return BwTowerSpecPrivate::LevelCostOf(*this, Tier, Rules, Kept + static_cast<int64>(Way.size()),
                                           [this, &Way, Kept](const int64 Index) {
                                               return Index < Kept ? Upgrades[static_cast<size_t>(Index)].Cost
                                                                   : Way[static_cast<size_t>(Index - Kept)].Cost;
                                           });
}

// Sums the tower's cost and the price of each level below Tier, so tier 4 adds the prices of
// levels 1, 2 and 3. A tier of 1 or less gives the cost alone.
int64 FBwTowerSpec::GetCostToTier(const int32 Tier, const UBwGameRules* const Rules) const
{
    int64 Total = Cost;
    for (int32 Level = 1; Level < Tier; ++Level)
    {
        Total = BwSaturatingAdd(Total, GetLevelCost(Level, Rules));
        // Past the listed upgrades every level costs at least 1, so a sum at the limit stays there.
        if (Total == std::numeric_limits<int64>::max() && Level > static_cast<int32>(Upgrades.size()))
        {
            break;
        }
    }
    return Total;
}

// N counts from 1, so N = 1 reads the first upgrade. Past the list this gives -1, where
// GetLevelCost would go on with a calculated price.
int64 FBwTowerSpec::GetUpgradeCost(const int32 N) const
{
    if (N < 1 || N > static_cast<int32>(Upgrades.size()))
    {
        return -1;
    }
    return Upgrades[static_cast<size_t>(N - 1)].Cost;
}

double FBwTowerSpec::GetWorthAt(const double Power, const FBwLevelRules& Levels) const
{
    using namespace BwTowerSpecPrivate;
    const double P = std::max(Power, 0.0);
    const double F = Levels.FirstLevelCostFraction;
    const double G = Levels.CostGrowth;
    const double B = GetBaseValue(*this);
    if (G > FlatGrowth)
    {
        // The closed form of the base plus a growing series of level prices, which also accepts
        // fractional levels. With B 100, F 0.5, G 2 and P 3 it gives 50 * 7 + 100 = 450, the same
        // as 100 + 50 + 100 + 200. Growth near 1 would divide by almost 0, hence the linear form
        // below.
        return F * B * (std::pow(G, P) - 1.0) / (G - 1.0) + B;
    }
    return P * F * B + B;
}

double FBwTowerSpec::GetWeightBonus(const double Worth, const FBwLevelRules& Levels) const
{
    // Above the base the floor in LevelsForGold never bites, so the two agree there.
    return Worth <= BwTowerSpecPrivate::GetBaseValue(*this) ? 0.0 : LevelsForGold(Worth, Levels);
}

// The inverse of GetWorthAt: with B 100, F 0.5 and G 2, gold of 450 gives log(8) / log(2) = 3
// levels. Gold under the base gives a negative count, here -1 for 75, which GetWeightBonus turns
// into 0.
double FBwTowerSpec::LevelsForGold(const double Gold, const FBwLevelRules& Levels) const
{
    using namespace BwTowerSpecPrivate;
    // A tiny floor keeps the logarithm finite for gold far under the base.
    constexpr double SmallestGrowthTerm = 0.000001;
    const double F = Levels.FirstLevelCostFraction;
    const double G = Levels.CostGrowth;
    const double B = GetBaseValue(*this);
    if (G > FlatGrowth)
    {
        return std::log(std::max((G - 1.0) * (Gold - B) / (F * B) + 1.0, SmallestGrowthTerm)) / std::log(G);
    }
    return (Gold - B) / (F * B);
}

// The damage factor for putting extra worth into the tower: the worth is converted to levels and
// each level gained multiplies by 1 + DamageGrowth. On the curve with B 100, F 0.5 and G 2, a
// tower at power 1 is worth 150; 300 more makes 450, which is power 3, so 2 levels are gained and
// a growth of 0.1 gives 1.21.
float FBwTowerSpec::GetWorthGainFactor(const int32 Tier, const double ExtraWorth, const FBwLevelRules& Levels) const
{
    // Written as a negation so that NaN also counts as no extra worth.
    if (!(ExtraWorth > 0.0))
    {
        return 1.0f;
    }
    const double Power = BwTowerSpecPrivate::GetLevelPower(*this, Tier);
    const double Gained = GetWeightBonus(GetWorthAt(Power, Levels) + ExtraWorth, Levels) - Power;
    return static_cast<float>(std::pow(1.0 + static_cast<double>(Levels.DamageGrowth), Gained));
}

// Gives the primary trait that the spec would have after WithBranch, without building the copy. A
// way with traits replaces the whole list, so if none of them is primary the result is unset and
// the spec's own primary doesn't step in.
TOptional<EBwTrait> FBwTowerSpec::GetBranchPrimaryTrait(const int32 Branch) const
{
    const bool bWay = Branch >= 0 && Branch < static_cast<int32>(Branches.size()) && BranchTier >= 2 &&
                      !Branches[static_cast<size_t>(Branch)].Traits.empty();
    for (const FBwTowerTrait& Entry : bWay ? Branches[static_cast<size_t>(Branch)].Traits : Traits)
    {
        if (Entry.Tier == EBwTraitTier::Primary)
        {
            return Entry.Trait;
        }
    }
    return {};
}

TOptional<EBwTrait> FBwTowerSpec::GetPrimaryTrait() const
{
    for (const FBwTowerTrait& Entry : Traits)
    {
        if (Entry.Tier == EBwTraitTier::Primary)
        {
            return Entry.Trait;
        }
    }
    return {};
}

bool FBwTowerSpec::IsSupport() const
{
    const auto IsSupportTrait = [](const TOptional<EBwTrait> Trait)
    { return Trait && (*Trait == EBwTrait::Aura || *Trait == EBwTrait::Reach); };
    // A merged tower needs a support part in its recipe or a support trait as its primary; an Aura
    // picked up as a lesser trait isn't enough. An unmerged tower qualifies with either trait at
    // any tier.
    if (Generation > 0)
    {
        if (std::find(Recipe.begin(), Recipe.end(), EBwTowerRole::Support) != Recipe.end())
        {
            return true;
        }
        return IsSupportTrait(GetPrimaryTrait());
    }
    return HasTrait(EBwTrait::Aura) || HasTrait(EBwTrait::Reach);
}

bool FBwTowerSpec::HasSamePrimaryTrait(const FBwTowerSpec& Other) const
{
    const TOptional<EBwTrait> Mine = GetPrimaryTrait();
    const TOptional<EBwTrait> Theirs = Other.GetPrimaryTrait();
    // Two towers without a primary trait don't count as the same.
    return Mine && Theirs && *Mine == *Theirs;
}

bool FBwTowerSpec::IsFighter() const
{
    return Delivery != EBwDelivery::None || HasTrait(EBwTrait::Summon) || HasTrait(EBwTrait::Eat);
}

// Traits not listed here count as damaging, so a new trait that deals none has to be added to the
// list.
bool FBwTowerSpec::HasDamagePrimary() const
{
    const TOptional<EBwTrait> Primary = GetPrimaryTrait();
    if (!Primary)
    {
        return false;
    }
    using enum EBwTrait;
    switch (*Primary)
    {
    case Slow:
    case FrostNova:
    case Aura:
    case Income:
    case Reach:
    case Sunder:
    case Summon:
        return false;
    default:
        return true;
    }
}

// Has an attack that deals no damage by itself, with neither summons nor eating to make up for it.
bool FBwTowerSpec::IsStatusTower() const
{
    return Delivery != EBwDelivery::None && Stats.Damage <= 0.0f && !HasTrait(EBwTrait::Summon) &&
           !HasTrait(EBwTrait::Eat);
}

float FBwTowerSpec::GetTraitStrength(const EBwTrait Trait, const UBwGameRules* const Rules) const
{
    using namespace BwTowerSpecPrivate;
    const int32 Index = FindTraitIndex(Traits, Trait);
    if (Index == INDEX_NONE)
    {
        return 0.0f;
    }
    const FBwMergeRules& Merge = GetMergeRules(Rules);
    const EBwTraitTier Tier = Traits[Index].Tier;
    const float TierStrength = Tier == EBwTraitTier::Primary     ? 1.0f
                               : Tier == EBwTraitTier::Secondary ? Merge.SecondaryStrength
                                                                 : Merge.TertiaryStrength;
    // Tier and place multiply: a secondary trait at index 4, with SecondaryStrength 0.5 and a
    // falloff of 0.8, has 0.5 * 0.8 * 0.8 = 0.32.
    return TierStrength * GetPlaceFalloff(Index, Merge);
}

float FBwTowerSpec::GetSignatureTriggerStrength(const EBwTrait Trait, const UBwGameRules* const Rules) const
{
    using namespace BwTowerSpecPrivate;
    // Here null rules mean full strength. Only the place weakens a trigger; the trait's tier plays
    // no part, unlike in GetTraitStrength.
    if (!Rules || !Rules->Merge.bSignatureTriggersFollowPlace)
    {
        return 1.0f;
    }
    const int32 Index = FindTraitIndex(Traits, Trait);
    return Index == INDEX_NONE ? 1.0f : GetPlaceFalloff(Index, Rules->Merge);
}

float FBwTowerSpec::GetFusionTriggerStrength(const int32 Effect, const UBwGameRules* const Rules) const
{
    // The range check must come first, because BwTraitOfKind answers Crit for an unknown index and
    // the effect would then take on Crit's falloff.
    if (Effect < 0 || Effect >= BwFusionKind::Count)
    {
        return 1.0f;
    }
    return GetSignatureTriggerStrength(BwTraitOfKind(Effect), Rules);
}

TArray<FBwTowerTrait> FBwTowerSpec::GetSortedTraits() const
{
    // Sorts a copy, since reordering the spec's own list would move traits to other places and
    // change their falloff.
    TArray<FBwTowerTrait> Sorted = Traits;
    BwSortTraitsByTier(Sorted);
    return Sorted;
}

TArray<EBwTowerRole> FBwTowerSpec::GetRoles() const
{
    return Recipe.empty() ? TArray<EBwTowerRole>{Look} : Recipe;
}

TArray<std::pair<EBwTowerRole, int32>> FBwTowerSpec::CountPartsByRole() const
{
    TArray<std::pair<EBwTowerRole, int32>> Counts;
    // Counts are given only when the recipe and the recorded parts agree in number.
    if (Recipe.empty() || Recipe.size() != MergedParts.size())
    {
        return Counts;
    }
    for (const FBwMergedPart& Part : MergedParts)
    {
        const auto Found =
            std::find_if(Counts.begin(), Counts.end(), [&Part](const auto& Count) { return Count.first == Part.Role; });
        if (Found == Counts.end())
        {
            Counts.emplace_back(Part.Role, 1);
        }
        else
        {
            ++Found->second;
        }
    }
    // A single role leaves nothing to tell apart, so parts A, A, B give A 2 and B 1, while A, A
    // gives an empty list.
    if (Counts.size() < 2)
    {
        Counts.clear();
    }
    return Counts;
}

bool FBwTowerSpec::BoomerangLeads() const
{
    if (!HasTrait(EBwTrait::Boomerang))
    {
        return false;
    }
    const TOptional<EBwTrait> Primary = GetPrimaryTrait();
    if (!Primary)
    {
        return true;
    }
    switch (*Primary)
    {
    case EBwTrait::Splash:
    case EBwTrait::Chain:
    case EBwTrait::Burn:
    case EBwTrait::FrostNova:
    case EBwTrait::Crit:
    case EBwTrait::Poison:
    case EBwTrait::Pierce:
    case EBwTrait::Detonate:
        // That attack leads; the boomerang rides under it.
        return false;
    // Covers a primary Boomerang as well as primaries such as Slow or Income, which have no attack
    // in the list above.
    default:
        return true;
    }
}

bool FBwTowerSpec::HasEatingSummons(const UBwGameRules* const Rules) const
{
    return Rules && Rules->Merge.bEatingSummons && HasTrait(EBwTrait::Summon) && HasTrait(EBwTrait::Eat);
}

bool FBwTowerSpec::IsBranchPointAt(const int32 Tier) const
{
    // True on the level just before the choice: with BranchTier 4 that is tier 3. At least two
    // ways are needed here, though AtTier would accept a single one.
    return ChosenBranch == -1 && BranchTier >= 2 && Branches.size() >= 2 && BranchTier == Tier + 1;
}

bool FBwTowerSpec::HasSameBranches(const FBwTowerSpec& Other) const
{
    if (Branches.size() != Other.Branches.size())
    {
        return false;
    }
    // Names are compared position by position, so the same ways in another order don't match; a
    // branch is chosen by its index.
    for (size_t Index = 0; Index < Branches.size(); ++Index)
    {
        if (!Branches[Index].Name.EqualTo(Other.Branches[Index].Name))
        {
            return false;
        }
    }
    return true;
}

float FBwTowerSpec::GetMasteryModifierAmount(const FBwMergedMastery& Merged, const FBwStatModifier& Modifier,
                                             const UBwGameRules* const Rules, const float DefaultRankScale) const
{
    const TOptional<EBwTrait> Trait = BwTraitOfStat(Modifier.Stat);
    if (Trait && !HasTrait(*Trait))
    {
        return 0.0f;
    }
    // A modifier that doesn't scale with rank skips the trait weight too.
    if (!Modifier.bScalesWithRank)
    {
        return Modifier.Amount;
    }
    // The spec's own kind of mastery keeps its full weight; another kind's weighs by the trait it speaks of.
    const bool bFullWeight = !Trait || ValueMastery == Merged.Mastery.SkillNode;
    const float Weight = bFullWeight ? 1.0f : GetTraitStrength(*Trait, Rules);
    const float RankScale = Merged.RankScale > 0.0f ? Merged.RankScale : DefaultRankScale;
    // An amount of 0.2 for a trait of strength 0.5 at rank scale 3 gives 0.3; for the spec's own
    // kind of mastery it gives 0.6.
    return Modifier.Amount * Weight * RankScale;
}

float FBwTowerSpec::GetBurnStacksHeld(const FBwTowerStats& InStats, const float RateScale,
                                      const UBwGameRules* const Rules) const
{
    if (!HasTrait(EBwTrait::Burn))
    {
        return 0.0f;
    }
    if (Delivery == EBwDelivery::None && !HasTrait(EBwTrait::Summon))
    {
        return 0.0f;
    }
    // The ramp counts whenever the tower has one: stacks are what a warmed-up tower keeps.
    const float Rate = GetFlooredAttackRate(InStats, RateScale, Rules, true);
    const int32 MaxStacks = std::max(InStats.BurnMaxStacks, 1);
    if (InStats.BurnDuration > 1.0f / std::max(Rate, 0.0001f))
    {
        // Stacks are renewed before they run out.
        return static_cast<float>(MaxStacks);
    }
    const int32 PerHit = std::max(std::min(InStats.BurnStacksPerHit, MaxStacks), 1);
    // The burn runs out between hits, so this is an average over time: 2 stacks per hit lasting
    // 0.4 seconds at 2 hits a second give 1.6.
    return static_cast<float>(PerHit) * InStats.BurnDuration * Rate;
}

float FBwTowerSpec::GetPoisonStacksHeld(const FBwTowerStats& InStats, const float RateScale,
                                        const UBwGameRules* const Rules, const int32 Shots) const
{
    if (!HasTrait(EBwTrait::Poison))
    {
        return 0.0f;
    }
    if (Delivery == EBwDelivery::None && !HasTrait(EBwTrait::Summon))
    {
        return 0.0f;
    }
    const float DartRate =
        static_cast<float>(std::max(Shots, 1)) * GetFlooredAttackRate(InStats, RateScale, Rules, true);
    // Each shot counts as a dart of its own, so more shots renew the poison sooner. Two shots at 1
    // attack a second make 2 darts: poison of 0.4 seconds averages 0.8 stacks, and anything longer
    // than 0.5 seconds holds the full count.
    if (InStats.PoisonDuration <= 1.0f / std::max(DartRate, 0.0001f))
    {
        return InStats.PoisonDuration * DartRate;
    }
    return static_cast<float>(std::max(InStats.PoisonMaxStacks, 1));
}

float FBwTowerSpec::GetAttackRate(const FBwTowerStats& InStats, const float RateScale, const bool bWarm) const
{
    // A summoner without an attack of its own acts at the pace of its summons.
    const bool bSummoner = Delivery == EBwDelivery::None && HasTrait(EBwTrait::Summon);
    const float Interval = bSummoner ? std::max(InStats.SummonInterval, 0.05f) : InStats.FireInterval;
    const float Ramp = bWarm && HasTrait(EBwTrait::Ramp) ? InStats.RampMaxBonus : 0.0f;
    // An interval of 0.5 with a rate scale of 1.2 and a warm ramp bonus of 0.5 gives 1.5 * 1.2 /
    // 0.5 = 3.6 attacks a second.
    return (1.0f + Ramp) * RateScale / std::max(Interval, 0.0001f);
}

float FBwTowerSpec::GetFlooredAttackRate(const FBwTowerStats& InStats, const float RateScale,
                                         const UBwGameRules* const Rules, const bool bWarm) const
{
    const float Rate = GetAttackRate(InStats, RateScale, bWarm);
    const bool bSummoner = Delivery == EBwDelivery::None && HasTrait(EBwTrait::Summon);
    // The floor on the interval is a ceiling on the rate: 0.25 seconds allow at most 4 attacks a
    // second. Towers that act only through summons are exempt.
    if (!bSummoner && Rules && Rules->Tamed.bOn && Rules->Tamed.FireFloorSeconds > 0.0f)
    {
        return std::min(Rate, 1.0f / Rules->Tamed.FireFloorSeconds);
    }
    return Rate;
}

float FBwTowerSpec::GetCombustDamage(const FBwTowerStats& InStats, const float RateScale, const float PoisonAmp,
                                     const UBwGameRules* const Rules) const
{
    if (!HasTrait(EBwTrait::Burn) || !Rules || !Rules->bBurnPoisonCombust)
    {
        return 0.0f;
    }
    // Combustion needs the burn to be held at its full stacks, so a tower whose burn lapses
    // between hits gets nothing.
    if (GetBurnStacksHeld(InStats, RateScale, Rules) < static_cast<float>(InStats.BurnMaxStacks))
    {
        return 0.0f;
    }
    const int32 Stacks = std::max(1, std::min(InStats.BurnStacksPerHit, std::max(InStats.BurnMaxStacks, 1)));
    return static_cast<float>(Stacks) * InStats.BurnDamagePerSecond * InStats.BurnDuration * 0.2f * PoisonAmp *
           PoisonAmp;
}

// Estimates how many enemies one attack reaches. The sources don't add up, the largest counts: 3
// chain jumps make 4, and with poison's 5 shots the result is 5. The saturating add keeps a huge
// jump count from wrapping to a negative one.
int32 FBwTowerSpec::GetCrowdSize(const FBwTowerStats& InStats) const
{
    const bool bChain = HasTrait(EBwTrait::Chain) != nullptr;
    if (Delivery == EBwDelivery::None && HasTrait(EBwTrait::Summon))
    {
        return bChain ? std::max(BwSaturatingAdd32(InStats.ChainJumps, 1), 1) : 1;
    }
    if (Delivery == EBwDelivery::None || Delivery == EBwDelivery::Pulse)
    {
        return 1;
    }
    int32 Crowd = 1;
    if (bChain)
    {
        Crowd = std::max(Crowd, BwSaturatingAdd32(InStats.ChainJumps, 1));
    }
    if (HasTrait(EBwTrait::Poison))
    {
        Crowd = std::max(Crowd, InStats.ShotCount);
    }
    if (BoomerangLeads())
    {
        Crowd = std::max(Crowd, InStats.ThrowHits);
    }
    return Crowd;
}

float FBwTowerSpec::GetChainNovaDamage(const FBwTowerStats& InStats, const UBwGameRules* const Rules) const
{
    // The trait strength is 0 for a tower without FrostNova, so both the nova's damage and its
    // radius vanish there.
    return InStats.Damage * BwGetSignatureFusions(Rules).ChainNovaDamageShare *
           GetTraitStrength(EBwTrait::FrostNova, Rules);
}

float FBwTowerSpec::GetChainNovaRadius(const UBwGameRules* const Rules) const
{
    return BwGetSignatureFusions(Rules).ChainNovaRadius * GetTraitStrength(EBwTrait::FrostNova, Rules);
}

float FBwTowerSpec::GetPlaguefireRadius(const UBwGameRules* const Rules) const
{
    return BwGetSignatureFusions(Rules).PlaguefireRadius * GetTraitStrength(EBwTrait::Burn, Rules);
}

void BwSortTraitsByTier(TArray<FBwTowerTrait>& Traits)
{
    // A stable sort keeps traits of equal tier in their earlier order, and with it their places
    // for the falloff.
    std::stable_sort(Traits.begin(), Traits.end(),
                     [](const FBwTowerTrait& A, const FBwTowerTrait& B) { return A.Tier < B.Tier; });
}

FBwRoleInPlay BwCountTowersWithRole(const EBwTowerRole Role, const TArray<const FBwTowerSpec*>& Specs)
{
    FBwRoleInPlay InPlay;
    for (const FBwTowerSpec* const Spec : Specs)
    {
        if (!Spec)
        {
            continue;
        }
        const TArray<EBwTowerRole> Roles = Spec->GetRoles();
        if (std::find(Roles.begin(), Roles.end(), Role) == Roles.end())
        {
            continue;
        }
        if (Spec->Recipe.empty())
        {
            ++InPlay.Standing;
            continue;
        }
        ++InPlay.InMerges;
        const TArray<std::pair<EBwTowerRole, int32>> Parts = Spec->CountPartsByRole();
        const bool bPartRecorded =
            std::any_of(Parts.begin(), Parts.end(), [Role](const auto& Count) { return Count.first == Role; });
        // A merge whose parts can't be told apart by role, such as one of a single role, is
        // counted in both InMerges and StuckInMerges.
        if (!bPartRecorded)
        {
            ++InPlay.StuckInMerges;
        }
    }
    return InPlay;
}

bool FBwTowerSpec::MayBeAskedOf(const int32 KindIndex, const int64 Gold, const TArray<int32>& Bar) const
{
    return !HasTrait(EBwTrait::Income) && Cost <= Gold && std::find(Bar.begin(), Bar.end(), KindIndex) != Bar.end();
}

TArray<EBwTowerRole> BwJoinTowerRoles(const FBwTowerSpec& First, const FBwTowerSpec& Second)
{
    // First's roles come first and duplicates stay, so the result keeps one entry for each part;
    // an unmerged tower adds its Look.
    TArray<EBwTowerRole> Roles = First.GetRoles();
    const TArray<EBwTowerRole> More = Second.GetRoles();
    Roles.insert(Roles.end(), More.begin(), More.end());
    return Roles;
}
