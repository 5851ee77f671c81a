#pragma once

#include "CoreTypes.h"
#include "Text/String.h"

// Why the match refuses a gift of gold between players. Gold is int64 throughout; sums saturate.

// Why a gift of gold between players is refused; empty when it may be made. bOwnPurses: the gold mode gives
// each player a purse (any mode but shared gold).
FString BwCheckGoldGift(bool bOwnPurses, bool bSandbox, bool bToSelf, int64 Amount, int64 GiverGold);
