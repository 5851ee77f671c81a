#include "Match/BwGoldRules.h"

#include <gtest/gtest.h>

#include <limits>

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

struct FIncomeCase
{
    int64 Income;
    int64 OwnerGold;
    float Share;
    int64 Paid;
};
} // namespace BwGoldRulesTest

using BwGoldRulesTest::FGiftCase;
using BwGoldRulesTest::FIncomeCase;

TEST(BwGoldRules, GiftsAreCheckedInTheirOrder)
{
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

TEST(BwGoldRules, IncomeWithAGoldShareStaysBetweenOnceAndThreeTimesTheIncome)
{
    const FIncomeCase Cases[] = {
        {10, 1000, 0.02f, 20}, {10, 1000, 0.05f, 30}, {10, 100, 0.02f, 10}, {10, 1000, 0.0f, 10},
        {10, 0, 0.05f, 10},    {0, 1000, 0.05f, 0},   {10, 41, 0.5f, 21}, // 20.5 rounds up
    };
    for (const FIncomeCase& Case : Cases)
    {
        EXPECT_EQ(BwIncomeWithGoldShare(Case.Income, Case.OwnerGold, Case.Share), Case.Paid)
            << Case.Income << " " << Case.OwnerGold << " " << Case.Share;
    }
    // Three times the largest income stops at the int64 limit.
    constexpr int64 Most = std::numeric_limits<int64>::max();
    EXPECT_EQ(BwIncomeWithGoldShare(Most / 2, Most, 1.0f), Most);
}
