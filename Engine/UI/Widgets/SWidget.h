#pragma once

#include "Containers/Containers.h"
#include "Events/InputEvents.h"
#include "Events/Reply.h"
#include "GameFramework/MouseCursor.h"
#include "Layout/Children.h"
#include "Layout/Geometry.h"
#include "Styling/SlateColor.h"
#include "Text/Name.h"
#include "Text/Text.h"
#include "Types/Attribute.h"
#include "Types/SlateEnums.h"
#include "Types/SlateRect.h"

#include <memory>

class FPaintArgs;
class FSlateWindowElementList;
class IToolTip;

// What every widget's declaration takes besides its own arguments.
struct FWidgetArgsBase
{
    TAttribute<EVisibility> _Visibility = EVisibility::Visible;
    TAttribute<bool> _IsEnabled = true;
    TAttribute<FText> _ToolTipText;
    TSharedPtr<IToolTip> _ToolTip;
    TAttribute<TOptional<EMouseCursor::Type>> _Cursor;
    float _RenderOpacity = 1.0f;
    EWidgetClipping _Clipping = EWidgetClipping::Inherit;
    FName _Tag;
};

// A widget of the interface: it says how big it wants to be, arranges its children in the space it is given,
// paints itself into the frame's draw list, and answers input events. Widgets are held by shared references:
// a parent holds its children, the application holds the viewport's content, and everything else holds them
// weakly. Game thread only.
class SWidget : public std::enable_shared_from_this<SWidget>
{
public:
    SWidget() = default;
    SWidget(const SWidget&) = delete;
    SWidget& operator=(const SWidget&) = delete;
    virtual ~SWidget();

    // The arguments every declaration takes; SNew calls it (once the widget is shared) before Construct.
    void SWidgetConstruct(const FWidgetArgsBase& Args);

    // ---- Layout: once a frame, the desired sizes of the tree, children first.
    void SlatePrepass(float LayoutScaleMultiplier);
    const FVector2D& GetDesiredSize() const { return DesiredSize; }
    // Places the children in the space (the collapsed ones are left out).
    virtual void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const;
    void ArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
    {
        OnArrangeChildren(AllottedGeometry, ArrangedChildren);
    }
    virtual FChildren* GetChildren() { return nullptr; }
    const FChildren* GetChildren() const { return const_cast<SWidget*>(this)->GetChildren(); }

    // ---- Painting: records this widget's (and its children's) drawing; returns the highest layer used.
    int32 Paint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                bool bParentEnabled) const;
    // Once a painted frame, before the widget paints.
    virtual void Tick(const FGeometry& AllottedGeometry, double InCurrentTime, float InDeltaTime);

    // ---- Input. Every handler answers whether it took the event; by default nothing is taken.
    virtual FReply OnPreviewKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent);
    virtual FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent);
    virtual FReply OnKeyUp(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent);
    virtual FReply OnKeyChar(const FGeometry& MyGeometry, const FCharacterEvent& InCharacterEvent);
    virtual FReply OnPreviewMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
    virtual FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
    virtual FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
    virtual FReply OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
    virtual FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
    virtual FReply OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
    virtual void OnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
    virtual void OnMouseLeave(const FPointerEvent& MouseEvent);
    virtual void OnMouseCaptureLost();
    virtual FCursorReply OnCursorQuery(const FGeometry& MyGeometry, const FPointerEvent& CursorEvent) const;
    virtual FReply OnFocusReceived(const FGeometry& MyGeometry, const FFocusEvent& InFocusEvent);
    virtual void OnFocusLost(const FFocusEvent& InFocusEvent);
    // The focus is about to move to NewFocus (this widget is on its path to the root).
    virtual void OnFocusChanging(const SWidget* NewFocus, const FFocusEvent& InFocusEvent);

    // ---- Focus
    virtual bool SupportsKeyboardFocus() const { return false; }
    bool HasKeyboardFocus() const;
    // The focused widget is this one or inside it.
    bool HasFocusedDescendants() const;

    // ---- State
    EVisibility GetVisibility() const { return Visibility.Get(); }
    void SetVisibility(TAttribute<EVisibility> InVisibility) { Visibility = std::move(InVisibility); }
    bool IsEnabled() const { return EnabledState.Get(); }
    void SetEnabled(TAttribute<bool> InEnabled) { EnabledState = std::move(InEnabled); }
    float GetRenderOpacity() const { return RenderOpacity; }
    void SetRenderOpacity(const float InOpacity) { RenderOpacity = InOpacity; }
    void SetClipping(const EWidgetClipping InClipping) { Clipping = InClipping; }
    EWidgetClipping GetClipping() const { return Clipping; }
    void SetCursor(TAttribute<TOptional<EMouseCursor::Type>> InCursor) { Cursor = std::move(InCursor); }
    // The widget's tooltip; a tooltip text makes one of the toolkit's tooltips with it.
    void SetToolTip(TSharedPtr<IToolTip> InToolTip) { ToolTip = std::move(InToolTip); }
    void SetToolTipText(const TAttribute<FText>& InToolTipText);
    const TSharedPtr<IToolTip>& GetToolTip() const { return ToolTip; }
    // A name tests and logs find the widget by.
    FName GetTag() const { return Tag; }
    void SetTag(const FName InTag) { Tag = InTag; }

    // Under the mouse (this widget or one inside it).
    bool IsHovered() const { return bIsHovered; }
    bool HasMouseCapture() const;

    // ---- The tree
    TSharedPtr<SWidget> GetParentWidget() const { return ParentWidget.lock(); }
    void AssignParentWidget(const TSharedPtr<SWidget>& InParent);
    void ConditionallyDetatchParentWidget(const SWidget* InExpectedParent);
    TSharedRef<SWidget> AsShared() { return shared_from_this(); }
    TSharedRef<const SWidget> AsShared() const { return shared_from_this(); }

    // ---- What the last painted frame knew: where the widget was, whether it was enabled, clipped by what.
    const FGeometry& GetCachedGeometry() const { return CachedGeometry; }
    const FGeometry& GetTickSpaceGeometry() const { return CachedGeometry; }
    bool WasPaintedInFrame(uint64 FrameNumber) const { return LastPaintFrame == FrameNumber; }
    uint64 GetLastPaintFrame() const { return LastPaintFrame; }
    bool WasEnabledWhenPainted() const { return bEnabledWhenPainted; }

    // Set by the application.
    void SetHovered(const bool bInHovered) { bIsHovered = bInHovered; }

