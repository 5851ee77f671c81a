/*
 * Ties the way-finding cases to the two ways of running them. The table feeds both
 * BwRunNavSelfTest, which the command-line hub calls with no name to run the lot, and the complex
 * automation test, which lists each built case and gets the chosen name back in RunTest. Both end
 * in BwRunSelfTestCases, so they share its order, tally and failure rules.
 */
#include "SelfTests/BwNavTests.h"

#include "AutomationTest.h"
#include "SelfTests/BwNavCases.h"

namespace BwNavTestsPrivate
{
constexpr FBwNavCase Cases[] = {
    {"OpenGround", &BwNavSelfTest::OpenGround},
    {"AroundAWall", &BwNavSelfTest::AroundAWall},
    {"BreakThrough", &BwNavSelfTest::BreakThrough},
    {"Rerouted", &BwNavSelfTest::Rerouted},
    {"FirstByWhatsLeft", &BwNavSelfTest::FirstByWhatsLeft},
    {"Deterministic", &BwNavSelfTest::Deterministic},
    {"WallOffWarning", &BwNavSelfTest::WallOffWarning},
};
// A case added to or dropped from the table stops the build here until the count is changed too.
static_assert(std::size(Cases) == 7, "the way-finding self test has seven cases");
} // namespace BwNavTestsPrivate

std::span<const FBwNavCase> BwNavCases()
{
    return BwNavTestsPrivate::Cases;
}

bool BwRunNavSelfTest(const TOptional<FString>& Only)
{
    return BwRunSelfTestCases(BwNavCases(), Only, "NavSelfTest", "No nav case %s.");
}

IMPLEMENT_COMPLEX_AUTOMATION_TEST(FBwNavAutomationTest, "Brambleward.Nav",
                                  EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                      EAutomationTestFlags::ProductFilter)

void FBwNavAutomationTest::GetTests(TArray<FString>& OutBeautifiedNames, TArray<FString>& OutTestCommands) const
{
    for (const FString& Name : BwBuiltSelfTestCaseNames(BwNavCases()))
    {
        OutBeautifiedNames.push_back(Name);
        OutTestCommands.push_back(Name);
    }
}

bool FBwNavAutomationTest::RunTest(const FString& Parameters)
{
    return BwRunNavSelfTest(Parameters);
}
