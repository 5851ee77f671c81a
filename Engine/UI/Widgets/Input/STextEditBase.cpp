/*
 * Runs a text box of one or many lines: input changes the text, caret and selection in Model, and
 * Layout splits that text into the lines that are measured and drawn. Positions are byte offsets
 * into the text; ByteAt turns a point into an offset, and LineOfByte with MeasureTo turn an offset
 * back into a place. Input handlers use the Layout of the last measure or paint, which rebuild it
 * through UpdateLayout. Edits report through AfterEdit and commits through Commit, with
 * bCommitting keeping Enter and a loss of focus from both committing.
 */
#include "Widgets/Input/STextEditBase.h"

#include "Application/SlateApplication.h"
#include "Platform/PlatformApplicationMisc.h"
#include "Rendering/DrawElements.h"
#include "Rendering/PaintArgs.h"
#include "Styling/CoreStyle.h"
#include "Text/Utf8.h"

#include <algorithm>
#include <cmath>

namespace BwTextEditBasePrivate
{
// Keys a focused text box leaves to its parents and the application: focus moves, closing, the function keys.
bool IsPassedOn(const FKey Key, const bool bMultiLine)
{
    static const FKey FunctionKeys[] = {EKeys::F1, EKeys::F2, EKeys::F3, EKeys::F4,  EKeys::F5,  EKeys::F6,
                                        EKeys::F7, EKeys::F8, EKeys::F9, EKeys::F10, EKeys::F11, EKeys::F12};
    if (Key == EKeys::Tab || Key == EKeys::Escape || Key.IsMouseButton())
    {
        return true;
    }
    // One line has nowhere to move vertically, so these keys are left for a parent, such as a list
    // around the box.
    if (!bMultiLine && (Key == EKeys::Up || Key == EKeys::Down || Key == EKeys::PageUp || Key == EKeys::PageDown))
    {
        return true;
    }
    return std::find(std::begin(FunctionKeys), std::end(FunctionKeys), Key) != std::end(FunctionKeys);
}
} // namespace BwTextEditBasePrivate

void STextEditBase::ConstructEditor(const FTextEditSetup& Setup)
{
    BoundText = Setup.Text;
    HintText = Setup.HintText;
    Font = Setup.Font;
    // Without a padding of its own the box takes the style's, copied here once. The style is
    // picked from Setup because the Style member is not assigned until further down.
    Padding =
        Setup.Padding.IsSet()
            ? Setup.Padding
            : TAttribute<FMargin>((Setup.Style ? *Setup.Style : FCoreStyle::Get().GetEditableTextBoxStyle()).Padding);
    IsReadOnly = Setup.IsReadOnly;
    AutoWrapText = Setup.AutoWrapText;
    Style = Setup.Style ? Setup.Style : &FCoreStyle::Get().GetEditableTextBoxStyle();
    bSelectAllTextWhenFocused = Setup.bSelectAllTextWhenFocused;
    bClearKeyboardFocusOnCommit = Setup.bClearKeyboardFocusOnCommit;
    OnTextChanged = Setup.OnTextChanged;
    OnTextCommitted = Setup.OnTextCommitted;
    // The limit is set first, so it is in force when the initial text goes in.
    Model.SetMaxCharacters(Setup.MaxTextLength);
    Model.SetText(BoundText.Get().ToString());
}

// Does not call OnTextChanged. If the text is bound to a getter, the next paint without focus puts
// the getter's text back.
void STextEditBase::SetText(const FText& InText)
{
    Model.SetText(InText.ToString());
    ScrollOffset = FVector2D::ZeroVector;
}

FSlateFontInfo STextEditBase::GetFont() const
{
    return Font.IsSet() ? Font.Get() : FCoreStyle::GetDefaultFontStyle("Regular", FCoreStyle::DefaultTextSize);
}

void STextEditBase::UpdateLayout(const float ContentWidth) const
{
    // A wrap width of 0 means no wrapping. A wrapping box with no room therefore passes 1, as 0
    // would turn its wrapping off.
    const float Wrap = Model.IsMultiLine() && AutoWrapText.Get() ? std::max(ContentWidth, 1.0f) : 0.0f;
    Layout.Update(Model.GetText(), GetFont(), Wrap);
}

