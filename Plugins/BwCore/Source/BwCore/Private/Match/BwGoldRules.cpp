/*
 * Runs a gift through the refusals in a fixed order and returns the text of the first that
 * applies, so the purse mode and the sandbox are answered before the amount is looked at. Giving
 * away the whole purse passes; 101 out of 100 is refused.
 */
#include "Match/BwGoldRules.h"

#include "TowerNumbers/BwNumberText.h"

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
