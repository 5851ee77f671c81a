/*
 * Pins the default values of the merge rules and their small helper structures, and checks that
 * the rules copy and move as plain values. The defaults are compared as text by field name through
 * the reflected structure, so a changed default must be changed here too. The last test then edits
 * a copy and moves the source to show that nested containers are not shared.
 */
#include "Rules/BwMergeRules.h"

#include "BwDefaultsTable.h"
#include "TowerNumbers/BwMergeReason.h"
#include "UObject/ScriptStruct.h"

#include <gtest/gtest.h>

TEST(BwMergeRules, DefaultsAreTheRulesAssets)
{
    // Default-constructed with nothing assigned, so the values compared are the ones the structure
    // itself supplies.
    const FBwMergeRules Rules;
    // Expected values are written in the text form of their type: arrays in square brackets, maps
    // in braces, nested structures in parentheses with their fields named. In MultiplierValues,
    // Ramp has two rows that differ in ValueIndex, so a trait alone does not identify a row.
    BwExpectDefaults(*FBwMergeRules::StaticStruct(), &Rules,
                     {
                         {"BeamLinkRange", "1500"},
                         {"BeamWidth", "120"},
                         {"bSummonKeepsPartnerHit", "false"},
                         {"SecondaryStrength", "0.6"},
                         {"TertiaryStrength", "0.3"},
                         {"ExtraTraitFalloff", "0.5"},
                         {"bSignatureTriggersFollowPlace", "true"},
                         {"MegaPrimaryMultiplier", "2.5"},
                         {"MegaBaseShare", "0.1"},
                         {"bMegaByValue", "true"},
                         {"MegaValueBonus", "0.2"},
                         {"bEqualWorth", "false"},
                         {"EqualWorthBonus", "0"},
                         {"WeightGoldStep", "0.05"},
                         {"WeightMaxBonus", "0.4"},
                         {"WeightPlaceStep", "0.125"},
                         {"bEaterRopes", "true"},
                         {"EaterSplashSpacing", "100"},
                         {"MegaHitShares", "{Splash: 1, Chain: 0.6, Crit: 1, Pierce: 1}"},
                         {"BurnStacksPerMega", "1"},
                         {"BurnStacksFromBothParents", "1"},
                         {"SunderSecondsPerMerge", "0.1"},
                         {"MergeBonus", "0.1"},
                         {"DuplicateFalloff", "0.5"},
                         {"MultiplierValues", "[(Trait=Crit, ValueIndex=0, MegaAdd=0), "
                                              "(Trait=Burn, ValueIndex=1, MegaAdd=0.04), "
                                              "(Trait=Poison, ValueIndex=1, MegaAdd=0.04), "
                                              "(Trait=Ramp, ValueIndex=0, MegaAdd=0.03), "
                                              "(Trait=Ramp, ValueIndex=1, MegaAdd=0.4), "
                                              "(Trait=Aura, ValueIndex=0, MegaAdd=0.25), "
                                              "(Trait=Reach, ValueIndex=0, MegaAdd=0.1)]"},
                         {"bBaseKeepsPrimary", "true"},
                         {"bBaseKeepsHit", "true"},
                         {"bMegaHoldsPlaces", "true"},
                         {"bMergesAddUp", "true"},
                         {"bAddUpFollowsPlace", "true"},
                         {"bAddUpScalesWhatCounts", "true"},
                         {"bAddUpPricesFeeders", "true"},
                         {"bTraitsKeepFull", "true"},
                         {"AddUpBonus", "0.2"},
                         {"SignatureAddUpBonus", "0.35"},
                         {"AddUpMinShare", "0.05"},
                         {"AddUpMinScale", "0.2"},
                         {"AddUpMaxScale", "50"},
                         {"bSummonerLeads", "true"},
                         {"bEaterNova", "true"},
                         {"bSummonTraitsRide", "true"},
                         {"bSummonNovaFusions", "true"},
                         {"bEatingSummons", "true"},
                         {"Naming", "(Words={}, Nouns=[], Fusions=[], MegaWords=[], MaxWords=3, Signatures={})"},
                     });
}

TEST(BwMergeRules, SmallStructuresStartEmpty)
{
    // Text and arrays start empty here, but numbers and enumerators need not be zero. MegaAdd
    // starts at 1.5, so the Crit row in the rules' own list has to set its 0 explicitly. Trait
    // starts at Crit here but at Splash in the merge reason below.
    const FBwMultiplierValue Value;
    BwExpectDefaults(*FBwMultiplierValue::StaticStruct(), &Value,
                     {{"Trait", "Crit"}, {"ValueIndex", "0"}, {"MegaAdd", "1.5"}});
    const FBwTraitNoun Noun;
    BwExpectDefaults(*FBwTraitNoun::StaticStruct(), &Noun, {{"Primary", "Crit"}, {"Noun", ""}, {"Covers", "[]"}});
    const FBwFusionWord Word;
    BwExpectDefaults(*FBwFusionWord::StaticStruct(), &Word, {{"Traits", "[]"}, {"Word", ""}});
    const FBwMergeReason Reason;
    BwExpectDefaults(*FBwMergeReason::StaticStruct(), &Reason,
                     {{"Kind", "None"}, {"Trait", "Splash"}, {"Stat", "None"}});
}

TEST(BwMergeRules, CopiesTheNamingRulesDeeply)
{
    // Fills an array inside an array element and a map entry, the two places where a shallow copy
    // would leave both objects pointing at the same data.
    FBwMergeRules Source;
    FBwTraitNoun Noun;
    Noun.Noun = "Spire";
    Noun.Covers = {EBwTrait::Splash, EBwTrait::Burn};
    Source.Naming.Nouns.push_back(Noun);
    Source.Naming.Words[EBwTrait::Burn] = "Blazing";

    // The edits go to the copy and the checks to the source, which must still have its two covered
    // traits and the word "Blazing". These checks have to run before the move below, which empties
    // the source.
    FBwMergeRules Copy = Source;
    Copy.Naming.Nouns[0].Covers.clear();
    Copy.Naming.Words[EBwTrait::Burn] = "Scorching";
    EXPECT_EQ(Source.Naming.Nouns[0].Covers.size(), 2u);
    EXPECT_EQ(Source.Naming.Words[EBwTrait::Burn].ToStdString(), "Blazing");

    // If the structure lost its move constructor, for instance through a user-declared destructor,
    // this line would still compile but copy instead. The emptiness checks on the source catch
    // that. MultiplierValues is a good witness because it starts with seven default rows, so being
    // empty afterwards means they were taken over.
    const FBwMergeRules Moved = std::move(Source);
    EXPECT_EQ(Moved.Naming.Nouns.size(), 1u);
    EXPECT_TRUE(Source.Naming.Nouns.empty());
    EXPECT_TRUE(Source.MultiplierValues.empty());
}