int32 STextEditBase::LineOfByte(const int32 Byte) const
{
    int32 Found = 0;
    for (int32 Index = 0; Index < static_cast<int32>(Layout.Lines.size()); ++Index)
    {
        if (Layout.Lines[static_cast<size_t>(Index)].Start <= Byte)
        {
            Found = Index;
        }
    }
    return Found;
}

float STextEditBase::MeasureTo(const int32 LineIndex, const int32 Byte) const
{
    if (Layout.Lines.empty())
    {
        return 0.0f;
    }
    const FWrappedLine& Line = Layout.Lines[static_cast<size_t>(LineIndex)];
    // Offsets outside the line are pulled to its ends: on a line that starts at 6 with length 5,
    // byte 14 measures the whole line and byte 2 measures nothing.
    const int32 Length = std::clamp(Byte - Line.Start, 0, Line.Length);
    return static_cast<float>(
        FSlateFontMeasure::Measure(
            std::string_view(Layout.Text).substr(static_cast<size_t>(Line.Start), static_cast<size_t>(Length)),
            Layout.Font)
            .X);
}

int32 STextEditBase::ByteAt(const FVector2D& ContentPoint) const
{
    if (Layout.Lines.empty())
    {
        return 0;
    }
    const int32 LineCount = static_cast<int32>(Layout.Lines.size());
    const int32 LineIndex =
        Layout.LineHeight > 0.0f
            ? std::clamp(static_cast<int32>(std::floor(ContentPoint.Y / Layout.LineHeight)), 0, LineCount - 1)
            : 0;
    const FWrappedLine& Line = Layout.Lines[static_cast<size_t>(LineIndex)];
    const std::string_view Text(Layout.Text);
    int32 Best = Line.Start;
    double BestDistance = std::fabs(ContentPoint.X);
    // Walks whole characters, so the caret cannot land inside a multi-byte one. On an empty last
    // line the boundary cannot advance, and Byte > Best keeps the loop from starting.
    for (int32 Byte = FTextEditModel::NextBoundary(Text, Line.Start); Byte <= Line.Start + Line.Length && Byte > Best;
         Byte = FTextEditModel::NextBoundary(Text, Byte))
    {
        const double Distance = std::fabs(ContentPoint.X - MeasureTo(LineIndex, Byte));
        if (Distance < BestDistance)
        {
            Best = Byte;
            BestDistance = Distance;
        }
        // The line's end has been weighed, so stop; on the last line a further step would ask for
        // a boundary past the text.
        if (Byte == Line.Start + Line.Length)
        {
            break;
        }
    }
    return Best;
}

FVector2D STextEditBase::ToContent(const FGeometry& MyGeometry, const FVector2D& ScreenPosition) const
{
    const FMargin Pad = GetPadding();
    // Content space starts inside the padding and moves with the scrolling: local X 24, with a
    // left padding of 4 and a scroll of 30, is content X 50.
    return MyGeometry.AbsoluteToLocal(ScreenPosition) - FVector2D(Pad.Left, Pad.Top) + ScrollOffset;
}

// Scrolls just far enough to show the caret, sideways for one line and vertically for many. Layout
// must be current, since the caret's place is measured from it.
void STextEditBase::KeepCaretInView(const FVector2D& ContentSize) const
{
    const int32 Line = LineOfByte(Model.GetCaret());
    if (!Model.IsMultiLine())
    {
        const double CaretX = MeasureTo(Line, Model.GetCaret());
        // In a view 100 wide, a caret at 250 scrolls to 150; moving it back to 120 then scrolls to
        // 120.
        if (CaretX - ScrollOffset.X > ContentSize.X)
        {
            ScrollOffset.X = CaretX - ContentSize.X;
        }
        if (CaretX < ScrollOffset.X)
        {
            ScrollOffset.X = CaretX;
        }
        // Pulls the text back after it shrinks, so no empty space stays at the right: text 80 wide
        // in a view of 100 gives 0. The extra unit leaves room for the caret after the last
        // character.
        ScrollOffset.X =
            std::clamp(ScrollOffset.X, 0.0, std::max(static_cast<double>(Layout.Width) + 1.0 - ContentSize.X, 0.0));
        return;
    }
    const double Top = Line * static_cast<double>(Layout.LineHeight);
    if (Top + Layout.LineHeight - ScrollOffset.Y > ContentSize.Y)
    {
        ScrollOffset.Y = Top + Layout.LineHeight - ContentSize.Y;
    }
    if (Top < ScrollOffset.Y)
    {
        ScrollOffset.Y = Top;
    }
}

