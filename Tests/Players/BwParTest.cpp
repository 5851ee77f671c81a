/*
 * Checks the sentences that set a match's result against a par, and the words for the par alone.
 * The braces of a par hold its wave, whether it was cleared and the lives it kept.
 */
#include "Players/BwPar.h"

#include <gtest/gtest.h>

TEST(BwParTest, TheBuiltInTableHasNoParYet)
{
    // The empty names must find nothing as well, with the last flag either way.
    EXPECT_FALSE(BwFindPar(FName("Valley"), "Medium", false).has_value());
    EXPECT_FALSE(BwFindPar(FName(), "", false).has_value());
    EXPECT_FALSE(BwFindPar(FName(), "", true).has_value());
}

TEST(BwParTest, TheParLineComparesTheResultWithThePar)
{
    struct FCase
    {
        FBwPar Par;
        bool bEndless;
        int32 Reached;
        bool bWon;
        int32 Lives;
        const char* Line;
    };
    // In endless play a par of 95 is shown as 80 or more, and reaching 81 counts as getting there.
    // The shortfall still uses the real par: 95 - 60 gives 35 waves. Outside endless play, lives
    // are compared only when both the par and the player cleared the map.
    const FCase Cases[] = {
        {{12, false, 0}, true, 15, false, 0, "Par was wave 12: beaten by 3 waves!"},
        {{12, false, 0}, true, 11, false, 0, "1 wave short of par (wave 12)."},
        {{12, false, 0}, true, 12, false, 0, "Par was wave 12: matched."},
        {{95, false, 0}, true, 60, false, 0, "35 waves short of par (wave 80 or more)."},
        {{95, false, 0}, true, 81, false, 0, "Par is wave 80 or more: you got there, wave 81!"},
        {{10, true, 1}, false, 10, true, 1, "Par was cleared with 1 life: matched."},
        {{10, true, 3}, false, 10, true, 5, "Par was cleared with 3 lives: you kept 5!"},
        {{10, true, 3}, false, 10, true, 2, "Par was cleared with 3 lives: you kept 2."},
        {{7, false, 0}, false, 10, true, 4, "Par lost at wave 7: you cleared it!"},
        {{10, true, 3}, false, 6, false, 0, "Par was cleared with 3 lives."},
        {{7, false, 0}, false, 5, false, 0, "Par was lost at wave 7: you reached wave 5."},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(BwParResultText(Case.Par, Case.bEndless, Case.Reached, Case.bWon, Case.Lives), Case.Line);
    }
}

TEST(BwParTest, TheOutcomeWordsNameTheParsWaveOrItsEnd)
{
    struct FCase
    {
        FBwPar Par;
        bool bEndless;
        const char* Words;
    };
    // 79 is the last wave named exactly and 80 the first to read as "or more". Only 1 takes the
    // singular, so 0 reads "lives".
    const FCase Cases[] = {
        {{12, false, 0}, true, "wave 12"},
        {{79, false, 0}, true, "wave 79"},
        {{80, false, 0}, true, "wave 80 or more"},
        {{10, true, 1}, false, "cleared with 1 life"},
        {{10, true, 0}, false, "cleared with 0 lives"},
        {{10, true, 2}, false, "cleared with 2 lives"},
        {{7, false, 0}, false, "lost at wave 7"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(BwOutcomeText(Case.Par, Case.bEndless), Case.Words) << Case.Words;
    }
}
