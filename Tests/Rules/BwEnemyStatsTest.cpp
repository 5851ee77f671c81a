/*
 * Checks the enemy stats as data, together with the damage rules around them. Reflection supplies
 * the fields for the checks of defaults and property flags, so these see the structs as scripts
 * and the editor do. The other tests use stats or enum values directly and cover how the lists
 * copy and move, how a resist cuts a damage type, and which damage type a hit has.
 */
#include "Rules/BwEnemyStats.h"

#include "BwDefaultsTable.h"
#include "BwEnemyAbilityTexts.h"
#include "UObject/Property.h"
#include "UObject/ScriptStruct.h"

#include <gtest/gtest.h>

#include <cmath>

// Each row gives a field's name and its default as text. SprintSpeedMultiplier starts at 1, where
// a factor changes nothing, and MinDamageFraction at 0.2, the value that the skill scale tests see
// halved to 0.1.
TEST(BwEnemyStats, DefaultsAreTheDataModels)
{
    const FBwEnemyStats Stats;
    BwExpectDefaults(*FBwEnemyStats::StaticStruct(), &Stats,
                     {
                         {"MaxHealth", "0"},
                         {"Speed", "0"},
                         {"Armor", "0"},
                         {"MinDamageFraction", "0.2"},
                         {"SlowResistance", "0"},
                         {"FreezeResistance", "0"},
                         {"Bounty", "0"},
                         {"LivesCost", "0"},
                         {"ScoreValue", "0"},
                         {"Size", "1"},
                         {"bBoss", "false"},
                         {"bMiniboss", "false"},
                         {"bPushImmune", "false"},
                         {"bSpatOut", "false"},
                         {"SummonEnemy", "None"},
                         {"SummonEvery", "0"},
                         {"SummonCount", "0"},
                         {"ExtraSplits", "0"},
                         {"ExtraSegments", "0"},
                         {"SprintEvery", "0"},
                         {"SprintSeconds", "0"},
                         {"SprintSpeedMultiplier", "1"},
                         {"Swallow", BwDefaultSwallowText},
                         {"Guard", BwDefaultGuardText},
                         {"Throw", BwDefaultThrowText},
                         {"Cure", BwDefaultCureText},
                         {"Affixes", "[]"},
                         {"RegenPerSecond", "0"},
                         {"SplitEnemy", "None"},
                         {"SplitCount", "0"},
                         {"Resists", "[]"},
                         {"ResistAmount", "0"},
                         {"SecondWindShare", "0"},
                         {"ShieldMax", "0"},
                         {"ShieldRefillSeconds", "0"},
                     });
}

TEST(BwEnemyStats, ScriptsReadTheStatsButTheEditorDoesNotEditThem)
{
    // Walks the struct's own field list, so a newly added stat must carry both script flags and no
    // edit flag as well.
    for (const FProperty* const Field : FBwEnemyStats::StaticStruct()->GetProperties())
    {
        EXPECT_TRUE(Field->HasAllPropertyFlags(CPF_BlueprintVisible | CPF_BlueprintReadOnly)) << *Field->GetName();
        EXPECT_FALSE(Field->HasAnyPropertyFlags(CPF_Edit)) << *Field->GetName();
    }
}

TEST(BwEnemyStats, LifeCostsDefaultByRank)
{
    const FBwLifeCosts Costs;
    BwExpectDefaults(*FBwLifeCosts::StaticStruct(), &Costs, {{"Enemy", "1"}, {"Miniboss", "3"}, {"Boss", "10"}});
}

TEST(BwEnemyStats, CopiesDeeplyAndMovesTheLists)
{
    FBwEnemyStats Source;
    Source.Affixes = {FName("Shielded"), FName("Swift")};
    Source.Resists = {EBwDamageType::Fire};

    FBwEnemyStats Copy = Source;
    // Changing the copy must not reach the source: the two have separate lists.
    Copy.Affixes[0] = FName("Regenerating");
    EXPECT_EQ(Source.Affixes[0], FName("Shielded"));

    // Source is read again after this move because its empty lists are the proof: had the struct
    // lost its move constructor, this line would silently copy and leave both lists full.
    const FBwEnemyStats Moved = std::move(Source);
    EXPECT_EQ(Moved.Affixes.size(), 2u);
    EXPECT_TRUE(Source.Affixes.empty());
    EXPECT_TRUE(Source.Resists.empty());
}

