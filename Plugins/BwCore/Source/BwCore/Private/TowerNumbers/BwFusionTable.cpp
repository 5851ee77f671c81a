/*
 * Holds the built-in fusions and answers what a tower spec or a merge can do with them. Short
 * constexpr rows are expanded once into FBwFusionRow entries, and a row's place becomes its id.
 * BwFusionRow looks an id up, BwSpecHasFusion checks traits and delivery, and FusionWorks adds the
 * settings of the rules. The merge helpers walk the whole table instead, keep the signature rows
 * whose traits lie within a given list, and count or collect those traits.
 */
#include "TowerNumbers/BwFusionTable.h"

#include "Rules/BwFusionRules.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerSpec.h"

#include "Containers/Containers.h"

#include <algorithm>

namespace BwFusionTablePrivate
{
using T = EBwTrait;

// The compile-time form of a row, with plain pointers and enums so that the array can be
// constexpr. C and D default to Splash, which is a real trait, so they mean something only when
// bHasC or bHasD is set.
struct FRowSource
{
    const char* Name;
    T A;
    T B;
    bool bNova = false;
    bool bHasC = false;
    T C = T::Splash;
    bool bHasD = false;
    T D = T::Splash;
};

// Two traits, with no demand on how the tower delivers its shots.
constexpr FRowSource Pair(const char* Name, const T A, const T B)
{
    return FRowSource{Name, A, B};
}

// Two traits and the nova mark, which makes BwSpecHasFusion look at the delivery too.
constexpr FRowSource Nova(const char* Name, const T A, const T B)
{
    return FRowSource{Name, A, B, true};
}

// Sets bHasC along with the trait; BwIsSignatureRow relies on that flag.
constexpr FRowSource Signature(const char* Name, const T A, const T B, const T C)
{
    return FRowSource{Name, A, B, false, true, C};
}

// The four-trait form, used by Pyreblight alone.
constexpr FRowSource Signature(const char* Name, const T A, const T B, const T C, const T D)
{
    return FRowSource{Name, A, B, false, true, C, true, D};
}

// The order is part of the data. A row's index becomes its Id, the first five must match the
// BwFusionId constants, and every row from Plaguefire on counts as a cascade. Inserting or moving
// a row shifts the ids after it. The order of traits inside a row is also the order in which
// BwFusionTraits lists them.
constexpr FRowSource Rows[] = {
    Nova("Chain Nova", T::Chain, T::FrostNova),
    Pair("Thermal Shock", T::Burn, T::FrostNova),
    Nova("Firestorm", T::Splash, T::Burn),
    Nova("Arc Strike", T::Crit, T::Chain),
    Signature("Plaguefire", T::Crit, T::Burn, T::Poison),
    Signature("Blightfall", T::Splash, T::FrostNova, T::Poison),
    Signature("Thunderhead", T::Splash, T::Burn, T::Chain),
    Signature("Hoarstorm", T::FrostNova, T::Chain, T::Poison),
    Signature("Shatterpoint", T::Crit, T::Splash, T::FrostNova),
    Signature("Arclance", T::Crit, T::Chain, T::Pierce),
    Signature("Cinderlance", T::Burn, T::Poison, T::Pierce),
    Signature("Rotswarm", T::Splash, T::Poison, T::Summon),
    Signature("Steamstorm", T::FrostNova, T::Burn, T::Chain),
    Signature("Rimeshot", T::Crit, T::FrostNova, T::Pierce),
    Signature("Skybreaker", T::Splash, T::Chain, T::Pierce),
    Signature("Meteor", T::Crit, T::Splash, T::Burn),
    Signature("Fevercold", T::Burn, T::FrostNova, T::Poison),
    Signature("Nerve Storm", T::Crit, T::Chain, T::Poison),
    Signature("Avalanche", T::Splash, T::FrostNova, T::Pierce),
    Signature("Witchlight", T::Sunder, T::Crit, T::Poison),
    Signature("Sunforge", T::Sunder, T::Splash, T::Burn),
    Signature("Aurora", T::Sunder, T::FrostNova, T::Chain),
    Signature("Vanguard", T::Sunder, T::Pierce, T::Summon),
    Signature("Pyreblight", T::Sunder, T::Burn, T::Poison, T::Detonate),
    Signature("Wildfire Crown", T::Sunder, T::Chain, T::Burn),
    Signature("Lighthouse", T::Sunder, T::Crit, T::Pierce),
    Signature("Siege Banner", T::Sunder, T::Splash, T::Summon),
    Signature("Pale Lantern", T::Sunder, T::FrostNova, T::Poison),
    Signature("Polestar", T::Sunder, T::FrostNova, T::Pierce),
    Signature("Powerhouse", T::Sunder, T::Chain, T::Income),
    Signature("Stormcallers", T::Summon, T::FrostNova, T::Chain),
    Signature("Ember Legion", T::Summon, T::Burn, T::Crit),
    Signature("Carrion Lance", T::Summon, T::Pierce, T::Poison),
    Signature("Hellhounds", T::Summon, T::Splash, T::Burn),
    Signature("Storm Knights", T::Chain, T::Summon, T::Crit),
    Signature("Bounty Barrage", T::Income, T::Crit, T::Splash),
    Signature("Leechstorm", T::Income, T::Chain, T::Poison),
    Signature("Frostmint", T::Income, T::FrostNova, T::Summon),
    Signature("Midas Lance", T::Income, T::Burn, T::Pierce),
    Signature("Gold Rush", T::Income, T::Splash, T::Pierce),
    Signature("Mercenaries", T::Income, T::Summon, T::Crit),
    Signature("Tollstorm", T::Splash, T::Chain, T::Income),
    Signature("Battering Ram", T::Splash, T::Pierce, T::Summon),
    Signature("Spirelight", T::Chain, T::Pierce, T::Sunder),
    Signature("Treasury", T::Splash, T::Sunder, T::Income),
    Signature("Hired Guns", T::Pierce, T::Summon, T::Income),
    Signature("Rotgut", T::Eat, T::Poison, T::Burn),
    Signature("Slow Digestion", T::Eat, T::Poison, T::FrostNova),
    Signature("Hotpot", T::Eat, T::FrostNova, T::Burn),
    Signature("Tasting Menu", T::Eat, T::Poison, T::Income),
    Signature("Flambé", T::Eat, T::Burn, T::Income),
    Signature("Cold Storage", T::Eat, T::FrostNova, T::Income),
    Signature("Banquet", T::Eat, T::Sunder, T::Income),
    Signature("Dinner Bell", T::Eat, T::Sunder, T::Summon),
    Signature("Hunting Party", T::Eat, T::Poison, T::Summon),
    Signature("Flashpoint", T::Detonate, T::Burn, T::Poison),
    Signature("Powder Keg", T::Detonate, T::Splash, T::Burn),
    Signature("Det Cord", T::Detonate, T::Pierce, T::Burn),
    Signature("Chain Reaction", T::Detonate, T::Chain, T::Poison),
    Signature("Hazard Pay", T::Detonate, T::Income, T::Burn),
    Signature("Heartburn", T::Detonate, T::Eat, T::Poison),
    Signature("Demolition Crew", T::Detonate, T::Sunder, T::Summon),
    Signature("Cold Cuts", T::Detonate, T::Boomerang, T::FrostNova),
    Signature("Executioner", T::Detonate, T::Boomerang, T::Crit),
    Signature("Carvery", T::Detonate, T::Boomerang, T::Eat),
    Signature("Shrapnel", T::Boomerang, T::Splash, T::Chain),
    Signature("Catherine Wheel", T::Boomerang, T::Burn, T::Chain),
    Signature("Cutpurse", T::Boomerang, T::Income, T::Pierce),
    Signature("Bloodhounds", T::Boomerang, T::Summon, T::Crit),
    Signature("Bloodline", T::Boomerang, T::Sunder, T::Pierce),
    Signature("Gangrene", T::Boomerang, T::Poison, T::Crit),
};

constexpr int32 RowCount = static_cast<int32>(sizeof(Rows) / sizeof(Rows[0]));
// Stops the build when a row is added or removed without changing this number. Ids are stored in a
// uint8, so the table can't outgrow 256 rows.
static_assert(RowCount == 71, "the fusion table has 71 rows");

// The name without blanks, the one accented letter of the table written plain.
FString MakeSoundCue(const char* Name)
{
    FString Cue = "Fusion.";
    for (const char* Cursor = Name; *Cursor; ++Cursor)
    {
        if (*Cursor == ' ')
        {
            // Blanks are dropped, not replaced: "Siege Banner" becomes "Fusion.SiegeBanner".
            continue;
        }
        // "é" in UTF-8.
        if (Cursor[0] == '\xc3' && Cursor[1] == '\xa9')
        {
            Cue += "e";
            // The letter takes two bytes; this steps over the second one, which would otherwise be
            // copied on its own after the "e".
            ++Cursor;
            continue;
        }
        // Copies byte by byte, so another accented letter in a name would reach the cue unchanged.
        Cue += *Cursor;
    }
    return Cue;
}

// Expands the rows in order, so that Table[Index].Id == Index, which BwFusionRow depends on.
TArray<FBwFusionRow> MakeTable()
{
    TArray<FBwFusionRow> Table;
    Table.reserve(RowCount);
    for (int32 Index = 0; Index < RowCount; ++Index)
    {
        const FRowSource& Source = Rows[Index];
        FBwFusionRow Row;
        Row.Id = static_cast<uint8>(Index);
        Row.TraitA = Source.A;
        Row.TraitB = Source.B;
        Row.bNova = Source.bNova;
        Row.DisplayName = FText::FromString(Source.Name);
        Row.SoundCue = MakeSoundCue(Source.Name);
        Row.TraitC = Source.C;
        Row.bHasTraitC = Source.bHasC;
        // Derived from the position and not stored in the source row: indexes 0 to 3 are no
        // cascades, 4 to 70 are.
        Row.bCascade = Index >= BwFusionId::Plaguefire;
        Row.TraitD = Source.D;
        Row.bHasTraitD = Source.bHasD;
        Table.push_back(Row);
    }
    return Table;
}
} // namespace BwFusionTablePrivate

