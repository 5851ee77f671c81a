#include "Rules/BwTowerSpec.h"

#include "Rules/BwFusionRules.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwLevelRules.h"
#include "Rules/BwMergeRules.h"
#include "Rules/BwMoneyRounding.h"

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
    static const FBwMergeRules Defaults;
    return Rules ? Rules->Merge : Defaults;
}

const FBwLevelRules& GetLevelRules(const UBwGameRules* const Rules)
{
    static const FBwLevelRules Defaults;
    return Rules ? Rules->Levels : Defaults;
}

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
    const int64 PastList = std::max<int64>(int64(Tier) - (int64(Spec.Upgrades.size()) + 1), 0);
    return static_cast<double>(PastList) + std::max(static_cast<double>(Spec.ValueLevels), 0.0);
}
} // namespace BwTowerSpecPrivate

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
    using namespace BwTowerSpecPrivate;
    if (Tier < 1)
    {
        return -1;
    }
    const int64 Listed = static_cast<int64>(Upgrades.size());
    if (Tier <= Listed)
    {
        return Upgrades[Tier - 1].Cost;
    }
    const FBwLevelRules& Levels = GetLevelRules(Rules);
    const int64 Base = LevelCostBase >= 1 ? LevelCostBase : GetTotalCost();
    const double Exponent =
        static_cast<double>(int64(Tier) - (Listed + 1)) + std::max(static_cast<double>(ValueLevels), 0.0);
    const double Price = std::pow(static_cast<double>(Levels.CostGrowth), Exponent) *
                         static_cast<double>(std::max<int64>(Base, 1)) *
                         static_cast<double>(Levels.FirstLevelCostFraction);
    return std::clamp<int64>(BwRoundToInt64(Price), 1, MaxLevelCost);
}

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

double FBwTowerSpec::GetWorthAt(const double Power, const FBwLevelRules& Levels) const
{
    using namespace BwTowerSpecPrivate;
    const double P = std::max(Power, 0.0);
    const double F = Levels.FirstLevelCostFraction;
    const double G = Levels.CostGrowth;
    const double B = GetBaseValue(*this);
    if (G > FlatGrowth)
    {
        return F * B * (std::pow(G, P) - 1.0) / (G - 1.0) + B;
    }
    return P * F * B + B;
}

double FBwTowerSpec::GetPowerAtWorth(const double Worth, const FBwLevelRules& Levels) const
{
    using namespace BwTowerSpecPrivate;
    const double F = Levels.FirstLevelCostFraction;
    const double G = Levels.CostGrowth;
    const double B = GetBaseValue(*this);
    if (Worth <= B)
    {
        return 0.0;
    }
    if (G > FlatGrowth)
    {
        return std::log((G - 1.0) * (Worth - B) / (F * B) + 1.0) / std::log(G);
    }
    return (Worth - B) / (F * B);
}

float FBwTowerSpec::GetWorthGainFactor(const int32 Tier, const double ExtraWorth, const FBwLevelRules& Levels) const
{
    if (!(ExtraWorth > 0.0))
    {
        return 1.0f;
    }
    const double Power = BwTowerSpecPrivate::GetLevelPower(*this, Tier);
    const double Gained = GetPowerAtWorth(GetWorthAt(Power, Levels) + ExtraWorth, Levels) - Power;
    return static_cast<float>(std::pow(1.0 + static_cast<double>(Levels.DamageGrowth), Gained));
}

const FBwTowerTrait* FBwTowerSpec::HasTrait(const EBwTrait Trait) const
{
    const int32 Index = BwTowerSpecPrivate::FindTraitIndex(Traits, Trait);
    return Index == INDEX_NONE ? nullptr : &Traits[Index];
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
    return TierStrength * GetPlaceFalloff(Index, Merge);
}

float FBwTowerSpec::GetSignatureTriggerStrength(const EBwTrait Trait, const UBwGameRules* const Rules) const
{
    using namespace BwTowerSpecPrivate;
    if (!Rules || !Rules->Merge.bSignatureTriggersFollowPlace)
    {
        return 1.0f;
    }
    const int32 Index = FindTraitIndex(Traits, Trait);
    return Index == INDEX_NONE ? 1.0f : GetPlaceFalloff(Index, Rules->Merge);
}

TArray<FBwTowerTrait> FBwTowerSpec::GetSortedTraits() const
{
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
    default:
        return true;
    }
}

bool FBwTowerSpec::HasEatingSummons(const UBwGameRules* const Rules) const
{
    return Rules && Rules->Merge.bEatingSummons && HasTrait(EBwTrait::Summon) && HasTrait(EBwTrait::Eat);
}

bool FBwTowerSpec::HasSameBranches(const FBwTowerSpec& Other) const
{
    if (Branches.size() != Other.Branches.size())
    {
        return false;
    }
    for (size_t Index = 0; Index < Branches.size(); ++Index)
    {
        if (!Branches[Index].Name.EqualTo(Other.Branches[Index].Name))
        {
            return false;
        }
    }
    return true;
}

float FBwTowerSpec::GetBurnStacksHeld(const FBwTowerStats& InStats, const float RateScale,
                                      const UBwGameRules* const Rules) const
{
    if (!HasTrait(EBwTrait::Burn))
    {
        return 0.0f;
    }
    const bool bSummons = HasTrait(EBwTrait::Summon) != nullptr;
    if (Delivery == EBwDelivery::None && !bSummons)
    {
        return 0.0f;
    }
    // A summoner without an attack of its own burns through its summons, at their pace.
    const bool bBurnsThroughSummons = Delivery == EBwDelivery::None;
    const float Interval = bBurnsThroughSummons ? std::max(InStats.SummonInterval, 0.05f) : InStats.FireInterval;
    const float Ramp = HasTrait(EBwTrait::Ramp) ? 1.0f + InStats.RampMaxBonus : 1.0f;
    float Rate = Ramp * RateScale / std::max(Interval, 0.0001f);
    if (!bBurnsThroughSummons && Rules && Rules->Tamed.bOn && Rules->Tamed.FireFloorSeconds > 0.0f)
    {
        Rate = std::min(Rate, 1.0f / Rules->Tamed.FireFloorSeconds);
    }
    const int32 MaxStacks = std::max(InStats.BurnMaxStacks, 1);
    if (InStats.BurnDuration > 1.0f / std::max(Rate, 0.0001f))
    {
        // Stacks are renewed before they run out.
        return static_cast<float>(MaxStacks);
    }
    const int32 PerHit = std::max(std::min(InStats.BurnStacksPerHit, MaxStacks), 1);
    return static_cast<float>(PerHit) * InStats.BurnDuration * Rate;
}

float FBwTowerSpec::GetChainNovaDamage(const FBwTowerStats& InStats, const UBwGameRules* const Rules) const
{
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
        if (!bPartRecorded)
        {
            ++InPlay.StuckInMerges;
        }
    }
    return InPlay;
}