// The factor is 1 minus the amount for a listed type and 1 for others, so 0.4 leaves 0.6. An
// amount of 0, a negative one or NaN also gives 1, so a bad amount neither raises the damage nor
// turns it into NaN.
TEST(BwEnemyStats, ResistFactorCutsOnlyResistedTypes)
{
    const struct
    {
        TArray<EBwDamageType> Resists;
        float Amount;
        EBwDamageType Type;
        float Expected;
    } Cases[] = {
        {{EBwDamageType::Fire}, 0.4f, EBwDamageType::Fire, 0.6f},
        {{EBwDamageType::Fire}, 0.4f, EBwDamageType::Frost, 1.0f},
        // A resist of 1 or more still lets 1 % through.
        {{EBwDamageType::Poison}, 1.5f, EBwDamageType::Poison, 0.01f},
        // Listed twice counts once.
        {{EBwDamageType::Blast, EBwDamageType::Blast}, 0.5f, EBwDamageType::Blast, 0.5f},
        {{}, 0.5f, EBwDamageType::Physical, 1.0f},
        {{EBwDamageType::Physical}, 0.0f, EBwDamageType::Physical, 1.0f},
        {{EBwDamageType::Physical}, -0.5f, EBwDamageType::Physical, 1.0f},
        {{EBwDamageType::Physical}, std::nanf(""), EBwDamageType::Physical, 1.0f},
    };
    for (const auto& Case : Cases)
    {
        FBwEnemyStats Stats;
        Stats.Resists = Case.Resists;
        Stats.ResistAmount = Case.Amount;
        EXPECT_NEAR(Stats.GetResistFactor(Case.Type), Case.Expected, 1e-6f)
            << "amount " << Case.Amount << ", type " << static_cast<int>(Case.Type);
    }
}

// The kind decides first: Burn is Fire even from a Splash attack. A plain Hit takes its type from
// the shape, where Splash gives Blast and Chain gives Lightning; without a shape, or with one such
// as Crit, it is Physical.
TEST(BwEnemyStats, AHitsDamageTypeFollowsItsKindAndTheAttacksShape)
{
    using K = EBwDamageKind;
    using T = EBwTrait;
    using D = EBwDamageType;
    struct FCase
    {
        K Kind;
        TOptional<T> Shape;
        // Unset means that the hit has no damage type, as with Eat and Confetti. Two unset values
        // compare equal.
        TOptional<D> Expected;
    };
    const FCase Cases[] = {
        {K::Burn, T::Splash, D::Fire},    {K::Poison, {}, D::Poison},
        {K::Summon, T::Chain, D::Summon}, {K::Strain, {}, D::Physical},
        {K::Bleed, T::Burn, D::Physical}, {K::Eat, {}, {}},
        {K::Confetti, T::Splash, {}},     {K::Hit, {}, D::Physical},
        {K::Hit, T::Splash, D::Blast},    {K::Hit, T::Chain, D::Lightning},
        {K::Hit, T::Burn, D::Fire},       {K::Hit, T::Slow, D::Frost},
        {K::Hit, T::FrostNova, D::Frost}, {K::Hit, T::Poison, D::Poison},
        {K::Hit, T::Summon, D::Summon},   {K::Hit, T::Eat, {}},
        {K::Hit, T::Crit, D::Physical},
    };
    for (const FCase& Case : Cases)
    {
        // In the message, -1 stands for an attack without a shape.
        EXPECT_EQ(BwDamageTypeOfHit(Case.Kind, Case.Shape), Case.Expected)
            << static_cast<int>(Case.Kind) << " / " << (Case.Shape ? static_cast<int>(*Case.Shape) : -1);
    }
}
