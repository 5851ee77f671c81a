/*
 * Builds the notice once, in Construct: the texts are worked out first, then laid out in a narrow
 * panel with an answer row at the bottom. Whether a server was given decides the question, the
 * first button's label and whether the second button shows. Both buttons come from MakeButton,
 * which ties a click to one of the caller's delegates. The notice does not close itself or send
 * anything; that is left to whoever bound those delegates. Nothing here updates the texts
 * afterwards, so new crash details need a new widget.
 */
#include "Menu/SBwCrashNotice.h"

#include "MenuScreens/BwMenuStyle.h"
#include "Text/Text.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "BwCrashNotice"

void SBwCrashNotice::Construct(const FArguments& InArgs)
{
    // Must be filled before MakeButton runs, as the buttons are handed this member's address. It
    // is a member and not a local so that it outlives Construct.
    ButtonStyle = FBwMenuStyle::GetButtonStyle();
    const bool bServer = !InArgs._Server.IsEmpty();
    // The text starts with its own space because the title puts it straight after its full stop. A
    // count of 3 adds " (3 crashes are waiting; all of them would go.)", while 1 or less adds
    // nothing.
    const FText More = InArgs._WaitingCount >= 2
                           ? FText::Format(LOCTEXT("More", " ({0} crashes are waiting; all of them would go.)"),
                                           FText::AsNumber(InArgs._WaitingCount))
                           : FText::GetEmpty();
    const FText Title = FText::Format(LOCTEXT("Title", "The game closed unexpectedly ({0}).{1}"),
                                      FText::AsDateTime(InArgs._When), More);
    // Stays empty when the crash left no message. The layout below tests for that and drops both
    // the line and its 8 units of padding, so no gap shows between title and question.
    const FText What = InArgs._WhatWentWrong.IsEmpty() ? FText::GetEmpty()
                                                       : FText::Format(LOCTEXT("What", "What went wrong: {0}"),
                                                                       FText::FromString(InArgs._WhatWentWrong));
    const FText Question =
        bServer ? FText::Format(LOCTEXT("Ask", "Send the crash report to {0}? It holds the game's log (which names "
                                               "this PC and the games it joined), a snapshot of the game at the "
                                               "crash and, if a game was on, its balance log (the towers, the waves "
                                               "and this PC's hardware), nothing else."),
                                FText::FromString(InArgs._Server))
                : LOCTEXT("NoServer", "There's no build server to send a report to, so it can only be kept in the "
                                      "game's Saved/Crashes folder.");
    // The first button runs OnDontSend in both cases, so "OK" without a server counts as the same
    // answer as "Don't send". The send button is built either way and its box collapsed when there
    // is no server, which takes it out of the layout.
    ChildSlot[SNew(SBox)
                  .HAlign(HAlign_Center)
                  .VAlign(VAlign_Top)
                  .Padding(FMargin(0.0f, 40.0f, 0.0f, 0.0f))[SNew(SBox).WidthOverride(
                      620.0f)[SNew(SBorder)
                                  .BorderImage(&FBwMenuStyle::GetSolidPanelBrush())
                                  .Padding(FMargin(28.0f, 22.0f))
                                      [SNew(SVerticalBox) +
                                       SVerticalBox::Slot().AutoHeight().Padding(
                                           0, 0, 0, 8)[SNew(STextBlock)
                                                           .Text(Title)
                                                           .Font(FBwMenuStyle::FontAttribute(17.0f, true))
                                                           .ColorAndOpacity(InArgs._AccentColor)
                                                           .AutoWrapText(true)] +
                                       SVerticalBox::Slot().AutoHeight().Padding(0, 0, 0, What.IsEmpty() ? 0.0f : 8.0f)
                                           [SNew(STextBlock)
                                                .Text(What)
                                                .Font(FBwMenuStyle::FontAttribute(14.0f, false))
                                                .ColorAndOpacity(FBwMenuStyle::MutedTextColorAttribute())
                                                .AutoWrapText(true)
                                                .Visibility(What.IsEmpty() ? EVisibility::Collapsed
                                                                           : EVisibility::Visible)] +
                                       SVerticalBox::Slot().AutoHeight().Padding(
                                           0, 0, 0, 16)[SNew(STextBlock)
                                                            .Text(Question)
                                                            .Font(FBwMenuStyle::FontAttribute(14.0f, false))
                                                            .ColorAndOpacity(FBwMenuStyle::TextColorAttribute())
                                                            .AutoWrapText(true)] +
                                       SVerticalBox::Slot().AutoHeight()
                                           [SNew(SHorizontalBox) +
                                            SHorizontalBox::Slot().AutoWidth().Padding(0, 0, 12, 0)[MakeButton(
                                                bServer ? LOCTEXT("DontSend", "Don't send") : LOCTEXT("Ok", "OK"),
                                                InArgs._OnDontSend)] +
                                            SHorizontalBox::Slot().AutoWidth()[SNew(SBox).Visibility(
                                                bServer ? EVisibility::Visible : EVisibility::Collapsed)[MakeButton(
                                                LOCTEXT("Send", "Send report"), InArgs._OnSend)]]]]]]];
}

// The click handler keeps its own copy of Action, so the caller's reference need not last beyond
// this call. The label is fixed when the button is made.
TSharedRef<SWidget> SBwCrashNotice::MakeButton(const FText& Label, const FSimpleDelegate& Action)
{
    return SNew(SButton)
        .ButtonStyle(&ButtonStyle)
        .ContentPadding(FMargin(18.0f, 6.0f))
        .OnClicked_Lambda(
            [Action]
            {
                // A copy runs: the answer closes the notice, and this button with it.
                const FSimpleDelegate Run = Action;
                // With no delegate bound the click does nothing, yet it still counts as handled.
                Run.ExecuteIfBound();
                return FReply::Handled();
            })[SNew(STextBlock).Text(Label).Font(FBwMenuStyle::FontAttribute(15.0f, true))];
}

#undef LOCTEXT_NAMESPACE
