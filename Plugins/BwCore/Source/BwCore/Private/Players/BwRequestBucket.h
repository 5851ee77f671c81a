#pragma once

#include "CoreTypes.h"

// A token bucket that limits how fast one player's requests reach the host.
struct FBwRequestBucket
{
    // Takes Cost tokens at clock time Now (seconds), refilling at Rate a second up to Burst; false, with the
    // fraction kept, when fewer are left. A bucket not used yet (Tokens below 0 or not a number) starts full.
    bool TryTake(double Now, float Rate, float Burst, float Cost = 1.0f);

    // Below 0: not used yet.
    float Tokens = -1.0f;
    // Clock seconds of the last refill.
    double LastSeconds = 0.0;
};

// What a request costs the budget: one token, and one more for every 25 entries of the arrays it carries, so a
// player who sends big arrays gets fewer of them through.
float BwRequestCost(int32 Entries);

// A drawing line, a ping or a quick chat within the drawing window.
struct FBwPlayerMark
{
    // -1 for a ping or a quick chat.
    int32 LineId = -1;
    // Drawing points passed on for that line.
    int32 PointsSent = 0;
    // World real time when the line or mark began.
    double StartSeconds = 0.0;
};
