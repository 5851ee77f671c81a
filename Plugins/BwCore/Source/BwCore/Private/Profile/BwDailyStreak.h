#pragma once

#include "CoreTypes.h"

// The streak after playing today: kept when today was played already, one more after yesterday, else 1.
int32 BwNextDailyStreak(int32 LastDay, int32 Streak, int32 Today);
