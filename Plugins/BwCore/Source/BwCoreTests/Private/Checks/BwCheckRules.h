#pragma once

#include "CoreTypes.h"
#include "Text/String.h"

class FAutomationTestBase;
class UBwGameRules;
class UBwTowerDefinition;
enum class EBwTowerRole : uint8;

// The shipped rules (the default game mode's rules asset). A load that failed isn't tried again in this process:
// the asset loader's error is logged once (the run guard loads them before the first check), and every check that
// reads them then records just its own error.
UBwGameRules* BwLoadShippedRules(FString& OutError);

// The shipped rules (the default game mode's rules asset) for a check that reads them; when they don't load, the
// check gets the error "The shipped rules didn't load: <why>" (the checks of the scaling, scores and waves areas
// say "No rules: <why>") and null back.
UBwGameRules* BwLoadShippedRulesForCheck(FAutomationTestBase& Test,
                                         const char* Prefix = "The shipped rules didn't load: ");

// The first tower kind of the rules (empty entries skipped) whose DisplayName is Name, ignoring letter case.
const UBwTowerDefinition* BwFindCheckTower(const UBwGameRules& Rules, const FString& Name);

// Rules as constructed (the three built-in difficulty presets among them), in the transient package, for a check
// that builds its own fixture.
UBwGameRules* BwMakeTestRules();

// A tower kind as constructed that wears the look, in the transient package.
UBwTowerDefinition* BwMakeTowerDefinitionOfLook(EBwTowerRole Look);
