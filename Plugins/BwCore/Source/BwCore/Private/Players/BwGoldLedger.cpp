/*
 * Keeps a purse's totals by source, works back from them to its starting gold, and computes a
 * tower's income from its owner's gold. Add sends spending and gifts given to totals of their own
 * and other sources to a slot in Earned, and GetAmount must split them in the same way. Sums
 * saturate instead of wrapping round.
 */
#include "Players/BwGoldLedger.h"

#include "Rules/BwMoneyRounding.h"

#include <algorithm>
#include <limits>

void FBwGoldLedger::Add(const EBwGoldSource Source, const int64 Amount)
{
    if (Amount <= 0)
    {
        return;
    }
    if (Source == EBwGoldSource::Spending)
    {
        Spent = BwSaturatingAdd(Spent, Amount);
        return;
    }
    if (Source == EBwGoldSource::GiftsGiven)
    {
        Given = BwSaturatingAdd(Given, Amount);
        return;
    }
    const size_t Index = static_cast<size_t>(Source);
    // Booking the source with value 3 into an empty array makes four entries, the first three 0.
    if (Earned.size() <= Index)
    {
        Earned.resize(Index + 1, 0);
    }
    Earned[Index] = BwSaturatingAdd(Earned[Index], Amount);
}

int64 FBwGoldLedger::GetAmount(const EBwGoldSource Source) const
{
    if (Source == EBwGoldSource::Spending)
    {
        return Spent;
    }
    if (Source == EBwGoldSource::GiftsGiven)
    {
        return Given;
    }
    const size_t Index = static_cast<size_t>(Source);
    return Index < Earned.size() ? Earned[Index] : 0;
}

// A purse holding 50 after spending 120, giving 30 and earning 80 started with 50 + 120 + 30 - 80
// = 120.
int64 FBwGoldLedger::GetStartingGold(const int64 CurrentGold) const
{
    const int64 Out = BwSaturatingAdd(BwSaturatingAdd(CurrentGold, Spent), Given);
    const int64 Earnings = GetTotalEarned();
    // Earned is never negative, so taking it away can only pass the lower limit.
    return Out < std::numeric_limits<int64>::min() + Earnings ? std::numeric_limits<int64>::min() : Out - Earnings;
}

int64 FBwGoldLedger::GetTotalEarned() const
{
    int64 Total = 0;
    for (const int64 Amount : Earned)
    {
        Total = BwSaturatingAdd(Total, Amount);
    }
    return Total;
}

// With an income of 10 and a share of 0.05, 1000 gold gives 50, which is cut to 30, while 100 gold
// gives 5, which is raised to 10.
int64 BwIncomeWithGoldShare(const int64 Income, const int64 OwnerGold, const float Share)
{
    // Written as a negated comparison so that a NaN share also returns the plain income.
    if (!(Share > 0.0f) || Income <= 0 || OwnerGold <= 0)
    {
        return Income;
    }
    const int64 FromGold = BwRoundToInt64(static_cast<double>(OwnerGold) * static_cast<double>(Share));
    const int64 Most = BwRoundToInt64(3.0 * static_cast<double>(Income));
    return std::clamp(FromGold, Income, Most);
}
