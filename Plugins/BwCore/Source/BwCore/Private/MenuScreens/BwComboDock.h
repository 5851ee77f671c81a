#pragma once

#include "Containers/Containers.h"
#include "Math/Box2D.h"
#include "Types/Margin.h"

// Where the combos screen lies: over a match it takes the widest stretch of screen the HUD's open windows leave
// free, so the tower card and the other windows stay in sight beside it.

// The free stretch of the screen's width, in screen units.
struct FBwComboDockSpan
{
    double Left = 0.0;
    double Right = 0.0;
};

// The widest gap the boxes in use leave, each widened by the margin and clipped to the screen: the boxes are taken
// in order, and one is kept only while it leaves a gap of at least the minimum width (0.6 of it for the first
// one); a box that doesn't is one the screen may cover. The leftmost of equally wide gaps; (0, width) when no box
// is kept.
FBwComboDockSpan BwFindComboDockSpan(float ScreenWidth, const TArray<FBox2D>& Boxes, float Margin, float MinimumWidth);

// The combos screen's layout in the span: the backdrop's padding, the main box's width (880 to 1560) and the
// card column's (300 to 460, in the ratio 460 to 1560).
struct FBwComboDockLayout
{
    FMargin Margin = FMargin(16.0f);
    float PanelWidth = 1560.0f;
    float CardWidth = 460.0f;
};

// The layout on a screen of that size beside the windows, given as shares of the screen (null or none in use:
// the whole width).
FBwComboDockLayout BwComboDockLayout(double Width, double Height, const TArray<FBox2D>* WindowShares);
