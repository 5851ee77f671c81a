/*
 * Builds a merged tower's display name from trait words, an optional mega mark, a noun and a count
 * of the words left out. BwMakeMergedName lays the default, rules and theme naming over each
 * other, then picks the noun from the fusion or the leading trait. The traits that noun stands for
 * go into a Covered list, which the word search reads and extends, so the noun has to be settled
 * first. The other functions prepare or look up the naming tables this relies on.
 */
#include "TowerNumbers/BwMergedName.h"

#include "Rules/BwNamingRules.h"
#include "Rules/BwTowerSpec.h"
#include "TowerNumbers/BwDefaultNamingRules.h"
#include "TowerNumbers/BwFusionTable.h"
#include "TowerNumbers/BwMegaRankMark.h"
#include "TowerNumbers/BwMergeTowerSpecs.h"
#include "TowerNumbers/BwSignatureFusion.h"
#include "TowerNumbers/BwTraitKeyNumbers.h"
#include "UObject/Enum.h"
#include "UObject/ObjectMacros.h"

#include <algorithm>
#include <initializer_list>
#include <span>

namespace BwMergedNamePrivate
{
bool Holds(const TArray<EBwTrait>& Traits, const EBwTrait Trait)
{
    return std::find(Traits.begin(), Traits.end(), Trait) != Traits.end();
}

void AddOnce(TArray<EBwTrait>& Traits, const EBwTrait Trait)
{
    if (!Holds(Traits, Trait))
    {
        Traits.push_back(Trait);
    }
}

// The first entry for the trait wins. The pointer leads into Naming.Nouns, so it is good only
// until that list changes; null means there is no entry.
const FBwTraitNoun* FindNoun(const FBwNamingRules& Naming, const EBwTrait Primary)
{
    for (const FBwTraitNoun& Noun : Naming.Nouns)
    {
        if (Noun.Primary == Primary)
        {
            return &Noun;
        }
    }
    return nullptr;
}

void AddCovers(TArray<EBwTrait>& Covered, const FBwTraitNoun* const Noun)
{
    if (!Noun)
    {
        return;
    }
    for (const EBwTrait Trait : Noun->Covers)
    {
        AddOnce(Covered, Trait);
    }
}

// The traits the noun stands for: the fusion's two traits with what their nouns cover, or the leading trait
// with what its noun covers.
TArray<EBwTrait> CoveredTraits(const FBwNamingRules& Naming, const FBwFusionRow* const Fusion,
                               const TOptional<EBwTrait> Primary, const FBwTraitNoun* const PrimaryNoun)
{
    TArray<EBwTrait> Covered;
    if (Fusion)
    {
        for (const EBwTrait Trait : {Fusion->TraitA, Fusion->TraitB})
        {
            AddOnce(Covered, Trait);
            AddCovers(Covered, FindNoun(Naming, Trait));
        }
        return Covered;
    }
    // With neither a fusion nor a leading trait the list stays empty, and no trait is held back
    // from getting a word.
    if (Primary)
    {
        Covered.push_back(*Primary);
        AddCovers(Covered, PrimaryNoun);
    }
    return Covered;
}

// The words of the traits the noun doesn't cover, in lineage order: a fitting fusion word (most traits first)
// for a group, else the trait's own word.
TArray<FString> TraitWords(const FBwTowerSpec& Spec, const FBwNamingRules& Naming, TArray<EBwTrait>& Covered)
{
    TArray<EBwTrait> Candidates;
    for (const EBwTrait Trait : BwGetLineage(Spec))
    {
        // The lineage may repeat a trait or name one the spec doesn't carry, so both are filtered
        // out here.
        if (Spec.HasTrait(Trait) && !Holds(Covered, Trait) && !Holds(Candidates, Trait))
        {
            Candidates.push_back(Trait);
        }
    }
    TArray<const FBwFusionWord*> FusionWords;
    for (const FBwFusionWord& Word : Naming.Fusions)
    {
        FusionWords.push_back(&Word);
    }
    // Sorting pointers leaves the naming rules untouched, and the stable sort keeps the table's
    // order among fusion words of equal size, which makes that order the tie-break.
    std::stable_sort(FusionWords.begin(), FusionWords.end(),
                     [](const FBwFusionWord* const A, const FBwFusionWord* const B)
                     { return A->Traits.size() > B->Traits.size(); });

    TArray<FString> Words;
    for (const EBwTrait Candidate : Candidates)
    {
        // A fusion word chosen for an earlier candidate may have covered this one already. With
        // candidates Burn, Poison, Chain and a word for Burn and Chain, the result is that word
        // followed by Poison's own, and Chain is skipped here.
        if (Holds(Covered, Candidate))
        {
            continue;
        }
        const auto Fits = [&](const FBwFusionWord* const Word)
        { return BwFusionWordFits(*Word, Candidate, Candidates, Covered); };
        const auto Fusion = std::find_if(FusionWords.begin(), FusionWords.end(), Fits);
        if (Fusion != FusionWords.end())
        {
            Words.push_back((*Fusion)->Word);
            for (const EBwTrait Trait : (*Fusion)->Traits)
            {
                AddOnce(Covered, Trait);
            }
            continue;
        }
        const auto Word = Naming.Words.find(Candidate);
        // A trait without a word in the rules shows its enum name.
        Words.push_back(Word != Naming.Words.end() ? Word->second : BwTraitEnumName(Candidate));
        Covered.push_back(Candidate);
    }
    return Words;
}

FString MakeNoun(const FBwNamingRules& Naming, const FBwFusionRow* const Fusion, const TOptional<EBwTrait> Primary,
                 const FBwTraitNoun* const PrimaryNoun)
{
    if (Fusion)
    {
        return BwGetThemedFusionName(*Fusion, Naming);
    }
    if (PrimaryNoun)
    {
        return PrimaryNoun->Noun;
    }
    return Primary ? BwTraitEnumName(*Primary) : FString("Tower");
}

// The traits a tower look's theme name is the noun of.
std::span<const EBwTrait> TraitsOfLook(const EBwTowerRole Look)
{
    using T = EBwTrait;
    // The arrays are static because the returned span only points at them and would dangle over
    // locals.
    static constexpr T SingleTarget[] = {T::Crit};
    static constexpr T Splash[] = {T::Splash};
    static constexpr T Slow[] = {T::FrostNova};
    static constexpr T Support[] = {T::Aura, T::Reach};
    static constexpr T Chain[] = {T::Chain};
    static constexpr T Burn[] = {T::Burn};
    static constexpr T Economy[] = {T::Income};
    static constexpr T Poison[] = {T::Poison};
    static constexpr T Summoner[] = {T::Summon};
    static constexpr T Railgun[] = {T::Pierce};
    static constexpr T Gourmand[] = {T::Eat};
    static constexpr T Detonator[] = {T::Detonate};
    static constexpr T Boomerang[] = {T::Boomerang};
    switch (Look)
    {
    case EBwTowerRole::SingleTarget:
        return SingleTarget;
    case EBwTowerRole::Splash:
        return Splash;
    case EBwTowerRole::Slow:
        return Slow;
    case EBwTowerRole::Support:
        return Support;
    case EBwTowerRole::Chain:
        return Chain;
    case EBwTowerRole::Burn:
        return Burn;
    case EBwTowerRole::Economy:
        return Economy;
    case EBwTowerRole::Poison:
        return Poison;
    case EBwTowerRole::Summoner:
        return Summoner;
    case EBwTowerRole::Railgun:
        return Railgun;
    case EBwTowerRole::Gourmand:
        return Gourmand;
    case EBwTowerRole::Detonator:
        return Detonator;
    case EBwTowerRole::Boomerang:
        return Boomerang;
    // A trapper, like a look not listed here, gives an empty span, so its theme name becomes no
    // trait's noun.
    case EBwTowerRole::Trapper:
    default:
        return {};
    }
}
} // namespace BwMergedNamePrivate

