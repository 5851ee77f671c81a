#pragma once

#include "Containers/Containers.h"
#include "Delegates/Delegate.h"
#include "Math/Box2D.h"
#include "Math/Vector2D.h"
#include "UObject/WeakObjectPtr.h"

class FKeyEvent;
class SWidget;
class UGameViewportClient;

// The holder of one widget on the game viewport (a full-screen menu screen, a loading screen, a prompt): the
// viewport it was put on (weakly, so a viewport that has gone is skipped on closing) and the widget, empty while
// nothing is shown. Its owner (the menu controller, the match's player controller, the connection subsystem)
// keeps it for its life; destroying it takes the widget off first, so a widget never outlives its holder. Game
// thread only.
struct FBwViewportWidget
{
    FBwViewportWidget() = default;
    FBwViewportWidget(const FBwViewportWidget&) = delete;
    FBwViewportWidget& operator=(const FBwViewportWidget&) = delete;
    ~FBwViewportWidget();

    // Puts the widget on the viewport at the menu screens' z-order and gives it the keyboard focus; false (and
    // nothing done) when the holder already shows a screen or there is no viewport.
    bool Open(UGameViewportClient* InViewport, const TSharedRef<SWidget>& InWidget);
    bool IsOpen() const { return Widget != nullptr; }

    // Takes the held widget off (giving the focus back when it had taken it), then holds the new one at the
    // z-order and puts it on the viewport, when one is given and the widget isn't shown there yet.
    void Replace(UGameViewportClient* InViewport, const TSharedRef<SWidget>& InWidget, int32 InZOrder, bool bTakeFocus);
    // Puts the held widget on the viewport again when it isn't shown there (a map change took it off).
    void ShowOn(UGameViewportClient* InViewport);
    // The held widget is in the viewport's content and the viewport is the remembered one.
    bool IsShownOn(const UGameViewportClient* InViewport) const;

    // Takes the screen off its viewport (when it still exists), forgets it and gives every user's focus back to
    // the game viewport while the interface runs; nothing for an empty holder. Then OnClosed runs, when bound.
    static void RemoveAndFocusGame(const TSharedPtr<FBwViewportWidget>& Holder);
    // A close action bound to the holder without keeping it alive (the screen holds it; the holder holds the
    // screen).
    static FSimpleDelegate MakeCloseAction(const TSharedPtr<FBwViewportWidget>& Holder);

    // ---- The card search's holder (SBwCardSearch.cpp)
    // Makes the card search on the viewport on first use (again on another viewport) and places it.
    static void Show(TSharedPtr<FBwViewportWidget>& Holder, UGameViewportClient* InViewport, const FBox2D& CardRect,
                     const FVector2D& CanvasSize, bool bActive);
    // Takes the card search off its viewport, giving the keys back.
    static void RemoveAfterNotify(TSharedPtr<FBwViewportWidget>& Holder);

    TWeakObjectPtr<UGameViewportClient> Viewport;
    TSharedPtr<SWidget> Widget;
    // Runs after the screen has been closed (the skills screen's opener sets it).
    FSimpleDelegate OnClosed;
    int32 ZOrder = MenuScreenZOrder;
    // The widget was given every user's keyboard focus, which goes back to the game when it comes off.
    bool bTookFocus = false;

    // Menu screens lie over the main menu (z-order 0) and the match.
    static constexpr int32 MenuScreenZOrder = 50;

    void Remove();

private:
    void AddTo(UGameViewportClient& InViewport);
};

// A screen's Escape: runs the close action (a copy, as closing drops the screen) and is handled; any other key is
// not, and goes on to the screen's default handling.
bool BwCloseOnEscape(const FKeyEvent& InKeyEvent, const FSimpleDelegate& Close);

// The holder of a screen, made on first use and kept in the owner's member.
FBwViewportWidget& BwGetHolder(TSharedPtr<FBwViewportWidget>& Member);
