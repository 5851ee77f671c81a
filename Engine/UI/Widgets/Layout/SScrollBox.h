#pragma once

#include "Styling/WidgetStyles.h"
#include "Widgets/DeclarativeSyntax.h"
#include "Widgets/Layout/VerticalScrollBar.h"
#include "Widgets/SCompoundWidget.h"

class FScrollBoxSlot : public TSlotBase<FScrollBoxSlot>
{
};

DECLARE_DELEGATE_OneParam(FOnUserScrolled, float);

// Where ScrollDescendantIntoView brings a widget.
enum class EDescendantScrollDestination : uint8
{
    // Just into view, at the nearer edge (nothing moves when it is in view already).
    IntoView = 0,
    TopOrLeft = 1,
    Center = 2,
};

// Children one under another in a view that scrolls up and down: by the wheel (taken only while there is
// somewhere to scroll), by dragging the bar or clicking beside its thumb, to the start, or to bring a widget
// inside it into view (the focus moved there by the keyboard does so by itself). Its children are cut at its
// edges.
class SScrollBox : public TSlotPanel<FScrollBoxSlot>
{
public:
    using FSlot = FScrollBoxSlot;
    BW_BEGIN_ARGS(SScrollBox)
    BW_ARGUMENT(const FScrollBarStyle*, Style, nullptr)
    BW_ARGUMENT(EVisibility, ScrollBarVisibility, EVisibility::Visible)
    BW_ARGUMENT(FVector2D, ScrollBarThickness, FVector2D(8.0, 8.0))
    BW_ARGUMENT(FMargin, ScrollBarPadding, FMargin(2.0f))
    BW_ARGUMENT(bool, ScrollBarAlwaysVisible, false)
    // Layout units a wheel notch scrolls.
    BW_ARGUMENT(float, WheelScrollAmount, 48.0f)
    // Room kept above and below a widget brought into view.
    BW_ARGUMENT(float, NavigationScrollPadding, 8.0f)
    BW_EVENT(FOnUserScrolled, OnUserScrolled)
    BW_SUPPORTS_SLOTS(FScrollBoxSlot)
    BW_END_ARGS()

    static FScrollBoxSlot Slot() { return FScrollBoxSlot(); }
    void Construct(const FArguments& InArgs);

    // The scroll in layout units from the top (kept within what the content allows at the next layout).
    float GetScrollOffset() const { return ScrollOffset; }
    void SetScrollOffset(float NewOffset);
    void ScrollToStart() { SetScrollOffset(0.0f); }
    void ScrollToEnd();
    // Brings the widget (inside this box) into view, Padding units from the edge (NavigationScrollPadding when not
    // given), from the first paint that has laid it out, and again while the layout above it settles. Setting or
    // moving the offset drops the request.
    void ScrollDescendantIntoView(const TSharedPtr<SWidget>& Widget,
                                  EDescendantScrollDestination Destination = EDescendantScrollDestination::IntoView,
                                  TOptional<float> Padding = TOptional<float>());
    // How far the content reaches past the view, in layout units (0 when it all shows).
    float GetMaxScrollOffset() const { return MaxScrollOffset; }
    void SetScrollBarThickness(const FVector2D& InThickness) { Bar.Thickness = InThickness; }

    void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;
    FReply OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    void OnMouseCaptureLost() override { Bar.StopDragging(); }
    void OnFocusChanging(const SWidget* NewFocus, const FFocusEvent& InFocusEvent) override;

protected:
    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;

private:
    // The content's height and the view's, in layout units.
    double GetContentHeight() const;
    bool IsBarShown(double ViewHeight) const;
    double GetBarWidth(double ViewHeight) const;
    void ClampOffset(double ViewHeight) const;
    void ApplyPendingScroll(const FGeometry& AllottedGeometry) const;
    void ScrollBy(double Amount);

    FVerticalScrollBar Bar;
    FOnUserScrolled OnUserScrolled;
    EVisibility ScrollBarVisibility = EVisibility::Visible;
    float WheelScrollAmount = 48.0f;
    float NavigationScrollPadding = 8.0f;
    bool bScrollBarAlwaysVisible = false;
    mutable float ScrollOffset = 0.0f;
    mutable float MaxScrollOffset = 0.0f;
    mutable TWeakPtr<SWidget> PendingScrollTarget;
    mutable EDescendantScrollDestination PendingDestination = EDescendantScrollDestination::IntoView;
    mutable float PendingPadding = 8.0f;
};
