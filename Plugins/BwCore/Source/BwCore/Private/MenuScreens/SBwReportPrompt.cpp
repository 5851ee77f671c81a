/*
 * Puts the report dialog on the viewport and takes it from the player's note to the result text.
 * Show stores the dialog in the host and binds its delegates to StartReport and OnDismissed, which
 * find the host again through a weak pointer. Send sets bBusy, StartReport writes the report to a
 * folder and hands that to SendReport, and the callback sets StatusText and bDone. The buttons
 * read the two flags through lambdas: with neither set Cancel and Send show, with bBusy alone no
 * button does, and with bDone as well only Close is left.
 */
#include "MenuScreens/SBwReportPrompt.h"

#include "Application/SlateApplication.h"
#include "Diagnostics/BwReportSubsystem.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "MenuScreens/BwMenuStyle.h"
#include "Styling/CoreStyle.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SMultiLineEditableTextBox.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "BwReportPrompt"

void SBwReportPrompt::Show(const TSharedRef<FBwReportPromptHost>& Host, UGameViewportClient* const Viewport,
                           UGameInstance* const GameInstance, const FLinearColor& AccentColor, const bool bInMatch)
{
    const UBwReportSubsystem* const Reports = UBwReportSubsystem::Get(GameInstance);
    // Tested before the screenshot and the writes to the host, so a refused call leaves an open
    // dialog and its host as they were.
    if (Host->Prompt || !Viewport || !Reports)
    {
        return;
    }
    if (bInMatch)
    {
        // Asked for before the dialog joins the viewport; the report itself is written only once
        // the player presses the button.
        BwTakeReportScreenshot(Reports);
    }
    // Close takes the dialog off this same viewport, and StartReport finds the report subsystem
    // through this game instance.
    Host->Viewport = Viewport;
    Host->GameInstance = GameInstance;
    // The host owns the dialog and the dialog owns these lambdas. A shared pointer in them would
    // close the circle, and neither would be freed.
    const TWeakPtr<FBwReportPromptHost> WeakHost = Host;
    Host->Prompt =
        SNew(SBwReportPrompt)
            .Server(Reports->GetServer())
            .bInMatch(bInMatch)
            .AccentColor(AccentColor)
            .OnSend(FBwOnReportNote::CreateLambda([WeakHost](const FString& Note) { StartReport(WeakHost, Note); }))
            .OnClose(FSimpleDelegate::CreateLambda([WeakHost] { OnDismissed(WeakHost); }));
    Viewport->AddViewportWidgetContent(Host->Prompt, 60);
    if (FSlateApplication::IsInitialized())
    {
        // SNew has already run Construct, which fills NoteBox, so the player can type at once. The
        // dialog itself takes the keyboard if there is no note box.
        FSlateApplication::Get().SetKeyboardFocus(Host->Prompt->NoteBox ? TSharedPtr<SWidget>(Host->Prompt->NoteBox)
                                                                        : TSharedPtr<SWidget>(Host->Prompt),
                                                  EFocusCause::SetDirectly);
    }
}

// A second call finds no dialog and does nothing, so focus isn't taken again from whatever has it
// by then.
void SBwReportPrompt::Close(FBwReportPromptHost& Host)
{
    if (!Host.Prompt)
    {
        return;
    }
    // The viewport is held weakly and may be gone first; then only the host's reference is
    // dropped.
    if (UGameViewportClient* const Viewport = Host.Viewport.Get())
    {
        Viewport->RemoveViewportWidgetContent(Host.Prompt);
    }
    // Comes after the removal, which needs the pointer. The null also tells Show that it may open
    // a new dialog.
    Host.Prompt.reset();
    if (FSlateApplication::IsInitialized())
    {
        FSlateApplication::Get().SetAllUserFocusToGameViewport();
    }
}