FString BwTraitEnumName(const EBwTrait Trait)
{
    // Values at or past the trait count give an empty string instead of reaching the enum lookup.
    if (static_cast<int32>(Trait) >= BwTraitCount)
    {
        return FString();
    }
    return StaticEnum<EBwTrait>()->GetNameStringByValue(static_cast<int64>(Trait));
}

// Lays From over Into: filled entries replace those with the same key, and empty words and names
// leave what is there. Fusions and MegaWords are replaced as whole lists when From has any, not
// mixed.
void BwOverlayNamingRules(FBwNamingRules& Into, const FBwNamingRules& From)
{
    // Laying rules over themselves would change the noun list while the loop below walks it.
    if (&Into == &From)
    {
        return;
    }
    for (const auto& [Trait, Word] : From.Words)
    {
        if (!Word.IsEmpty())
        {
            Into.Words[Trait] = Word;
        }
    }
    for (const FBwTraitNoun& Noun : From.Nouns)
    {
        FBwTraitNoun Copy = Noun;
        const FBwTraitNoun* const Replaced = BwMergedNamePrivate::FindNoun(Into, Noun.Primary);
        if (Copy.Covers.empty() && Replaced)
        {
            // A noun that lists no covers inherits those of the entry it replaces, so a theme can
            // rename a noun without repeating them. This must happen before the erase, which
            // invalidates Replaced.
            Copy.Covers = Replaced->Covers;
        }
        std::erase_if(Into.Nouns, [&Noun](const FBwTraitNoun& Entry) { return Entry.Primary == Noun.Primary; });
        Into.Nouns.push_back(std::move(Copy));
    }
    if (!From.Fusions.empty())
    {
        Into.Fusions = From.Fusions;
    }
    if (!From.MegaWords.empty())
    {
        Into.MegaWords = From.MegaWords;
    }
    // Taken over unconditionally, unlike the other fields, so the last rules laid on top decide
    // the limit.
    Into.MaxWords = From.MaxWords;
    for (const auto& [Key, Name] : From.Signatures)
    {
        if (!Name.IsEmpty())
        {
            Into.Signatures[Key] = Name;
        }
    }
}

