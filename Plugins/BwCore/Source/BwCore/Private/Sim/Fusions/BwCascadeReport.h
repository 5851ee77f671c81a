#pragma once

#include "Containers/Containers.h"
#include "Math/Vector.h"

// The point lists a cascade reports (its shells, points and segments) are kept short, however long it ran.
inline constexpr size_t BwCascadeMaxPoints = 12;
inline constexpr size_t BwCascadeMaxSegmentPoints = 24;

// Appends the point unless the list already holds 12.
inline void BwCascadeAddPoint(TArray<FVector>& Points, const FVector& Location)
{
    if (Points.size() < BwCascadeMaxPoints)
    {
        Points.push_back(Location);
    }
}

// Appends both ends unless the list already holds 24 points.
inline void BwCascadeAddSegment(TArray<FVector>& Points, const FVector& From, const FVector& To)
{
    if (Points.size() < BwCascadeMaxSegmentPoints)
    {
        Points.push_back(From);
        Points.push_back(To);
    }
}
