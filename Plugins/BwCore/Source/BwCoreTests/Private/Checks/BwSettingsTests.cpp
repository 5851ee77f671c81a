#include "AutomationTest.h"
#include "SelfTests/BwSettingsSelfTest.h"

// The settings self test, whole: the check passes exactly when every check of the suite passed, and each failed
// one is an error of its own here.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwKeyBindingsTest, "Brambleward.Settings.Keys",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

bool FBwKeyBindingsTest::RunTest(const FString& /*Parameters*/)
{
    return BwRunSettingsSelfTest();
}
