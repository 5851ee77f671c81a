#pragma once

#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "Text/String.h"

#include <span>

struct FBwCritVariants;
struct FBwTowerSpec;
struct FBwTowerStats;
class UBwGameRules;

// What the tower numbers know of each trait, one row a trait in EBwTrait order: the word the player reads, the
// key numbers that carry its strength, the companion values a merge carries along, its damage number, its
// sentences and the rows that list its numbers. The texts, the two row lists, merging, the level curve and
// training all read it, so that a trait's knowledge stands in one place.

// The number of EBwTrait values (Splash .. Boomerang).
inline constexpr int32 BwTraitCount = static_cast<int32>(EBwTrait::Boomerang) + 1;

// ---- Key numbers
// How a key number goes back into its stat. Whole-number stats are rounded (floor(x + 0.5)) first.
enum class EBwKeyWrite : uint8
{
    // As it comes.
    AsIs,
    // Within the stat's limits.
    InLimits,
    // Within the stat's limits, whose most is a cap that training and the levels approach softly.
    Capped,
    // At least 1: a chain always has a jump.
    AtLeastOne,
};

// One number that carries a trait's strength (BwReadTraitKeyNumbers).
struct FBwTraitKey
{
    // The stat that holds it, read as GetStat reads it (the slow's depth is 1 - SlowMultiplier).
    EBwStat Stat = EBwStat::Damage;
    // The number is the stat less one: a crit's gain over a plain hit, the enemies hit past the first.
    bool bLessOne = false;
    EBwKeyWrite Write = EBwKeyWrite::AsIs;
};

// ---- Companion values
// How a merge combines a companion value when both parts have the trait (a part alone gives its own).
enum class EBwCompanionMerge : uint8
{
    Larger,
    Smaller,
    // The smaller when both are above 0, else the larger: 0 means unset.
    SmallerWhenBothSet,
    // The smaller of two counts where one below 1 gives way to the other, then at least 1.
    SmallerSetCount,
    // A switch that is only ever gained: set when either part has it set, and never cleared by a copy.
    Gained,
};

// A number of a trait that is not a key number: one of the three fields is set.
struct FBwTraitCompanion
{
    float FBwTowerStats::*Float = nullptr;
    int32 FBwTowerStats::*Whole = nullptr;
    bool FBwTowerStats::*Flag = nullptr;
    EBwCompanionMerge Merge = EBwCompanionMerge::Larger;
};

// ---- Rows
// One row of the stat change list (BwTowerStatRows), compared between the held stats before and after.
struct FBwTraitChangeRow
{
    enum class EKind : uint8
    {
        // "label prefix before suffix > prefix after suffix".
        Number,
        // The same for whole numbers in the gold form.
        Gold,
        // The label alone, when the switch turns on.
        TurnedOn,
    };
    EKind Kind = EKind::Number;
    const char* Label = "";
    float (*Number)(const FBwTowerStats&) = nullptr;
    int64 (*Gold)(const FBwTowerStats&) = nullptr;
    bool (*Switch)(const FBwTowerStats&) = nullptr;
    const char* Prefix = "";
    const char* Suffix = "";
};

// What a tower number row reads: the stats as given and as a target holds them.
struct FBwTraitRowInputs
{
    const FBwTowerSpec& Spec;
    const FBwTowerStats& Stats;
    const FBwTowerStats& Held;
    // How much faster something makes an eater chew (1 for nothing).
    float ChewSpeed = 1.0f;
};

// One row of the tower numbers window (BwTowerNumberRows).
struct FBwTraitNumberRow
{
    const char* Label = "";
    float (*Value)(const FBwTraitRowInputs&) = nullptr;
    int32 Decimals = 0;
    const char* Prefix = "";
    const char* Suffix = "";
    bool bHigherIsBetter = true;
    // Null for a row that is always there.
    bool (*When)(const FBwTraitRowInputs&) = nullptr;
    // Null for the fixed Decimals.
    int32 (*DecimalsOf)(const FBwTraitRowInputs&) = nullptr;
};

// ---- Texts
// A sentence of the trait from the stats as held; rules may be null.
using FBwTraitSentence = FString (*)(const FBwTowerStats& Held, const UBwGameRules* Rules);
// What a crit does with the trait, from the stats as given.
using FBwTraitCritPhrase = FString (*)(const FBwTowerSpec& Spec, const FBwTowerStats& Stats,
                                       const FBwCritVariants& Variants, const UBwGameRules* Rules);

// ---- The row of a trait
struct FBwTraitInfo
{
    EBwTrait Trait = EBwTrait::Splash;
    // The display word ("Frost nova", "Armour pierce").
    const char* Label = "";
    FBwTraitKey Keys[2];
    int32 NumKeys = 0;
    std::span<const FBwTraitCompanion> Companions;
    // The key number that deals damage (Burn, Poison, Summon and Eat: number 0; FrostNova: number 1), -1 for
    // none, and its bit among the damage numbers a merge that adds up may scale (BwDamageNumber).
    int32 DamageKey = -1;
    uint8 DamageBit = 0;
    // Every hit applies it, a splash's, a jump's and a pulse's too (BwDescribeHitEffects).
    bool bOnHit = false;
    // The long sentence (BwDescribeTrait) and the short numbers of a card's trait row (BwDescribeTraitShort).
    FBwTraitSentence Describe = nullptr;
    FBwTraitSentence DescribeShort = nullptr;
    // Null for a trait without a crit variant.
    FBwTraitCritPhrase CritPhrase = nullptr;
    std::span<const FBwTraitChangeRow> ChangeRows;
    std::span<const FBwTraitNumberRow> NumberRows;
};

namespace BwTraitTablePrivate
{
// The rows themselves, in BwTraitTable.cpp; read through the two functions below.
extern const FBwTraitInfo TraitRows[BwTraitCount];
} // namespace BwTraitTablePrivate

// Every trait's row, in EBwTrait order.
inline std::span<const FBwTraitInfo> BwTraitTable()
{
    return BwTraitTablePrivate::TraitRows;
}

// The row of a trait; null for a value outside the enumeration. Inline: the level curve and the stat layers ask
// for every key number.
inline const FBwTraitInfo* BwFindTraitInfo(const EBwTrait Trait)
{
    const int32 Index = static_cast<int32>(Trait);
    return Index >= 0 && Index < BwTraitCount ? &BwTraitTablePrivate::TraitRows[Index] : nullptr;
}
