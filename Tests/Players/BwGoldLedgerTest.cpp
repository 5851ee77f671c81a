/*
 * Pins down the arithmetic of the gold ledger and of income that grows with the owner's gold.
 * Earnings go into an array indexed by source that grows on demand, while spending and gifts given
 * have totals of their own. GetAmount reads back from whichever place Add booked to, and
 * GetStartingGold works backwards from the gold held now. Sums stop at the int64 limits instead of
 * wrapping, which several tests drive to the edge.
 */
#include "Players/BwGoldLedger.h"

#include <gtest/gtest.h>

#include <limits>

namespace BwGoldLedgerTest
{
// One row for BwIncomeWithGoldShare: the three inputs and the gold expected back.
struct FIncomeCase
{
    int64 Income;
    int64 OwnerGold;
    float Share;
    int64 Paid;
};
} // namespace BwGoldLedgerTest

TEST(BwGoldLedger, EachSourceIsBookedInItsPlace)
{
    FBwGoldLedger Ledger;
    Ledger.Add(EBwGoldSource::Kills, 10);
    EXPECT_EQ(Ledger.Earned, (TArray<int64>{10}));
    Ledger.Add(EBwGoldSource::Tempo, 5);
    // Tempo has index 6, so booking it stretches the array to seven slots and fills the gap with
    // zeros. The expected arrays depend on the order of the enum's values.
    EXPECT_EQ(Ledger.Earned, (TArray<int64>{10, 0, 0, 0, 0, 0, 5}));
    Ledger.Add(EBwGoldSource::Spending, 7);
    Ledger.Add(EBwGoldSource::GiftsGiven, 3);
    EXPECT_EQ(Ledger.Spent, 7);
    EXPECT_EQ(Ledger.Given, 3);
    // Spending and gifts given have left the array at the length Tempo gave it.
    EXPECT_EQ(Ledger.Earned.size(), 7u);
}

TEST(BwGoldLedger, AnAmountIsReadFromWhereItsSourceIsBooked)
{
    FBwGoldLedger Ledger;
    // Reading a source from an empty ledger gives 0 and must not index into the empty array.
    EXPECT_EQ(Ledger.GetAmount(EBwGoldSource::Kills), 0);
    Ledger.Add(EBwGoldSource::Kills, 10);
    Ledger.Add(EBwGoldSource::Spending, 7);
    Ledger.Add(EBwGoldSource::GiftsGiven, 3);
    Ledger.Add(EBwGoldSource::GiftsReceived, 4);
    EXPECT_EQ(Ledger.GetAmount(EBwGoldSource::Kills), 10);
    EXPECT_EQ(Ledger.GetAmount(EBwGoldSource::Spending), 7);
    EXPECT_EQ(Ledger.GetAmount(EBwGoldSource::GiftsGiven), 3);
    EXPECT_EQ(Ledger.GetAmount(EBwGoldSource::GiftsReceived), 4);
    // Past the end of what was ever earned.
    FBwGoldLedger Short;
    Short.Add(EBwGoldSource::Kills, 1);
    EXPECT_EQ(Short.GetAmount(EBwGoldSource::WaveBonus), 0);
}

TEST(BwGoldLedger, NothingOrLessIsIgnoredAndSumsStopAtTheLimit)
{
    constexpr int64 Most = std::numeric_limits<int64>::max();
    FBwGoldLedger Ledger;
    Ledger.Add(EBwGoldSource::Kills, -4);
    Ledger.Add(EBwGoldSource::Spending, 0);
    // Zero and negative amounts are dropped before the array grows, so not even a zero slot
    // appears.
    EXPECT_TRUE(Ledger.Earned.empty());
    EXPECT_EQ(Ledger.Spent, 0);
    Ledger.Add(EBwGoldSource::Spending, Most - 1);
    // Most - 1 + 5 would overflow a signed integer, so the sum has to be capped before it is
    // formed.
    Ledger.Add(EBwGoldSource::Spending, 5);
    EXPECT_EQ(Ledger.Spent, Most);
    Ledger.Add(EBwGoldSource::GiftsReceived, Most);
    Ledger.Add(EBwGoldSource::GiftsReceived, Most);
    EXPECT_EQ(Ledger.Earned[static_cast<size_t>(EBwGoldSource::GiftsReceived)], Most);
}

