// Distances to sweep a spline with, for tests that compare two ways of reading it to the bit.
#pragma once

#include "Components/SplineComponent.h"
#include "Containers/Containers.h"
#include "CoreTypes.h"

#include <cmath>
#include <limits>

// Samples + 1 distances evenly from the start to the end, each point's own distance with the three floats either
// side of it (where one segment hands over to the next), and some before the start, past the end and none at all.
inline TArray<float> BwSplineSweepDistances(const USplineComponent& Spline, const int32 Samples)
{
    const float Length = Spline.GetSplineLength();
    TArray<float> Distances = {-50.0f, -0.0f, Length + 50.0f, std::numeric_limits<float>::quiet_NaN()};
    for (int32 Sample = 0; Sample <= Samples; ++Sample)
    {
        Distances.push_back(Length * static_cast<float>(Sample) / static_cast<float>(Samples));
    }
    for (int32 Point = 0; Point <= Spline.GetNumberOfSplineSegments(); ++Point)
    {
        float Below = Spline.GetDistanceAlongSplineAtSplinePoint(Point);
        float Above = Below;
        for (int32 Ulp = 0; Ulp < 4; ++Ulp)
        {
            Distances.push_back(Below);
            Distances.push_back(Above);
            Below = std::nextafter(Below, -1.0f);
            Above = std::nextafter(Above, Length + 1.0f);
        }
    }
    return Distances;
}