void STextEditBase::TouchCaret()
{
    // Restarts the blink, so the caret is visible right after input.
    LastCaretActivity = FSlateApplication::Get().GetCurrentTime();
}

void STextEditBase::AfterEdit(const bool bChanged)
{
    TouchCaret();
    // Edits that changed nothing, such as a Backspace at the start, do not reach the listener.
    if (bChanged)
    {
        OnTextChanged.ExecuteIfBound(GetText());
    }
}

void STextEditBase::Commit(const ETextCommit::Type Cause)
{
    OnTextCommitted.ExecuteIfBound(GetText(), Cause);
}

void STextEditBase::MoveVertically(const int32 Lines, const bool bExtendSelection)
{
    const int32 From = LineOfByte(Model.GetCaret());
    const int32 To = std::clamp(From + Lines, 0, static_cast<int32>(Layout.Lines.size()) - 1);
    if (Layout.Lines.empty())
    {
        return;
    }
    const float X = MeasureTo(From, Model.GetCaret());
    Model.SetCaret(ByteAt(FVector2D(X, (To + 0.5) * Layout.LineHeight)), bExtendSelection);
}

FReply STextEditBase::OnKeyChar(const FGeometry&, const FCharacterEvent& InCharacterEvent)
{
    const uint32 Character = InCharacterEvent.GetCharacter();
    // Control characters and Ctrl combinations are not text. Enter, Backspace and the shortcuts
    // are dealt with in OnKeyDown, and inserting them here too would apply them twice.
    if (Character < 0x20 || Character == 0x7F || InCharacterEvent.IsControlDown())
    {
        return FReply::Unhandled();
    }
    // A read-only box still consumes the character, so typing in it does not reach a parent.
    if (IsEditable())
    {
        std::string Bytes;
        FUtf8::Append(Bytes, Character);
        AfterEdit(Model.InsertText(Bytes));
    }
    return FReply::Handled();
}

// Keys that IsPassedOn does not name are reported as handled even when they do nothing here, so a
// parent's shortcuts do not fire while someone types. Shift extends the selection for the movement
// keys, and Ctrl widens the step of moves and deletions.
FReply STextEditBase::OnKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent)
{
    const FKey Key = InKeyEvent.GetKey();
    const bool bShift = InKeyEvent.IsShiftDown();
    const bool bControl = InKeyEvent.IsControlDown();
    const bool bMultiLine = Model.IsMultiLine();
    if (BwTextEditBasePrivate::IsPassedOn(Key, bMultiLine))
    {
        return FReply::Unhandled();
    }
    if (Key == EKeys::Enter)
    {
        if (bMultiLine)
        {
            if (IsEditable())
            {
                AfterEdit(Model.InsertText("\n"));
            }
            return FReply::Handled();
        }
        // The handler may move the focus itself; the flag makes OnFocusLost skip its commit, so
        // one Enter commits once.
        bCommitting = true;
        Commit(ETextCommit::OnEnter);
        bCommitting = false;
        FReply Reply = FReply::Handled();
        if (bClearKeyboardFocusOnCommit)
        {
            // Clearing the focus would otherwise commit the same text again, as OnCleared.
            bCommitting = true;
            FSlateApplication::Get().ClearKeyboardFocus(EFocusCause::Cleared);
            bCommitting = false;
        }
        return Reply;
    }
    if (Key == EKeys::Left || Key == EKeys::Right)
    {
        Key == EKeys::Left ? Model.MoveLeft(bControl, bShift) : Model.MoveRight(bControl, bShift);
    }
    else if (Key == EKeys::Home || Key == EKeys::End)
    {
        const FWrappedLine Line =
            Layout.Lines.empty() ? FWrappedLine() : Layout.Lines[static_cast<size_t>(LineOfByte(Model.GetCaret()))];
        // Home and End stay on the wrapped line in a box of many lines, unless Ctrl is held. On a
        // line that starts at 6 with length 5 they go to 6 and 11; in a box of one line they go to
        // the ends of the text.
        const bool bWhole = bControl || !bMultiLine;
        const int32 Target = Key == EKeys::Home ? (bWhole ? 0 : Line.Start)
                                                : (bWhole ? Model.GetText().Len() : Line.Start + Line.Length);
        Model.SetCaret(Target, bShift);
    }
    else if (Key == EKeys::Up || Key == EKeys::Down)
    {
        MoveVertically(Key == EKeys::Up ? -1 : 1, bShift);
    }
    else if (Key == EKeys::BackSpace || Key == EKeys::Delete)
    {
        if (IsEditable())
        {
            AfterEdit(Key == EKeys::BackSpace ? Model.DeleteBackward(bControl) : Model.DeleteForward(bControl));
        }
    }
    else if (bControl && Key == EKeys::A)
    {
        Model.SelectAll();
    }
    else if (bControl && (Key == EKeys::C || Key == EKeys::X))
    {
        // Without a selection the clipboard keeps what it had. Ctrl+X in a read-only box copies
        // but deletes nothing.
        if (Model.HasSelection())
        {
            FPlatformApplicationMisc::ClipboardCopy(Model.GetSelectedText());
            if (Key == EKeys::X && IsEditable())
            {
                AfterEdit(Model.DeleteSelection());
            }
        }
    }
    else if (bControl && Key == EKeys::V)
    {
        if (IsEditable())
        {
            FString Pasted;
            FPlatformApplicationMisc::ClipboardPaste(Pasted);
            AfterEdit(Model.InsertText(Pasted));
        }
    }
    // Covers the keys that only move the caret or select and so do not pass through AfterEdit.
    TouchCaret();
    return FReply::Handled();
}

