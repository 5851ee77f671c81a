#pragma once

#include <algorithm>
#include <cmath>

// The edge widths of the HUD's cell boxes (the top bar's cells, the speed control, the drop-downs and the
// confirmations' buttons): round(3 S + 0.5) halved to whole pixels, at least 1, and a heavy top edge at least one
// more, from round(7.6 S + 0.5) halved. Rounding is the HUD's, floor(v + 0.5).
struct FBwCellEdges
{
    float Side = 1.0f;
    float Top = 1.0f;
};

inline FBwCellEdges BwCellEdges(const float S, const bool bHeavyTopEdge)
{
    const auto HalfOfRounded = [](const float Width) { return std::floor(std::floor(Width + 0.5f + 0.5f) / 2.0f); };
    FBwCellEdges Edges;
    Edges.Side = std::max(1.0f, HalfOfRounded(3.0f * S));
    Edges.Top = bHeavyTopEdge ? std::max(Edges.Side + 1.0f, HalfOfRounded(7.6f * S)) : Edges.Side;
    return Edges;
}
