#pragma once

#include "Widgets/DeclarativeSyntax.h"
#include "Widgets/Layout/VerticalScrollBar.h"
#include "Widgets/SCompoundWidget.h"

DECLARE_DELEGATE_OneParam(FOnTableViewScrolled, double);

// A row widget of a list (STableRow).
class ITableRow
{
public:
    virtual ~ITableRow() = default;
    virtual TSharedRef<SWidget> AsWidget() = 0;
};

// What every list view shares, whatever its items: rows of one height (the first row's, or the height given)
// one under another, only those in view made as widgets (the rest exist only as items), scrolled by the wheel
// and the bar at the right edge. Its typed half (SListView) makes the rows and keeps the selection.
class STableViewBase : public SPanel
{
public:
    // The scroll in layout units from the top.
    double GetScrollOffset() const { return ScrollOffset; }
    void SetScrollOffset(double InOffset);
    // The rows are made again at the next paint (the items changed).
    void RequestListRefresh() { bRefreshRequested = true; }
    // The height of a row as the list lays them out.
    double GetRowHeight() const { return RowHeight; }
    // The rows made for the items in view, top first.
    int32 NumGeneratedRows() const { return static_cast<int32>(Rows.size()); }

    FChildren* GetChildren() override { return &RowChildren; }
    void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;
    FReply OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    void OnMouseCaptureLost() override { Bar.StopDragging(); }

protected:
    STableViewBase();
    void ConstructTableView(double InItemHeight, const FOnTableViewScrolled& InOnScrolled, float InWheelScrollAmount);

    // The typed half: how many items there are, and the row of an item in view (made, or kept from the last
    // frame when its item is still in view).
    virtual int32 GetNumItems() const = 0;
    virtual TSharedRef<ITableRow> GetRowForIndex(int32 ItemIndex) = 0;
    // The rows kept from the last frame are let go of.
    virtual void ForgetRows() = 0;

    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;

    // The rows in view: their widgets, and the index of the first one's item.
    struct FGeneratedRow
    {
        int32 ItemIndex = 0;
        TSharedRef<SWidget> Widget;
    };
    TArray<FGeneratedRow> Rows;

private:
    class FRowChildren final : public FChildren
    {
    public:
        explicit FRowChildren(const STableViewBase& InOwner) : Owner(InOwner) {}
        int32 Num() const override { return static_cast<int32>(Owner.Rows.size()); }
        const TSharedRef<SWidget>& GetChildAt(const int32 Index) const override
        {
            return Owner.Rows[static_cast<size_t>(Index)].Widget;
        }

    private:
        const STableViewBase& Owner;
    };

    // Makes the rows for the view's height at the scroll, at the layout's scale.
    void GenerateRows(double ViewHeight, float LayoutScale);
    double GetContentHeight() const { return RowHeight * GetNumItems(); }
    bool IsBarShown(double ViewHeight) const { return GetContentHeight() > ViewHeight + 0.001; }
    void ScrollTo(double Offset);

    FRowChildren RowChildren{*this};
    FVerticalScrollBar Bar;
    FOnTableViewScrolled OnListViewScrolled;
    double FixedItemHeight = 0.0;
    float WheelScrollAmount = 48.0f;
    mutable double ScrollOffset = 0.0;
    mutable double MaxScrollOffset = 0.0;
    double RowHeight = 0.0;
    bool bRefreshRequested = true;
};
