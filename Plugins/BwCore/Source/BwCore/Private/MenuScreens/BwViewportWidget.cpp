/*
 * Puts one widget at a time on a game viewport and takes it off again, moving the keyboard focus
 * with it. Opening, replacing and showing again meet in AddTo, while closing, replacing and
 * destruction meet in Remove. An empty Widget means nothing is held, and Viewport remembers where
 * AddTo last put it.
 */
#include "MenuScreens/BwViewportWidget.h"

#include "Application/SlateApplication.h"
#include "Engine/GameViewportClient.h"
#include "Events/InputEvents.h"
#include "Widgets/SWidget.h"

#include <algorithm>

FBwViewportWidget::~FBwViewportWidget()
{
    Remove();
}

bool FBwViewportWidget::Open(UGameViewportClient* const InViewport, const TSharedRef<SWidget>& InWidget)
{
    if (Widget || !InViewport)
    {
        return false;
    }
    Widget = InWidget;
    ZOrder = MenuScreenZOrder;
    // Set before AddTo, which reads it to decide on the focus.
    bTookFocus = true;
    AddTo(*InViewport);
    return true;
}

void FBwViewportWidget::Replace(UGameViewportClient* const InViewport, const TSharedRef<SWidget>& InWidget,
                                const int32 InZOrder, const bool bTakeFocus)
{
    Remove();
    // Remove returns early for an empty holder and leaves Viewport as it was, so it is cleared
    // here as well.
    Viewport.Reset();
    Widget = InWidget;
    ZOrder = InZOrder;
    bTookFocus = bTakeFocus;
    // Without a viewport the widget is just held; a later ShowOn adds it with the same z-order and
    // focus choice.
    if (InViewport && !IsShownOn(InViewport))
    {
        AddTo(*InViewport);
    }
}

void FBwViewportWidget::ShowOn(UGameViewportClient* const InViewport)
{
    if (!Widget || !InViewport || IsShownOn(InViewport))
    {
        return;
    }
    AddTo(*InViewport);
}

bool FBwViewportWidget::IsShownOn(const UGameViewportClient* const InViewport) const
{
    if (!Widget || !InViewport || Viewport.Get() != InViewport)
    {
        return false;
    }
    // The remembered viewport alone proves nothing, as its content can be emptied without the
    // holder hearing of it.
    const TArray<FViewportWidgetEntry>& Shown = InViewport->GetViewportWidgetContent();
    return std::any_of(Shown.begin(), Shown.end(),
                       [this](const FViewportWidgetEntry& Entry) { return Entry.Widget == Widget; });
}

void FBwViewportWidget::AddTo(UGameViewportClient& InViewport)
{
    InViewport.AddViewportWidgetContent(Widget, ZOrder);
    Viewport = &InViewport;
    if (bTookFocus && FSlateApplication::IsInitialized())
    {
        FSlateApplication::Get().SetKeyboardFocus(Widget, EFocusCause::SetDirectly);
    }
}

void FBwViewportWidget::Remove()
{
    if (!Widget)
    {
        return;
    }
    // The widget may run this from its own handler: it stays alive until the handler returns.
    const TSharedPtr<SWidget> Closing = Widget;
    if (UGameViewportClient* const Client = Viewport.Get())
    {
        Client->RemoveViewportWidgetContent(Closing);
    }
    // From here on IsOpen is false and a second Remove returns at once, even one made while the
    // focus moves.
    Widget.reset();
    Viewport.Reset();
    if (bTookFocus && FSlateApplication::IsInitialized())
    {
        FSlateApplication::Get().SetAllUserFocusToGameViewport(EFocusCause::SetDirectly);
    }
    bTookFocus = false;
}

void FBwViewportWidget::RemoveAndFocusGame(const TSharedPtr<FBwViewportWidget>& Holder)
{
    if (!Holder || !Holder->Widget)
    {
        return;
    }
    Holder->Remove();
    // Copied so that the callback may rebind OnClosed while it runs.
    const FSimpleDelegate Closed = Holder->OnClosed;
    Closed.ExecuteIfBound();
}

FSimpleDelegate FBwViewportWidget::MakeCloseAction(const TSharedPtr<FBwViewportWidget>& Holder)
{
    // The locked pointer keeps the holder alive through the call; once the holder has gone, the
    // action does nothing.
    return FSimpleDelegate::CreateLambda(
        [Weak = TWeakPtr<FBwViewportWidget>(Holder)]
        {
            // The widget that runs this may be dropped by it: the handler's own copy keeps it alive.
            RemoveAndFocusGame(Weak.lock());
        });
}

FBwViewportWidget& BwGetHolder(TSharedPtr<FBwViewportWidget>& Member)
{
    if (!Member)
    {
        Member = MakeShared<FBwViewportWidget>();
    }
    return *Member;
}

bool BwCloseOnEscape(const FKeyEvent& InKeyEvent, const FSimpleDelegate& Close)
{
    if (InKeyEvent.GetKey() != EKeys::Escape)
    {
        return false;
    }
    // Escape counts as handled even when no action is bound.
    const FSimpleDelegate Run = Close;
    Run.ExecuteIfBound();
    return true;
}
