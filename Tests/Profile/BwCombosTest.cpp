/*
 * Checks how combinations of tower roles are written as keys, read back, counted, listed and
 * turned into a merged tower. A key is a text of role names joined by "+", while the rules know
 * towers by index, so most functions take the rules to get from one to the other. Both sides rest
 * on the role list, the first tower with traits for each role, and a combination is one, two or
 * three different roles from it. The fixture's small set of rules is shared by the tests, and some
 * replace its towers to get other counts.
 */
#include "Profile/BwComboKeys.h"

#include "Profile/BwComboSpec.h"
#include "Profile/BwRecordHooks.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTowerSpec.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <utility>

namespace BwCombosTestPrivate
{
// Rules whose towers are: an empty entry, a Marksman, a Blaze, a second Marksman, a Frost without traits, a
// Poison; so the role list is Marksman (1), Blaze (2), Poison (5), and no tower plays Splash.
class BwCombosTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The positions matter, since the tests name towers by index: 0 has to stay the empty
        // entry, 3 the repeated role and 4 the tower without traits.
        Rules->Towers = {nullptr,
                         Tower(EBwTowerRole::SingleTarget, EBwTrait::Crit, 100),
                         Tower(EBwTowerRole::Burn, EBwTrait::Burn, 120),
                         Tower(EBwTowerRole::SingleTarget, EBwTrait::Pierce, 90),
                         Tower(EBwTowerRole::Slow, std::nullopt, 80),
                         Tower(EBwTowerRole::Poison, EBwTrait::Poison, 110)};
    }
    // Makes a tower with at most one trait. Passing std::nullopt leaves Traits empty, which keeps
    // the tower out of the role list.
    static UBwTowerDefinition* Tower(const EBwTowerRole Look, const TOptional<EBwTrait> Trait, const int64 Cost)
    {
        UBwTowerDefinition* const Made = NewObject<UBwTowerDefinition>();
        Made->Spec.Look = Look;
        Made->Spec.Cost = Cost;
        if (Trait)
        {
            FBwTowerTrait Entry;
            Entry.Trait = *Trait;
            Made->Spec.Traits.push_back(Entry);
        }
        return Made;
    }

    // A strong pointer, because no other object refers to these rules and garbage collection could
    // otherwise take them.
    TStrongObjectPtr<UBwGameRules> Rules{NewObject<UBwGameRules>()};
};
} // namespace BwCombosTestPrivate

using BwCombosTestPrivate::BwCombosTest;

TEST_F(BwCombosTest, KeysNameEachRoleOnceInAlphabeticalOrder)
{
    using enum EBwTowerRole;
    EXPECT_STREQ(*BwComboKeyFromRoles({Splash, Burn, Splash}), "Burn+Splash");
    EXPECT_STREQ(*BwComboKeyFromRoles({}), "");
    FBwTowerSpec Merged;
    Merged.Recipe = {SingleTarget, Burn};
    EXPECT_STREQ(*BwComboKey(Merged), "Burn+SingleTarget");
    Merged.Recipe = {Burn};
    EXPECT_STREQ(*BwComboKey(Merged), "") << "a recipe of one is no merge";
    // Four towers, but Burn comes twice: the key names three roles, and the order of the recipe is
    // lost in it.
    EXPECT_STREQ(*BwComboKeyOfRecipe({Poison, Burn, SingleTarget, Burn}), "Burn+Poison+SingleTarget");
    EXPECT_STREQ(*BwComboKeyOfTowers({5, 1}, *Rules), "Poison+SingleTarget");
    EXPECT_STREQ(*BwComboKeyOfTowers({5, 0}, *Rules), "") << "an empty entry";
    // With six towers the last valid index is 5. One bad index empties the whole key; the good
    // tower beside it is not named alone.
    EXPECT_STREQ(*BwComboKeyOfTowers({5, 9}, *Rules), "");
    EXPECT_STREQ(*BwComboKeyOfTowers({-1}, *Rules), "");
}

