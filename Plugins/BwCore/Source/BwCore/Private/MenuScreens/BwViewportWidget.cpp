#include "MenuScreens/BwViewportWidget.h"

#include "Application/SlateApplication.h"
#include "Engine/GameViewportClient.h"
#include "Events/InputEvents.h"
#include "Widgets/SWidget.h"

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
    Viewport = InViewport;
    Widget = InWidget;
    InViewport->AddViewportWidgetContent(InWidget, ZOrder);
    if (FSlateApplication::IsInitialized())
    {
        FSlateApplication::Get().SetKeyboardFocus(Widget, EFocusCause::SetDirectly);
    }
    return true;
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
    Widget.reset();
    if (FSlateApplication::IsInitialized())
    {
        FSlateApplication::Get().SetAllUserFocusToGameViewport(EFocusCause::SetDirectly);
    }
}

void FBwViewportWidget::RemoveAndFocusGame(const TSharedPtr<FBwViewportWidget>& Holder)
{
    if (!Holder || !Holder->Widget)
    {
        return;
    }
    Holder->Remove();
    const FSimpleDelegate Closed = Holder->OnClosed;
    Closed.ExecuteIfBound();
}

FSimpleDelegate FBwViewportWidget::MakeCloseAction(const TSharedPtr<FBwViewportWidget>& Holder)
{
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
    const FSimpleDelegate Run = Close;
    Run.ExecuteIfBound();
    return true;
}
