#pragma once

#include "Events/InputEvents.h"
#include "Events/Reply.h"
#include "Layout/Geometry.h"
#include "Styling/SlateColor.h"
#include "Styling/WidgetStyles.h"
#include "Types/Margin.h"
#include "Types/SlateRect.h"

class FSlateWindowElementList;
class SWidget;

// The bar at the right edge of a widget whose content scrolls up and down (the scroll box, the list view): its
// track and thumb from the view's and the content's heights and the scroll, its drawing, and the mouse on it
// (the thumb dragged, a press beside it a page that way). Offsets are in the widget's layout units.
class FVerticalScrollBar
{
public:
    FVector2D Thickness = FVector2D(8.0, 8.0);
    FMargin Padding = FMargin(2.0f);
    const FScrollBarStyle* Style = nullptr;

    // The room the bar takes at the right edge (its thickness and padding).
    double GetRoom() const { return Thickness.X + Padding.Left + Padding.Right; }
    // The track and thumb in the widget's local units.
    void GetRects(const FVector2D& ViewSize, double ContentHeight, double Offset, double MaxOffset,
                  FSlateRect& OutTrack, FSlateRect& OutThumb) const;

    // A press on the bar: true when it was on it; OutOffset is where the scroll should go.
    bool OnPress(const FVector2D& LocalPoint, const FVector2D& ViewSize, double ContentHeight, double Offset,
                 double MaxOffset, double& OutOffset);
    // While dragging the thumb: where the scroll should go for the mouse there.
    double OnDrag(const FVector2D& LocalPoint, const FVector2D& ViewSize, double ContentHeight, double MaxOffset) const;
    bool IsDragging() const { return bDragging; }
    void StopDragging() { bDragging = false; }

    // The mouse's events on the widget that shows the bar (Owner, which takes the mouse while the thumb is
    // dragged); OutOffset is where the scroll should go.
    FReply HandleMouseButtonDown(SWidget& Owner, const FGeometry& Geometry, const FPointerEvent& Event,
                                 double ContentHeight, double Offset, double MaxOffset, double& OutOffset);
    FReply HandleMouseButtonUp(const FPointerEvent& Event);
    FReply HandleMouseMove(const FGeometry& Geometry, const FPointerEvent& Event, double ContentHeight,
                           double MaxOffset, double& OutOffset) const;

    int32 Paint(FSlateWindowElementList& OutDrawElements, int32 LayerId, const FGeometry& Geometry,
                double ContentHeight, double Offset, double MaxOffset, const FLinearColor& Tint, bool bHovered) const;

private:
    bool bDragging = false;
    double GrabOffset = 0.0;
};
