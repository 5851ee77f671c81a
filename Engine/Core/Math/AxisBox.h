#pragma once

#include "CoreTypes.h"

// The rules that FBox and FBox2D share, axis by axis, on corners held as vectors that index by axis.
namespace BwAxisBox
{
// Grows the corners to take in another box (or a point, as a box of no size); an empty box takes it whole.
// Always inlined: a mesh's bounds and collision tree take in every vertex this way.
template <class TVector>
[[gnu::always_inline]] inline void Include(TVector& Min, TVector& Max, bool& bValid, const TVector& OtherMin,
                                           const TVector& OtherMax)
{
    if (bValid)
    {
        Min = Min.ComponentMin(OtherMin);
        Max = Max.ComponentMax(OtherMax);
    }
    else
    {
        Min = OtherMin;
        Max = OtherMax;
        bValid = true;
    }
}

// The two boxes meet on every axis; touching counts.
template <int32 Axes, class TVector>
bool Meet(const TVector& MinA, const TVector& MaxA, const TVector& MinB, const TVector& MaxB)
{
    for (int32 Axis = 0; Axis < Axes; ++Axis)
    {
        if (MinA[Axis] > MaxB[Axis] || MinB[Axis] > MaxA[Axis])
        {
            return false;
        }
    }
    return true;
}

// The point lies between the corners on every axis, strictly unless bOrOn.
template <int32 Axes, class TVector>
bool Holds(const TVector& Min, const TVector& Max, const TVector& Point, const bool bOrOn)
{
    for (int32 Axis = 0; Axis < Axes; ++Axis)
    {
        const bool bInside = bOrOn ? (Point[Axis] >= Min[Axis] && Point[Axis] <= Max[Axis])
                                   : (Point[Axis] > Min[Axis] && Point[Axis] < Max[Axis]);
        if (!bInside)
        {
            return false;
        }
    }
    return true;
}
} // namespace BwAxisBox