std::span<const FBwFusionRow> BwFusionTable()
{
    // A local static is built on the first call, once even if several threads ask together, and
    // then stays unchanged until the program ends. Spans and row pointers handed out can therefore
    // be kept.
    static const TArray<FBwFusionRow> Table = BwFusionTablePrivate::MakeTable();
    return Table;
}

const FBwFusionRow* BwFusionRow(const int32 Id)
{
    const std::span<const FBwFusionRow> Table = BwFusionTable();
    // Only the low byte counts: 256 finds row 0 again, while -1 becomes 255, which is past the
    // table and gives null.
    const size_t Index = static_cast<size_t>(Id & 0xff);
    return Index < Table.size() ? &Table[Index] : nullptr;
}

FString BwFusionDisplayName(const int32 Id)
{
    const FBwFusionRow* const Row = BwFusionRow(Id);
    return Row ? Row->DisplayName.ToString() : FString();
}

bool BwSpecHasFusion(const FBwTowerSpec& Spec, const int32 Id)
{
    const FBwFusionRow* const Row = BwFusionRow(Id);
    // The null test has to come first, since the rest of the condition reads the row.
    if (!Row || !Spec.HasTrait(Row->TraitA) || !Spec.HasTrait(Row->TraitB))
    {
        return false;
    }
    // The third and fourth traits are checked only when their flags are set; otherwise the Splash
    // default would be demanded of every two-trait fusion.
    if ((Row->bHasTraitC && !Spec.HasTrait(Row->TraitC)) || (Row->bHasTraitD && !Spec.HasTrait(Row->TraitD)))
    {
        return false;
    }
    if (!Row->bNova)
    {
        return true;
    }
    const bool bSummonerWithoutDelivery = Spec.Delivery == EBwDelivery::None && Spec.HasTrait(EBwTrait::Summon);
    // A nova row fails here for a tower that has both traits but another delivery, unless it is a
    // summoner with no delivery at all.
    return Spec.Delivery == EBwDelivery::Projectile || bSummonerWithoutDelivery;
}

