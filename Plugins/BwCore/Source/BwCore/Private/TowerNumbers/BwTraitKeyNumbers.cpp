#include "TowerNumbers/BwTraitKeyNumbers.h"

#include "Math/MathUtility.h"
#include "Rules/BwStatsByName.h"
#include "Rules/BwTowerStats.h"

#include <algorithm>
#include <array>
#include <limits>

namespace BwTraitKeyNumbersPrivate
{
// How a key number's field holds it.
enum class EKeyField : uint8
{
    Float,
    // A float field of which the stat is 1 - the field (the slow's depth).
    Opposite,
    Whole,
    Money,
};

// A key number with its field and limits looked up once: the stat layers, the level curve and merging read and
// write key numbers on every call.
struct FKeyField
{
    FBwTraitKey Key;
    EKeyField Kind = EKeyField::Float;
    float FBwTowerStats::*Float = nullptr;
    int32 FBwTowerStats::*Whole = nullptr;
    int64 FBwTowerStats::*Money = nullptr;
    float Min = 0.0f;
    float Max = 0.0f;
    // The limits of a whole-number stat.
    int32 WholeMin = 0;
    int32 WholeMax = 0;
};

struct FTraitFields
{
    std::array<FKeyField, 2> Keys;
    int32 Num = 0;
};

using FAllTraitFields = std::array<FTraitFields, BwTraitCount>;

FKeyField FindKeyField(const FBwTraitKey& Key)
{
    const FBwStatField Field = BwGetStatField(Key.Stat);
    FKeyField Result;
    Result.Key = Key;
    Result.Float = Field.Float;
    Result.Whole = Field.Whole;
    Result.Money = Field.Money;
    Result.Kind = Field.Whole         ? EKeyField::Whole
                  : Field.Money       ? EKeyField::Money
                  : Field.bComplement ? EKeyField::Opposite
                                      : EKeyField::Float;
    Result.Min = BwGetStatMin(Key.Stat);
    Result.Max = BwGetStatMax(Key.Stat);
    Result.WholeMin = FMath::TruncToInt32(Result.Min);
    Result.WholeMax = FMath::TruncToInt32(Result.Max);
    return Result;
}

FAllTraitFields FindTraitFields()
{
    FAllTraitFields All;
    for (const FBwTraitInfo& Info : BwTraitTable())
    {
        FTraitFields& Fields = All[static_cast<size_t>(Info.Trait)];
        Fields.Num = Info.NumKeys;
        for (int32 Index = 0; Index < Info.NumKeys; ++Index)
        {
            Fields.Keys[Index] = FindKeyField(Info.Keys[Index]);
        }
    }
    return All;
}

inline const FAllTraitFields& AllTraitFields()
{
    static const FAllTraitFields All = FindTraitFields();
    return All;
}

// floor(x + 0.5) in single precision as a count: NaN counts 0 and the int32 range is kept.
int32 RoundCount(const float Value)
{
    return FMath::RoundToInt32(Value);
}

// One more than a count that is at least 0, stopping at the int32 limit.
int32 CountPlusOne(const int32 Count)
{
    const int32 AtLeastZero = std::max(Count, 0);
    return AtLeastZero == std::numeric_limits<int32>::max() ? AtLeastZero : AtLeastZero + 1;
}

// The stat as GetStat reads it, less one where the key says so.
float ReadKey(const FKeyField& K, const FBwTowerStats& Stats)
{
    float Value = 0.0f;
    switch (K.Kind)
    {
    case EKeyField::Float:
        Value = Stats.*K.Float;
        break;
    case EKeyField::Opposite:
        Value = 1.0f - Stats.*K.Float;
        break;
    case EKeyField::Whole:
        Value = static_cast<float>(Stats.*K.Whole);
        break;
    case EKeyField::Money:
        Value = static_cast<float>(Stats.*K.Money);
        break;
    }
    return K.Key.bLessOne ? Value - 1.0f : Value;
}

int32 WholeKey(const FKeyField& K, const float Number)
{
    const int32 Rounded = RoundCount(Number);
    const int32 Count = K.Key.bLessOne ? CountPlusOne(Rounded) : Rounded;
    switch (K.Key.Write)
    {
    case EBwKeyWrite::AsIs:
        return Count;
    case EBwKeyWrite::AtLeastOne:
        return std::max(Count, 1);
    case EBwKeyWrite::InLimits:
    case EBwKeyWrite::Capped:
        return std::clamp(Count, K.WholeMin, K.WholeMax);
    }
    return Count;
}

void WriteKey(const FKeyField& K, FBwTowerStats& Stats, const float Number)
{
    if (K.Kind == EKeyField::Whole)
    {
        Stats.*K.Whole = WholeKey(K, Number);
        return;
    }
    const float Value = K.Key.bLessOne ? Number + 1.0f : Number;
    if (K.Kind != EKeyField::Float)
    {
        // Gold a wave and the slow's depth keep the stat's own rounding and limits.
        Stats.SetStat(K.Key.Stat, Value);
        return;
    }
    switch (K.Key.Write)
    {
    case EBwKeyWrite::AsIs:
        Stats.*K.Float = Value;
        break;
    case EBwKeyWrite::AtLeastOne:
        Stats.*K.Float = std::max(Value, 1.0f);
        break;
    case EBwKeyWrite::InLimits:
    case EBwKeyWrite::Capped:
        // NaN is taken as below the least, as BwClampToStatLimits takes it.
        Stats.*K.Float = !(Value >= K.Min) ? K.Min : Value > K.Max ? K.Max : Value;
        break;
    }
}
} // namespace BwTraitKeyNumbersPrivate