void SBwReportPrompt::Construct(const FArguments& InArgs)
{
    // Copied into a member because MakeButton gives each button a pointer to it, so it has to live
    // as long as they do.
    ButtonStyle = FBwMenuStyle::GetButtonStyle();
    OnSend = InArgs._OnSend;
    OnClose = InArgs._OnClose;
    // An empty server name switches every wording together: with one the text ends "Nothing is
    // sent until you press Send.", without one "Nothing is written until you press Save." {0}
    // takes ResultWord and {1} ActionWord, in both versions of the text.
    const bool bServer = !InArgs._Server.IsEmpty();
    const FText ActionWord = bServer ? LOCTEXT("SendWord", "Send") : LOCTEXT("SaveWord", "Save");
    const FText ResultWord = bServer ? LOCTEXT("SentWord", "sent") : LOCTEXT("WrittenWord", "written");
    const FText Where = bServer ? FText::Format(LOCTEXT("Where", "It goes to {0}."), FText::FromString(InArgs._Server))
                                : LOCTEXT("NoServer", "There's no build server to send it to, so Save keeps it in "
                                                      "the game's Saved/Reports folder.");
    const FText Holds =
        InArgs._bInMatch
            ? FText::Format(LOCTEXT("HoldsGame", "It holds your words, a picture of the game (without the HUD), the "
                                                 "game's log (which names this PC and the games it joined), the last "
                                                 "game's balance log (towers, waves, frame times), this PC's hardware "
                                                 "and settings, and the launcher's log. Nothing is {0} until you "
                                                 "press {1}."),
                            ResultWord, ActionWord)
            : FText::Format(LOCTEXT("HoldsMenu", "It holds your words, the game's log (which names this PC and the "
                                                 "games it joined), the last game's balance log (towers, waves, frame "
                                                 "times), this PC's hardware and settings, and the launcher's log. "
                                                 "Nothing is {0} until you press {1}."),
                            ResultWord, ActionWord);
    const FLinearColor Accent = InArgs._AccentColor;
    ChildSlot[SNew(SBorder)
                  .BorderImage(FCoreStyle::Get().GetBrush("WhiteBrush"))
                  .BorderBackgroundColor(FLinearColor(0.0f, 0.0f, 0.0f, 0.5f))
                  .HAlign(HAlign_Center)
                  .VAlign(VAlign_Top)
                  .Padding(FMargin(0.0f, 60.0f, 0.0f, 0.0f))[SNew(SBox).WidthOverride(
                      640.0f)[SNew(SBorder)
                                  .BorderImage(&FBwMenuStyle::GetSolidPanelBrush())
                                  .Padding(FMargin(28.0f, 22.0f))
                                      [SNew(SVerticalBox) +
                                       SVerticalBox::Slot().AutoHeight().Padding(
                                           0, 0, 0, 8)[SNew(STextBlock)
                                                           .Text(LOCTEXT("Title", "Send a report"))
                                                           .Font(FBwMenuStyle::FontAttribute(17.0f, true))
                                                           .ColorAndOpacity(Accent)] +
                                       SVerticalBox::Slot().AutoHeight().Padding(
                                           0, 0, 0, 10)[SNew(STextBlock)
                                                            .Text(LOCTEXT("Ask", "What happened? Lag, a bug, something "
                                                                                 "that looked wrong: a line or two "
                                                                                 "helps."))
                                                            .Font(FBwMenuStyle::FontAttribute(14.0f, false))
                                                            .ColorAndOpacity(FBwMenuStyle::TextColorAttribute())
                                                            .AutoWrapText(true)] +
                                       SVerticalBox::Slot().AutoHeight().Padding(0, 0, 0, 10)[SNew(SBox).HeightOverride(
                                           120.0f)[SAssignNew(NoteBox, SMultiLineEditableTextBox)
                                                       .Font(FBwMenuStyle::FontAttribute(14.0f, false))
                                                       .HintText(LOCTEXT("Hint", "It lagged on wave 40 with lots of "
                                                                                 "Beacons..."))
                                                       .AutoWrapText(true)
                                                       .MaxTextLength(MaxNoteCharacters)
                                                       .IsReadOnly_Lambda([this] { return bBusy; })]] +
                                       SVerticalBox::Slot().AutoHeight().Padding(0, 0, 0, 16)
                                           [SNew(STextBlock)
                                                .Text(FText::Format(LOCTEXT("HoldsWhere", "{0} {1}"), Holds, Where))
                                                .Font(FBwMenuStyle::FontAttribute(12.0f, false))
                                                .ColorAndOpacity(FBwMenuStyle::MutedTextColorAttribute())
                                                .AutoWrapText(true)] +
                                       SVerticalBox::Slot().AutoHeight().Padding(
                                           0, 0, 0, 12)[SNew(STextBlock)
                                                            .Text_Lambda([this] { return StatusText; })
                                                            .Font(FBwMenuStyle::FontAttribute(14.0f, false))
                                                            .ColorAndOpacity(Accent)
                                                            .AutoWrapText(true)
                                                            .Visibility_Lambda(
                                                                [this] {
                                                                    // Collapsed, not Hidden, so the status line takes no
                                                                    // height before there is a message.
                                                                    return StatusText.IsEmpty() ? EVisibility::Collapsed
                                                                                                : EVisibility::Visible;
                                                                })] +
                                       SVerticalBox::Slot().AutoHeight()
                                           [SNew(SHorizontalBox) +
                                            SHorizontalBox::Slot().AutoWidth().Padding(0, 0, 12, 0)[MakeButton(
                                                LOCTEXT("Cancel", "Cancel"), [this] { OnClose.ExecuteIfBound(); },
                                                [this] { return !bBusy; })] +
                                            SHorizontalBox::Slot().AutoWidth()[MakeButton(
                                                ActionWord, [this] { OnSendClicked(); }, [this] { return !bBusy; })] +
                                            SHorizontalBox::Slot().AutoWidth()[MakeButton(
                                                LOCTEXT("Close", "Close"), [this] { OnClose.ExecuteIfBound(); },
                                                [this] { return bDone; })]]]]]];
}

