/*
 * Fills the part of the scores screen that follows the online services. BuildOnlineBox, called
 * once from Construct, lays out the name row and an empty box for the boards, then listens to the
 * services and asks them for the boards. Each status or board change runs RefreshOnlineStatus,
 * which empties that box and fills it again from the services' state. A name typed by the player
 * goes to the services through OnSaveNameClicked and comes back as they hold it.
 */
#include "MenuScreens/BwMenuStyle.h"
#include "MenuScreens/SBwScoresPanel.h"
#include "Online/BwEpicOnlineSubsystem.h"
#include "Online/BwOnlineBoards.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Layout/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"
#include "WorldActors/Audio/BwAudioSubsystem.h"

#define LOCTEXT_NAMESPACE "BwScores"

void SBwScoresPanel::BuildOnlineBox(SVerticalBox& Box)
{
    UBwEpicOnlineSubsystem* const Services = Online.Get();
    // Leaving here keeps NameBox, BoardsBox and both handles unset, which is why the other methods
    // test for them. Services that come on later don't add the section to a screen that is already
    // open.
    if (!Services || Services->Status == EBwOnlineStatus::Off)
    {
        return;
    }
    AddHeader(Box, LOCTEXT("Online", "ONLINE BOARDS"));
    // This adds a note and nothing more: the name row and the boards below are built either way.
    if (!BwCopySendsScores())
    {
        Box.AddSlot().AutoHeight().Padding(0, 0, 0, 8)[SNew(STextBlock)
                                                           .Text(LOCTEXT("ReadOnly", "This copy of the game doesn't "
                                                                                     "send its scores to them: only "
                                                                                     "the one the launcher installed "
                                                                                     "does."))
                                                           .Font(FBwMenuStyle::FontAttribute(12.0f, false))
                                                           .ColorAndOpacity(FBwMenuStyle::MutedTextColorAttribute())];
    }
    Box.AddSlot().AutoHeight().Padding(
        0, 0, 0,
        8)[SNew(SHorizontalBox) +
           SHorizontalBox::Slot()
               .AutoWidth()
               .VAlign(VAlign_Center)
               .Padding(0, 0, 10, 0)[SNew(STextBlock)
                                         .Text(LOCTEXT("NameLabel", "Your name on them"))
                                         .Font(FBwMenuStyle::FontAttribute(12.0f, false))
                                         .ColorAndOpacity(FBwMenuStyle::MutedTextColorAttribute())] +
           SHorizontalBox::Slot().FillWidth(1.0f).Padding(
               0, 0, 10,
               0)[SAssignNew(NameBox, SEditableTextBox)
                      .HintText(LOCTEXT("NameHint", "The name other players see"))
                      .Font(FBwMenuStyle::FontAttribute(14.0f, false))
                      // The box keeps no more than a board name holds; the services clean what it keeps.
                      .MaxTextLength(BwMaxBoardNameBytes)
                      .Text(Services->Status == EBwOnlineStatus::SignedIn ? FText::FromString(Services->GetBoardName())
                                                                          : FText::GetEmpty())
                      .OnTextCommitted_Lambda(
                          [this](const FText&, const ETextCommit::Type How)
                          {
                              // The box also commits its text when it loses the focus. Saving on
                              // Enter alone keeps a click elsewhere from saving a half-typed name,
                              // and a click on the button from saving twice.
                              if (How == ETextCommit::OnEnter)
                              {
                                  OnSaveNameClicked();
                              }
                          })] +
           SHorizontalBox::Slot().AutoWidth().VAlign(
               VAlign_Center)[SNew(SButton)
                                  .ButtonStyle(&ButtonStyle)
                                  .ContentPadding(FMargin(12.0f, 4.0f, 12.0f, 4.0f))
                                  .OnClicked_Lambda(
                                      [this]
                                      {
                                          BwPlayInterfaceSound("Interface.Click");
                                          OnSaveNameClicked();
                                          return FReply::Handled();
                                      })[SNew(STextBlock)
                                             .Text(LOCTEXT("SaveName", "Save name"))
                                             .Font(FBwMenuStyle::FontAttribute(13.0f, true))]]];
    // The box has to exist before the refresh, which returns without it.
    Box.AddSlot().AutoHeight()[SAssignNew(BoardsBox, SVerticalBox)];
    RefreshOnlineStatus();
    // The services may outlive the screen, so their delegates hold a weak pointer and do nothing
    // once the widget is gone. This relies on SNew having put the widget in a shared pointer
    // before Construct runs.
    const TWeakPtr<SWidget> Weak = weak_from_this();
    const auto Refresh = [Weak]
    {
        if (const TSharedPtr<SWidget> Screen = Weak.lock())
        {
            // The pointer is to the base widget, but it was taken from this panel, so the cast
            // fits.
            static_cast<SBwScoresPanel&>(*Screen).RefreshOnlineStatus();
        }
    };
    StatusChangedHandle = Services->OnStatusChanged.AddLambda(Refresh);
    BoardsChangedHandle = Services->OnBoardsChanged.AddLambda(Refresh);
    // Asked for after both delegates are bound, so an answer that comes at once still reaches the
    // screen.
    Services->RequestBoards(false);
}

