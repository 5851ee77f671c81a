/*
 * Puts a table of gifts through BwCheckGoldGift and compares the refusal it returns, where an
 * empty text means the gift may go ahead.
 */
#include "Match/BwGoldRules.h"

#include <gtest/gtest.h>

namespace BwGoldRulesTest
{
struct FGiftCase
{
    const char* Name;
    bool bOwnPurses;
    bool bSandbox;
    bool bToSelf;
    int64 Amount;
    int64 GiverGold;
    const char* Refusal;
};
} // namespace BwGoldRulesTest

using BwGoldRulesTest::FGiftCase;

TEST(BwGoldRules, GiftsAreCheckedInTheirOrder)
{
    // Several rows break more than one rule, so the text that comes back shows which check ran
    // first: the sandbox row is also a gift to oneself of 0 gold, yet only the sandbox is named.
    // 51 of 50 is refused and 50 of 50 passes, so a giver may empty the purse.
    const FGiftCase Cases[] = {
        // Shared gold refuses first, even in a sandbox and to oneself.
        {"shared purse", false, true, true, 0, 0, "Gifts only work when each player has their own purse."},
        {"sandbox", true, true, true, 0, 0, "Sandbox purses are full already."},
        {"to oneself", true, false, true, 0, 0, "Gold can only be given to a teammate."},
        {"nothing", true, false, false, 0, 50, "A gift has to be some gold."},
        {"less than nothing", true, false, false, -5, 50, "A gift has to be some gold."},
        {"one more than held", true, false, false, 51, 50, "Not enough gold to give 51 (you have 50)."},
        {"grouped", true, false, false, 1234567, 1000, "Not enough gold to give 1,234,567 (you have 1,000)."},
        {"all of it", true, false, false, 50, 50, ""},
    };
    for (const FGiftCase& Case : Cases)
    {
        EXPECT_EQ(BwCheckGoldGift(Case.bOwnPurses, Case.bSandbox, Case.bToSelf, Case.Amount, Case.GiverGold),
                  Case.Refusal)
            << Case.Name;
    }
}
