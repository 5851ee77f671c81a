/*
 * Checks the enemy definition asset: its default values, the property flags of its fields and what
 * a leaked enemy costs in lives. The defaults go through BwExpectDefaults, which wants every own
 * field in declaration order, so a new field needs a row here too.
 */
#include "Rules/BwEnemyDefinition.h"

#include "BwDefaultsTable.h"
#include "BwEnemyAbilityTexts.h"
#include "UObject/Class.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Property.h"
#include "UObject/ScriptStruct.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

TEST(BwEnemyDefinition, DefaultsAreTheDataModels)
{
    // The strong pointer keeps the object alive against garbage collection while its fields are
    // read.
    const TStrongObjectPtr<UBwEnemyDefinition> Definition(NewObject<UBwEnemyDefinition>());
    BwExpectDefaults(*UBwEnemyDefinition::StaticClass(), Definition.Get(),
                     {
                         {"DisplayName", ""},
                         {"Description", ""},
                         {"VisualId", "None"},
                         {"MaxHealth", "50"},
                         {"Speed", "300"},
                         {"Bounty", "10"},
                         {"ScoreValue", "10"},
                         {"Armor", "0"},
                         {"MinDamageFraction", "0.2"},
                         {"SlowResistance", "0"},
                         {"FreezeResistance", "0"},
                         {"Size", "1"},
                         {"bMiniboss", "false"},
                         {"bPushImmune", "false"},
                         {"bIsBoss", "false"},
                         {"Summons", "[]"},
                         {"Swallow", BwDefaultSwallowText},
                         {"Guard", BwDefaultGuardText},
                         {"Throw", BwDefaultThrowText},
                         {"Cure", BwDefaultCureText},
                         {"Segments", "(Body=None, BodyCount=0, Tail=None, Spacing=90)"},
                         {"SplitsInto", "None"},
                         {"SplitCount", "0"},
                         {"Boss", "(HealthMultiplier=10, SizeMultiplier=2, BountyMultiplier=10, ScoreMultiplier=10, "
                                  "SpeedMultiplier=1, ArmorAdd=0, SlowResistance=0, FreezeResistance=0, "
                                  "SummonEnemy=None, SummonEvery=0, SummonCount=0, SprintEvery=0, SprintSeconds=0, "
                                  "SprintSpeedMultiplier=1, SwallowCooldownMultiplier=1, "
                                  "SwallowRadiusMultiplier=1)"},
                     });
    EXPECT_TRUE(UBwEnemyDefinition::StaticClass()->IsChildOf(UPrimaryDataAsset::StaticClass()));
}

// All three flags must be set on each field, so data can be edited in the editor while scripts can
// read it but not write it. A field added without them fails by name.
TEST(BwEnemyDefinition, EveryFieldIsEditableAndReadOnlyToScripts)
{
    for (const FProperty* const Field : UBwEnemyDefinition::StaticClass()->GetOwnProperties())
    {
        EXPECT_TRUE(Field->HasAllPropertyFlags(CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly))
            << *Field->GetName();
    }
}

TEST(BwEnemyDefinition, SummoningDefaults)
{
    const FBwEnemySummon Summon;
    BwExpectDefaults(*FBwEnemySummon::StaticStruct(), &Summon,
                     {{"HealthFraction", "0.5"}, {"Enemy", "None"}, {"Count", "4"}});
}

// Worked by hand with costs (1, 3, 10): a head of 1, six miniboss bodies of 3 and a tail of 1 make 20; as a boss
// the head alone costs 10 and its segments never a boss's.
TEST(BwEnemyDefinition, ALeakCostsTheHeadAndEachSegmentByItsKind)
{
    const TStrongObjectPtr<UBwEnemyDefinition> Head(NewObject<UBwEnemyDefinition>());
    const TStrongObjectPtr<UBwEnemyDefinition> Body(NewObject<UBwEnemyDefinition>());
    const TStrongObjectPtr<UBwEnemyDefinition> Tail(NewObject<UBwEnemyDefinition>());
    // Both marks are set on purpose: a segment counts as a miniboss, costing 3, and its boss mark
    // must not raise that to 10.
    Body->bMiniboss = true;
    Body->bIsBoss = true;
    // In order: the cost of a normal enemy, a miniboss and a boss.
    const FBwLifeCosts Costs{1, 3, 10};
    EXPECT_EQ(Head->Segments.CountSegments(), 0);
    EXPECT_EQ(Head->CountWithSegments(false, Costs), 1);
    Head->Segments.BodyCount = 6;
    EXPECT_EQ(Head->Segments.CountSegments(), 0) << "a body count without a body kind is no segment";
    Head->Segments.Body = Body.Get();
    Head->Segments.Tail = Tail.Get();
    EXPECT_EQ(Head->Segments.CountSegments(), 7);
    // Normal head: 1 + 6 x 3 + 1 = 20. The call below passes true to count the head as a boss,
    // which gives 10 + 18 + 1 = 29.
    EXPECT_EQ(Head->CountWithSegments(false, Costs), 20);
    EXPECT_EQ(Head->CountWithSegments(true, Costs), 29);
    // The head's own miniboss mark raises its cost from 1 to 3, so the total is 3 + 18 + 1 = 22.
    Head->bMiniboss = true;
    EXPECT_EQ(Head->CountWithSegments(false, Costs), 22);
}
