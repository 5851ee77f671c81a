/*
 * The looks picked for the menu's ring are compared, as text, with lists written by hand or worked
 * out from the rules. A small theme and test rules pin down the filtering and the order first.
 * Then a theme that dresses every look not marked hidden is set against the shipped rules, so that
 * the towers decide what appears. If the shipped rules don't load, the test ends after the first
 * part.
 */
#include "AutomationTest.h"
#include "Checks/BwCheckRules.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeShowcase.h"
#include "Theme/BwThemeVocabulary.h"
#include "UObject/Enum.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <algorithm>

// The main menu's ring stands one tower for each look the theme dresses and the rules' towers wear.

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwThemeShowcaseTest, "Brambleward.Themes.Showcase",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwThemeShowcaseTestsPrivate
{
// The looks' names in list order, so a failure shows the whole ring.
FString LooksText(const TArray<EBwTowerRole>& Looks)
{
    FString Text;
    for (const EBwTowerRole Look : Looks)
    {
        Text += (Text.IsEmpty() ? "" : ", ") + BwTowerRoleName(Look);
    }
    return Text;
}
} // namespace BwThemeShowcaseTestsPrivate

bool FBwThemeShowcaseTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwThemeShowcaseTestsPrivate;

    const TStrongObjectPtr<UBwThemeDataAsset> FourLooks(NewObject<UBwThemeDataAsset>());
    // The looks go in out of their declared order, so a ring that merely kept this order would
    // fail the comparisons below.
    for (const EBwTowerRole Look :
         {EBwTowerRole::Trapper, EBwTowerRole::Economy, EBwTowerRole::Slow, EBwTowerRole::SingleTarget})
    {
        FourLooks->TowerVisuals[Look] = FBwTowerVisuals();
    }
    const TStrongObjectPtr<UBwGameRules> TestRules(BwMakeTestRules());
    const TStrongObjectPtr<UBwTowerDefinition> Economy(BwMakeTowerDefinitionOfLook(EBwTowerRole::Economy));
    const TStrongObjectPtr<UBwTowerDefinition> Single(BwMakeTowerDefinitionOfLook(EBwTowerRole::SingleTarget));
    TestRules->Towers.push_back(Economy.Get());
    TestRules->Towers.push_back(Single.Get());
    // A null entry among the towers must be passed over without adding a look.
    TestRules->Towers.push_back(nullptr);

    TestEqual("Only the looks the towers wear, in their declared order",
              LooksText(ABwThemeShowcase::CollectRingLooks(FourLooks.Get(), TestRules.Get())),
              LooksText({EBwTowerRole::SingleTarget, EBwTowerRole::Economy}));
    TestEqual(
        "With no rules, every look the theme has",
        LooksText(ABwThemeShowcase::CollectRingLooks(FourLooks.Get(), nullptr)),
        LooksText({EBwTowerRole::SingleTarget, EBwTowerRole::Slow, EBwTowerRole::Economy, EBwTowerRole::Trapper}));

    const UBwGameRules* const Shipped = BwLoadShippedRulesForCheck(*this);
    if (!Shipped)
    {
        return false;
    }
    const TStrongObjectPtr<UBwThemeDataAsset> FullTheme(NewObject<UBwThemeDataAsset>());
    const UEnum* const Looks = StaticEnum<EBwTowerRole>();
    for (int32 Index = 0; Index < Looks->NumEnums(); ++Index)
    {
        if (!Looks->HasMetaData(FName("Hidden"), Index))
        {
            FullTheme->TowerVisuals[static_cast<EBwTowerRole>(Looks->GetValueByIndex(Index))] = FBwTowerVisuals();
        }
    }
    TArray<EBwTowerRole> Expected;
    for (const UBwTowerDefinition* const Tower : Shipped->Towers)
    {
        // The null check has to come before the look is read, and a look worn by several towers is
        // kept once.
        if (Tower && std::find(Expected.begin(), Expected.end(), Tower->Spec.Look) == Expected.end())
        {
            Expected.push_back(Tower->Spec.Look);
        }
    }
    // Sorting by enum value stands in for the ring's own order; without it the text would follow
    // the order of the towers in the rules.
    std::sort(Expected.begin(), Expected.end());

    const TArray<EBwTowerRole> Ring = ABwThemeShowcase::CollectRingLooks(FullTheme.Get(), Shipped);
    TestEqual("The ring is the game's towers", LooksText(Ring), LooksText(Expected));
    // The theme may well dress the Trapper, so its absence has to come from the rules. The check
    // is passed over once a shipped tower wears that look.
    if (std::find(Expected.begin(), Expected.end(), EBwTowerRole::Trapper) == Expected.end())
    {
        TestFalse("No Trapper in the ring while no tower lays traps",
                  std::find(Ring.begin(), Ring.end(), EBwTowerRole::Trapper) != Ring.end());
    }
    return true;
}
