/*
 * Reads, writes and limits the fields of a tower's stats by stat number, all through one constant
 * table. A lookup finds the stat's row, and std::visit then picks the code for the field's type,
 * so float, whole-number, money and flag fields share one interface. Values pass in and out as
 * float. A complement row shows its field as 1 - field, so the flip is applied on reading, on
 * writing and to the limits alike, and these places must stay in step.
 */
#include "Rules/BwStatsByName.h"

#include "Math/MathUtility.h"
#include "Rules/BwMoneyRounding.h"
#include "Rules/BwTowerStats.h"

#include <cmath>
#include <limits>
#include <type_traits>
#include <variant>

// The one mapping between EBwStat and the fields of FBwTowerStats: each row names the field, how a value is
// written into it and the trait it belongs to. GetStat, SetStat and BwTraitOfStat all read this table.
namespace BwStatsByNamePrivate
{
using FFloatField = float FBwTowerStats::*;
using FIntField = int32 FBwTowerStats::*;
using FMoneyField = int64 FBwTowerStats::*;
using FFlagField = bool FBwTowerStats::*;
using FField = std::variant<FFloatField, FIntField, FMoneyField, FFlagField>;

// Infinity works as no limit because no value compares greater than it, so ApplyLimits needs no
// special case.
constexpr float NoMax = std::numeric_limits<float>::infinity();

// One line of the table. Row fills the first four members by position, so their order must stay as
// it is.
struct FStatRow
{
    EBwStat Stat;
    FField Field;
    float Min = 0.0f;
    float Max = NoMax;
    // A view of the field under the opposite meaning: the stat reads and writes 1 - field.
    bool bComplement = false;
    // Must be checked before Trait, which holds Splash by default even in rows without a trait,
    // such as Damage.
    bool bHasTrait = false;
    EBwTrait Trait = EBwTrait::Splash;
};

constexpr FStatRow Row(const EBwStat Stat, const FField Field, const float Min, const float Max = NoMax)
{
    return FStatRow{Stat, Field, Min, Max};
}

constexpr FStatRow Row(const EBwStat Stat, const FField Field, const float Min, const float Max, const EBwTrait Trait)
{
    FStatRow Result{Stat, Field, Min, Max};
    Result.bHasTrait = true;
    Result.Trait = Trait;
    return Result;
}

// The limits stay those of the stored field; the turn to 1 - value happens where the row is used.
// SlowDepth thus keeps SlowMultiplier's 0.35 to 1, which callers see as 0 to 0.65.
constexpr FStatRow Complement(FStatRow InRow)
{
    InRow.bComplement = true;
    return InRow;
}

using S = EBwStat;
using T = EBwTrait;
using F = FBwTowerStats;

// Minimum and maximum of the stored value, applied after rounding. Whole-number fields round as floor(x + 0.5);
// the money field takes the money rounding; flags are set from 0.5 on and have no limits.
constexpr FStatRow StatRows[] = {
    Row(S::Damage, &F::Damage, 0.0f),
    Row(S::Range, &F::Range, 0.0f),
    Row(S::FireInterval, &F::FireInterval, 0.05f),
    Row(S::SplashRadius, &F::SplashRadius, 0.0f, NoMax, T::Splash),
    Row(S::ChainJumps, &F::ChainJumps, 0.0f, NoMax, T::Chain),
    Row(S::BurnDamagePerSecond, &F::BurnDamagePerSecond, 0.0f, NoMax, T::Burn),
    Row(S::BurnMaxStacks, &F::BurnMaxStacks, 1.0f, NoMax, T::Burn),
    Row(S::BurnDamageAmpPerStack, &F::BurnDamageAmpPerStack, 0.0f, NoMax, T::Burn),
    Row(S::SlowMultiplier, &F::SlowMultiplier, 0.35f, 1.0f, T::Slow),
    Row(S::CritInterval, &F::CritInterval, 1.0f, NoMax, T::Crit),
    Row(S::CritMultiplier, &F::CritMultiplier, 1.0f, NoMax, T::Crit),
    Row(S::NovaSeconds, &F::NovaSeconds, 0.1f, NoMax, T::FrostNova),
    Row(S::NovaFreezeDuration, &F::NovaFreezeDuration, 0.0f, 0.96f, T::FrostNova),
    Row(S::NovaDamage, &F::NovaDamage, 0.0f, NoMax, T::FrostNova),
    Row(S::RampPerShot, &F::RampPerShot, 0.0f, NoMax, T::Ramp),
    Row(S::RampMaxBonus, &F::RampMaxBonus, 0.0f, NoMax, T::Ramp),
    Row(S::ArmorPierce, &F::ArmorPierce, 0.0f, NoMax, T::ArmorPierce),
    Row(S::FireRateBonus, &F::FireRateBonus, 0.0f, NoMax, T::Aura),
    Row(S::AuraGlobal, &F::bAuraGlobal, 0.0f, NoMax, T::Aura),
    Row(S::IncomePerWave, &F::IncomePerWave, 0.0f, NoMax, T::Income),
    Row(S::RangeBonus, &F::RangeBonus, 0.0f, NoMax, T::Reach),
    Row(S::SunderArmor, &F::SunderArmor, 0.0f, NoMax, T::Sunder),
    Row(S::SunderDuration, &F::SunderDuration, 0.0f, NoMax, T::Sunder),
    Row(S::ChainRange, &F::ChainRange, 0.0f, NoMax, T::Chain),
    Row(S::PoisonDamagePerSecond, &F::PoisonDamagePerSecond, 0.0f, NoMax, T::Poison),
    Row(S::PoisonMaxStacks, &F::PoisonMaxStacks, 1.0f, NoMax, T::Poison),
    Row(S::PoisonEffectAmpPerStack, &F::PoisonEffectAmpPerStack, 0.0f, NoMax, T::Poison),
    Row(S::SummonHealth, &F::SummonHealth, 1.0f, NoMax, T::Summon),
    Row(S::SummonMaxCount, &F::SummonMaxCount, 1.0f, NoMax, T::Summon),
    Row(S::SummonInterval, &F::SummonInterval, 0.05f, NoMax, T::Summon),
    Row(S::PierceCount, &F::PierceCount, 1.0f, NoMax, T::Pierce),
    Row(S::PierceWidth, &F::PierceWidth, 0.0f, NoMax, T::Pierce),
    Row(S::PoisonContagion, &F::PoisonContagion, 0.0f, NoMax, T::Poison),
    Row(S::EatDamagePerSecond, &F::EatDamagePerSecond, 0.0f, NoMax, T::Eat),
    Row(S::EatCount, &F::EatCount, 1.0f, 6.0f, T::Eat),
    Row(S::DetonateBonus, &F::DetonateBonus, 0.0f, 6.0f, T::Detonate),
    Row(S::GooSeconds, &F::GooSeconds, 0.0f, 16.0f, T::Detonate),
    Row(S::BleedPerMetre, &F::BleedPerMetre, 0.0f, 0.05f, T::Boomerang),
    Row(S::BleedSeconds, &F::BleedSeconds, 0.0f, 12.0f, T::Boomerang),
    Row(S::ThrowHits, &F::ThrowHits, 1.0f, 40.0f, T::Boomerang),
    Row(S::ThrowWidth, &F::ThrowWidth, 0.0f, NoMax, T::Boomerang),
    Row(S::ChainDamageKept, &F::ChainDamageFalloff, 0.0f, 1.0f, T::Chain),
    Row(S::BurnSeconds, &F::BurnDuration, 0.1f, NoMax, T::Burn),
    Row(S::CritRate, &F::CritRate, 0.1f, NoMax, T::Crit),
    Complement(Row(S::SlowDepth, &F::SlowMultiplier, 0.35f, 1.0f, T::Slow)),
    Row(S::HealthBite, &F::MaxHealthDamage, 0.0f, NoMax, T::Pierce),
    Row(S::IncomeLeech, &F::IncomeLeech, 0.0f, 0.4f, T::Income),
    Row(S::IncomeDelayWaves, &F::IncomeDelayWaves, 1.0f, NoMax, T::Income),
    Row(S::EatSeconds, &F::EatSeconds, 0.1f, NoMax, T::Eat),
    Row(S::EatsPerLife, &F::EatsPerLife, 0.0f, NoMax, T::Eat),
    Row(S::ShotCount, &F::ShotCount, 1.0f, NoMax, T::Poison),
    Row(S::PoisonSpreadRadius, &F::PoisonSpreadRadius, 0.0f, NoMax, T::Poison),
    Row(S::PoisonStacksPerHit, &F::PoisonStacksPerHit, 1.0f, NoMax, T::Poison),
    Row(S::BrittleHit, &F::BrittleHit, 0.0f, NoMax, T::FrostNova),
    Row(S::SunderInRange, &F::bSunderInRange, 0.0f, NoMax, T::Sunder),
    Row(S::IncomeGoldShare, &F::IncomeGoldShare, 0.0f, NoMax, T::Income),
    Row(S::IncomeShareFromWave, &F::IncomeShareFromWave, 1.0f, NoMax, T::Income),
};

constexpr int32 StatRowCount = static_cast<int32>(sizeof(StatRows) / sizeof(StatRows[0]));
// Names the last stat, so a stat added after it needs both its own row and its name put here.
static_assert(StatRowCount == static_cast<int32>(EBwStat::IncomeShareFromWave) + 1, "one row for every stat");

// FindStatRow uses the stat's number as the index, so two swapped rows would read and write the
// wrong fields; this turns such a slip into a compile error.
constexpr bool AreRowsInStatOrder()
{
    for (int32 Index = 0; Index < StatRowCount; ++Index)
    {
        if (static_cast<int32>(StatRows[Index].Stat) != Index)
        {
            return false;
        }
    }
    return true;
}
static_assert(AreRowsInStatOrder(), "rows are indexed by the stat's number");

// Null for a number outside the table, which callers turn into 0, an empty result or no action.
// The pointer stays valid, as the table lasts as long as the program.
const FStatRow* FindStatRow(const EBwStat Stat)
{
    const int32 Index = static_cast<int32>(Stat);
    return Index >= 0 && Index < StatRowCount ? &StatRows[Index] : nullptr;
}

// The limits with NaN taken as below the minimum, so that a bad value can never reach a stored stat.
float ApplyLimits(const float Value, const FStatRow& StatRow)
{
    if (!(Value >= StatRow.Min))
    {
        return StatRow.Min;
    }
    return Value > StatRow.Max ? StatRow.Max : Value;
}

int32 ToWholeStat(const float Value)
{
    return FMath::TruncToInt32(Value);
}

// The field's type picks the overload. Whole numbers above 16777216 (2^24) may lose their last
// digits as a float, so reading a large money value and writing it back can change it.
struct FStatReader
{
    const FBwTowerStats& Stats;
    float operator()(const FFloatField Field) const { return Stats.*Field; }
    float operator()(const FIntField Field) const { return static_cast<float>(Stats.*Field); }
    float operator()(const FMoneyField Field) const { return static_cast<float>(Stats.*Field); }
    float operator()(const FFlagField Field) const { return Stats.*Field ? 1.0f : 0.0f; }
};

// Takes the value as it is to be stored, already flipped for a complement row. It holds references
// to the stats and the row, so it is made for a single std::visit call and not kept.
struct FStatWriter
{
    FBwTowerStats& Stats;
    const FStatRow& StatRow;
    float Value;

