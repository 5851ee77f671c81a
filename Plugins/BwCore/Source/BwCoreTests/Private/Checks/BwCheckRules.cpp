/*
 * Gives the tests their rules and towers: the shipped rules loaded through BwLoadDefaultRules, or
 * bare objects made in the transient package. Nothing here keeps a reference to those objects, so
 * a caller that needs one for long must hold it.
 */
#include "Checks/BwCheckRules.h"

#include "AutomationTestBase.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Theme/BwDefaultGameModeRules.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"

UBwGameRules* BwLoadShippedRules(FString& OutError)
{
    // Only a failure is remembered: later calls return the first error again without another load,
    // while after a success each call goes to BwLoadDefaultRules.
    static bool bFailed = false;
    static FString Failure;
    if (bFailed)
    {
        OutError = Failure;
        return nullptr;
    }
    UBwGameRules* const Rules = BwLoadDefaultRules(OutError);
    if (!Rules)
    {
        bFailed = true;
        Failure = OutError;
    }
    return Rules;
}

UBwGameRules* BwLoadShippedRulesForCheck(FAutomationTestBase& Test, const char* const Prefix)
{
    FString Error;
    UBwGameRules* const Rules = BwLoadShippedRules(Error);
    if (!Rules)
    {
        Test.AddError(FString(Prefix) + Error);
    }
    return Rules;
}

const UBwTowerDefinition* BwFindCheckTower(const UBwGameRules& Rules, const FString& Name)
{
    for (const UBwTowerDefinition* const Tower : Rules.Towers)
    {
        // Null entries are skipped, and the first tower with the name wins.
        if (Tower && Tower->Spec.DisplayName.ToString() == Name)
        {
            return Tower;
        }
    }
    return nullptr;
}

UBwGameRules* BwMakeTestRules()
{
    return NewObject<UBwGameRules>(GetTransientPackage());
}

UBwTowerDefinition* BwMakeTowerDefinitionOfLook(const EBwTowerRole Look)
{
    UBwTowerDefinition* const Definition = NewObject<UBwTowerDefinition>(GetTransientPackage());
    Definition->Spec.Look = Look;
    return Definition;
}