bool FusionWorks(const FBwTowerSpec& Spec, const int32 FusionId, const UBwGameRules* const Rules)
{
    if (!BwSpecHasFusion(Spec, FusionId))
    {
        return false;
    }
    // The row can't be null here: BwSpecHasFusion returns false for an id without one.
    const FBwFusionRow& Row = *BwFusionRow(FusionId);
    // A nova fusion off a summoner rides on its summons, which the rules must allow.
    if (Row.bNova && Spec.Delivery != EBwDelivery::Projectile && !(Rules && Rules->Merge.bSummonTraitsRide))
    {
        // Null rules count as not allowing it, so without rules a nova fusion works only on
        // projectile towers.
        return false;
    }
    const FBwSignatureFusions& Settings = BwGetSignatureFusions(Rules);
    // Switches on the row's Id and not on FusionId, which may carry higher bits: 260 finds row 4
    // and has to be treated as Plaguefire.
    switch (Row.Id)
    {
    case BwFusionId::ChainNova:
        return Settings.ChainNovaRadius > 0.0f;
    case BwFusionId::ThermalShock:
        return Settings.ThermalShockSeconds > 0.0f;
    case BwFusionId::Firestorm:
        // Both numbers must be above zero; either one at zero turns the fusion off.
        return Settings.FirestormRadiusShare > 0.0f && Settings.FirestormSeconds > 0.0f;
    case BwFusionId::ArcStrike:
        return Settings.bArcStrike;
    case BwFusionId::Plaguefire:
        // Plaguefire is a cascade row too, but its own duration decides, so bCascades has no
        // effect on it.
        return Settings.PlaguefireSeconds > 0.0f;
    default:
        // Reached by ids 5 to 70. These are all cascade rows, so the one switch bCascades turns
        // them on or off together.
        return Row.bCascade && Settings.bCascades;
    }
}

