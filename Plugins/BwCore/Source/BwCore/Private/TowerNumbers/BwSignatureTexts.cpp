/*
 * Builds the text for a tower's working fusions. Each row of the fusion table that works for the
 * tower becomes a line with its themed name, the towers its traits come from and a sentence on
 * what it does. Five fusions have a sentence of their own with figures from the spec, stats and
 * rules; the rest are told by BwDescribeCascade, which pairs the trigger of each trait's kind with
 * the effects of the others. BwDescribeSignatureSources then flattens the lines into plain
 * strings.
 */
#include "TowerNumbers/BwSignatureTexts.h"

#include "Rules/BwFusionRules.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTowerKinds.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "TowerNumbers/BwFusionTable.h"
#include "TowerNumbers/BwMergedName.h"
#include "TowerNumbers/BwNumberText.h"
#include "TowerNumbers/BwTraitTexts.h"

#include <algorithm>

namespace BwSignatureTextsPrivate
{
// The two halves of "<trigger> lands <effect> on the enemy", so both must read well inside that
// sentence.
struct FKindWords
{
    const char* Trigger;
    const char* Effect;
};

// Indexed by kind number, in the order of EBwCascadeKind. The assert below only compares the
// counts, so a swapped pair of entries would compile and give wrong texts.
constexpr FKindWords KindWords[BwTowerKindCount] = {
    {"each crit", "a marked shot"},
    {"each shell's blast", "a shell"},
    {"each nova", "a chill"},
    {"each jump or arc", "an arc"},
    {"each enemy catching fire or having its burn set off by a Detonator", "a burn stack"},
    {"each spread of its poison", "a poison stack"},
    {"each enemy its line or a lance goes through", "a lance"},
    {"each summon's or spirit's clash", "a spirit"},
    {"each fresh sunder or critical pulse", "a sunder and a beam link"},
    {"each enemy a cascade kills or it eats", "a leech"},
    {"each take and each chew hit", "a take (while a slot is free)"},
    {"each detonation", "a detonation"},
    {"each enemy it cuts", "a cut"},
};
static_assert(static_cast<int32>(EBwCascadeKind::Cut) + 1 == BwTowerKindCount, "one cascade kind per tower kind");

// Returns a string by value; the pointers taken from it with * in the calls below hold until the
// end of the full expression, so they must not be stored.
FString N(const float Value)
{
    return BwNumberText(Value);
}

// A new fusion needs no case here: without one it gets the general cascade text. A case is worth
// adding when the fusion has figures of its own to show.
FString Sentence(const FBwFusionRow& Row, const FBwTowerSpec& Spec, const FBwTowerStats& S,
                 const UBwGameRules* const Rules)
{
    const FBwSignatureFusions& SF = BwGetSignatureFusions(Rules);
    switch (Row.Id)
    {
    case BwFusionId::ChainNova:
        return FString::Printf("a nova on each jump: %s damage within %s, %s s deep chill",
                               *N(Spec.GetChainNovaDamage(S, Rules)), *BwDistanceText(Spec.GetChainNovaRadius(Rules)),
                               *N(S.NovaFreezeDuration));
    case BwFusionId::ThermalShock:
        return FString::Printf(
            "iced burning enemies take %s s of burn at once",
            *N(Spec.GetSignatureTriggerStrength(EBwTrait::FrostNova, Rules) * SF.ThermalShockSeconds));
    // The seconds shown are already scaled by the trigger's strength: strength 1.5 with 2 s in the
    // rules reads 3 s.
    case BwFusionId::Firestorm:
        return FString::Printf("blasts leave burning ground %s wide for %s s: a burn stack every %s s",
                               *BwDistanceText(S.SplashRadius * SF.FirestormRadiusShare), *N(SF.FirestormSeconds),
                               *N(SF.FirestormTickSeconds));
    // The width follows the tower's splash: a radius of 200 with a share of 0.5 passes 100 to the
    // distance text.
    case BwFusionId::ArcStrike:
        return FString::Printf("crit jumps hit full (x%s), no falloff", *N(S.CritMultiplier));
    case BwFusionId::Plaguefire:
        return FString::Printf("a crit on a burning, poisoned enemy sets off %s s of poison at once as fire, igniting "
                               "enemies within %s; %s",
                               *N(Spec.GetSignatureTriggerStrength(EBwTrait::Crit, Rules) * SF.PlaguefireSeconds),
                               *BwDistanceText(Spec.GetPlaguefireRadius(Rules)), *BwDescribeCascade(Row));
    // Both its own effect and the general cascade are told, joined by a semicolon.
    default:
        return BwDescribeCascade(Row);
    }
}

// The name of a trait's tower kind in the rules: the first tower led by it, else the first that has it, else
// the trait's word.
FString SourceName(const EBwTrait Trait, const UBwGameRules* const Rules, const FBwActiveTheme& ActiveTheme)
{
    if (!Rules)
    {
        return BwTraitDisplayName(Trait);
    }
    const UBwTowerDefinition* Found = nullptr;
    // A full pass for a leading trait comes before the looser one, so a tower led by the trait
    // wins over an earlier tower that merely has it. Empty entries in the list are skipped.
    for (const UBwTowerDefinition* const Tower : Rules->Towers)
    {
        if (Tower && Tower->Spec.GetPrimaryTrait() == Trait)
        {
            Found = Tower;
            break;
        }
    }
    // Doesn't run when the first pass found a tower, and stops at its own first hit.
    for (size_t Index = 0; !Found && Index < Rules->Towers.size(); ++Index)
    {
        const UBwTowerDefinition* const Tower = Rules->Towers[Index];
        Found = Tower && Tower->Spec.HasTrait(Trait) ? Tower : nullptr;
    }
    return Found ? BwGetTowerDisplayName(Found->Spec, ActiveTheme) : BwTraitDisplayName(Trait);
}

// Names follow the order of BwFusionTraits; two traits can give the same name when one tower
// stands for both.
FString Sources(const FBwFusionRow& Row, const UBwGameRules* const Rules, const FBwActiveTheme& ActiveTheme)
{
    TArray<FString> Names;
    for (const EBwTrait Trait : BwFusionTraits(Row))
    {
        Names.push_back(SourceName(Trait, Rules, ActiveTheme));
    }
    return FString::Join(Names, " + ");
}
} // namespace BwSignatureTextsPrivate

