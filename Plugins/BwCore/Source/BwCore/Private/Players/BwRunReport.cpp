#include "Players/BwRunReport.h"

const FBwRunLeak* FBwRunReport::GetKiller() const
{
    const FBwRunLeak* Best = nullptr;
    for (const FBwRunLeak& Leak : Leaks)
    {
        if (!Best || Leak.Lives > Best->Lives || (Leak.Lives == Best->Lives && Leak.LastWave >= Best->LastWave))
        {
            Best = &Leak;
        }
    }
    return Best;
}