FReply STextEditBase::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton)
    {
        return FReply::Unhandled();
    }
    // Shift keeps the selection's other end and extends it to the click; a plain click starts
    // anew.
    Model.SetCaret(ByteAt(ToContent(MyGeometry, MouseEvent.GetScreenSpacePosition())), MouseEvent.IsShiftDown());
    bSelectingWithMouse = true;
    TouchCaret();
    // The capture keeps the drag coming when the mouse leaves the box. The Mouse cause tells
    // OnFocusReceived to leave the caret where the click put it.
    return FReply::Handled().CaptureMouse(AsShared()).SetUserFocus(AsShared(), EFocusCause::Mouse);
}

FReply STextEditBase::OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton)
    {
        return FReply::Unhandled();
    }
    Model.SelectWordAt(ByteAt(ToContent(MyGeometry, MouseEvent.GetScreenSpacePosition())));
    TouchCaret();
    return FReply::Handled().SetUserFocus(AsShared(), EFocusCause::Mouse);
}

FReply STextEditBase::OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    // Both are needed: the flag says the drag began as a selection here, and the capture says it
    // is still going on.
    if (!bSelectingWithMouse || !HasMouseCapture())
    {
        return FReply::Unhandled();
    }
    Model.SetCaret(ByteAt(ToContent(MyGeometry, MouseEvent.GetScreenSpacePosition())), true);
    TouchCaret();
    return FReply::Handled();
}

FReply STextEditBase::OnMouseButtonUp(const FGeometry&, const FPointerEvent& MouseEvent)
{
    if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton || !bSelectingWithMouse)
    {
        return FReply::Unhandled();
    }
    bSelectingWithMouse = false;
    return FReply::Handled().ReleaseMouseCapture();
}

FReply STextEditBase::OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    if (!Model.IsMultiLine())
    {
        return FReply::Unhandled();
    }
    const FMargin Pad = GetPadding();
    const double View = MyGeometry.GetLocalSize().Y - Pad.Top - Pad.Bottom;
    const double Content = Layout.Lines.size() * static_cast<double>(Layout.LineHeight);
    // When all lines fit, the wheel is left to a parent that may scroll.
    if (Content <= View)
    {
        return FReply::Unhandled();
    }
    // One wheel unit moves three lines: at a line height of 20, a delta of 1 scrolls up by 60. The
    // range ends with the last line at the bottom of the view.
    ScrollOffset.Y =
        std::clamp(ScrollOffset.Y - MouseEvent.GetWheelDelta() * Layout.LineHeight * 3.0, 0.0, Content - View);
    return FReply::Handled();
}

FCursorReply STextEditBase::OnCursorQuery(const FGeometry& MyGeometry, const FPointerEvent& CursorEvent) const
{
    const FCursorReply Own = SLeafWidget::OnCursorQuery(MyGeometry, CursorEvent);
    return Own.IsEventHandled() ? Own : FCursorReply::Cursor(EMouseCursor::TextEditBeam);
}