bool BwFusionWordFits(const FBwFusionWord& Word, const EBwTrait C, const TArray<EBwTrait>& Candidates,
                      const TArray<EBwTrait>& Covered)
{
    using namespace BwMergedNamePrivate;
    if (Word.Traits.empty() || !Holds(Word.Traits, C))
    {
        return false;
    }
    // Every trait of the group must still be waiting for a word; one that is missing or already
    // covered rules the word out, which keeps a trait from being named twice.
    return std::all_of(Word.Traits.begin(), Word.Traits.end(),
                       [&](const EBwTrait Trait) { return Holds(Candidates, Trait) && !Holds(Covered, Trait); });
}

FString BwGetThemedFusionName(const FBwFusionRow& Fusion, const FBwNamingRules& Naming)
{
    FString Key = Fusion.SoundCue;
    // Signatures are keyed by the cue without its prefix: a cue of "Fusion.X" is looked up as "X",
    // and the prefix matches in any case.
    Key.RemoveFromStart("Fusion.", ESearchCase::IgnoreCase);
    const auto Found = Naming.Signatures.find(FName(Key));
    if (Found != Naming.Signatures.end())
    {
        const FString Trimmed = Found->second.TrimStartAndEnd();
        // A signature of nothing but spaces counts as absent, and the fusion's own display name is
        // used.
        if (!Trimmed.IsEmpty())
        {
            return Trimmed;
        }
    }
    return Fusion.DisplayName.ToString();
}

FBwNamingRules BwNamingRulesWithThemeWords(const FBwNamingRules& Naming, const TMap<EBwTowerRole, FString>& TowerNames)
{
    using namespace BwMergedNamePrivate;
    FBwNamingRules Result = Naming;
    for (const auto& [Look, Name] : TowerNames)
    {
        const FString Trimmed = Name.TrimStartAndEnd();
        if (Trimmed.IsEmpty())
        {
            continue;
        }
        for (const EBwTrait Trait : TraitsOfLook(Look))
        {
            // A noun with text in the naming rules takes precedence over the tower's theme name.
            const bool bHasNoun = std::any_of(Naming.Nouns.begin(), Naming.Nouns.end(),
                                              [Trait](const FBwTraitNoun& Noun)
                                              { return Noun.Primary == Trait && !Noun.Noun.IsEmpty(); });
            if (!bHasNoun)
            {
                FBwTraitNoun Noun;
                Noun.Primary = Trait;
                Noun.Noun = Trimmed;
                // An entry with an empty noun stays ahead of this one in the list. When
                // BwOverlayNamingRules runs over the result, the later entry replaces it and
                // inherits its covers.
                Result.Nouns.push_back(std::move(Noun));
            }
        }
    }
    return Result;
}

FString BwMakeMergedName(const FBwTowerSpec& Spec, const FBwNamingRules& RulesNaming,
                         const FBwNamingRules* const ThemeNaming)
{
    using namespace BwMergedNamePrivate;
    FBwNamingRules Naming = BwGetDefaultNamingRules();
    // Later layers win, so the theme overrides the rules, which override the defaults. The
    // overlays have to be finished before FindNoun hands out a pointer into the list.
    BwOverlayNamingRules(Naming, RulesNaming);
    if (ThemeNaming)
    {
        BwOverlayNamingRules(Naming, *ThemeNaming);
    }

    const TOptional<EBwTrait> Primary = Spec.GetPrimaryTrait();
    const FBwTraitNoun* const PrimaryNoun = Primary ? FindNoun(Naming, *Primary) : nullptr;
    const FBwFusionRow* const Fusion = BwFindFusion(Spec);
    TArray<EBwTrait> Covered = CoveredTraits(Naming, Fusion, Primary, PrimaryNoun);
    const TArray<FString> Words = TraitWords(Spec, Naming, Covered);

    // At least one word is shown if there is any, even with a limit of zero or less.
    const size_t Shown = std::min(Words.size(), static_cast<size_t>(std::max(1, Naming.MaxWords)));
    // Takes the first Shown words in reverse, so the earliest trait's word stands nearest the
    // noun: words A, B, C with a limit of 2 give "B A".
    TArray<FString> Parts(Words.rend() - static_cast<std::ptrdiff_t>(Shown), Words.rend());
    if (Spec.MegaRank > 0)
    {
        Parts.push_back(BwMegaRankMark(Spec.MegaRank, Naming.MegaWords));
    }
    Parts.push_back(MakeNoun(Naming, Fusion, Primary, PrimaryNoun));
    FString Name = FString::Join(Parts, " ");
    // The suffix counts words, not traits, so a fusion word left out counts once. In the example
    // above the name ends in " +1" for C.
    if (Shown < Words.size())
    {
        Name += FString::Printf(" +%d", static_cast<int32>(Words.size() - Shown));
    }
    return Name;
}
