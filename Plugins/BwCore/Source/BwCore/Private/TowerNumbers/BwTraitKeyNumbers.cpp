#include "TowerNumbers/BwTraitKeyNumbers.h"

#include "Math/MathUtility.h"
#include "Rules/BwMoneyRounding.h"
#include "Rules/BwStatsByName.h"
#include "Rules/BwTowerStats.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace BwTraitKeyNumbersPrivate
{
FBwTraitKeyNumbers One(const float X)
{
    FBwTraitKeyNumbers Numbers;
    Numbers.Values[0] = X;
    Numbers.Num = 1;
    return Numbers;
}

FBwTraitKeyNumbers Two(const float X, const float Y)
{
    FBwTraitKeyNumbers Numbers;
    Numbers.Values[0] = X;
    Numbers.Values[1] = Y;
    Numbers.Num = 2;
    return Numbers;
}

// floor(x + 0.5) in single precision as a count: NaN counts 0 and the int32 range is kept.
int32 RoundCount(const float Value)
{
    return FMath::RoundToInt32(Value);
}

// A count within the whole-number stat's limits.
int32 ClampCount(const EBwStat Stat, const int32 Count)
{
    return std::clamp(Count, FMath::TruncToInt32(BwGetStatMin(Stat)), FMath::TruncToInt32(BwGetStatMax(Stat)));
}

// One more than a count that is at least 0, stopping at the int32 limit.
int32 CountPlusOne(const int32 Count)
{
    const int32 AtLeastZero = std::max(Count, 0);
    return AtLeastZero == std::numeric_limits<int32>::max() ? AtLeastZero : AtLeastZero + 1;
}
} // namespace BwTraitKeyNumbersPrivate

FBwTraitKeyNumbers BwReadTraitKeyNumbers(const EBwTrait Trait, const FBwTowerStats& Stats)
{
    using namespace BwTraitKeyNumbersPrivate;
    switch (Trait)
    {
    case EBwTrait::Splash:
        return One(Stats.SplashRadius);
    case EBwTrait::Chain:
        return One(static_cast<float>(Stats.ChainJumps));
    case EBwTrait::Burn:
        return Two(Stats.BurnDamagePerSecond, Stats.BurnDamageAmpPerStack);
    case EBwTrait::Slow:
        return One(1.0f - Stats.SlowMultiplier);
    case EBwTrait::FrostNova:
        return Two(Stats.NovaFreezeDuration, Stats.NovaDamage);
    case EBwTrait::Crit:
        return One(Stats.CritMultiplier - 1.0f);
    case EBwTrait::Ramp:
        return Two(Stats.RampPerShot, Stats.RampMaxBonus);
    case EBwTrait::ArmorPierce:
        return One(Stats.ArmorPierce);
    case EBwTrait::Aura:
        return One(Stats.FireRateBonus);
    case EBwTrait::Income:
        return Two(static_cast<float>(Stats.IncomePerWave), Stats.IncomeLeech);
    case EBwTrait::Reach:
        return One(Stats.RangeBonus);
    case EBwTrait::Sunder:
        return One(Stats.SunderArmor);
    case EBwTrait::Poison:
        return Two(Stats.PoisonDamagePerSecond, Stats.PoisonEffectAmpPerStack);
    case EBwTrait::Summon:
        return One(Stats.SummonHealth);
    case EBwTrait::Pierce:
        return One(static_cast<float>(Stats.PierceCount) - 1.0f);
    case EBwTrait::Eat:
        return Two(Stats.EatDamagePerSecond, static_cast<float>(Stats.EatCount));
    case EBwTrait::Detonate:
        return One(Stats.DetonateBonus);
    case EBwTrait::Boomerang:
        return Two(Stats.BleedPerMetre, static_cast<float>(Stats.ThrowHits) - 1.0f);
    }
    return {};
}

TArray<float> BwTraitKeyNumbers(const EBwTrait Trait, const FBwTowerStats& Stats)
{
    const FBwTraitKeyNumbers Numbers = BwReadTraitKeyNumbers(Trait, Stats);
    return TArray<float>(Numbers.Values, Numbers.Values + Numbers.Num);
}