FReply STextEditBase::OnFocusReceived(const FGeometry&, const FFocusEvent& InFocusEvent)
{
    // Selecting everything applies to mouse focus too. Otherwise focus that did not come from the
    // mouse puts the caret at the end of the text.
    if (bSelectAllTextWhenFocused)
    {
        Model.SelectAll();
    }
    else if (InFocusEvent.GetCause() != EFocusCause::Mouse)
    {
        Model.SetCaret(Model.GetText().Len());
    }
    TouchCaret();
    return FReply::Unhandled();
}

void STextEditBase::OnFocusLost(const FFocusEvent& InFocusEvent)
{
    bSelectingWithMouse = false;
    // Enter has already committed this text, or is doing so now.
    if (bCommitting)
    {
        return;
    }
    Commit(InFocusEvent.GetCause() == EFocusCause::Cleared ? ETextCommit::OnCleared : ETextCommit::OnUserMovedFocus);
}

FVector2D STextEditBase::ComputeDesiredSize(float) const
{
    // The final width is not known while measuring, so the one from the last paint is used;
    // OnPaint asks for another layout pass when it turns out different.
    UpdateLayout(LastContentWidth);
    const FMargin Pad = GetPadding();
    // An empty text still takes the height of one line.
    const double Lines = std::max(static_cast<double>(Layout.Lines.size()), 1.0);
    const double Height = Lines * FSlateFontMeasure::GetLineHeight(GetFont());
    const double HintWidth = FSlateFontMeasure::Measure(HintText.Get().ToString(), GetFont()).X;
    // A box of one line asks for its hint's width: what is typed scrolls rather than widening it.
    const double Width =
        Model.IsMultiLine() && !AutoWrapText.Get() ? std::max(static_cast<double>(Layout.Width), HintWidth) : HintWidth;
    return FVector2D(Width + 2.0, Height) + Pad.GetDesiredSize();
}

