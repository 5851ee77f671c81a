#pragma once

#include "Widgets/Input/STextEditBase.h"

// A text box of many lines (see STextEditBase), wrapping at its width unless told not to; Enter starts a new
// line, and text taller than the box scrolls.
class SMultiLineEditableTextBox : public STextEditBase
{
public:
    BW_BEGIN_ARGS(SMultiLineEditableTextBox)
    BW_ATTRIBUTE(FText, Text)
    BW_ATTRIBUTE(FText, HintText)
    BW_ATTRIBUTE(FSlateFontInfo, Font)
    BW_ATTRIBUTE(FMargin, Padding)
    BW_ATTRIBUTE(bool, IsReadOnly, false)
    BW_ATTRIBUTE(bool, AutoWrapText, true)
    BW_ARGUMENT(const FEditableTextBoxStyle*, Style, nullptr)
    BW_ARGUMENT(int32, MaxTextLength, 0)
    BW_ARGUMENT(bool, SelectAllTextWhenFocused, false)
    BW_EVENT(FOnTextChanged, OnTextChanged)
    BW_EVENT(FOnTextCommitted, OnTextCommitted)
    BW_END_ARGS()

    SMultiLineEditableTextBox() : STextEditBase(true) {}
    void Construct(const FArguments& InArgs);
};