    void operator()(const FFloatField Field) const { Stats.*Field = ApplyLimits(Value, StatRow); }
    // In single precision, as the stat's own rounding.
    void operator()(const FIntField Field) const
    {
        // Rounded first, then limited: with a minimum of 1, 0.4 becomes 0 and is raised to 1,
        // while 2.5 becomes 3. Truncating afterwards drops nothing from a floored value.
        Stats.*Field = ToWholeStat(ApplyLimits(std::floor(Value + 0.5f), StatRow));
    }
    void operator()(const FMoneyField Field) const
    {
        const int64 Gold = BwRoundToInt64(static_cast<double>(Value));
        const int64 Min = static_cast<int64>(StatRow.Min);
        // Only the minimum is applied; a Max in a money row would have no effect.
        Stats.*Field = Gold < Min ? Min : Gold;
    }
    // NaN fails the comparison and so clears the flag.
    void operator()(const FFlagField Field) const { Stats.*Field = Value >= 0.5f; }
};
} // namespace BwStatsByNamePrivate

float FBwTowerStats::GetStat(const EBwStat Stat) const
{
    using namespace BwStatsByNamePrivate;
    const FStatRow* const StatRow = FindStatRow(Stat);
    if (!StatRow)
    {
        return 0.0f;
    }
    const float Value = std::visit(FStatReader{*this}, StatRow->Field);
    return StatRow->bComplement ? 1.0f - Value : Value;
}

