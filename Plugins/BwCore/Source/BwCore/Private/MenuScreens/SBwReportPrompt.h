#pragma once

#include "Containers/Containers.h"
#include "Delegates/Delegate.h"
#include "Math/Color.h"
#include "Styling/ButtonStyle.h"
#include "Text/String.h"
#include "Text/Text.h"
#include "Types/SlateEnums.h"
#include "UObject/WeakObjectPtr.h"
#include "Widgets/DeclarativeSyntax.h"
#include "Widgets/SCompoundWidget.h"

class SBwReportPrompt;
class SMultiLineEditableTextBox;
class SWidget;
class UGameInstance;
class UGameViewportClient;

DECLARE_DELEGATE_OneParam(FBwOnReportNote, const FString&);

// What a player controller keeps of its report dialog: where it opened it and the open dialog (null when none).
struct FBwReportPromptHost
{
    TWeakObjectPtr<UGameViewportClient> Viewport;
    TWeakObjectPtr<UGameInstance> GameInstance;
    TSharedPtr<SBwReportPrompt> Prompt;
};

// "Send a report": the player's line or two about what went wrong, sent with the game's logs and machine facts to
// the report server, or saved in Saved/Reports when there is none. While it prepares and sends, only its status
// line shows; then Close. Nothing it covers hears a key, press or wheel. Texts "BwReportPrompt".
class SBwReportPrompt : public SCompoundWidget
{
public:
    BW_BEGIN_ARGS(SBwReportPrompt)
    // Where the report goes; empty when there is no report server.
    BW_ARGUMENT(FString, Server)
    // Opened over a running match: a picture of the game goes with it.
    BW_ARGUMENT(bool, bInMatch, false)
    BW_ARGUMENT(FLinearColor, AccentColor, 1.0f, 0.8f, 0.3f, 1.0f)
    BW_EVENT(FBwOnReportNote, OnSend)
    BW_EVENT(FSimpleDelegate, OnClose)
    BW_END_ARGS()

    // Opens the dialog on the viewport at z-order 60 with the keyboard in its note; nothing when the host holds
    // one already, or without a viewport or report subsystem.
    static void Show(const TSharedRef<FBwReportPromptHost>& Host, UGameViewportClient* Viewport,
                     UGameInstance* GameInstance, const FLinearColor& AccentColor, bool bInMatch);
    // Removes an open dialog and gives the keyboard back to the game.
    static void Close(FBwReportPromptHost& Host);

    void Construct(const FArguments& InArgs);

    bool SupportsKeyboardFocus() const override { return true; }
    FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
    FReply OnMouseButtonDown(const FGeometry&, const FPointerEvent&) override { return FReply::Handled(); }
    FReply OnMouseWheel(const FGeometry&, const FPointerEvent&) override { return FReply::Handled(); }

    TSharedPtr<SMultiLineEditableTextBox> NoteBox;
    // Kept as the text it shows, so an unchanged frame makes none.
    FText StatusText;
    bool bBusy = false;
    bool bDone = false;

    static constexpr int32 MaxNoteCharacters = 4000;

private:
    // The host's handlers.
    static void StartReport(const TWeakPtr<FBwReportPromptHost>& WeakHost, const FString& Note);
    static void SetResultText(const TWeakPtr<SBwReportPrompt>& WeakPrompt, const FString& Message);
    static void OnDismissed(const TWeakPtr<FBwReportPromptHost>& WeakHost);

    TSharedRef<SWidget> MakeButton(const FText& Label, TFunction<void()> OnClick, TFunction<bool()> IsShown);
    void OnSendClicked();

    FButtonStyle ButtonStyle;
    FBwOnReportNote OnSend;
    FSimpleDelegate OnClose;
};