// Collects the distinct kinds of the row's first three traits, then writes one part per kind,
// naming the effects of all the others. Kinds 0 and 3 give "each crit lands an arc on the enemy;
// each jump or arc lands a marked shot on the enemy", followed by the closing words.
FString BwDescribeCascade(const FBwFusionRow& Fusion)
{
    using namespace BwSignatureTextsPrivate;
    // Without a third trait the first stands in, and the duplicate test below drops it again.
    const EBwTrait Third = Fusion.bHasTraitC ? Fusion.TraitC : Fusion.TraitA;
    TArray<int32> Kinds;
    for (const EBwTrait Trait : {Fusion.TraitA, Fusion.TraitB, Third})
    {
        const int32 Kind = BwKindOfTrait(Trait);
        // A negative number means the trait has no kind; letting it through would index KindWords
        // out of range.
        if (Kind >= 0 && std::find(Kinds.begin(), Kinds.end(), Kind) == Kinds.end())
        {
            Kinds.push_back(Kind);
        }
    }
    TArray<FString> Parts;
    for (const int32 Kind : Kinds)
    {
        TArray<FString> Effects;
        for (const int32 Other : Kinds)
        {
            if (Other != Kind)
            {
                Effects.push_back(KindWords[Other].Effect);
            }
        }
        Parts.push_back(
            FString::Printf("%s lands %s on the enemy", KindWords[Kind].Trigger, *FString::Join(Effects, " and ")));
    }
    FString Text = FString::Join(Parts, "; ") + "; each sets off its own in turn, once per enemy";
    const int32 SunderLink = static_cast<int32>(EBwCascadeKind::SunderLink);
    // Added once at the end, whichever trait brought the kind in.
    if (std::find(Kinds.begin(), Kinds.end(), SunderLink) != Kinds.end())
    {
        Text += "; its aura's towers set it off too";
    }
    return Text;
}

// ActiveTheme.Naming may be null, as with the default argument; the row's display name is used
// then.
FString BwActiveThemeFusionName(const FBwFusionRow& Fusion, const FBwActiveTheme& ActiveTheme)
{
    return ActiveTheme.Naming ? BwGetThemedFusionName(Fusion, *ActiveTheme.Naming) : Fusion.DisplayName.ToString();
}

// Goes by whether a fusion works and not by best fit, so a tower can get several lines, and
// fusions without a cascade are listed too, told apart by bSignature.
TArray<FBwSignatureLine> BwDescribeSignatureFusions(const FBwTowerSpec& Spec, const FBwTowerStats& Stats,
                                                    const UBwGameRules* const Rules, const FBwActiveTheme& ActiveTheme)
{
    using namespace BwSignatureTextsPrivate;
    TArray<FBwSignatureLine> Lines;
    for (const FBwFusionRow& Row : BwFusionTable())
    {
        if (!FusionWorks(Spec, Row.Id, Rules))
        {
            continue;
        }
        FBwSignatureLine Line;
        Line.Name = BwActiveThemeFusionName(Row, ActiveTheme);
        Line.Sources = Sources(Row, Rules, ActiveTheme);
        Line.Sentence = Sentence(Row, Spec, Stats, Rules);
        Line.bSignature = Row.bCascade;
        Lines.push_back(std::move(Line));
    }
    return Lines;
}

TArray<FString> BwDescribeSignatureSources(const FBwTowerSpec& Spec, const FBwTowerStats& Stats,
                                           const UBwGameRules* const Rules, const FBwActiveTheme& ActiveTheme)
{
    TArray<FString> Lines;
    // The returned array is a temporary that the range-for keeps alive until the loop ends.
    for (const FBwSignatureLine& Line : BwDescribeSignatureFusions(Spec, Stats, Rules, ActiveTheme))
    {
        Lines.push_back(FString::Printf("%s (from %s): %s", *Line.Name, *Line.Sources, *Line.Sentence));
    }
    return Lines;
}
