/*
 * Keeps one process-wide time that a new start overwrites and a read leaves in place.
 */
#include "Online/BwJoinStart.h"

#include "HAL/PlatformTime.h"

namespace BwJoinStartPrivate
{
double JoinStartSeconds = 0.0;
} // namespace BwJoinStartPrivate

void BwMarkJoinStart()
{
    BwJoinStartPrivate::JoinStartSeconds = FPlatformTime::Seconds();
}

double BwGetJoinStart()
{
    return BwJoinStartPrivate::JoinStartSeconds;
}