protected:
    // The widget's own slots join it (SWidgetConstruct calls it, so that Construct's content is parented).
    virtual void AdoptOwnSlots() {}
    virtual FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const = 0;
    virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                          FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                          bool bParentEnabled) const = 0;
    // Whether the widget draws as enabled, given its parent's state.
    bool ShouldBeEnabled(const bool bParentEnabled) const { return bParentEnabled && IsEnabled(); }

private:
    TAttribute<EVisibility> Visibility = EVisibility::Visible;
    TAttribute<bool> EnabledState = true;
    TAttribute<TOptional<EMouseCursor::Type>> Cursor;
    TSharedPtr<IToolTip> ToolTip;
    TWeakPtr<SWidget> ParentWidget;
    FVector2D DesiredSize = FVector2D::ZeroVector;
    FName Tag;
    float RenderOpacity = 1.0f;
    EWidgetClipping Clipping = EWidgetClipping::Inherit;
    bool bIsHovered = false;

    mutable FGeometry CachedGeometry;
    mutable uint64 LastPaintFrame = 0;
    mutable bool bEnabledWhenPainted = true;
};

// A widget that takes no room and draws nothing: the content of an empty slot.
class SNullWidget
{
public:
    static const TSharedRef<SWidget>& Get();
};

// ---- The slots' members, which need the widget.

template <class SlotType>
TSlotBase<SlotType>::TSlotBase() : Widget(SNullWidget::Get())
{
}

template <class SlotType>
void TSlotBase<SlotType>::AttachWidget(TSharedRef<SWidget> InWidget)
{
    if (!InWidget)
    {
        InWidget = SNullWidget::Get();
    }
    if (Widget != InWidget && Owner)
    {
        Widget->ConditionallyDetatchParentWidget(Owner);
    }
    Widget = std::move(InWidget);
    if (Owner && Widget != SNullWidget::Get())
    {
        Widget->AssignParentWidget(Owner->AsShared());
    }
}

template <class SlotType>
void TSlotBase<SlotType>::SetOwner(SWidget* InOwner)
{
    Owner = InOwner;
    if (Owner && Widget != SNullWidget::Get())
    {
        Widget->AssignParentWidget(Owner->AsShared());
    }
}

template <class SlotType>
void TPanelChildren<SlotType>::Adopt(SWidget& Owner, TArray<SlotType> InSlots)
{
    Slots = std::move(InSlots);
    for (SlotType& Slot : Slots)
    {
        Slot.SetOwner(&Owner);
    }
}

template <class SlotType>
SlotType& TPanelChildren<SlotType>::Add(SWidget& Owner)
{
    SlotType& Slot = Slots.emplace_back();
    Slot.SetOwner(&Owner);
    return Slot;
}

template <class SlotType>
bool TPanelChildren<SlotType>::Remove(SWidget& Owner, const TSharedRef<SWidget>& SlotWidget)
{
    for (auto It = Slots.begin(); It != Slots.end(); ++It)
    {
        if (It->GetWidget() == SlotWidget)
        {
            SlotWidget->ConditionallyDetatchParentWidget(&Owner);
            Slots.erase(It);
            return true;
        }
    }
    return false;
}

template <class SlotType>
void TPanelChildren<SlotType>::Clear(SWidget& Owner)
{
    for (const SlotType& Slot : Slots)
    {
        Slot.GetWidget()->ConditionallyDetatchParentWidget(&Owner);
    }
    Slots.clear();
}

template <class SlotType>
void BwArrangeSingleChild(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren,
                          const TSlotBase<SlotType>& Slot, const float ContentScale)
{
    const TSharedRef<SWidget>& Child = Slot.GetWidget();
    if (!FVisibilityRules::TakesRoom(Child->GetVisibility()))
    {
        return;
    }
    const FMargin Padding = Slot.SlotPadding.Get();
    const FVector2D Desired = Child->GetDesiredSize() * ContentScale;
    const FVector2D Size = AllottedGeometry.GetLocalSize();
    const FAlignmentArrangeResult X =
        BwAlignChildHorizontally(static_cast<float>(Size.X), static_cast<float>(Desired.X), Padding, Slot.HAlignment);
    const FAlignmentArrangeResult Y =
        BwAlignChildVertically(static_cast<float>(Size.Y), static_cast<float>(Desired.Y), Padding, Slot.VAlignment);
    ArrangedChildren.AddWidget(Child,
                               AllottedGeometry.MakeChild(FVector2D(X.Offset, Y.Offset),
                                                          FVector2D(X.Size, Y.Size) / ContentScale, ContentScale));
}