// The visibility sits on a box round the button and asks IsShown each time Slate reads it, so a
// change of bBusy or bDone swaps the buttons without rebuilding the dialog. The lambdas passed in
// capture the dialog itself, which works because the buttons are its children and go with it.
TSharedRef<SWidget> SBwReportPrompt::MakeButton(const FText& Label, TFunction<void()> OnClick,
                                                TFunction<bool()> IsShown)
{
    return SNew(SBox).Visibility_Lambda(
        [IsShown] {
            return IsShown() ? EVisibility::Visible : EVisibility::Collapsed;
        })[SNew(SButton)
               .ButtonStyle(&ButtonStyle)
               .ContentPadding(FMargin(18.0f, 6.0f))
               .OnClicked_Lambda(
                   [OnClick]
                   {
                       // A copy runs: closing removes the dialog, and this button with it.
                       const TFunction<void()> Run = OnClick;
                       Run();
                       return FReply::Handled();
                   })[SNew(STextBlock).Text(Label).Font(FBwMenuStyle::FontAttribute(15.0f, true))]];
}

void SBwReportPrompt::OnSendClicked()
{
    if (bBusy)
    {
        return;
    }
    // Set before the delegate runs: a second click then stops at the test above, Cancel and Send
    // disappear and the note becomes read-only, so one dialog sends one report.
    bBusy = true;
    const FString Note = NoteBox ? NoteBox->GetTextString() : FString();
    // A copy runs, so a handler that closes the dialog doesn't destroy the delegate it was called
    // through.
    const FBwOnReportNote Send = OnSend;
    Send.ExecuteIfBound(Note);
}

// Escape dismisses the dialog before sending (bBusy false) and after the result (both flags true),
// but not in between. Every key that gets here is reported as handled, Escape in the busy phase
// included, so none goes on to what lies behind.
FReply SBwReportPrompt::OnKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent)
{
    if (InKeyEvent.GetKey() == EKeys::Escape && !(bBusy && !bDone))
    {
        // Copied because dismissing resets the host's pointer, which can destroy this dialog and
        // its OnClose while the call is still running.
        const FSimpleDelegate Dismiss = OnClose;
        Dismiss.ExecuteIfBound();
    }
    return FReply::Handled();
}

void SBwReportPrompt::StartReport(const TWeakPtr<FBwReportPromptHost>& WeakHost, const FString& Note)
{
    const TSharedPtr<FBwReportPromptHost> Host = WeakHost.lock();
    // Both the host and its game instance are weak here, so each may have gone since the dialog
    // opened; either way there is no subsystem and the report isn't started.
    UBwReportSubsystem* const Reports = Host ? UBwReportSubsystem::Get(Host->GameInstance.Get()) : nullptr;
    if (!Reports || !Host->Prompt)
    {
        return;
    }
    // A shared pointer of its own keeps the dialog alive to the end of this method, whatever the
    // calls below do to the host.
    const TSharedPtr<SBwReportPrompt> Prompt = Host->Prompt;
    Prompt->StatusText = FText::FromString("Preparing the report...");
    Prompt->bBusy = true;
    const FString Folder = Reports->WriteReport(Note);
    // Weak, because the result can arrive after the dialog has been closed; SetResultText then
    // does nothing. The success flag is left unnamed since Message is shown for either outcome.
    const TWeakPtr<SBwReportPrompt> WeakPrompt = Prompt;
    Reports->SendReport(Folder, [WeakPrompt](bool, const FString& Message) { SetResultText(WeakPrompt, Message); });
}

void SBwReportPrompt::SetResultText(const TWeakPtr<SBwReportPrompt>& WeakPrompt, const FString& Message)
{
    if (const TSharedPtr<SBwReportPrompt> Prompt = WeakPrompt.lock())
    {
        // bBusy stays true on purpose of the button rules: it keeps Cancel and Send hidden and the
        // note read-only, while bDone brings up Close and lets Escape work again.
        Prompt->bBusy = true;
        Prompt->bDone = true;
        Prompt->StatusText = FText::FromString(Message);
    }
}

// Reached from Cancel, Close and Escape alike. The locked pointer keeps the host alive while Close
// clears its dialog.
void SBwReportPrompt::OnDismissed(const TWeakPtr<FBwReportPromptHost>& WeakHost)
{
    if (const TSharedPtr<FBwReportPromptHost> Host = WeakHost.lock())
    {
        Close(*Host);
    }
}

#undef LOCTEXT_NAMESPACE
