#pragma once

#include "CoreTypes.h"

class FHitTestGrid;

// What a widget's paint is given besides its geometry: the frame's clock, the frame's number, the grid the
// mouse finds widgets in, and whether the widgets being painted may be found at all (a parent that passes
// the mouse through itself, or not to its children).
class FPaintArgs
{
public:
    FPaintArgs(FHitTestGrid& InHitTestGrid, const double InCurrentTime, const float InDeltaTime,
               const uint64 InFrameNumber)
        : HitTestGrid(&InHitTestGrid), CurrentTime(InCurrentTime), DeltaTime(InDeltaTime), FrameNumber(InFrameNumber)
    {
    }

    // The same, for the children of a widget whose children are (or are not) found by the mouse.
    FPaintArgs WithHitTestable(const bool bInHitTestable) const
    {
        FPaintArgs Args(*this);
        Args.bHitTestable = bHitTestable && bInHitTestable;
        return Args;
    }

    FHitTestGrid& GetHitTestGrid() const { return *HitTestGrid; }
    double GetCurrentTime() const { return CurrentTime; }
    float GetDeltaTime() const { return DeltaTime; }
    uint64 GetFrameNumber() const { return FrameNumber; }
    bool IsHitTestable() const { return bHitTestable; }

private:
    FHitTestGrid* HitTestGrid;
    double CurrentTime = 0.0;
    float DeltaTime = 0.0f;
    uint64 FrameNumber = 0;
    bool bHitTestable = true;
};