void BwSetTraitKeyNumbers(const EBwTrait Trait, FBwTowerStats& Stats, const std::span<const float> Numbers)
{
    using namespace BwTraitKeyNumbersPrivate;
    const float X = Numbers.size() > 0 ? Numbers[0] : 0.0f;
    const float Y = Numbers.size() > 1 ? Numbers[1] : 0.0f;
    switch (Trait)
    {
    case EBwTrait::Splash:
        Stats.SplashRadius = X;
        break;
    case EBwTrait::Chain:
        Stats.ChainJumps = std::max(RoundCount(X), 1);
        break;
    case EBwTrait::Burn:
        Stats.BurnDamagePerSecond = X;
        Stats.BurnDamageAmpPerStack = Y;
        break;
    case EBwTrait::Slow:
        Stats.SlowMultiplier = BwClampToStatLimits(EBwStat::SlowMultiplier, 1.0f - X);
        break;
    case EBwTrait::FrostNova:
        Stats.NovaFreezeDuration = BwClampToStatLimits(EBwStat::NovaFreezeDuration, X);
        Stats.NovaDamage = Y;
        break;
    case EBwTrait::Crit:
        Stats.CritMultiplier = X + 1.0f;
        break;
    case EBwTrait::Ramp:
        Stats.RampPerShot = X;
        Stats.RampMaxBonus = Y;
        break;
    case EBwTrait::ArmorPierce:
        Stats.ArmorPierce = X;
        break;
    case EBwTrait::Aura:
        Stats.FireRateBonus = X;
        break;
    case EBwTrait::Income:
        Stats.IncomePerWave = std::max<int64>(BwRoundToInt64(static_cast<double>(X)), 0);
        Stats.IncomeLeech = BwClampToStatLimits(EBwStat::IncomeLeech, Y);
        break;
    case EBwTrait::Reach:
        Stats.RangeBonus = X;
        break;
    case EBwTrait::Sunder:
        Stats.SunderArmor = X;
        break;
    case EBwTrait::Poison:
        Stats.PoisonDamagePerSecond = X;
        Stats.PoisonEffectAmpPerStack = Y;
        break;
    case EBwTrait::Summon:
        Stats.SummonHealth = BwClampToStatLimits(EBwStat::SummonHealth, X);
        break;
    case EBwTrait::Pierce:
        Stats.PierceCount = CountPlusOne(RoundCount(X));
        break;
    case EBwTrait::Eat:
        Stats.EatDamagePerSecond = BwClampToStatLimits(EBwStat::EatDamagePerSecond, X);
        Stats.EatCount = ClampCount(EBwStat::EatCount, RoundCount(Y));
        break;
    case EBwTrait::Detonate:
        Stats.DetonateBonus = BwClampToStatLimits(EBwStat::DetonateBonus, X);
        break;
    case EBwTrait::Boomerang:
        Stats.BleedPerMetre = BwClampToStatLimits(EBwStat::BleedPerMetre, X);
        Stats.ThrowHits = ClampCount(EBwStat::ThrowHits, CountPlusOne(RoundCount(Y)));
        break;
    }
}

float BwTrainingCap(const EBwTrait Trait, const int32 Index)
{
    switch (Trait)
    {
    case EBwTrait::Slow:
        return BwGetStatMax(EBwStat::SlowDepth);
    case EBwTrait::FrostNova:
        return Index == 0 ? BwGetStatMax(EBwStat::NovaFreezeDuration) : 0.0f;
    case EBwTrait::Income:
        return Index == 1 ? BwGetStatMax(EBwStat::IncomeLeech) : 0.0f;
    case EBwTrait::Detonate:
        return Index == 0 ? BwGetStatMax(EBwStat::DetonateBonus) : 0.0f;
    case EBwTrait::Boomerang:
        return Index == 0 ? BwGetStatMax(EBwStat::BleedPerMetre) : 0.0f;
    default:
        return 0.0f;
    }
}
