#include "TowerNumbers/BwTowerNames.h"

#include "BwTowerNumbersTestSupport.h"
#include "Rules/BwSkillTypes.h"
#include "Rules/BwThemeVoice.h"

#include <gtest/gtest.h>

namespace BwTowerNamesTestPrivate
{
using namespace BwTowerNumbersTest;

TEST(BwTowerNames, AnUnmergedTowerTakesItsThemesName)
{
    FBwThemeVoice Voice;
    Voice.Towers[EBwTowerRole::Splash] = " Catapult ";
    Voice.Towers[EBwTowerRole::Chain] = "  ";
    FBwTowerSpec Mortar = MakeSpec(EBwTrait::Splash);
    Mortar.Look = EBwTowerRole::Splash;
    Mortar.DisplayName = FText::FromString("Mortar");
    EXPECT_EQ(BwGetTowerDisplayName(Mortar), FString("Mortar"));
    EXPECT_EQ(BwGetTowerDisplayName(Mortar, {&Voice, nullptr}), FString("Catapult"));
    FBwTowerSpec Merged = Mortar;
    Merged.Generation = 1;
    Merged.DisplayName = FText::FromString("Crackling Mortar");
    EXPECT_EQ(BwGetTowerDisplayName(Merged, {&Voice, nullptr}), FString("Crackling Mortar"));
    FBwTowerSpec Tempest = MakeSpec(EBwTrait::Chain);
    Tempest.Look = EBwTowerRole::Chain;
    Tempest.DisplayName = FText::FromString("Tempest");
    EXPECT_EQ(BwGetTowerDisplayName(Tempest, {&Voice, nullptr}), FString("Tempest"));
}

TEST(BwTowerNames, TheTowerOfANodesTraitAndModifierNames)
{
    const TStrongObjectPtr<UBwTowerDefinition> Side =
        MakeTowerDefinition(MakeSpec({{EBwTrait::Splash, Primary}, {EBwTrait::Crit, Secondary}}));
    const TStrongObjectPtr<UBwTowerDefinition> Marksman = MakeTowerDefinition(MakeSpec(EBwTrait::Crit));
    FBwSkillNode Node;
    Node.Trait = EBwTrait::Crit;
    EXPECT_EQ(BwFindTowerOfTrait({nullptr, Side.Get(), Marksman.Get()}, Node), Marksman.Get());
    Node.Trait = EBwTrait::Burn;
    EXPECT_EQ(BwFindTowerOfTrait({Side.Get(), Marksman.Get()}, Node), nullptr);
    EXPECT_EQ(BwAttackModifierName(EBwAttackModifier::ProtectionRacket), FString("Protection Racket"));
    EXPECT_EQ(BwAttackModifierName(EBwAttackModifier::TimeFuse), FString("Time Fuse"));
    EXPECT_EQ(BwAttackModifierName(EBwAttackModifier::None), FString());
}
} // namespace BwTowerNamesTestPrivate
