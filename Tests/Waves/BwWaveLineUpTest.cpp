/*
 * Checks the one-line text that describes the groups of a wave. The tests build groups by hand
 * from enemy kinds made by the fixture and compare the whole string, so spacing, brackets and
 * order count as well.
 */
#include "Waves/BwWaveLineUp.h"

#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwWaveTypes.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

// Not in an anonymous namespace: a unity build warns about tests derived from one.
class BwWaveLineUpTest : public ::testing::Test
{
protected:
    // Each call makes a new object, even for a name used before. The strong pointer in Kept guards
    // it from garbage collection while groups refer to it.
    UBwEnemyDefinition* Kind(const char* Name, const bool bBossKind = false)
    {
        UBwEnemyDefinition* const Made = NewObject<UBwEnemyDefinition>();
        Made->DisplayName = FText::FromString(Name);
        Made->bIsBoss = bBossKind;
        Kept.emplace_back(Made);
        return Made;
    }

    TArray<TStrongObjectPtr<UBwEnemyDefinition>> Kept;
};

// The parts come in a fixed order: count, name, the word boss, affixes in square brackets, resists
// in braces. Several entries are joined with a plus, and an empty list leaves out its brackets
// too.
TEST_F(BwWaveLineUpTest, EachGroupIsNamedWithItsCountBossMarkAffixesAndResists)
{
    struct FCase
    {
        const char* Name;
        bool bBossKind;
        int32 Count;
        bool bBoss;
        TArray<FName> Affixes;
        TArray<EBwDamageType> Resists;
        const char* Expected;
    };
    const FCase Cases[] = {
        {"Grunt", false, 10, false, {}, {}, "10 Grunt"},
        {"Runner", false, 1, true, {}, {}, "1 Runner boss"},
        // A boss kind is a boss already: no second word for it.
        {"Warlord", true, 1, true, {}, {}, "1 Warlord"},
        {"Runner", false, 1, true, {FName("Bulky"), FName("Swift")}, {}, "1 Runner boss [Bulky+Swift]"},
        {"Grunt", false, 4, false, {}, {EBwDamageType::Fire, EBwDamageType::Frost}, "4 Grunt {Fire+Frost}"},
        {"Knight", false, 1, true, {FName("Hardened")}, {EBwDamageType::Poison}, "1 Knight boss [Hardened] {Poison}"},
    };
    for (const FCase& Case : Cases)
    {
        FBwWaveGroup Group;
        Group.Enemy = Kind(Case.Name, Case.bBossKind);
        Group.Count = Case.Count;
        Group.bBoss = Case.bBoss;
        Group.Affixes = Case.Affixes;
        Group.Resists = Case.Resists;
        EXPECT_STREQ(*BwDescribeWaveGroups({Group}), Case.Expected);
    }
}

TEST_F(BwWaveLineUpTest, GroupsAreJoinedInOrderAndAGroupWithoutAKindIsAQuestionMark)
{
    FBwWave Wave;
    // AddGroup returns the new group, so one field is set here and the rest keep their defaults;
    // the 5 in the expected text is the default count.
    Wave.AddGroup().Enemy = Kind("Grunt");
    Wave.AddGroup().bBoss = true;
    EXPECT_STREQ(*BwDescribeWaveGroups(Wave.Groups), "5 Grunt, 5 ? boss");
    EXPECT_STREQ(*BwDescribeWaveGroups({}), "");
}
