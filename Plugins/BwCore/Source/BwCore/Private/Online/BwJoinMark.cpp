/*
 * Keeps one process-wide time that a take hands over and clears, so a second take without a new
 * mark gives 0.
 */
#include "Online/BwJoinMark.h"

#include "HAL/PlatformTime.h"

namespace BwJoinMarkPrivate
{
double& Mark()
{
    static double Seconds = 0.0;
    return Seconds;
}
} // namespace BwJoinMarkPrivate

void BwMarkJoinStart()
{
    BwJoinMarkPrivate::Mark() = FPlatformTime::Seconds();
}

double BwTakeJoinMark()
{
    const double Seconds = BwJoinMarkPrivate::Mark();
    BwJoinMarkPrivate::Mark() = 0.0;
    return Seconds;
}
