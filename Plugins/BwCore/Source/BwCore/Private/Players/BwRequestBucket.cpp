/*
 * Refills a player's budget by the time passed, then spends from it; the caller supplies the clock
 * and the limits.
 */
#include "Players/BwRequestBucket.h"

#include <algorithm>
#include <cmath>

bool FBwRequestBucket::TryTake(const double Now, const float Rate, const float Burst, const float Cost)
{
    if (Tokens < 0.0f || std::isnan(Tokens))
    {
        LastSeconds = Now;
        Tokens = Burst;
    }
    // A clock that steps back refills nothing.
    const double Refilled = static_cast<double>(Tokens) + std::max(Now - LastSeconds, 0.0) * Rate;
    Tokens = static_cast<float>(std::min<double>(Burst, Refilled));
    LastSeconds = Now;
    if (Tokens < Cost)
    {
        return false;
    }
    Tokens -= Cost;
    return true;
}

float BwRequestCost(const int32 Entries)
{
    constexpr int32 EntriesPerToken = 25;
    // Integer division: 24 entries cost 1, 25 cost 2.
    return 1.0f + static_cast<float>(std::max(Entries, 0) / EntriesPerToken);
}
