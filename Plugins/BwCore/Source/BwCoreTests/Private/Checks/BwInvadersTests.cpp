/*
 * Pins down the rules for damage types and resists: how damage maps to a type, how strong and how
 * many resists are at a given wave, how groups roll them, and how they reduce the damage an enemy
 * takes. Fixed tables drive the mapping and the counts, while fixed seeds drive the rolls, so a
 * failure repeats. The later checks lean on the earlier rules: rolls are measured against
 * BwWaveResistCount, and enemy stats against BwResistShare. The helpers share no mutable state.
 */
#include "AutomationTest.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwGameTypes.h"
#include "Rules/BwWaveTypes.h"
#include "TowerNumbers/BwDamageTypeLabels.h"
#include "TowerNumbers/BwEnemySpawnStats.h"

#include <algorithm>
#include <set>

// The seven damage types, which type each piece of damage carries, and the resists invading groups roll by wave.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwInvadersTest, "Brambleward.Gameplay.Invaders",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwInvadersTestsPrivate
{
constexpr float Tolerance = 0.0001f;

// One row of the mapping table: a kind of damage plus an optional shape, and the type expected
// from the pair. The shape decides only for Hit. A Summon with Splash stays Summon, and Confetti
// with Chain has no type at all.
struct FTypedDamage
{
    const char* What;
    EBwDamageKind Kind;
    TOptional<EBwTrait> Shape;
    // Unset: the damage carries no type.
    TOptional<EBwDamageType> Type;
};

// What each piece of damage counts as against a resist.
const FTypedDamage TypedDamage[] = {
    {"a burn tick is fire", EBwDamageKind::Burn, {}, EBwDamageType::Fire},
    {"a poison tick is poison", EBwDamageKind::Poison, {}, EBwDamageType::Poison},
    {"a summon's clash is a summon's", EBwDamageKind::Summon, EBwTrait::Splash, EBwDamageType::Summon},
    {"a chew is no kind", EBwDamageKind::Eat, {}, {}},
    {"and neither is Confetti's bleed", EBwDamageKind::Confetti, EBwTrait::Chain, {}},
    {"a hit with no shape is physical", EBwDamageKind::Hit, {}, EBwDamageType::Physical},
    {"a splash is a blast", EBwDamageKind::Hit, EBwTrait::Splash, EBwDamageType::Blast},
    {"a chain's jump is lightning", EBwDamageKind::Hit, EBwTrait::Chain, EBwDamageType::Lightning},
    {"a burn tower's hit is fire", EBwDamageKind::Hit, EBwTrait::Burn, EBwDamageType::Fire},
    {"a slow tower's hit is frost", EBwDamageKind::Hit, EBwTrait::Slow, EBwDamageType::Frost},
    {"and so is a nova's", EBwDamageKind::Hit, EBwTrait::FrostNova, EBwDamageType::Frost},
    {"a poison tower's hit is poison", EBwDamageKind::Hit, EBwTrait::Poison, EBwDamageType::Poison},
    {"a summon tower's hit is a summon's", EBwDamageKind::Hit, EBwTrait::Summon, EBwDamageType::Summon},
};

// These must stay in ascending order, because CheckStrength expects each share to be larger than
// the one before it in the list.
constexpr int32 ResistLevels[] = {1, 10, 25, 50, 100, 200, 500, 1000, 100000};

struct FKindCount
{
    const char* What;
    int32 Wave;
    int32 Kinds;
};

// The rows 24 and 25 sit on either side of a step, so a threshold that is off by one wave fails.
const FKindCount KindCounts[] = {
    {"one from the start", 1, 1},    {"one just before the second", 24, 1}, {"two from the second", 25, 2},
    {"three from the third", 60, 3}, {"and never more", 100000, 3},
};

// The set drops repeats, so a result below the array's size means that some type came up more than
// once.
int32 DistinctCount(const TArray<EBwDamageType>& Types)
{
    return static_cast<int32>(std::set<EBwDamageType>(Types.begin(), Types.end()).size());
}

void CheckNames(FAutomationTestBase& Test)
{
    const TArray<EBwDamageType> Types = BwAllDamageTypes();
    for (size_t Index = 0; Index < Types.size(); ++Index)
    {
        const FString Name = BwDamageTypeName(Types[Index]);
        const FString Code = BwDamageTypeCode(Types[Index]);
        Test.TestFalse("a kind has a name", Name.IsEmpty());
        Test.TestEqual("and two capitals", Code.Len(), 2);
        bool bNameTaken = false;
        bool bCodeTaken = false;
        // Comparing each entry with the earlier ones covers every pair once. The first entry has
        // nothing before it and passes.
        for (size_t Earlier = 0; Earlier < Index; ++Earlier)
        {
            bNameTaken = bNameTaken || BwDamageTypeName(Types[Earlier]) == Name;
            bCodeTaken = bCodeTaken || BwDamageTypeCode(Types[Earlier]) == Code;
        }
        Test.TestFalse("its own name", bNameTaken);
        Test.TestFalse("and its own letters", bCodeTaken);
    }
    Test.TestEqual("seven kinds", static_cast<int32>(Types.size()), 7);
}

void CheckDamageTypes(FAutomationTestBase& Test)
{
    for (const FTypedDamage& Case : TypedDamage)
    {
        const TOptional<EBwDamageType> Type = BwDamageTypeOfHit(Case.Kind, Case.Shape);
        // A case with no expected type needs its own branch, where the result must be unset rather
        // than equal to some value.
        if (Case.Type)
        {
            Test.TestTrue(Case.What, Type == Case.Type);
        }
        else
        {
            Test.TestFalse(Case.What, Type.has_value());
        }
    }
    // Shapes without a type of their own fall back to physical, the same as a hit with no shape.
    const auto IsPhysical = [](const EBwTrait Shape)
    { return BwDamageTypeOfHit(EBwDamageKind::Hit, Shape) == EBwDamageType::Physical; };
    Test.TestTrue("a crit, a pierce, a ramp's hit is physical",
                  IsPhysical(EBwTrait::Crit) && IsPhysical(EBwTrait::Pierce) && IsPhysical(EBwTrait::Ramp));
}

void CheckStrength(FAutomationTestBase& Test)
{
    // Starting from 0 lets the first level go through the same "more than before" check as the
    // rest.
    float Before = 0.0f;
    for (const int32 Level : ResistLevels)
    {
        const float Share = BwResistShare(Level);
        // The share stays strictly between 0 and 1 even at wave 100000, so a resisted type is
        // weakened but never cancelled.
        Test.TestTrue(FString::Printf("wave %d resists something, and not all", Level), Share > 0.0f && Share < 1.0f);
        Test.TestTrue(FString::Printf("and more than the wave before (%.3f)", static_cast<double>(Share)),
                      Share > Before);
        Before = Share;
    }
    Test.TestTrue("a little at the start", BwResistShare(1) < 0.1f);
    Test.TestTrue("a lot, but not most of it, at wave 100", BwResistShare(100) > 0.4f && BwResistShare(100) < 0.6f);
    // Compares the gain from wave 50 to 51 with the gain from 10 to 11. The curve must flatten as
    // well as rise.
    Test.TestTrue("each wave adds less than the one before",
                  BwResistShare(51) - BwResistShare(50) < BwResistShare(11) - BwResistShare(10));
    for (const FKindCount& Case : KindCounts)
    {
        Test.TestEqual(Case.What, BwWaveResistCount(Case.Wave), Case.Kinds);
    }
}

// A roll must depend on seed, wave and group alone. That is checked by repeating calls, then by
// varying one of the three while the others stay fixed.
void CheckRolls(FAutomationTestBase& Test)
{
    std::set<FString> SeedTexts;
    for (int32 Seed = 1; Seed <= 40; ++Seed)
    {
        const TArray<EBwDamageType> Roll = BwRollGroupResists(Seed, 70, 0);
        Test.TestTrue("a roll is the same every time", Roll == BwRollGroupResists(Seed, 70, 0));
        Test.TestEqual("and the right number", static_cast<int32>(Roll.size()), BwWaveResistCount(70));
        Test.TestEqual("each once", DistinctCount(Roll), static_cast<int32>(Roll.size()));
        // The joined names serve as a key for the whole roll, so the set's size is the number of
        // different rolls seen.
        SeedTexts.insert(BwDamageTypeNames(Roll));
    }
    // The bound is loose on purpose of allowing repeats: 40 seeds need to give only six different
    // rolls.
    Test.TestTrue("different seeds roll different kinds", SeedTexts.size() > 5);

    std::set<FString> GroupTexts;
    for (int32 Group = 0; Group < 12; ++Group)
    {
        GroupTexts.insert(BwDamageTypeNames(BwRollGroupResists(12345, 10, Group)));
    }
    Test.TestTrue("and so do the groups of one wave", GroupTexts.size() > 2);

    TArray<EBwDamageType> Seen;
    // One seed and one group over 60 waves. The early waves roll a single type each, so the types
    // seen are collected across waves before they are counted.
    for (int32 Wave = 1; Wave <= 60; ++Wave)
    {
        const TArray<EBwDamageType> Roll = BwRollGroupResists(777, Wave, 0);
        Seen.insert(Seen.end(), Roll.begin(), Roll.end());
    }
    Test.TestEqual("every kind comes up in time", DistinctCount(Seen), static_cast<int32>(BwAllDamageTypes().size()));

    FBwWave Wave;
    for (int32 Group = 0; Group < 3; ++Group)
    {
        Wave.AddGroup();
    }
    // Copied before the roll, so both waves start with the same unrolled groups and can be
    // compared afterwards.
    FBwWave Copy = Wave;
    // The argument order differs between the two functions: here the wave (30) comes before the
    // seed (12345), while BwRollGroupResists takes seed, wave, group.
    BwRollWaveResists(Wave.Groups, 30, 12345);
    BwRollWaveResists(Copy.Groups, 30, 12345);
    for (int32 Group = 0; Group < 3; ++Group)
    {
        const TArray<EBwDamageType>& Resists = Wave.Groups[Group].Resists;
        Test.TestEqual("each group resists the number of kinds the wave says", static_cast<int32>(Resists.size()),
                       BwWaveResistCount(30));
        Test.TestTrue("the same every time", Resists == Copy.Groups[Group].Resists);
        // Rolling a whole wave must give the same result as rolling each group by its index, so
        // either function can be used to find a group's resists.
        Test.TestTrue("the group's own roll", Resists == BwRollGroupResists(12345, 30, Group));
    }
}

void CheckEnemies(FAutomationTestBase& Test)
{
    FBwEnemyStats Resisting;
    // Fire is passed twice on purpose: the repeat must be dropped, leaving two resists, and must
    // not add to the strength.
    BwApplyRolledResists(Resisting, {EBwDamageType::Fire, EBwDamageType::Fire, EBwDamageType::Frost}, 50);
    FBwEnemyStats Plain;
    BwApplyRolledResists(Plain, {}, 50);
    FBwEnemyStats Late;
    // A wave far past the levels in the table, to see that the share still leaves some damage at
    // the extreme.
    BwApplyRolledResists(Late, {EBwDamageType::Physical}, 1000000);

    Test.TestEqual("each kind once", static_cast<int32>(Resisting.Resists.size()), 2);
    Test.TestEqual("at the wave's strength", Resisting.ResistAmount, BwResistShare(50), Tolerance);
    // With no types the amount is 0 too, rather than wave 50's share with nothing to apply it to.
    Test.TestTrue("none resists nothing", Plain.Resists.empty() && Plain.ResistAmount == 0.0f);
    Test.TestEqual("and takes everything", Plain.GetResistFactor(EBwDamageKind::Burn, {}), 1.0f, Tolerance);
    // A burn tick counts as fire, which this enemy resists. The factor is what gets through: 1
    // minus the resisted share.
    const float Burned = Resisting.GetResistFactor(EBwDamageKind::Burn, {});
    Test.TestEqual("a resisted kind takes its share off", Burned, 1.0f - Resisting.ResistAmount, Tolerance);
    // A hit shaped FrostNova counts as frost. Both resists use the one ResistAmount, so the factor
    // equals the one for fire.
    Test.TestEqual("through a nova too", Resisting.GetResistFactor(EBwDamageKind::Hit, EBwTrait::FrostNova), Burned,
                   Tolerance);
    Test.TestEqual("another kind in full", Resisting.GetResistFactor(EBwDamageKind::Hit, EBwTrait::Chain), 1.0f,
                   Tolerance);
    // Eat carries no damage type, so no resist can match it.
    Test.TestEqual("a chew in full", Resisting.GetResistFactor(EBwDamageKind::Eat, {}), 1.0f, Tolerance);
    Test.TestTrue("however late, it takes something", Late.GetResistFactor(EBwDamageKind::Hit, {}) > 0.0f);
}

void CheckTexts(FAutomationTestBase& Test)
{
    Test.TestEqual("one kind", BwDamageTypeListText({EBwDamageType::Fire}), FString("Fire"));
    Test.TestEqual("two", BwDamageTypeListText({EBwDamageType::Fire, EBwDamageType::Frost}), FString("Fire and Frost"));
    Test.TestEqual("three", BwDamageTypeListText({EBwDamageType::Fire, EBwDamageType::Frost, EBwDamageType::Poison}),
                   FString("Fire, Frost and Poison"));
    // The share is given as a fraction and shown as a whole percentage: 0.13 becomes 13%.
    Test.TestEqual("what it does", BwResistText({EBwDamageType::Fire}, 0.13f), FString("13% less Fire damage"));
    Test.TestTrue("nothing to say of none", BwResistText({}, 0.13f).IsEmpty());
    // This form joins the names with a plus sign, unlike the sentence form of
    // BwDamageTypeListText.
    Test.TestEqual("for a line-up", BwDamageTypeNames({EBwDamageType::Fire, EBwDamageType::Frost}),
                   FString("Fire+Frost"));
}
} // namespace BwInvadersTestsPrivate

bool FBwInvadersTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwInvadersTestsPrivate;
    CheckNames(*this);
    CheckDamageTypes(*this);
    CheckStrength(*this);
    CheckRolls(*this);
    CheckEnemies(*this);
    CheckTexts(*this);
    return true;
}
