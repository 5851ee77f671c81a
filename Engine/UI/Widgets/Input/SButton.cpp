/*
 * Turns mouse and key input into calls of OnClicked and paints the brush that fits the state. A
 * left press sets bIsPressed and captures the mouse, and the release or the loss of the capture
 * clears it; padding and painting read the same flag. Enter and Space go straight to Click without
 * setting it.
 */
#include "Widgets/Input/SButton.h"

#include "Application/SlateApplication.h"
#include "Rendering/DrawElements.h"
#include "Styling/CoreStyle.h"
#include "Widgets/Text/STextBlock.h"

void SButton::Construct(const FArguments& InArgs)
{
    Style = InArgs._ButtonStyle ? InArgs._ButtonStyle : &FCoreStyle::Get().GetButtonStyle();
    ContentPadding = InArgs._ContentPadding;
    ButtonColorAndOpacity = InArgs._ButtonColorAndOpacity;
    OnClicked = InArgs._OnClicked;
    bIsFocusable = InArgs._IsFocusable;
    // The padding is bound to a getter rather than stored, so the content shifts when bIsPressed
    // changes without anyone setting it again.
    ChildSlot.HAlign(InArgs._HAlign)
        .VAlign(InArgs._VAlign)
        .Padding(TAttribute<FMargin>(this, &SButton::GetCombinedPadding));
    // Content takes precedence: a Text given along with it is ignored.
    if (InArgs._Content)
    {
        ChildSlot[InArgs._Content];
    }
    else if (InArgs._Text.IsSet())
    {
        ChildSlot[SNew(STextBlock).Text(InArgs._Text)];
    }
}

// The style is kept by pointer, not copied, so it must outlive the button or its next style. Null
// falls back to the core style, which keeps Style fit to dereference in painting and padding.
void SButton::SetButtonStyle(const FButtonStyle* const InStyle)
{
    Style = InStyle ? InStyle : &FCoreStyle::Get().GetButtonStyle();
}

FMargin SButton::GetCombinedPadding() const
{
    return ContentPadding.Get() + (bIsPressed ? Style->PressedPadding : Style->NormalPadding);
}

bool SButton::IsDrawnHovered() const
{
    // Focus that came from the mouse does not count, so a clicked button does not stay lit after
    // the mouse leaves.
    return IsHovered() || (HasKeyboardFocus() && FSlateApplication::Get().GetLastFocusCause() != EFocusCause::Mouse);
}

FVector2D SButton::ComputeDesiredSize(const float LayoutScaleMultiplier) const
{
    return SCompoundWidget::ComputeDesiredSize(LayoutScaleMultiplier);
}

FReply SButton::Click()
{
    return OnClicked.IsBound() ? OnClicked.Execute() : FReply::Handled();
}

FReply SButton::OnMouseButtonDown(const FGeometry&, const FPointerEvent& MouseEvent)
{
    if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton)
    {
        return FReply::Unhandled();
    }
    bIsPressed = true;
    // The capture brings the release back here even when the mouse has left the button by then.
    return FReply::Handled().CaptureMouse(AsShared());
}

FReply SButton::OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    // The second press of a quick pair arrives as a double click; treated as a press, it lets two
    // fast clicks run the handler twice.
    return OnMouseButtonDown(MyGeometry, MouseEvent);
}

FReply SButton::OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton)
    {
        return FReply::Unhandled();
    }
    // The flag is cleared before Click, so a handler that asks IsPressed gets false. The saved
    // copy decides whether this release belongs to a press that began here; a release outside the
    // button cancels the click.
    const bool bWasPressed = bIsPressed;
    bIsPressed = false;
    FReply Reply = FReply::Handled();
    if (bWasPressed && MyGeometry.IsUnderLocation(MouseEvent.GetScreenSpacePosition()))
    {
        Reply = Click();
    }
    if (HasMouseCapture())
    {
        Reply.ReleaseMouseCapture();
    }
    return Reply;
}

FReply SButton::OnKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent)
{
    const FKey Key = InKeyEvent.GetKey();
    if (Key != EKeys::Enter && Key != EKeys::SpaceBar)
    {
        return FReply::Unhandled();
    }
    // Key repeats are consumed without a click, so holding Enter clicks once.
    if (InKeyEvent.IsRepeat())
    {
        return FReply::Handled();
    }
    const FReply Reply = Click();
    // The key counts as used even if the handler's reply says unhandled.
    return Reply.IsEventHandled() ? Reply : FReply::Handled();
}

void SButton::OnMouseCaptureLost()
{
    bIsPressed = false;
}

int32 SButton::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                       FSlateWindowElementList& OutDrawElements, const int32 LayerId, const FWidgetStyle& InWidgetStyle,
                       const bool bParentEnabled) const
{
    const FSlateBrush* Brush = &Style->Normal;
    const FSlateColor* Foreground = &Style->NormalForeground;
    // The order is the priority: disabled beats pressed, and pressed beats hovered. A press
    // dragged off the button loses the pressed look until the mouse comes back.
    if (!bParentEnabled)
    {
        Brush = &Style->Disabled;
        Foreground = &Style->DisabledForeground;
    }
    else if (bIsPressed && IsHovered())
    {
        Brush = &Style->Pressed;
        Foreground = &Style->PressedForeground;
    }
    else if (IsDrawnHovered())
    {
        Brush = &Style->Hovered;
        Foreground = &Style->HoveredForeground;
    }
    const FLinearColor Tint =
        ButtonColorAndOpacity.Get().GetColor(InWidgetStyle) * InWidgetStyle.GetColorAndOpacityTint();
    FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), Brush,
                               ESlateDrawEffect::None, Tint);
    // The foreground goes into a copy of the style passed to the content, which is painted one
    // layer above the brush.
    FWidgetStyle ContentStyle = InWidgetStyle;
    ContentStyle.SetForegroundColor(Foreground->GetColor(InWidgetStyle));
    return SCompoundWidget::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId + 1, ContentStyle,
                                    bParentEnabled);
}
