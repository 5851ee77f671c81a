#pragma once

#include "Containers/Containers.h"
#include "Math/Vector2D.h"
#include "Types/SlateRect.h"

class SWidget;

// The widgets the mouse can find, as the last frame painted them: each with its rectangle inside its clip and
// the viewport content (root) it belongs to, in painting order, so the last one under a point is the one on top.
class FHitTestGrid
{
public:
    void Reset()
    {
        Entries.clear();
        CurrentRoot = 0;
    }
    // The widgets added from now on belong to this root (roots are counted from the bottom).
    void SetCurrentRoot(const int32 RootIndex) { CurrentRoot = RootIndex; }
    void AddWidget(const SWidget& Widget, const FSlateRect& HitRect);
    // The topmost widget under the point of a root at or below MaxRoot, with its root; null when none.
    TSharedPtr<SWidget> FindWidgetAt(const FVector2D& AbsolutePoint, int32 MaxRoot = 0x7fffffff,
                                     int32* OutRoot = nullptr) const;
    int32 Num() const { return static_cast<int32>(Entries.size()); }

private:
    struct FEntry
    {
        TWeakPtr<const SWidget> Widget;
        FSlateRect Rect;
        int32 Root = 0;
    };
    TArray<FEntry> Entries;
    int32 CurrentRoot = 0;
};