void FBwTowerStats::SetStat(const EBwStat Stat, const float Value)
{
    using namespace BwStatsByNamePrivate;
    const FStatRow* const StatRow = FindStatRow(Stat);
    if (!StatRow)
    {
        return;
    }
    // Flipped before the limits, which are those of the field: a SlowDepth of 0.8 becomes 0.2, is
    // raised to 0.35 and reads back as 0.65.
    const float Stored = StatRow->bComplement ? 1.0f - Value : Value;
    std::visit(FStatWriter{*this, *StatRow, Stored}, StatRow->Field);
}

float BwGetStatMin(const EBwStat Stat)
{
    const BwStatsByNamePrivate::FStatRow* const StatRow = BwStatsByNamePrivate::FindStatRow(Stat);
    if (!StatRow)
    {
        return 0.0f;
    }
    // The largest field value is the smallest complement, so the limits swap as well as flip:
    // SlowDepth's minimum is 1 - 1 = 0.
    return StatRow->bComplement ? 1.0f - StatRow->Max : StatRow->Min;
}

float BwGetStatMax(const EBwStat Stat)
{
    const BwStatsByNamePrivate::FStatRow* const StatRow = BwStatsByNamePrivate::FindStatRow(Stat);
    if (!StatRow)
    {
        return 0.0f;
    }
    return StatRow->bComplement ? 1.0f - StatRow->Min : StatRow->Max;
}

