#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector.h"

#include <algorithm>

// The length of a path dash in world units.
inline constexpr double BwPathDashLength = 120.0;
// What is left of a pair past its last dash when shorter than this is rounding, not a dash: a line sampled a dash
// apart from a curve has pairs a hair longer than a dash.
inline constexpr double BwPathDashSlack = 0.01;

// Cuts a polyline into dashes: each pair of points with some length between them into pieces of BwPathDashLength
// from its first point, the last piece shorter (unless within BwPathDashSlack); Visit (from, to, number) gets them with
// their numbers counted across the whole line from 0.
template <typename FVisit>
void BwForEachLineDash(const TArray<FVector>& Line, FVisit&& Visit)
{
    int32 Number = 0;
    for (size_t Index = 1; Index < Line.size(); ++Index)
    {
        const FVector& A = Line[Index - 1];
        const FVector& B = Line[Index];
        const double Length = FVector::Dist(A, B);
        for (double Along = 0.0; Along < Length - BwPathDashSlack; Along += BwPathDashLength, ++Number)
        {
            const double End = std::min(Along + BwPathDashLength, Length);
            Visit(A + (B - A) * (Along / Length), A + (B - A) * (End / Length), Number);
        }
    }
}
