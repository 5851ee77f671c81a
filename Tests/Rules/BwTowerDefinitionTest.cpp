#include "Rules/BwTowerDefinition.h"

#include "BwReflectedFieldText.h"
#include "UObject/Class.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Property.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

// A tower spec's own defaults are pinned in BwTowerSpecTest and its stats' in BwTowerStatsTest; here the
// definition must hold a default tower spec.
TEST(BwTowerDefinition, StartsWithTheDefaultTowerSpec)
{
    const TStrongObjectPtr<UBwTowerDefinition> Definition(NewObject<UBwTowerDefinition>());
    const UClass& Class = *UBwTowerDefinition::StaticClass();
    const FBwFieldText Rows[] = {
        {"Spec.Delivery", "Projectile"}, {"Spec.Cost", "100"},        {"Spec.FootprintRadius", "110"},
        {"Spec.Mastery.Level", "3"},     {"Spec.ChosenBranch", "-1"}, {"Spec.Traits", "[]"},
        {"TowerClass", "None"},          {"bEndlessOnly", "false"},
    };
    BwExpectFieldTexts(Class, Definition.Get(), Rows);

    // Its own fields, in order, after whatever its base classes reflect.
    const TArray<FString> Names = BwReflectedFieldNames(Class);
    ASSERT_GE(Names.size(), 3u);
    const TArray<std::string> Own = {Names[Names.size() - 3].ToStdString(), Names[Names.size() - 2].ToStdString(),
                                     Names.back().ToStdString()};
    EXPECT_EQ(Own, (TArray<std::string>{"Spec", "TowerClass", "bEndlessOnly"}));
    EXPECT_TRUE(Class.FindPropertyByName(FName("TowerClass"))->HasAnyPropertyFlags(CPF_AdvancedDisplay));
}
