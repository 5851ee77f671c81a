/*
 * Fills each line's blanks and reports to the caller's test those that still hold a "{".
 */
#include "Checks/BwCheckLines.h"

#include "AutomationTest.h"
#include "Players/BwFillBlanks.h"

void BwCheckLineList(FAutomationTestBase& Test, const FString& HasMessage, const TArray<FText>& Lines,
                     const TMap<FString, FString>& Blanks, const TFunction<FString(const FString&)>& LineMessage)
{
    // An empty list fails here and then skips the loop.
    Test.TestTrue(HasMessage, !Lines.empty());
    for (const FText& Line : Lines)
    {
        const FString Filled = BwFillBlanks(Line.ToString(), Blanks);
        Test.TestFalse(LineMessage(Filled), Filled.Contains("{"));
    }
}
