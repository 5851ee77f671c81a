/*
 * Holds one table of default texts against a plain stats structure and against the types that nest
 * it, so a holder that changes a stat's default fails here. The prefix passed with the table is
 * the path from the holder down to its stats.
 */
#include "Rules/BwTowerStats.h"

#include "BwTowerStatsDefaults.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTowerSpec.h"
#include "UObject/Class.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Property.h"
#include "UObject/ScriptStruct.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

TEST(BwTowerStats, DefaultsAreTheSameInEveryHolder)
{
    const FBwTowerStats Stats;
    BwExpectDefaultsTable(*StaticStruct<FBwTowerStats>(), &Stats, BwTowerStatsDefaults);
    const FBwTowerUpgrade Upgrade;
    BwExpectFieldTexts(*StaticStruct<FBwTowerUpgrade>(), &Upgrade, BwTowerStatsDefaults, "Stats.");
    const FBwTowerSpec Spec;
    BwExpectFieldTexts(*StaticStruct<FBwTowerSpec>(), &Spec, BwTowerStatsDefaults, "Stats.");
    const TStrongObjectPtr<UBwTowerDefinition> Definition(NewObject<UBwTowerDefinition>());
    BwExpectFieldTexts(*UBwTowerDefinition::StaticClass(), Definition.Get(), BwTowerStatsDefaults, "Spec.Stats.");
}

TEST(BwTowerStats, EveryFieldIsEditableAndReadOnlyToScripts)
{
    for (const FProperty* const Field : StaticStruct<FBwTowerStats>()->GetProperties())
    {
        EXPECT_TRUE(Field->HasAllPropertyFlags(CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly))
            << *Field->GetName();
        // A field can carry CPF_Edit and still be locked by CPF_EditConst, so both checks are
        // needed.
        EXPECT_FALSE(Field->HasAnyPropertyFlags(CPF_EditConst)) << *Field->GetName();
    }
}