TEST_F(BwCombosTest, KeysParseToTheFirstTowerOfEachRole)
{
    // Index 3 repeats the role of index 1, and index 4 has no traits, so neither appears.
    EXPECT_EQ(BwFirstTowerOfEachRole(*Rules), (TArray<int32>{1, 2, 5}));
    EXPECT_EQ(BwParseComboKey("singletarget+BURN", *Rules), (TArray<int32>{1, 2}));
    EXPECT_EQ(BwParseComboKey("Burn", *Rules), (TArray<int32>{2, 2})) << "a tower merged with its own kind";
    // Naming the role twice means the same as naming it once: both give the pair of tower 2 with
    // itself.
    EXPECT_EQ(BwParseComboKey("Burn+Burn", *Rules), (TArray<int32>{2, 2}));
    EXPECT_FALSE(BwParseComboKey("Burn+Glitter", *Rules)) << "a piece that names no role";
    EXPECT_FALSE(BwParseComboKey("Burn+Splash", *Rules)) << "a role no tower of the rules plays";
    EXPECT_FALSE(BwParseComboKey("Burn+Slow", *Rules)) << "the Frost has no traits: no tower of the role list";
    EXPECT_FALSE(BwParseComboKey("", *Rules));
    // Towers 1 and 3 share a role and 2 brings the second. The empty entry 0 and the index 42,
    // which is outside the list, are passed over without spoiling the count.
    EXPECT_EQ(BwComboRoleCount({1, 3, 2, 0, 42}, *Rules), 2);
}

TEST_F(BwCombosTest, CombosCountOnceHoweverTheyAreWritten)
{
    const TArray<FString> Keys = {
        "splash+burn", "Burn+SingleTarget", "SINGLETARGET+burn",        "Burn",
        "burn",        "Burn+Glitter",      "Burn+Poison+SingleTarget", "Burn+Poison+SingleTarget+Slow"};
    // The three are Burn+SingleTarget, Burn, and Burn+Poison+SingleTarget; spellings in other case
    // or order fall together. The keys with Splash, Glitter or Slow name something outside the
    // role list and are left out.
    EXPECT_EQ(BwCountCombos(Keys, *Rules), 3);
    const TSet<FString> Known = {"burn+singletarget"};
    EXPECT_FALSE(BwIsNewComboKey("Burn+SingleTarget", Known, *Rules));
    EXPECT_TRUE(BwIsNewComboKey("Poison+SingleTarget", Known, *Rules));
    EXPECT_FALSE(BwIsNewComboKey("Burn+Glitter", Known, *Rules));
    EXPECT_FALSE(BwIsNewComboKey("", Known, *Rules));
    // Three roles alone, three pairs and one triple.
    EXPECT_EQ(BwPossibleComboCount(*Rules), 3 + 3 + 1);

    TStrongObjectPtr<UBwGameRules> Every(NewObject<UBwGameRules>());
    for (int32 Role = 0; Role < 14; ++Role)
    {
        Every->Towers.push_back(Tower(static_cast<EBwTowerRole>(Role), EBwTrait::Crit, 100));
    }
    // Fourteen roles give 14 alone, 14 * 13 / 2 = 91 pairs and 14 * 13 * 12 / 6 = 364 triples, 469
    // in all.
    EXPECT_EQ(BwPossibleComboCount(*Every), 469);
    EXPECT_FALSE(BwIsNewComboKey("Burn+Chain+Slow+Splash", {}, *Every)) << "four roles parse but count for nothing";
    EXPECT_TRUE(BwParseComboKey("Burn+Chain+Slow+Splash", *Every));
}

