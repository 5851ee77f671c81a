/*
 * Pins how a tower's name is put together and how the naming rules behind it are layered. Whole
 * specs go through BwMakeMergedName first; the later tests take the layers one at a time:
 * overlaying one rule set on another, theming a fusion's name, and turning a theme's tower names
 * into nouns. The noun, fusion and mega word counts of the built-in rules are asserted in two
 * tests, so a change to those tables has to be made in both.
 */
#include "TowerNumbers/BwMergedName.h"

#include "BwTowerNumbersTestSupport.h"
#include "Rules/BwNamingRules.h"
#include "TowerNumbers/BwDefaultNamingRules.h"
#include "TowerNumbers/BwFusionTable.h"

#include <gtest/gtest.h>

namespace BwMergedNameTestPrivate
{
using namespace BwTowerNumbersTest;
using T = EBwTrait;

FBwNamingRules WithMaxWords(const int32 MaxWords)
{
    FBwNamingRules Naming;
    Naming.MaxWords = MaxWords;
    return Naming;
}

TEST(BwMergedName, NamesFromTheLayeredRules)
{
    // Ramp leads and gives the noun Repeater; Income, Reach and Sunder follow as Gilded, Farsight
    // and Sundering, each further word going in front of the last. With a limit of 2, Sunder finds
    // no room and becomes the +1.
    const FBwTowerSpec Repeater =
        MakeSpec({{T::Ramp, Primary}, {T::Income, Secondary}, {T::Reach, Tertiary}, {T::Sunder, Tertiary}});
    FBwTowerSpec Mega = MakeSpec(T::Splash);
    Mega.MegaRank = 1;
    // No trait is primary here, so the noun falls back to Tower while Income still gives its word.
    FBwTowerSpec Unled = MakeSpec({{T::Income, Secondary}});
    const FBwTowerSpec Caustic =
        MakeSpec({{T::Splash, Primary}, {T::Poison, Secondary}, {T::Burn, Tertiary}}, EBwDelivery::Pulse);
    const FBwTowerSpec Venomous = MakeSpec({{T::Splash, Primary}, {T::Poison, Secondary}}, EBwDelivery::Pulse);
    // Burn gets no Blazing of its own because the fusion covers it; Poison is left over and still
    // gives Venomous.
    const FBwTowerSpec Plaguefire = MakeSpec({{T::Crit, Primary}, {T::Poison, Secondary}, {T::Burn, Tertiary}});
    FBwNamingRules BlankIncome;
    // An empty word overrides nothing: the expected name keeps the built-in Gilded, while Reach
    // changes to Eagle-eyed.
    BlankIncome.Words[T::Income] = "";
    BlankIncome.Words[T::Reach] = "Eagle-eyed";

    struct FCase
    {
        const FBwTowerSpec& Spec;
        FBwNamingRules Rules;
        const FBwNamingRules* Theme;
        const char* Expected;
    };
    const FCase Cases[] = {
        // The first candidate's word stands next to the noun; what doesn't fit is counted.
        {Repeater, WithMaxWords(2), nullptr, "Farsight Gilded Repeater +1"},
        {Repeater, FBwNamingRules(), nullptr, "Sundering Farsight Gilded Repeater"},
        // A theme that leaves the word limit at its default still decides it.
        {Repeater, WithMaxWords(1), &BlankIncome, "Sundering Eagle-eyed Gilded Repeater"},
        {Mega, FBwNamingRules(), nullptr, "Mega Mortar"},
        {Unled, FBwNamingRules(), nullptr, "Gilded Tower"},
        // A fusion word takes two candidates at once, only when both are there.
        {Caustic, FBwNamingRules(), nullptr, "Caustic Mortar"},
        {Venomous, FBwNamingRules(), nullptr, "Venomous Mortar"},
        // A fusion names the tower and covers its traits and what their nouns cover.
        {Plaguefire, FBwNamingRules(), nullptr, "Venomous Plaguefire"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(BwMakeMergedName(Case.Spec, Case.Rules, Case.Theme), FString(Case.Expected)) << Case.Expected;
    }
}

TEST(BwMergedName, OverlaysKeepWhatIsBlankAndNounsTheirCovers)
{
    FBwNamingRules Into = BwDefaultNamingRules();
    FBwNamingRules From;
    From.Words[T::Burn] = "";
    From.Words[T::Chain] = "Zappy";
    FBwTraitNoun Noun;
    // Covers is left empty on purpose: the overlay has to keep those of the Crit noun it replaces.
    Noun.Primary = T::Crit;
    Noun.Noun = "Sniper";
    From.Nouns = {Noun};
    From.MaxWords = 5;
    From.Signatures[FName("Plaguefire")] = "";
    BwOverlayNamingRules(Into, From);
    EXPECT_EQ(Into.Words[T::Burn], FString("Blazing"));
    EXPECT_EQ(Into.Words[T::Chain], FString("Zappy"));
    EXPECT_EQ(Into.MaxWords, 5);
    // Still 18, as in the built-in rules: the new Crit noun replaces the old one instead of
    // joining it, and is then found at the back.
    EXPECT_EQ(Into.Nouns.size(), 18u);
    EXPECT_EQ(Into.Nouns.back().Noun, FString("Sniper"));
    EXPECT_EQ(Into.Nouns.back().Covers, (TArray<EBwTrait>{T::ArmorPierce}));
    EXPECT_EQ(Into.Fusions.size(), 14u);
    EXPECT_EQ(Into.MegaWords.size(), 25u);
    // A blank signature is dropped, not stored as an empty name.
    EXPECT_TRUE(Into.Signatures.empty());
}

TEST(BwMergedName, FusionNamesTakeATrimmedSignatureName)
{
    FBwNamingRules Naming;
    EXPECT_EQ(BwGetThemedFusionName(FindFusionRow("Plaguefire"), Naming), FString("Plaguefire"));
    // Whitespace alone counts as no signature, so the fusion keeps its built-in name.
    Naming.Signatures[FName("Plaguefire")] = " \t ";
    EXPECT_EQ(BwGetThemedFusionName(FindFusionRow("Plaguefire"), Naming), FString("Plaguefire"));
    // FName ignores case, so this overwrites the blank entry set above.
    Naming.Signatures[FName("plaguefire")] = "  Hellfire ";
    EXPECT_EQ(BwGetThemedFusionName(FindFusionRow("Plaguefire"), Naming), FString("Hellfire"));
    // The signature's key has no space although the fusion's name has one.
    Naming.Signatures[FName("ChainNova")] = "Frost Arc";
    EXPECT_EQ(BwGetThemedFusionName(FindFusionRow("Chain Nova"), Naming), FString("Frost Arc"));
}

TEST(BwMergedName, AThemesTowerNamesBecomeNounsWhereItsRulesHaveNone)
{
    FBwNamingRules Naming;
    FBwTraitNoun Beacon;
    Beacon.Primary = T::Aura;
    Beacon.Noun = "Beacon";
    // Only two of the three names can become nouns: Support's is trimmed and goes to Aura,
    // Trapper's goes to Reach, and the blank one for Burn is passed over.
    const TMap<EBwTowerRole, FString> Names = {
        {EBwTowerRole::Support, " Lighthouse "}, {EBwTowerRole::Trapper, "Trap"}, {EBwTowerRole::Burn, "  "}};
    FBwNamingRules Result = BwNamingRulesWithThemeWords(Naming, Names);
    ASSERT_EQ(Result.Nouns.size(), 2u);
    EXPECT_EQ(Result.Nouns[0].Primary, T::Aura);
    EXPECT_EQ(Result.Nouns[0].Noun, FString("Lighthouse"));
    EXPECT_EQ(Result.Nouns[1].Primary, T::Reach);

    // A noun the rules already have for Aura wins over the theme's Lighthouse; Reach is still
    // filled in.
    Naming.Nouns = {Beacon};
    Result = BwNamingRulesWithThemeWords(Naming, Names);
    ASSERT_EQ(Result.Nouns.size(), 2u);
    EXPECT_EQ(Result.Nouns[0].Noun, FString("Beacon"));
    EXPECT_EQ(Result.Nouns[1].Primary, T::Reach);
}

TEST(BwMergedName, TheBuiltInRulesHaveTheirCounts)
{
    const FBwNamingRules& Naming = BwGetDefaultNamingRules();
    EXPECT_EQ(Naming.Words.size(), 18u);
    EXPECT_EQ(Naming.Nouns.size(), 18u);
    EXPECT_EQ(Naming.Fusions.size(), 14u);
    EXPECT_EQ(Naming.MegaWords.size(), 25u);
    EXPECT_EQ(Naming.MaxWords, 3);
    // Without a signature a fusion goes by its built-in name.
    EXPECT_TRUE(Naming.Signatures.empty());
}
} // namespace BwMergedNameTestPrivate
