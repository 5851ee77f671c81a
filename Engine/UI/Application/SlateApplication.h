#pragma once

#include "Application/HitTestGrid.h"
#include "Containers/Containers.h"
#include "Events/InputEvents.h"
#include "Events/Reply.h"
#include "GameFramework/MouseCursor.h"
#include "Math/Vector2D.h"
#include "Rendering/DrawElements.h"
#include "Types/SlateEnums.h"

class FSlateViewportLayer;
class IToolTip;
class SWidget;
class UGameViewportClient;

// The interface of the game's viewport: the widgets the game put on it (its viewport content, by z-order:
// lower first, drawn under the higher), their layout and painting once a frame into a draw list, and the input
// they take before the game does: keys to the focused widget and its parents, the mouse to the widget under
// it (or the one that captured it) and its parents, then to the content under that which nobody took it in,
// with hover, cursors and tooltips. Keys nobody takes move the focus: Tab and
// Shift+Tab to the next and previous focusable widget, the arrows to the nearest one that way. What the
// interface doesn't take goes on to the game.
//
// The application exists for the whole process and can be used without running (tests lay widgets out and
// paint them headless); it runs (IsInitialized) once the launcher has a window for it, never under -nullrhi.
// Layout is in units of a 1080-pixel-high screen: a unit is the viewport's shorter side over 1080 pixels times
// the application scale (the player's interface size). Time comes from one clock, which tests can hold still.
// Game thread only.
class FSlateApplication
{
public:
    static FSlateApplication& Get();
    // The interface runs: made for a window (or by a test).
    static bool IsInitialized() { return bInitialized; }
    static void Create();
    // Forgets every focus, capture and hover and stops running.
    static void Shutdown();

    // The viewport the interface serves: its content, its input and its drawing (the layer it installs).
    void RegisterGameViewport(UGameViewportClient* Viewport);
    void UnregisterGameViewport();
    UGameViewportClient* GetGameViewport() const;

    // ---- Scale and time
    void SetApplicationScale(float InScale);
    float GetApplicationScale() const { return ApplicationScale; }
    // The pixels of a layout unit on a viewport of that size.
    float GetLayoutScale(const FVector2D& ViewportPixelSize) const;
    // Seconds on the interface's clock: the high-resolution clock, or the time a test holds it at.
    double GetCurrentTime() const;
    void SetFixedCurrentTime(TOptional<double> InTime) { FixedTime = InTime; }
    float GetDeltaTime() const { return DeltaTime; }
    uint64 GetFrameNumber() const { return FrameNumber; }

    // ---- Focus
    // The widget takes the keyboard; false when it can't (gone, or it takes no keyboard focus).
    bool SetKeyboardFocus(const TSharedPtr<SWidget>& Widget, EFocusCause Cause = EFocusCause::SetDirectly);
    bool SetUserFocus(const TSharedPtr<SWidget>& Widget, EFocusCause Cause = EFocusCause::SetDirectly)
    {
        return SetKeyboardFocus(Widget, Cause);
    }
    // The keyboard goes back to the game.
    void SetAllUserFocusToGameViewport(EFocusCause Cause = EFocusCause::SetDirectly);
    void ClearKeyboardFocus(EFocusCause Cause = EFocusCause::SetDirectly) { SetAllUserFocusToGameViewport(Cause); }
    TSharedPtr<SWidget> GetKeyboardFocusedWidget() const { return FocusedWidget.lock(); }
    EFocusCause GetLastFocusCause() const { return LastFocusCause; }
    // Moves the focus one step from the focused widget; true when it moved.
    bool NavigateFocus(EUINavigation Direction);

    // ---- The mouse
    TSharedPtr<SWidget> GetMouseCaptor() const { return MouseCaptor.lock(); }
    void ReleaseMouseCapture();
    const FVector2D& GetCursorPos() const { return CursorPosition; }
    EMouseCursor::Type GetCurrentCursor() const { return CurrentCursor; }
    bool IsMouseButtonDown(FKey Button) const { return (ButtonsDown & FPointerEvent::MouseButtonBit(Button)) != 0; }
    const FModifierKeysState& GetModifierKeys() const { return Modifiers; }
    // The tooltip showing now, or null.
    TSharedPtr<IToolTip> GetActiveToolTip() const { return ActiveToolTip; }
    // How long the mouse rests on a widget before its tooltip shows.
    static constexpr double ToolTipDelay = 0.15;

    // ---- Input from the viewport (or a test); each answers whether the interface took it.
    bool ProcessKeyDownEvent(const FKeyEvent& InKeyEvent);
    bool ProcessKeyUpEvent(const FKeyEvent& InKeyEvent);
    bool ProcessKeyCharEvent(const FCharacterEvent& InCharacterEvent);
    bool ProcessMouseButtonDownEvent(const FVector2D& Position, FKey Button);
    bool ProcessMouseButtonUpEvent(const FVector2D& Position, FKey Button);
    bool ProcessMouseButtonDoubleClickEvent(const FVector2D& Position, FKey Button);
    bool ProcessMouseMoveEvent(const FVector2D& Position);
    bool ProcessMouseWheelEvent(const FVector2D& Position, float WheelDelta);
    // The mouse left the window.
    void ProcessMouseLeftWindow();

