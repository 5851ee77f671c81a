#include "Players/BwGoldLedger.h"

// Filled by the gold ledger's income share.
int64 BwIncomeWithGoldShare(const int64 Income, int64, float)
{
    return Income;
}