// Takes in bound text, updates the layout, scrolls, then draws, and each step relies on the one
// before. The background is on LayerId, the selection and hint one above, the text two above and
// the caret three above; the top layer is returned even when no caret is drawn.
int32 STextEditBase::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect&,
                             FSlateWindowElementList& OutDrawElements, const int32 LayerId,
                             const FWidgetStyle& InWidgetStyle, const bool bParentEnabled) const
{
    const bool bFocused = HasKeyboardFocus();
    const bool bReadOnly = IsReadOnly.Get();
    if (!bFocused && BoundText.IsBound())
    {
        // A text given by a getter is the getter's while nobody is editing it.
        const FText& Bound = BoundText.Get();
        // The model is left alone while the strings match, so an unchanged getter does not replace
        // the text on each paint.
        if (!Bound.ToString().Equals(Model.GetText(), ESearchCase::CaseSensitive))
        {
            const_cast<FTextEditModel&>(Model).SetText(Bound.ToString());
        }
    }
    const FLinearColor& Tint = InWidgetStyle.GetColorAndOpacityTint();
    const ESlateDrawEffect Effect = bParentEnabled ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect;
    const FSlateBrush* const Background = bReadOnly     ? &Style->BackgroundImageReadOnly
                                          : bFocused    ? &Style->BackgroundImageFocused
                                          : IsHovered() ? &Style->BackgroundImageHovered
                                                        : &Style->BackgroundImageNormal;
    FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), Background, Effect, Tint);

    const FMargin Pad = GetPadding();
    const FVector2D ContentOrigin(Pad.Left, Pad.Top);
    const FVector2D ContentSize(std::max(AllottedGeometry.GetLocalSize().X - Pad.Left - Pad.Right, 0.0),
                                std::max(AllottedGeometry.GetLocalSize().Y - Pad.Top - Pad.Bottom, 0.0));
    // The height of wrapped text depends on this width, so a change needs a new measure. The
    // tolerance ignores small differences: 200.3 after 200 does nothing, while 201 asks for a
    // pass.
    if (Model.IsMultiLine() && AutoWrapText.Get() && std::fabs(ContentSize.X - LastContentWidth) > 0.5)
    {
        LastContentWidth = static_cast<float>(ContentSize.X);
        FSlateApplication::Get().RequestLayoutPass();
    }
    UpdateLayout(static_cast<float>(ContentSize.X));
    // The view follows the caret only while the box has focus; without it a single line goes back
    // to its start, while a box of many lines keeps its place.
    if (bFocused)
    {
        KeepCaretInView(ContentSize);
    }
    else if (!Model.IsMultiLine())
    {
        ScrollOffset.X = 0.0;
    }
    // The clip is in absolute coordinates, so the local size is multiplied by the scale. It keeps
    // scrolled text off the padding and must be matched by the PopClip at the end.
    OutDrawElements.PushClip(FSlateRect::FromPointAndExtent(AllottedGeometry.LocalToAbsolute(ContentOrigin),
                                                            ContentSize * AllottedGeometry.Scale));
    const FSlateFontInfo FontInfo = GetFont();
    const double LineHeight = Layout.LineHeight;
    const std::string_view Text(Layout.Text);
    if (Text.empty())
    {
        const FText& Hint = HintText.Get();
        FSlateDrawElement::MakeText(
            OutDrawElements, LayerId + 1,
            AllottedGeometry.ToPaintGeometry(ContentOrigin, FVector2D(ContentSize.X, LineHeight)), Hint.ToString(),
            FontInfo, Effect, Style->HintColor.GetColor(InWidgetStyle) * Tint);
    }
    int32 SelectionStart = 0;
    int32 SelectionEnd = 0;
    Model.GetSelection(SelectionStart, SelectionEnd);
    const FSlateColor& TextColor = bReadOnly ? Style->ReadOnlyForegroundColor : Style->ForegroundColor;
    for (int32 Index = 0; Index < static_cast<int32>(Layout.Lines.size()); ++Index)
    {
        const FWrappedLine& Line = Layout.Lines[static_cast<size_t>(Index)];
        const FVector2D LineOrigin = ContentOrigin + FVector2D(-ScrollOffset.X, Index * LineHeight - ScrollOffset.Y);
        // Lines wholly above or below the box are skipped; partly visible ones are drawn and cut
        // by the clip.
        if (LineOrigin.Y + LineHeight < 0.0 || LineOrigin.Y > ContentOrigin.Y + ContentSize.Y)
        {
            continue;
        }
        if (SelectionEnd > SelectionStart && (bFocused || bSelectingWithMouse))
        {
            const int32 From = std::max(SelectionStart, Line.Start);
            const int32 To = std::min(SelectionEnd, Line.Start + Line.Length);
            if (To > From || (SelectionStart <= Line.Start && SelectionEnd > Line.Start + Line.Length))
            {
                const double Left = MeasureTo(Index, From);
                const double Right = std::max(static_cast<double>(MeasureTo(Index, To)), Left + 4.0);
                FSlateDrawElement::MakeBox(OutDrawElements, LayerId + 1,
                                           AllottedGeometry.ToPaintGeometry(LineOrigin + FVector2D(Left, 0.0),
                                                                            FVector2D(Right - Left, LineHeight)),
                                           &FCoreStyle::Get().GetWhiteBrush(), Effect,
                                           Style->SelectionColor.GetColor(InWidgetStyle) * Tint);
            }
        }
        FSlateDrawElement::MakeText(OutDrawElements, LayerId + 2,
                                    AllottedGeometry.ToPaintGeometry(LineOrigin, FVector2D(Line.Width, LineHeight)),
                                    Text.substr(static_cast<size_t>(Line.Start), static_cast<size_t>(Line.Length)),
                                    FontInfo, Effect, TextColor.GetColor(InWidgetStyle) * Tint);
    }
    const double SinceActivity = std::max(Args.GetCurrentTime() - LastCaretActivity, 0.0);
    // The caret is on for the first half of each period: if CaretBlinkSeconds were 0.5, it would
    // show at 0.3 seconds after input, be hidden at 0.7 and show again at 1.2.
    const bool bCaretOn = std::fmod(SinceActivity, CaretBlinkSeconds * 2.0) < CaretBlinkSeconds;
    if (bFocused && !bReadOnly && bCaretOn)
    {
        const int32 CaretLine = LineOfByte(Model.GetCaret());
        const FVector2D CaretPlace = ContentOrigin + FVector2D(MeasureTo(CaretLine, Model.GetCaret()) - ScrollOffset.X,
                                                               CaretLine * LineHeight - ScrollOffset.Y);
        FSlateDrawElement::MakeBox(
            OutDrawElements, LayerId + 3, AllottedGeometry.ToPaintGeometry(CaretPlace, FVector2D(1.5, LineHeight)),
            &FCoreStyle::Get().GetWhiteBrush(), Effect, Style->CaretColor.GetColor(InWidgetStyle) * Tint);
    }
    OutDrawElements.PopClip();
    return LayerId + 3;
}
