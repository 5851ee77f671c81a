#pragma once

#include "Styling/SlateFontInfo.h"
#include "Styling/WidgetStyles.h"
#include "TextLayout/SlateFontMeasure.h"
#include "TextLayout/TextEditModel.h"
#include "Widgets/DeclarativeSyntax.h"
#include "Widgets/SCompoundWidget.h"

DECLARE_DELEGATE_OneParam(FOnTextChanged, const FText&);
DECLARE_DELEGATE_TwoParams(FOnTextCommitted, const FText&, ETextCommit::Type);

// What both text boxes are made with.
struct FTextEditSetup
{
    TAttribute<FText> Text;
    TAttribute<FText> HintText;
    TAttribute<FSlateFontInfo> Font;
    TAttribute<FMargin> Padding;
    TAttribute<bool> IsReadOnly;
    TAttribute<bool> AutoWrapText;
    const FEditableTextBoxStyle* Style = nullptr;
    int32 MaxTextLength = 0;
    bool bSelectAllTextWhenFocused = false;
    bool bClearKeyboardFocusOnCommit = false;
    FOnTextChanged OnTextChanged;
    FOnTextCommitted OnTextCommitted;
};

// A box of text the player edits, one line or many: typed characters (UTF-8, cleaned, up to its length), the
// caret and selection by keys (Left, Right, Home, End, with Shift to select and Control by words; Up and Down
// between lines of a box of many), the mouse (a press places the caret, a drag selects, a double click selects
// a word) and the clipboard (Control with A, C, X and V), Backspace and Delete. The hint shows while it is empty.
// Every edit says so (OnTextChanged); the edit ends (OnTextCommitted) with Enter in a box of one line, and
// whenever the box loses the focus, with the reason. While it has the focus it takes every key but Tab, Escape
// and the function keys (and, in a box of one line, Up and Down), so typing never reaches the game.
class STextEditBase : public SLeafWidget
{
public:
    FText GetText() const { return FText::FromString(Model.GetText()); }
    const FString& GetTextString() const { return Model.GetText(); }
    void SetText(const FText& InText);
    void SetHintText(TAttribute<FText> InHint) { HintText = std::move(InHint); }
    void SetIsReadOnly(TAttribute<bool> InReadOnly) { IsReadOnly = std::move(InReadOnly); }
    void SelectAllText() { Model.SelectAll(); }
    const FTextEditModel& GetModel() const { return Model; }

    bool SupportsKeyboardFocus() const override { return true; }
    FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
    FReply OnKeyChar(const FGeometry& MyGeometry, const FCharacterEvent& InCharacterEvent) override;
    FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FCursorReply OnCursorQuery(const FGeometry& MyGeometry, const FPointerEvent& CursorEvent) const override;
    FReply OnFocusReceived(const FGeometry& MyGeometry, const FFocusEvent& InFocusEvent) override;
    void OnFocusLost(const FFocusEvent& InFocusEvent) override;
    void OnMouseCaptureLost() override { bSelectingWithMouse = false; }

    // The caret shows for this long, then hides as long, from the last key or click.
    static constexpr double CaretBlinkSeconds = 0.5;

protected:
    explicit STextEditBase(bool bInMultiLine) : Model(bInMultiLine) {}
    // The arguments both boxes take, from either's declaration.
    template <class ArgsType>
    static FTextEditSetup MakeSetup(const ArgsType& InArgs)
    {
        FTextEditSetup Setup;
        Setup.Text = InArgs._Text;
        Setup.HintText = InArgs._HintText;
        Setup.Font = InArgs._Font;
        Setup.Padding = InArgs._Padding;
        Setup.IsReadOnly = InArgs._IsReadOnly;
        Setup.Style = InArgs._Style;
        Setup.MaxTextLength = InArgs._MaxTextLength;
        Setup.bSelectAllTextWhenFocused = InArgs._SelectAllTextWhenFocused;
        Setup.OnTextChanged = InArgs._OnTextChanged;
        Setup.OnTextCommitted = InArgs._OnTextCommitted;
        return Setup;
    }
    void ConstructEditor(const FTextEditSetup& Setup);

    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;

private:
    FSlateFontInfo GetFont() const;
    FMargin GetPadding() const { return Padding.Get(); }
    // The lines of the text at the content's width (one line unless the box wraps).
    void UpdateLayout(float ContentWidth) const;
    int32 LineOfByte(int32 Byte) const;
    // The width of a line's text up to the byte.
    float MeasureTo(int32 LineIndex, int32 Byte) const;
    // The byte nearest a point of the content (in layout units, from its top-left corner, scroll included).
    int32 ByteAt(const FVector2D& ContentPoint) const;
    FVector2D ToContent(const FGeometry& MyGeometry, const FVector2D& ScreenPosition) const;
    void KeepCaretInView(const FVector2D& ContentSize) const;
    void MoveVertically(int32 Lines, bool bExtendSelection);
    void AfterEdit(bool bChanged);
    void Commit(ETextCommit::Type Cause);
    bool IsEditable() const { return !IsReadOnly.Get(); }
    void TouchCaret();

    FTextEditModel Model;
    TAttribute<FText> BoundText;
    TAttribute<FText> HintText;
    TAttribute<FSlateFontInfo> Font;
    TAttribute<FMargin> Padding;
    TAttribute<bool> IsReadOnly;
    TAttribute<bool> AutoWrapText;
    const FEditableTextBoxStyle* Style = nullptr;
    FOnTextChanged OnTextChanged;
    FOnTextCommitted OnTextCommitted;
    bool bSelectAllTextWhenFocused = false;
    bool bClearKeyboardFocusOnCommit = false;
    bool bSelectingWithMouse = false;
    // Set while Enter's commit moves the focus away, so that no second commit follows.
    bool bCommitting = false;
    double LastCaretActivity = 0.0;

    mutable FTextLayoutCache Layout;
    mutable FVector2D ScrollOffset = FVector2D::ZeroVector;
    mutable float LastContentWidth = 0.0f;
};
