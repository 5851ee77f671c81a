#include "Rules/BwAITypes.h"

#include <algorithm>

namespace BwAITypesPrivate
{
float GetGapWeight(const float Sum, const float Total)
{
    return 1.0f + std::min(1.0f, std::max(0.0f, (0.25f - Sum / Total) * 4.0f));
}
} // namespace BwAITypesPrivate

FBwMeasureMix BwTeamGapWeights(const TArray<FBwMeasureMix>& Shares)
{
    using namespace BwAITypesPrivate;
    FBwMeasureMix Sums;
    for (const FBwMeasureMix& Entry : Shares)
    {
        Sums += Entry;
    }
    const float Total = Sums.Damage + Sums.Crowd + Sums.Control + Sums.Support;
    // Written so that a NaN total counts as an empty team.
    if (!(Total > 0.0001f))
    {
        return {1.0f, 1.0f, 1.0f, 1.0f};
    }
    return {GetGapWeight(Sums.Damage, Total), GetGapWeight(Sums.Crowd, Total), GetGapWeight(Sums.Control, Total),
            GetGapWeight(Sums.Support, Total)};
}
