/*
 * Builds pars by hand and compares the exact sentences made from them, so a change of wording has
 * to be made here too. BwOutcomeText words the par alone, while BwParResultText sets a finished
 * game against it. Both take an endless flag that decides whether the par is judged by wave
 * reached or by clearing and lives kept.
 */
#include "AutomationTest.h"
#include "Players/BwPar.h"

// The par: a reference result for a map, difficulty and mode, in words, and the end screen's line against it.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwParTest, "Brambleward.Scores.Par",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwParTestsPrivate
{
FBwPar MakePar(const int32 Wave, const bool bCleared = false, const int32 Lives = 0)
{
    FBwPar Par;
    Par.Wave = Wave;
    Par.bCleared = bCleared;
    Par.Lives = Lives;
    return Par;
}

// One finished game against a par: Wave, bCleared and Lives are the player's own result, and Par
// holds the reference.
struct FResult
{
    const char* What;
    FBwPar Par;
    bool bEndless;
    int32 Wave;
    bool bCleared;
    int32 Lives;
    const char* Expected;
};
} // namespace BwParTestsPrivate

bool FBwParTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwParTestsPrivate;
    const FBwPar Endless = MakePar(41);
    const FBwPar Capped = MakePar(80);
    const FBwPar Cleared = MakePar(10, true, 17);
    const FBwPar Lost = MakePar(8);

    TestFalse("a setup the table hasn't got has no par", BwFindPar(FName("NoSuchMap"), "Medium", true).has_value());
    TestEqual("endless par in words", BwOutcomeText(Endless, true), FString("wave 41"));
    // The three sides of par 41: 44 is 3 waves over, 41 is level and 40 is one short, which must
    // read "1 wave" in the singular.
    const FResult EndlessResults[] = {
        {"beaten", Endless, true, 44, false, 0, "Par was wave 41: beaten by 3 waves!"},
        {"matched", Endless, true, 41, false, 0, "Par was wave 41: matched."},
        {"short", Endless, true, 40, false, 0, "1 wave short of par (wave 41)."},
    };
    for (const FResult& Case : EndlessResults)
    {
        TestEqual(Case.What, BwParResultText(Case.Par, Case.bEndless, Case.Wave, Case.bCleared, Case.Lives),
                  FString(Case.Expected));
    }
    TestEqual("at the cap it's that or more", BwOutcomeText(Capped, true), FString::Printf("wave %d or more", 80));
    // A par of 80 stands for 80 or more, so a game at wave 85 can't be said to have beaten it by
    // 5.
    TestTrue("reaching the cap is as good as par can say",
             BwParResultText(Capped, true, 85, false, 0).Contains("you got there"));
    TestEqual("a cleared quick game in words", BwOutcomeText(Cleared, false), FString("cleared with 17 lives"));
    // Both games cleared, so lives decide it: 19 kept against 17.
    TestEqual("cleared with more lives", BwParResultText(Cleared, false, 10, true, 19),
              FString("Par was cleared with 17 lives: you kept 19!"));
    TestTrue("lost where par cleared", BwParResultText(Cleared, false, 7, false, 0).StartsWith("Par was cleared"));
    TestEqual("a lost quick game in words", BwOutcomeText(Lost, false), FString("lost at wave 8"));
    TestEqual("cleared where par lost", BwParResultText(Lost, false, 10, true, 3),
              FString("Par lost at wave 8: you cleared it!"));
    return true;
}
