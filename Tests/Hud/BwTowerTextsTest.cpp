/*
 * Checks the small text helpers around towers: finding equal words in a list, taking a name's
 * first letter, and naming a trait after a tower. The first two run over plain strings. The last
 * needs a set of rules built in memory, because the answer depends on which towers carry the
 * trait, at which tier, and in what order they are listed.
 */
#include "Hud/BwTowerTexts.h"

#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "TowerNumbers/BwTraitTexts.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <utility>

namespace BwTowerTextsTest
{
TEST(BwTowerTexts, EqualTextsAreFoundWithoutRegardToCaseInTheListsOrder)
{
    // The whole text has to match: "Blaze" passes over "Blazer", "Blaz" finds nothing, and an
    // empty text finds only the empty entry. Matches keep the spelling they have in the list.
    const TArray<FString> Words = {"Blaze", "Frost", "blaze", "Blazer", "BLAZE", ""};
    const struct
    {
        const char* Text;
        TArray<FString> Expected;
    } Cases[] = {
        {"Blaze", {"Blaze", "blaze", "BLAZE"}},
        {"frost", {"Frost"}},
        {"Blaz", {}},
        {"", {""}},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwFilterEqualTexts(Words, Case.Text), Case.Expected) << Case.Text;
    }
    EXPECT_TRUE(BwFilterEqualTexts({}, "Blaze").empty());
}

// An icon without a picture shows the name's first letter whole: a letter of two or three bytes is not cut, and a
// lone broken byte stays as it was.
TEST(BwTowerTexts, AFirstLetterIsAWholeCharacter)
{
    const struct
    {
        const char* Name;
        const char* Letter;
    } Cases[] = {
        {"Sling", "S"}, {"\u00C9clair", "\u00C9"}, {"\u2605 Star", "\u2605"}, {"\xC3", "\xC3"}, {"", ""},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwFirstLetter(Case.Name), FString(Case.Letter)) << Case.Name;
    }
}

// A trait's part is named after the first kind that leads with it; only the part name falls back to a kind that
// merely has it.
TEST(BwTowerTexts, ATraitIsNamedAfterTheTowerKindItComesFrom)
{
    // The strong pointer keeps the rules from being garbage collected while the test uses them.
    const TStrongObjectPtr<UBwGameRules> Rules(NewObject<UBwGameRules>());
    // Adds a tower with one primary and one secondary trait. The order of the calls matters, since
    // the first fitting tower gives the name.
    const auto AddTower = [&Rules](const char* const Name, const EBwTrait Lead, const EBwTrait Second)
    {
        UBwTowerDefinition* const Tower = NewObject<UBwTowerDefinition>(Rules.Get());
        Tower->Spec.DisplayName = FText::FromString(Name);
        for (const auto& [Trait, Tier] :
             {std::pair(Lead, EBwTraitTier::Primary), std::pair(Second, EBwTraitTier::Secondary)})
        {
            FBwTowerTrait Entry;
            Entry.Trait = Trait;
            Entry.Tier = Tier;
            Tower->Spec.Traits.push_back(Entry);
        }
        Rules->Towers.push_back(Tower);
    };
    // An empty slot at the front makes every lookup in these rules step over a null entry first.
    Rules->Towers.push_back(nullptr);
    AddTower("Torch", EBwTrait::Burn, EBwTrait::Splash);
    AddTower("Mortar", EBwTrait::Splash, EBwTrait::Slow);
    AddTower("Cannon", EBwTrait::Splash, EBwTrait::Slow);
    // Torch has Splash only as its second trait, so Mortar, the first to lead with it, gives both
    // names. Nobody leads with Slow, so the kind name is the trait's own, while the part name is
    // Mortar's, listed before Cannon. Chain is on no tower, and null rules hold none, so both
    // names fall back to the trait's.
    const struct
    {
        const UBwGameRules* Rules;
        EBwTrait Trait;
        FString KindName;
        FString PartName;
    } Cases[] = {
        {Rules.Get(), EBwTrait::Splash, "Mortar", "Mortar"},
        {Rules.Get(), EBwTrait::Slow, BwTraitDisplayName(EBwTrait::Slow), "Mortar"},
        {Rules.Get(), EBwTrait::Chain, BwTraitDisplayName(EBwTrait::Chain), BwTraitDisplayName(EBwTrait::Chain)},
        {nullptr, EBwTrait::Splash, BwTraitDisplayName(EBwTrait::Splash), BwTraitDisplayName(EBwTrait::Splash)},
    };
    for (const auto& Case : Cases)
    {
        // Two empty names would compare equal, so a missing trait name has to stop the test here.
        ASSERT_FALSE(Case.KindName.IsEmpty());
        EXPECT_EQ(BwPrimaryTraitKindName(Case.Rules, Case.Trait), Case.KindName) << *Case.PartName;
        EXPECT_EQ(BwTraitPartName(Case.Rules, Case.Trait), Case.PartName) << *Case.KindName;
    }
}
} // namespace BwTowerTextsTest