TArray<EBwTrait> BwFusionTraits(const FBwFusionRow& Row)
{
    // The table's order is kept, and callers that collect traits pass it on.
    TArray<EBwTrait> Traits = {Row.TraitA, Row.TraitB};
    if (Row.bHasTraitC)
    {
        Traits.push_back(Row.TraitC);
    }
    if (Row.bHasTraitD)
    {
        Traits.push_back(Row.TraitD);
    }
    return Traits;
}

namespace BwFusionTablePrivate
{
bool Contains(const TArray<EBwTrait>& Traits, const EBwTrait Trait)
{
    return std::find(Traits.begin(), Traits.end(), Trait) != Traits.end();
}

bool AllWithin(const TArray<EBwTrait>& Traits, const TArray<EBwTrait>& Within)
{
    // Also true for an empty list, though a row has two traits at least.
    return std::all_of(Traits.begin(), Traits.end(),
                       [&Within](const EBwTrait Trait) { return Contains(Within, Trait); });
}

int32 CountHeld(const TArray<EBwTrait>& Traits, const FBwTowerSpec& Spec)
{
    // Counts entries of the list, so a trait listed twice would count twice.
    return static_cast<int32>(
        std::count_if(Traits.begin(), Traits.end(), [&Spec](const EBwTrait Trait) { return Spec.HasTrait(Trait); }));
}
} // namespace BwFusionTablePrivate

bool BwIsSignatureRow(const FBwFusionRow& Row)
{
    // Leaves out rows 0 to 3, the two-trait fusions, so the merge helpers never count those.
    return Row.bCascade && Row.bHasTraitC;
}

int32 BwCountTraitsOfParts(const TArray<EBwTrait>& RowTraits, const FBwTowerSpec& Merged, const FBwTowerSpec& Leader,
                           const FBwTowerSpec& Other, const int32 Result)
{
    using namespace BwFusionTablePrivate;
    // Measured against the better part and not the sum of both. For Plaguefire, a leader with crit
    // and burn holds 2 and a partner with poison holds 1; a merged tower with all three gains 3 -
    // 2 = 1. The gain is negative when the merge loses traits of the row.
    const int32 Gain =
        CountHeld(RowTraits, Merged) - std::max(CountHeld(RowTraits, Leader), CountHeld(RowTraits, Other));
    return std::max(Result, Gain);
}

int32 BwSignatureStepCount(const FBwTowerSpec& Merged, const FBwTowerSpec& Leader, const FBwTowerSpec& Other,
                           const TArray<EBwTrait>& Wanted)
{
    // Starting at 0 keeps the result from going negative, as the running best is passed through
    // each row and only ever rises.
    int32 Best = 0;
    for (const FBwFusionRow& Row : BwFusionTable())
    {
        if (!BwIsSignatureRow(Row))
        {
            continue;
        }
        const TArray<EBwTrait> Traits = BwFusionTraits(Row);
        // A signature with even one trait outside Wanted is skipped, however much the merge would
        // add to it. The gains of different rows are compared, not added up.
        if (BwFusionTablePrivate::AllWithin(Traits, Wanted))
        {
            Best = BwCountTraitsOfParts(Traits, Merged, Leader, Other, Best);
        }
    }
    return Best;
}

void BwCollectSignatureRecipes(const TArray<EBwTrait>& Traits, TArray<EBwTrait>& Out)
{
    using namespace BwFusionTablePrivate;
    // Out is not cleared: traits already in it stay in front and are not added again.
    for (const FBwFusionRow& Row : BwFusionTable())
    {
        const TArray<EBwTrait> RowTraits = BwFusionTraits(Row);
        if (!BwIsSignatureRow(Row) || !AllWithin(RowTraits, Traits))
        {
            continue;
        }
        // Signatures may share traits. From crit, burn, poison and splash, Plaguefire adds crit,
        // burn and poison, and Meteor then adds only splash.
        for (const EBwTrait Trait : RowTraits)
        {
            if (!Contains(Out, Trait))
            {
                Out.push_back(Trait);
            }
        }
    }
}

TArray<EBwTrait> BwSignatureTraitsWithin(const TArray<EBwTrait>& Traits)
{
    TArray<EBwTrait> Recipes;
    // Starts from an empty list, so the result holds only traits that some signature uses. Crit,
    // burn, poison and income give back crit, burn and poison, because no signature with income
    // fits within those four.
    BwCollectSignatureRecipes(Traits, Recipes);
    return Recipes;
}

FName FBwFusionRow::GetCueName() const
{
    const FString Prefix = "Fusion.";
    // The prefix is matched without regard to case, and a cue without it becomes the name as a
    // whole.
    return FName(SoundCue.StartsWith(Prefix, ESearchCase::IgnoreCase) ? SoundCue.RightChop(Prefix.Len()) : SoundCue);
}
