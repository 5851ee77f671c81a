#include "Match/BwGoldRules.h"

#include "Rules/BwMoneyRounding.h"
#include "TowerNumbers/BwWholeNumberText.h"

#include <algorithm>

FString BwCheckGoldGift(const bool bOwnPurses, const bool bSandbox, const bool bToSelf, const int64 Amount,
                        const int64 GiverGold)
{
    if (!bOwnPurses)
    {
        return "Gifts only work when each player has their own purse.";
    }
    if (bSandbox)
    {
        return "Sandbox purses are full already.";
    }
    if (bToSelf)
    {
        return "Gold can only be given to a teammate.";
    }
    if (Amount <= 0)
    {
        return "A gift has to be some gold.";
    }
    if (Amount > GiverGold)
    {
        return FString::Printf("Not enough gold to give %s (you have %s).",
                               *BwWholeNumberString(static_cast<double>(Amount)),
                               *BwWholeNumberString(static_cast<double>(GiverGold)));
    }
    return FString();
}

int64 BwIncomeWithGoldShare(const int64 Income, const int64 OwnerGold, const float Share)
{
    if (!(Share > 0.0f) || Income <= 0 || OwnerGold <= 0)
    {
        return Income;
    }
    const int64 FromGold = BwRoundToInt64(static_cast<double>(OwnerGold) * static_cast<double>(Share));
    const int64 Most = BwRoundToInt64(3.0 * static_cast<double>(Income));
    return std::clamp(FromGold, Income, Most);
}