FBwTraitKeyNumbers BwReadTraitKeyNumbers(const EBwTrait Trait, const FBwTowerStats& Stats)
{
    using namespace BwTraitKeyNumbersPrivate;
    FBwTraitKeyNumbers Numbers;
    const size_t TraitIndex = static_cast<size_t>(Trait);
    if (TraitIndex >= static_cast<size_t>(BwTraitCount))
    {
        return Numbers;
    }
    const FTraitFields& Fields = AllTraitFields()[TraitIndex];
    for (int32 Index = 0; Index < Fields.Num; ++Index)
    {
        Numbers.Values[Index] = ReadKey(Fields.Keys[Index], Stats);
    }
    Numbers.Num = Fields.Num;
    return Numbers;
}

TArray<float> BwTraitKeyNumbers(const EBwTrait Trait, const FBwTowerStats& Stats)
{
    const FBwTraitKeyNumbers Numbers = BwReadTraitKeyNumbers(Trait, Stats);
    return TArray<float>(Numbers.Values, Numbers.Values + Numbers.Num);
}

void BwSetTraitKeyNumbers(const EBwTrait Trait, FBwTowerStats& Stats, const std::span<const float> Numbers)
{
    using namespace BwTraitKeyNumbersPrivate;
    const size_t TraitIndex = static_cast<size_t>(Trait);
    if (TraitIndex >= static_cast<size_t>(BwTraitCount))
    {
        return;
    }
    const FTraitFields& Fields = AllTraitFields()[TraitIndex];
    for (int32 Index = 0; Index < Fields.Num; ++Index)
    {
        const float Number = static_cast<size_t>(Index) < Numbers.size() ? Numbers[Index] : 0.0f;
        WriteKey(Fields.Keys[Index], Stats, Number);
    }
}

float BwTrainingCap(const EBwTrait Trait, const int32 Index)
{
    const FBwTraitInfo* const Info = BwFindTraitInfo(Trait);
    if (!Info)
    {
        return 0.0f;
    }
    // The slow's depth is its one number, and caps it whichever index asks.
    const int32 Key = Trait == EBwTrait::Slow ? 0 : Index;
    if (Key < 0 || Key >= Info->NumKeys || Info->Keys[Key].Write != EBwKeyWrite::Capped)
    {
        return 0.0f;
    }
    return BwGetStatMax(Info->Keys[Key].Stat);
}
