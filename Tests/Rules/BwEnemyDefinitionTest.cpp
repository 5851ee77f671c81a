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
