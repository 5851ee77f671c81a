/*
 * Builds the key binding list and runs the capture of a new key. WaitingAction is the state both
 * halves share: a click on a key button sets it, BuildControlsPage draws the matching button as
 * waiting, and OnPreviewKeyDown sends the next key press to that action. Labels are fixed when the
 * page is built, so each handler that changes WaitingAction calls RebuildSliders afterwards.
 */
#include "Events/InputEvents.h"
#include "MenuScreens/BwMenuStyle.h"
#include "MenuScreens/SBwSettingsPanel.h"
#include "Players/BwKeyBindings.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"
#include "WorldActors/Audio/BwAudioSubsystem.h"

#define LOCTEXT_NAMESPACE "BwSettings"

void SBwSettingsPanel::BuildControlsPage()
{
    for (const FBwKeyAction& Entry : BwKeyBindingList())
    {
        // Copied out of the list entry because the click handler below keeps it by value and runs
        // long after this loop has ended.
        const FName Action = Entry.Action;
        const bool bWaiting = Action == WaitingAction;
        RowsBox->AddSlot().AutoHeight().Padding(0, 0, 0, 6)
            [SNew(SHorizontalBox) +
             SHorizontalBox::Slot()
                 .FillWidth(1.0f)
                 .VAlign(VAlign_Center)
                 .Padding(0, 0, 8, 0)[SNew(STextBlock)
                                          .Text(Entry.Description)
                                          .AutoWrapText(true)
                                          .Font(FBwMenuStyle::FontAttribute(14.0f, false))
                                          .ColorAndOpacity(FBwMenuStyle::TextColorAttribute())] +
             SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)[SNew(SBox).WidthOverride(160.0f)[MakeLabelButton(
                 bWaiting ? LOCTEXT("PressAKey", "Press a key") : FText::AsCultureInvariant(BwKeyNameFor(Action)),
                 14.0f, FMargin(10.0f, 6.0f, 10.0f, 6.0f), bWaiting, [this, Action] { OnKeyButtonClicked(Action); })]]];
    }
    RowsBox->AddSlot()
        .AutoHeight()
        .HAlign(HAlign_Left)
        .Padding(0, 12, 0,
                 6)[MakeLabelButton(LOCTEXT("ResetKeys", "Put every key back"), 14.0f,
                                    FMargin(14.0f, 6.0f, 14.0f, 6.0f), false, [this] { OnResetKeysClicked(); })];
    RowsBox->AddSlot().AutoHeight()[SNew(STextBlock)
                                        .Text(LOCTEXT("KeysHint", "Click a key, then press the new one. A key another "
                                                                  "command had moves here. Mouse and Esc stay as they "
                                                                  "are."))
                                        .Font(FBwMenuStyle::FontAttribute(12.0f, false))
                                        .ColorAndOpacity(FBwMenuStyle::MutedTextColorAttribute())
                                        .AutoWrapText(true)];
}

void SBwSettingsPanel::OnKeyButtonClicked(const FName Action)
{
    BwPlayInterfaceSound("Interface.Click");
    // A second click on the waiting button cancels the capture, while a click on another button
    // moves the wait there, so at most one action waits at a time.
    WaitingAction = WaitingAction == Action ? NAME_None : Action;
    RebuildSliders();
}

void SBwSettingsPanel::OnResetKeysClicked()
{
    BwPlayInterfaceSound("Interface.Click");
    WaitingAction = NAME_None;
    BwSaveKeyBindings();
    RebuildSliders();
}

FReply SBwSettingsPanel::OnPreviewKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent)
{
    // With no capture running the key is left unhandled here, so it can go on to the focused
    // widget and to OnKeyDown.
    if (WaitingAction.IsNone())
    {
        return FReply::Unhandled();
    }
    const FKey Key = InKeyEvent.GetKey();
    if (Key == EKeys::Escape)
    {
        // Escape ends the capture without touching the binding, and since the key counts as
        // handled it does not also leave the page.
        WaitingAction = NAME_None;
        RebuildSliders();
    }
    else if (BwIsBindableKey(Key))
    {
        // The action is kept in a local because WaitingAction is cleared before the bind. The
        // rebuild comes last, so the buttons are drawn with the wait over and the new key name in
        // place.
        const FName Action = WaitingAction;
        WaitingAction = NAME_None;
        BwBindKey(Action, Key);
        RebuildSliders();
    }
    // While a key button waits, no key reaches the game or closes the screen; a shift key keeps it waiting.
    return FReply::Handled();
}

#undef LOCTEXT_NAMESPACE