    // ---- A frame
    // Lays out and paints the viewport's content into the list (ticking its widgets), then the tooltip.
    void PaintViewport(const UGameViewportClient& Viewport, FSlateWindowElementList& OutDrawElements);
    // The same for one widget filling a space of that size in pixels (tests, screenshots of one widget).
    void PaintWidget(const TSharedRef<SWidget>& Widget, const FVector2D& PixelSize,
                     FSlateWindowElementList& OutDrawElements);
    // A text block's wrapping changed while painting: the frame is laid out and painted once more.
    void RequestLayoutPass() { bLayoutPassRequested = true; }
    // The widget path from a root to the widget, root first.
    static void GetPathToRoot(const TSharedPtr<SWidget>& Widget, TArray<TSharedRef<SWidget>>& OutPath);

private:
    FSlateApplication();
    ~FSlateApplication();

    struct FRoot
    {
        TSharedPtr<SWidget> Widget;
        int32 ZOrder = 0;
    };

    void BeginFrame();
    int32 PaintRoots(const FVector2D& PixelSize, FSlateWindowElementList& OutDrawElements);
    void PaintToolTip(const FVector2D& PixelSize, float LayoutScale, int32 LayerId,
                      FSlateWindowElementList& OutDrawElements);
    void EndFrame();
    void UpdateToolTip();

    FPointerEvent MakePointerEvent(const FVector2D& Position, FKey Button, float WheelDelta) const;
    // The widgets under the point, root first (from the last frame's painting), in the topmost content at or
    // below MaxRoot; OutRoot is that content's index.
    void FindPathUnder(const FVector2D& Position, TArray<TSharedRef<SWidget>>& OutPath, int32 MaxRoot = 0x7fffffff,
                       int32* OutRoot = nullptr) const;
    // Offers the event to each widget of the path, leaf first; true when one took it.
    bool BubbleMouse(const TArray<TSharedRef<SWidget>>& Path, const FPointerEvent& Event,
                     FReply (SWidget::*Handler)(const FGeometry&, const FPointerEvent&));
    void UpdateHover(const FVector2D& Position, const FPointerEvent& Event);
    void UpdateCursor(const FPointerEvent& Event);
    // Acts on a reply's requests (capture, focus).
    void ApplyReply(const FReply& Reply, const TSharedRef<SWidget>& Handler);
    bool RouteMouse(const FVector2D& Position, FKey Button, float WheelDelta,
                    FReply (SWidget::*Handler)(const FGeometry&, const FPointerEvent&), bool bToCaptor);
    // After a mouse press: the deepest focusable widget under it takes the focus (cause Mouse).
    void FocusUnderMouse(const TArray<TSharedRef<SWidget>>& Path);
    // The focusable widgets that show (drawn, or only scrolled out of view) and are enabled, in tree order.
    void CollectFocusable(const TSharedRef<SWidget>& Widget, bool bParentEnabled,
                          TArray<TSharedRef<SWidget>>& OutWidgets) const;
    TSharedPtr<SWidget> FindNavigationTarget(EUINavigation Direction) const;
    TSharedPtr<SWidget> FindFocusRoot() const;
    void TrackModifiers(FKey Key, bool bDown);

    static bool bInitialized;

    UGameViewportClient* GameViewport = nullptr;
    TUniquePtr<FSlateViewportLayer> ViewportLayer;
    TArray<FRoot> Roots;
    FHitTestGrid HitTestGrid;
    TWeakPtr<SWidget> FocusedWidget;
    TWeakPtr<SWidget> MouseCaptor;
    TArray<TWeakPtr<SWidget>> HoverPath;
    TWeakPtr<SWidget> ToolTipOwner;
    TSharedPtr<IToolTip> ActiveToolTip;
    FVector2D ToolTipPosition = FVector2D::ZeroVector;
    double HoverStartTime = 0.0;
    FVector2D CursorPosition = FVector2D(-1.0, -1.0);
    bool bCursorInWindow = false;
    EMouseCursor::Type CurrentCursor = EMouseCursor::Default;
    FModifierKeysState Modifiers;
    uint8 ButtonsDown = 0;
    EFocusCause LastFocusCause = EFocusCause::SetDirectly;
    float ApplicationScale = 1.0f;
    TOptional<double> FixedTime;
    double LastFrameTime = 0.0;
    float DeltaTime = 0.0f;
    uint64 FrameNumber = 0;
    bool bLayoutPassRequested = false;
};
