/*
 * Passes the caller's wrapping choice to the shared editor, then builds it.
 */
#include "Widgets/Input/SMultiLineEditableTextBox.h"

void SMultiLineEditableTextBox::Construct(const FArguments& InArgs)
{
    FTextEditSetup Setup = MakeSetup(InArgs);
    Setup.AutoWrapText = InArgs._AutoWrapText;
    ConstructEditor(Setup);
}
