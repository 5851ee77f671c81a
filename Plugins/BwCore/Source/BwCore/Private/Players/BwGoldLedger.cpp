#include "Players/BwGoldLedger.h"

#include "Rules/BwMoneyRounding.h"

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
    if (Earned.size() <= Index)
    {
        Earned.resize(Index + 1, 0);
    }
    Earned[Index] = BwSaturatingAdd(Earned[Index], Amount);
}
