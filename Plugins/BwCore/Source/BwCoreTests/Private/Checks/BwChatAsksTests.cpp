/*
 * Loads the shipped rules and passes each AI player's PlanAgreed lines to BwCheckLineList with
 * sample words for the four blanks.
 */
#include "AutomationTest.h"
#include "Checks/BwCheckLines.h"
#include "Checks/BwCheckRules.h"
#include "Rules/BwAITypes.h"
#include "Rules/BwGameRules.h"

// Every AI kind's answer to a merge plan names only what the plan gives.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwChatAsksTest, "Brambleward.AI.ChatAsks",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

bool FBwChatAsksTest::RunTest(const FString& /*Parameters*/)
{
    const UBwGameRules* const Rules = BwLoadShippedRulesForCheck(*this);
    if (!Rules)
    {
        // The loader has already added the error to this test.
        return false;
    }
    // A blank with a name outside these four stays unfilled and fails the check.
    const TMap<FString, FString> Blanks{
        {"player", "Robin"}, {"yours", "Blaze"}, {"mine", "Plaguefire"}, {"merged", "Venomous Mega Plaguefire"}};
    for (const FBwAIPersonality& Kind : Rules->AIPlayers)
    {
        const FString Id = Kind.Id.ToString();
        BwCheckLineList(
            *this, FString::Printf("%s has plan_agreed lines", *Id), Kind.Lines.PlanAgreed, Blanks,
            [&Id](const FString& Filled)
            { return FString::Printf("%s's plan_agreed line names only what it's given: \"%s\"", *Id, *Filled); });
    }
    // BwCheckLineList returns nothing and reports through the test, so the result is read back
    // from its errors.
    return !HasAnyErrors();
}
