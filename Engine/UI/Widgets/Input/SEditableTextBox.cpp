/*
 * Builds the shared editor for one line, with wrapping off whatever the caller passes.
 */
#include "Widgets/Input/SEditableTextBox.h"

void SEditableTextBox::Construct(const FArguments& InArgs)
{
    FTextEditSetup Setup = MakeSetup(InArgs);
    Setup.AutoWrapText = false;
    Setup.bClearKeyboardFocusOnCommit = InArgs._ClearKeyboardFocusOnCommit;
    ConstructEditor(Setup);
}
