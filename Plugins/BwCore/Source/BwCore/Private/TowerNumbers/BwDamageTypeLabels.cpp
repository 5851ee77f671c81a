/*
 * Looks up each damage type's display texts and colour in one fixed table, and turns lists of
 * types and resist shares into player text. The single-type functions go through LabelOf, which
 * gives null for a value outside the table, and each caller then falls back to an empty text or
 * white. The list functions first gather names with NamesOf, and BwResistText builds on the list
 * text. The table is constant, so calls can come in any order.
 */
#include "TowerNumbers/BwDamageTypeLabels.h"

#include "Math/MathUtility.h"

#include <algorithm>
#include <array>

namespace BwDamageTypeLabelsPrivate
{
struct FLabel
{
    const char* Name;
    FLinearColor Colour;
    // Two letters, for chips with little room.
    const char* Code;
    // What deals it.
    const char* About;
};

// In the order of EBwDamageType.
const std::array<FLabel, 7> Labels = {{
    {"Physical", FLinearColor(0.78f, 0.78f, 0.80f, 1.0f), "PH", "Plain shots (Marksman, Railgun, Gatling)."},
    {"Blast", FLinearColor(0.96f, 0.62f, 0.30f, 1.0f), "BL", "A splash's blast, and the hits round the one it met."},
    {"Lightning", FLinearColor(0.98f, 0.92f, 0.38f, 1.0f), "LI", "A chain's jumps."},
    {"Fire", FLinearColor(0.96f, 0.36f, 0.24f, 1.0f), "FI", "A burn's hits and its ticks."},
    {"Frost", FLinearColor(0.46f, 0.82f, 0.98f, 1.0f), "FR", "A slow's hits and a frost nova's."},
    {"Poison", FLinearColor(0.56f, 0.90f, 0.36f, 1.0f), "PO", "A poison's hits and its ticks."},
    {"Summon", FLinearColor(0.78f, 0.58f, 0.96f, 1.0f), "SU", "A summon's clash."},
}};
// Guards the number of rows only. Swapping two rows still compiles and gives two types each
// other's texts, so a new type needs its row at the same position as in the enum.
static_assert(static_cast<size_t>(EBwDamageType::Summon) + 1 == Labels.size(), "one label per damage type");

const FLabel* LabelOf(const EBwDamageType Type)
{
    const size_t Index = static_cast<size_t>(Type);
    return Index < Labels.size() ? &Labels[Index] : nullptr;
}

TArray<FString> NamesOf(const TArray<EBwDamageType>& Types)
{
    TArray<FString> Names;
    for (const EBwDamageType Type : Types)
    {
        // An unknown type adds an empty name instead of being dropped, so the result is as long as
        // the input.
        Names.push_back(BwDamageTypeName(Type));
    }
    return Names;
}
} // namespace BwDamageTypeLabelsPrivate

FString BwDamageTypeName(const EBwDamageType Type)
{
    const BwDamageTypeLabelsPrivate::FLabel* const Label = BwDamageTypeLabelsPrivate::LabelOf(Type);
    return Label ? FString(Label->Name) : FString();
}

FString BwDamageTypeNames(const TArray<EBwDamageType>& Types)
{
    return FString::Join(BwDamageTypeLabelsPrivate::NamesOf(Types), "+");
}

FString BwDamageTypeListText(const TArray<EBwDamageType>& Types)
{
    TArray<FString> Names = BwDamageTypeLabelsPrivate::NamesOf(Types);
    if (Names.size() < 2)
    {
        return Names.empty() ? FString() : Names.front();
    }
    // The last name is taken off before joining, so that the commas fall only between the others:
    // three names give "A, B and C", two give "A and B".
    const FString Last = Names.back();
    Names.pop_back();
    return FString::Join(Names, ", ") + " and " + Last;
}

FLinearColor BwDamageTypeColor(const EBwDamageType Type)
{
    const BwDamageTypeLabelsPrivate::FLabel* const Label = BwDamageTypeLabelsPrivate::LabelOf(Type);
    return Label ? Label->Colour : FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
}

float BwResistShare(const int32 Level)
{
    // Level 10 gives x = 0.1 and 0.15 / 1.15, about 0.13; level 100 gives 1.05 / 2.05, about 0.51.
    // The clamp keeps the divisor at 1.05 or more.
    const float X = static_cast<float>(std::max(Level, 0)) * 0.01f;
    return (X + 0.05f) / (X + 1.05f);
}

FString BwResistText(const TArray<EBwDamageType>& Types, const float Share)
{
    // Written as a negated comparison so that a NaN share also ends in the empty text.
    if (Types.empty() || !(Share > 0.0f))
    {
        return FString();
    }
    return FString::Printf("%d%% less %s damage", FMath::RoundToInt32(Share * 100.0f), *BwDamageTypeListText(Types));
}

FString BwDamageTypeCode(const EBwDamageType Type)
{
    const BwDamageTypeLabelsPrivate::FLabel* const Label = BwDamageTypeLabelsPrivate::LabelOf(Type);
    return Label ? FString(Label->Code) : FString();
}

FString BwDamageTypeAbout(const EBwDamageType Type)
{
    const BwDamageTypeLabelsPrivate::FLabel* const Label = BwDamageTypeLabelsPrivate::LabelOf(Type);
    return Label ? FString(Label->About) : FString();
}

TArray<EBwDamageType> BwAllDamageTypes()
{
    TArray<EBwDamageType> Types;
    for (size_t Index = 0; Index < BwDamageTypeLabelsPrivate::Labels.size(); ++Index)
    {
        Types.push_back(static_cast<EBwDamageType>(Index));
    }
    return Types;
}