TEST_F(BwCombosTest, ACombinationsTowerIsItsKindsMergedAtTierOne)
{
    // One unusable index is enough: tower 1 is fine, but the result is a default spec, not the
    // Marksman alone.
    EXPECT_EQ(BwComboSpec({1, 0}, *Rules).Spec.Cost, FBwTowerSpec().Cost) << "an empty entry gives the empty tower";
    const FBwLevelledTower Alone = BwComboSpec({2}, *Rules);
    EXPECT_EQ(Alone.Spec.Look, EBwTowerRole::Burn);
    EXPECT_EQ(Alone.Cost, 120);
    EXPECT_TRUE(BwComboSpec({1, 2}, *Rules).Spec.Traits.empty()) << "no merge installed, no combination";

    // A merge that records what it was given.
    TArray<int64> Merged;
    FBwRecordHooks& Hooks = BwRecordHooks();
    const auto Saved =
        std::exchange(Hooks.MergeTowerSpecs,
                      [&Merged](const FBwLevelledTower& Leader, const FBwLevelledTower& Feeder, const FBwMergeRules&,
                                const FBwNamingRules*, const FBwLevelRules*)
                      {
                          // Noting the feeder's cost shows which tower was fed in and in which
                          // order.
                          Merged.push_back(Feeder.Cost);
                          FBwTowerSpec Spec = Leader.Spec;
                          Spec.Traits.insert(Spec.Traits.end(), Feeder.Spec.Traits.begin(), Feeder.Spec.Traits.end());
                          Spec.Generation = Leader.Spec.Generation + 1;
                          return Spec;
                      });
    const FBwLevelledTower Three = BwComboSpec({1, 2, 5}, *Rules);
    // The old merge goes back before the checks, because the lambda refers to the local Merged and
    // must not be called after the test has ended.
    Hooks.MergeTowerSpecs = Saved;
    EXPECT_EQ(Merged, (TArray<int64>{120, 110})) << "each later kind is fed into the result so far";
    EXPECT_EQ(Three.Spec.Generation, 2);
    EXPECT_EQ(Three.Spec.Traits.size(), 3u);
    // The merge above leaves the cost inside the spec at the leader's 100, so the total of 330 has
    // to be added up by BwComboSpec itself.
    EXPECT_EQ(Three.Cost, 100 + 120 + 110);
}

TEST_F(BwCombosTest, EveryComboListsEachRoleAloneThenThePairsThenTheTriples)
{
    // The numbers are tower indices from the role list 1, 2, 5. Within each size the combos run in
    // rising order, and callers that go by position depend on that.
    const TArray<TArray<int32>> Expected = {{1}, {2}, {5}, {1, 2}, {1, 5}, {2, 5}, {1, 2, 5}};
    EXPECT_EQ(BwListAllCombos(*Rules), Expected);
    EXPECT_EQ(static_cast<int32>(BwListAllCombos(*Rules).size()), BwPossibleComboCount(*Rules));
    // One role makes one combo, none none.
    Rules->Towers = {Tower(EBwTowerRole::Burn, EBwTrait::Burn, 120)};
    EXPECT_EQ(BwListAllCombos(*Rules), (TArray<TArray<int32>>{{0}}));
    Rules->Towers.clear();
    EXPECT_TRUE(BwListAllCombos(*Rules).empty());
}

TEST_F(BwCombosTest, FiveRolesMakeTwentyFiveCombosWithNoRoleTwice)
{
    using enum EBwTowerRole;
    Rules->Towers = {Tower(SingleTarget, EBwTrait::Crit, 100), Tower(Burn, EBwTrait::Burn, 100),
                     Tower(Poison, EBwTrait::Poison, 100), Tower(Slow, EBwTrait::Slow, 100),
                     Tower(Splash, EBwTrait::Splash, 100)};
    const TArray<TArray<int32>> Combos = BwListAllCombos(*Rules);
    ASSERT_EQ(Combos.size(), 25u);
    // The 5 single roles fill indices 0 to 4, the 10 pairs 5 to 14 and the 10 triples 15 to 24, so
    // these checks take the first and last of the pairs and of the triples.
    EXPECT_EQ(Combos[5], (TArray<int32>{0, 1}));
    EXPECT_EQ(Combos[14], (TArray<int32>{3, 4}));
    EXPECT_EQ(Combos[15], (TArray<int32>{0, 1, 2}));
    EXPECT_EQ(Combos[24], (TArray<int32>{2, 3, 4}));
}