TEST(BwGoldLedger, IncomeWithAGoldShareStaysBetweenOnceAndThreeTimesTheIncome)
{
    // The payout is the share of the owner's gold, held between Income and 3 * Income. For income
    // 10 and 1000 gold, 0.02 gives 20 and is paid as it is, 0.05 gives 50 and is cut to 30; with
    // 100 gold, 0.02 gives 2 and is raised to 10. An income of 0 makes both bounds 0.
    const BwGoldLedgerTest::FIncomeCase Cases[] = {
        {10, 1000, 0.02f, 20}, {10, 1000, 0.05f, 30}, {10, 100, 0.02f, 10}, {10, 1000, 0.0f, 10},
        {10, 0, 0.05f, 10},    {0, 1000, 0.05f, 0},   {10, 41, 0.5f, 21}, // 20.5 rounds up
    };
    for (const BwGoldLedgerTest::FIncomeCase& Case : Cases)
    {
        EXPECT_EQ(BwIncomeWithGoldShare(Case.Income, Case.OwnerGold, Case.Share), Case.Paid)
            << Case.Income << " " << Case.OwnerGold << " " << Case.Share;
    }
    // Three times the largest income stops at the int64 limit.
    constexpr int64 Most = std::numeric_limits<int64>::max();
    EXPECT_EQ(BwIncomeWithGoldShare(Most / 2, Most, 1.0f), Most);
}

// The example worked by hand: earned 500, spent 300, gave 50 and now holds 350: it started with 200.
TEST(BwGoldLedger, TheStartingGoldIsWhatTheBooksLeaveOut)
{
    FBwGoldLedger Ledger;
    // With nothing booked, the gold held now is the starting gold.
    EXPECT_EQ(Ledger.GetStartingGold(300), 300);
    Ledger.Add(EBwGoldSource::Kills, 400);
    Ledger.Add(EBwGoldSource::Tempo, 100);
    Ledger.Add(EBwGoldSource::Spending, 300);
    Ledger.Add(EBwGoldSource::GiftsGiven, 50);
    EXPECT_EQ(Ledger.GetStartingGold(350), 200);
    // Spent and given are added before earnings are taken off: the maximum + 350 stops at the
    // maximum, then 500 comes off. Subtracting first would give a different result.
    EXPECT_EQ(Ledger.GetStartingGold(std::numeric_limits<int64>::max()), std::numeric_limits<int64>::max() - 500)
        << "spent and given saturate first";
}

TEST(BwGoldLedger, ReadsEachSourceAndWorksBackTheStartingGold)
{
    FBwGoldLedger Ledger;
    Ledger.Add(EBwGoldSource::Kills, 65);
    Ledger.Add(EBwGoldSource::Spending, 120);
    Ledger.Add(EBwGoldSource::GiftsGiven, 100);
    Ledger.Add(EBwGoldSource::GiftsReceived, 30);
    EXPECT_EQ(Ledger.GetAmount(EBwGoldSource::Kills), 65);
    EXPECT_EQ(Ledger.GetAmount(EBwGoldSource::Spending), 120);
    EXPECT_EQ(Ledger.GetAmount(EBwGoldSource::GiftsGiven), 100);
    EXPECT_EQ(Ledger.GetAmount(EBwGoldSource::Tempo), 0) << "before the array reaches it";
    // 500 held + 120 spent + 100 given - 65 from kills - 30 received = 625. Gifts received count
    // as earnings here.
    EXPECT_EQ(Ledger.GetStartingGold(500), 625);

    FBwGoldLedger Rich;
    Rich.Add(EBwGoldSource::Kills, std::numeric_limits<int64>::max());
    EXPECT_EQ(Rich.GetStartingGold(std::numeric_limits<int64>::min()), std::numeric_limits<int64>::min())
        << "saturates at the lower limit";
    FBwGoldLedger Spender;
    Spender.Add(EBwGoldSource::Spending, std::numeric_limits<int64>::max());
    EXPECT_EQ(Spender.GetStartingGold(10), std::numeric_limits<int64>::max()) << "and at the upper";
}
