#pragma once

#include "Widgets/Input/STextEditBase.h"

// A text box of one line (see STextEditBase); text wider than it scrolls to keep the caret in view.
class SEditableTextBox : public STextEditBase
{
public:
    BW_BEGIN_ARGS(SEditableTextBox)
    BW_ATTRIBUTE(FText, Text)
    BW_ATTRIBUTE(FText, HintText)
    BW_ATTRIBUTE(FSlateFontInfo, Font)
    BW_ATTRIBUTE(FMargin, Padding)
    BW_ATTRIBUTE(bool, IsReadOnly, false)
    BW_ARGUMENT(const FEditableTextBoxStyle*, Style, nullptr)
    // At most this many characters (0: the toolkit's limit).
    BW_ARGUMENT(int32, MaxTextLength, 0)
    BW_ARGUMENT(bool, SelectAllTextWhenFocused, false)
    BW_ARGUMENT(bool, ClearKeyboardFocusOnCommit, false)
    BW_EVENT(FOnTextChanged, OnTextChanged)
    BW_EVENT(FOnTextCommitted, OnTextCommitted)
    BW_END_ARGS()

    SEditableTextBox() : STextEditBase(false) {}
    void Construct(const FArguments& InArgs);
};
