#pragma once

#include "CoreTypes.h"

struct FDateTime;

// Whole days since 1 January 2026, 00:00 UTC, rounded down.
int32 BwDayNumberOf(const FDateTime& UtcTime);
// Today's day number.
int32 BwTodayDayNumber();
