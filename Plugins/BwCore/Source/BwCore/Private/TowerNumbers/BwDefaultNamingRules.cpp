/*
 * Builds the built-in table of words that merged towers' names are made from. BwDefaultNamingRules
 * fills a fresh copy through the two small helpers, and BwGetDefaultNamingRules keeps one such
 * copy to hand out by reference. Callers that want to change the rules need the first, since the
 * shared copy is const.
 */
#include "TowerNumbers/BwDefaultNamingRules.h"

#include "Rules/BwNamingRules.h"

#include <initializer_list>

namespace BwDefaultNamingRulesPrivate
{
// Covers lists further traits stored beside the leading one; left out, it is empty, as for Mortar.
FBwTraitNoun MakeNoun(const EBwTrait Primary, const char* const Noun, const std::initializer_list<EBwTrait> Covers = {})
{
    FBwTraitNoun Entry;
    Entry.Primary = Primary;
    Entry.Noun = Noun;
    Entry.Covers = Covers;
    return Entry;
}

FBwFusionWord MakeFusionWord(const std::initializer_list<EBwTrait> Traits, const char* const Word)
{
    FBwFusionWord Entry;
    Entry.Traits = Traits;
    Entry.Word = Word;
    return Entry;
}
} // namespace BwDefaultNamingRulesPrivate

FBwNamingRules BwDefaultNamingRules()
{
    using namespace BwDefaultNamingRulesPrivate;
    using T = EBwTrait;
    FBwNamingRules Rules;
    // The same 18 traits appear here and in the nouns below, once each. A new trait needs an entry
    // in both lists to have a word and a noun of its own.
    Rules.Words = {
        {T::Splash, "Explosive"},  {T::Chain, "Crackling"},   {T::Burn, "Blazing"},    {T::Slow, "Chilling"},
        {T::FrostNova, "Frozen"},  {T::Crit, "Critical"},     {T::Ramp, "Relentless"}, {T::ArmorPierce, "Piercing"},
        {T::Aura, "Radiant"},      {T::Income, "Gilded"},     {T::Reach, "Farsight"},  {T::Sunder, "Sundering"},
        {T::Poison, "Venomous"},   {T::Summon, "Conjuring"},  {T::Pierce, "Lancing"},  {T::Eat, "Ravenous"},
        {T::Detonate, "Volatile"}, {T::Boomerang, "Slicing"},
    };
    // Nouns need not be unique: Aura and Reach both give "Beacon", and both cover Sunder. The
    // trait is what tells entries apart, so don't look one up by its noun.
    Rules.Nouns = {
        MakeNoun(T::Crit, "Marksman", {T::ArmorPierce}),
        MakeNoun(T::Splash, "Mortar"),
        MakeNoun(T::FrostNova, "Frost", {T::Slow}),
        MakeNoun(T::Aura, "Beacon", {T::Sunder}),
        MakeNoun(T::Chain, "Tempest", {T::Ramp}),
        MakeNoun(T::Burn, "Blaze"),
        MakeNoun(T::Income, "Bank"),
        MakeNoun(T::Slow, "Chiller"),
        MakeNoun(T::Ramp, "Repeater"),
        MakeNoun(T::ArmorPierce, "Piercer"),
        MakeNoun(T::Reach, "Beacon", {T::Sunder}),
        MakeNoun(T::Sunder, "Breaker"),
        MakeNoun(T::Poison, "Poison"),
        MakeNoun(T::Summon, "Summoner"),
        MakeNoun(T::Pierce, "Railgun"),
        MakeNoun(T::Eat, "Gourmand"),
        MakeNoun(T::Detonate, "Detonator"),
        MakeNoun(T::Boomerang, "Boomerang"),
    };
    // The one entry of three traits stands ahead of the three pairs it contains (FrostNova with
    // Burn, FrostNova with Slow, Slow with Burn). Keep larger sets before their subsets, so that a
    // search from the front meets the fuller match first.
    Rules.Fusions = {
        MakeFusionWord({T::FrostNova, T::Slow, T::Burn}, "Flashburn"),
        MakeFusionWord({T::FrostNova, T::Burn}, "Flashburn"),
        MakeFusionWord({T::FrostNova, T::Slow}, "Frozen"),
        MakeFusionWord({T::Slow, T::Burn}, "Scalding"),
        MakeFusionWord({T::Burn, T::Chain}, "Arcfire"),
        MakeFusionWord({T::FrostNova, T::Chain}, "Stormfrost"),
        MakeFusionWord({T::Crit, T::Burn}, "Searing"),
        MakeFusionWord({T::Crit, T::Chain}, "Arcstrike"),
        MakeFusionWord({T::Crit, T::Splash}, "Shattering"),
        MakeFusionWord({T::Splash, T::Burn}, "Firestorm"),
        MakeFusionWord({T::Splash, T::FrostNova}, "Avalanche"),
        MakeFusionWord({T::Poison, T::Burn}, "Caustic"),
        MakeFusionWord({T::Poison, T::Slow}, "Numbing"),
        MakeFusionWord({T::Poison, T::Splash}, "Toxic"),
    };
    // An ordered list of 25 entries that climbs from "Mega" to the jokes at its end, so a new
    // word's position matters. Some entries are whole phrases with spaces, and MaxWords below is a
    // separate number that doesn't count them here.
    Rules.MegaWords = {"Mega",
                       "Giga",
                       "Ultra",
                       "Hyper",
                       "Omega",
                       "Titanic",
                       "Colossal",
                       "Cosmic",
                       "Galactic",
                       "Legendary",
                       "Mythic",
                       "Godlike",
                       "Absurd",
                       "Ludicrous",
                       "Preposterous",
                       "Unhinged",
                       "Unfathomable",
                       "Reality-Bending",
                       "Ultimate",
                       "Ultimate Final",
                       "Please Stop Merging",
                       "No seriously I didn't make any more",
                       "I'm gunna like crash or something",
                       "Nah just kidding",
                       "The rest are gunna be lame though"};
    Rules.MaxWords = 3;
    return Rules;
}

const FBwNamingRules& BwGetDefaultNamingRules()
{
    // Built on the first call; the language makes that happen once even when several threads
    // arrive together. The reference stays valid until the process shuts down.
    static const FBwNamingRules Rules = BwDefaultNamingRules();
    return Rules;
}