void SBwScoresPanel::RefreshOnlineStatus()
{
    const UBwEpicOnlineSubsystem* const Services = Online.Get();
    if (!Services || !BoardsBox)
    {
        return;
    }
    // The old rows go first; otherwise each refresh would add another set below them.
    BoardsBox->ClearChildren();
    const bool bSignedIn = Services->Status == EBwOnlineStatus::SignedIn;
    // Puts the name in when the sign-in ends after the screen was opened. A box with text in it is
    // left alone, so a refresh doesn't wipe out what the player is typing. A box emptied by the
    // player gets the name back at the next refresh.
    if (NameBox && NameBox->GetText().IsEmpty() && bSignedIn)
    {
        NameBox->SetText(FText::FromString(Services->GetBoardName()));
    }
    // Until the player is signed in, one line stands in for all the boards: the wait while signing
    // in, or else the services' own status text.
    if (!bSignedIn)
    {
        AddTextRow(*BoardsBox,
                   Services->Status == EBwOnlineStatus::SigningIn ? FString("Signing in...")
                                                                  : Services->StatusText.ToString(),
                   FBwMenuStyle::Get().MutedText);
        return;
    }
    // The reason goes above the boards and doesn't replace them: they are still listed.
    if (Services->bOffBoards)
    {
        AddTextRow(*BoardsBox, "You're off the online boards: " + Services->OffBoardsReason, Accent);
    }
    for (const FBwBoardView& Board : Services->BoardViews)
    {
        MakeBoardRows(*BoardsBox, Accent, Board.Title, Board, Services->bBoardsLoading);
    }
}

void SBwScoresPanel::MakeBoardRows(SVerticalBox& Box, const FLinearColor& InAccent, const FString& Title,
                                   const FBwBoardView& Board, const bool bLoading)
{
    const FLinearColor Muted = FBwMenuStyle::Get().MutedText;
    Box.AddSlot().AutoHeight().Padding(0, 6, 0, 6)[SNew(STextBlock)
                                                       .Text(FText::FromString(Title))
                                                       .Font(FBwMenuStyle::FontAttribute(12.0f, true))
                                                       .ColorAndOpacity(FBwMenuStyle::MutedTextColorAttribute())];
    // The loading flag is shared by all the boards and matters just for one without a result. A
    // board that already has one keeps showing its rows while a new request runs.
    if (!Board.bOk)
    {
        AddTextRow(Box, bLoading ? FString("Loading...") : Board.Message, Muted);
        return;
    }
    // There is no return here, as the player's own row below may still apply.
    if (Board.Rows.empty())
    {
        AddTextRow(Box, "Nobody's on it yet.", Muted);
    }
    for (const FBwBoardRow& Row : Board.Rows)
    {
        AddRow(Box, InAccent, FString::Printf("#%d", Row.Rank), FText::AsNumber(Row.Score).ToString(),
               Row.bYou ? Row.Name + "  (you)" : Row.Name, Row.bYou);
    }
    // Adds the player's own row when their rank lies past the rows listed. With 10 rows, rank 57
    // adds "#57", rank 10 is already in the list, and rank 0 adds nothing. This counts on the rows
    // being the top ranks without gaps.
    if (static_cast<int32>(Board.Rows.size()) < Board.YourRank)
    {
        AddRow(Box, InAccent, FString::Printf("#%d", Board.YourRank), FText::AsNumber(Board.YourScore).ToString(),
               "You", true);
    }
}

void SBwScoresPanel::OnSaveNameClicked()
{
    UBwEpicOnlineSubsystem* const Services = Online.Get();
    if (!Services || !NameBox)
    {
        return;
    }
    Services->SetBoardName(NameBox->GetText().ToString());
    // Reads the name back, so the box shows what the services kept, even where it differs from
    // what was typed.
    NameBox->SetText(FText::FromString(Services->GetBoardName()));
}

#undef LOCTEXT_NAMESPACE
