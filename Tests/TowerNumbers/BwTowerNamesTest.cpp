/*
 * Checks how towers are named and found. BwGetTowerDisplayName lets a theme rename an unmerged
 * tower by its Look, and BwFindTowerNamed searches by the name shown, so a renamed tower no longer
 * answers to its plain one. That search returns an index into the rules' tower list, or -1, while
 * BwFindTowerOfTrait returns the definition itself, or null.
 */
#include "TowerNumbers/BwTowerNames.h"

#include "BwTowerNumbersTestSupport.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwSkillTypes.h"
#include "Rules/BwThemeVoice.h"

#include <gtest/gtest.h>

namespace BwTowerNamesTestPrivate
{
using namespace BwTowerNumbersTest;

TEST(BwTowerNames, AnUnmergedTowerTakesItsThemesName)
{
    FBwThemeVoice Voice;
    // Spaces around a themed name are trimmed. A name of nothing but spaces counts as none, which
    // is why Tempest keeps its own below.
    Voice.Towers[EBwTowerRole::Splash] = " Catapult ";
    Voice.Towers[EBwTowerRole::Chain] = "  ";
    FBwTowerSpec Mortar = MakeSpec(EBwTrait::Splash);
    Mortar.Look = EBwTowerRole::Splash;
    Mortar.DisplayName = FText::FromString("Mortar");
    EXPECT_EQ(BwGetTowerDisplayName(Mortar), FString("Mortar"));
    EXPECT_EQ(BwGetTowerDisplayName(Mortar, {&Voice, nullptr}), FString("Catapult"));
    FBwTowerSpec Merged = Mortar;
    // A Generation of 1 marks the copy as merged: it keeps its own name although its Look is still
    // Splash.
    Merged.Generation = 1;
    Merged.DisplayName = FText::FromString("Crackling Mortar");
    EXPECT_EQ(BwGetTowerDisplayName(Merged, {&Voice, nullptr}), FString("Crackling Mortar"));
    FBwTowerSpec Tempest = MakeSpec(EBwTrait::Chain);
    Tempest.Look = EBwTowerRole::Chain;
    Tempest.DisplayName = FText::FromString("Tempest");
    EXPECT_EQ(BwGetTowerDisplayName(Tempest, {&Voice, nullptr}), FString("Tempest"));
}

TEST(BwTowerNames, AFinderOfTowersByNameThemedOrPlain)
{
    FBwThemeVoice Voice;
    Voice.Towers[EBwTowerRole::Splash] = "Catapult";
    const TStrongObjectPtr<UBwGameRules> Rules = MakeRules();
    TArray<TStrongObjectPtr<UBwTowerDefinition>> Kept;
    // Kept holds the strong reference while Rules->Towers gets the pointer. The order of the calls
    // fixes the indices expected below: Frost 0, an empty entry 1, Mortar 2 and a second Frost 3.
    const auto AddTower = [&](const char* const Name, const EBwTowerRole Look)
    {
        FBwTowerSpec Spec = MakeSpec(EBwTrait::Splash);
        Spec.DisplayName = FText::FromString(Name);
        Spec.Look = Look;
        Kept.push_back(MakeTowerDefinition(Spec));
        Rules->Towers.push_back(Kept.back().Get());
    };
    AddTower("Frost", EBwTowerRole::Slow);
    Rules->Towers.push_back(nullptr);
    AddTower("Mortar", EBwTowerRole::Splash);
    AddTower("Frost", EBwTowerRole::Slow);
    // With four entries 7 and -1 are out of range, so the search meets 3 before 0 and finds the
    // second Frost. Mortar, at 2, is not on the shelf and so isn't found through it.
    const TArray<int32> Shelf = {7, -1, 3, 0};
    const FBwActiveTheme Themed = {&Voice, nullptr};
    struct FCase
    {
        const char* Name;
        const FBwActiveTheme* Theme;
        const TArray<int32>* Among;
        int32 Expected;
    };
    const FCase Cases[] = {
        {"fROST", nullptr, nullptr, 0},     // the first of two, ignoring case
        {"Mortar", nullptr, nullptr, 2},    // past an empty definition
        {"Catapult", nullptr, nullptr, -1}, // the theme's name only counts under the theme
        {"catapult", &Themed, nullptr, 2},  {"Mortar", &Themed, nullptr, -1}, // a themed tower goes by its themed name
        {"Frost", &Themed, nullptr, 0}, // the theme names no Slow tower: its own name stands
        {"Frost", nullptr, &Shelf, 3},  // the given order wins, out-of-range indices are skipped
        {"Mortar", nullptr, &Shelf, -1},    {"", nullptr, nullptr, -1},
    };
    for (const FCase& Case : Cases)
    {
        // A case without a theme passes an empty FBwActiveTheme, which renames nothing.
        EXPECT_EQ(BwFindTowerNamed(Rules.Get(), Case.Name, Case.Theme ? *Case.Theme : FBwActiveTheme{}, Case.Among),
                  Case.Expected)
            << Case.Name;
    }
    EXPECT_EQ(BwFindTowerNamed(nullptr, "Frost"), -1);
}

TEST(BwTowerNames, TheTowerOfANodesTraitAndModifierNames)
{
    const TStrongObjectPtr<UBwTowerDefinition> Side =
        MakeTowerDefinition(MakeSpec({{EBwTrait::Splash, Primary}, {EBwTrait::Crit, Secondary}}));
    const TStrongObjectPtr<UBwTowerDefinition> Marksman = MakeTowerDefinition(MakeSpec(EBwTrait::Crit));
    FBwSkillNode Node;
    Node.Trait = EBwTrait::Crit;
    // Side comes before Marksman but has Crit only as Secondary. The search wants the trait as
    // Primary, and it steps over the null entry.
    EXPECT_EQ(BwFindTowerOfTrait({nullptr, Side.Get(), Marksman.Get()}, Node), Marksman.Get());
    Node.Trait = EBwTrait::Burn;
    EXPECT_EQ(BwFindTowerOfTrait({Side.Get(), Marksman.Get()}, Node), nullptr);
    // The enum's words come out with a space between them, ready to be shown.
    EXPECT_EQ(BwAttackModifierName(EBwAttackModifier::ProtectionRacket), FString("Protection Racket"));
    EXPECT_EQ(BwAttackModifierName(EBwAttackModifier::TimeFuse), FString("Time Fuse"));
    EXPECT_EQ(BwAttackModifierName(EBwAttackModifier::None), FString());
}
} // namespace BwTowerNamesTestPrivate
