#include "Players/BwGoldLedger.h"

#include <gtest/gtest.h>

#include <limits>

TEST(BwGoldLedger, EachSourceIsBookedInItsPlace)
{
    FBwGoldLedger Ledger;
    Ledger.Add(EBwGoldSource::Kills, 10);
    EXPECT_EQ(Ledger.Earned, (TArray<int64>{10}));
    Ledger.Add(EBwGoldSource::Tempo, 5);
    EXPECT_EQ(Ledger.Earned, (TArray<int64>{10, 0, 0, 0, 0, 0, 5}));
    Ledger.Add(EBwGoldSource::Spending, 7);
    Ledger.Add(EBwGoldSource::GiftsGiven, 3);
    EXPECT_EQ(Ledger.Spent, 7);
    EXPECT_EQ(Ledger.Given, 3);
    EXPECT_EQ(Ledger.Earned.size(), 7u);
}

TEST(BwGoldLedger, NothingOrLessIsIgnoredAndSumsStopAtTheLimit)
{
    constexpr int64 Most = std::numeric_limits<int64>::max();
    FBwGoldLedger Ledger;
    Ledger.Add(EBwGoldSource::Kills, -4);
    Ledger.Add(EBwGoldSource::Spending, 0);
    EXPECT_TRUE(Ledger.Earned.empty());
    EXPECT_EQ(Ledger.Spent, 0);
    Ledger.Add(EBwGoldSource::Spending, Most - 1);
    Ledger.Add(EBwGoldSource::Spending, 5);
    EXPECT_EQ(Ledger.Spent, Most);
    Ledger.Add(EBwGoldSource::GiftsReceived, Most);
    Ledger.Add(EBwGoldSource::GiftsReceived, Most);
    EXPECT_EQ(Ledger.Earned[static_cast<size_t>(EBwGoldSource::GiftsReceived)], Most);
}