// Limits a value in the stat's own meaning without storing it. It doesn't round, so 2.6 within the
// limits stays 2.6 where SetStat on a whole-number field stores 3. A stat without a row has both
// limits at 0, so the result is 0.
float BwClampToStatLimits(const EBwStat Stat, const float Value)
{
    const float Min = BwGetStatMin(Stat);
    if (!(Value >= Min))
    {
        return Min;
    }
    const float Max = BwGetStatMax(Stat);
    return Value > Max ? Max : Value;
}

TOptional<EBwTrait> BwTraitOfStat(const EBwStat Stat)
{
    const BwStatsByNamePrivate::FStatRow* const StatRow = BwStatsByNamePrivate::FindStatRow(Stat);
    if (!StatRow || !StatRow->bHasTrait)
    {
        return {};
    }
    return StatRow->Trait;
}

// Hands out the member pointer itself for direct access. One of the four pointers is set here, or
// none for a stat without a row. Access through it bypasses SetStat's rounding and limits, and the
// caller has to apply bComplement.
FBwStatField BwGetStatField(const EBwStat Stat)
{
    using namespace BwStatsByNamePrivate;
    FBwStatField Result;
    const FStatRow* const StatRow = FindStatRow(Stat);
    if (!StatRow)
    {
        return Result;
    }
    const auto Take = [&Result](const auto Field)
    {
        using FFieldType = std::decay_t<decltype(Field)>;
        // Chosen at compile time because each target takes only its own pointer type; with a plain
        // if, the other assignments would have to compile too.
        if constexpr (std::is_same_v<FFieldType, FFloatField>)
        {
            Result.Float = Field;
        }
        else if constexpr (std::is_same_v<FFieldType, FIntField>)
        {
            Result.Whole = Field;
        }
        else if constexpr (std::is_same_v<FFieldType, FMoneyField>)
        {
            Result.Money = Field;
        }
        else
        {
            Result.Flag = Field;
        }
    };
    std::visit(Take, StatRow->Field);
    Result.bComplement = StatRow->bComplement;
    return Result;
}
