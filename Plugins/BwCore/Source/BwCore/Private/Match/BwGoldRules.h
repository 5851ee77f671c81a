#pragma once

#include "CoreTypes.h"
#include "Text/String.h"

// The money rules that the match's gift and income handlers apply. Gold is int64 throughout; sums saturate.

// Why a gift of gold between players is refused; empty when it may be made. bOwnPurses: the gold mode gives
// each player a purse (any mode but shared gold).
FString BwCheckGoldGift(bool bOwnPurses, bool bSandbox, bool bToSelf, int64 Amount, int64 GiverGold);

// The income a tower pays once its share of its owner's gold applies: round(gold x share), held between the
// income and three times it. The income unchanged when the share, the income or the gold isn't above 0.
int64 BwIncomeWithGoldShare(int64 Income, int64 OwnerGold, float Share);
