#pragma once

#include "Containers/Containers.h"
#include "GameFramework/MouseCursor.h"
#include "Types/SlateEnums.h"

class SWidget;

// A widget's answer to an event: handled (the event goes no further, and never reaches the game) or not, and
// what the application should do next: take or let go of the mouse, move the keyboard focus.
class FReply
{
public:
    // Not handled.
    FReply() = default;
    static FReply Handled() { return FReply(true); }
    static FReply Unhandled() { return FReply(false); }

    bool IsEventHandled() const { return bHandled; }

    // Every mouse event goes to the widget until it lets go (or is taken away).
    FReply& CaptureMouse(const TSharedRef<SWidget>& Widget)
    {
        MouseCaptor = Widget;
        bReleaseMouseCapture = false;
        return *this;
    }
    FReply& ReleaseMouseCapture()
    {
        MouseCaptor.reset();
        bReleaseMouseCapture = true;
        return *this;
    }
    FReply& SetUserFocus(const TSharedRef<SWidget>& Widget, const EFocusCause Cause = EFocusCause::SetDirectly)
    {
        FocusRecipient = Widget;
        FocusCause = Cause;
        bClearFocus = false;
        return *this;
    }
    // The focus goes back to the game viewport.
    FReply& ClearUserFocus(const EFocusCause Cause = EFocusCause::Cleared)
    {
        FocusRecipient.reset();
        FocusCause = Cause;
        bClearFocus = true;
        return *this;
    }

    const TSharedPtr<SWidget>& GetMouseCaptor() const { return MouseCaptor; }
    bool ShouldReleaseMouse() const { return bReleaseMouseCapture; }
    const TSharedPtr<SWidget>& GetUserFocusRecipient() const { return FocusRecipient; }
    bool ShouldClearUserFocus() const { return bClearFocus; }
    EFocusCause GetFocusCause() const { return FocusCause; }

private:
    explicit FReply(const bool bInHandled) : bHandled(bInHandled) {}

    TSharedPtr<SWidget> MouseCaptor;
    TSharedPtr<SWidget> FocusRecipient;
    EFocusCause FocusCause = EFocusCause::SetDirectly;
    bool bHandled = false;
    bool bReleaseMouseCapture = false;
    bool bClearFocus = false;
};

// A widget's answer to "which pointer here?": a shape, or no opinion (its parents are asked).
class FCursorReply
{
public:
    static FCursorReply Unhandled() { return FCursorReply(); }
    static FCursorReply Cursor(const EMouseCursor::Type InCursor)
    {
        FCursorReply Reply;
        Reply.bHandled = true;
        Reply.MouseCursor = InCursor;
        return Reply;
    }
    bool IsEventHandled() const { return bHandled; }
    EMouseCursor::Type GetCursor() const { return MouseCursor; }

private:
    EMouseCursor::Type MouseCursor = EMouseCursor::Default;
    bool bHandled = false;
};
