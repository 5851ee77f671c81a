/*
 * Builds the title screen's widgets once and afterwards changes only what has to change. Construct
 * stores the delegates and saved game texts, makes the host panel, then lays out the column and
 * the button bar, so those two builders can rely on the stored members. BuildColumn leaves the
 * theme list and the network game list empty; SetThemes and BuildGameRows fill them later and may
 * be called again. Clicks leave through the stored delegates, and bJoining is read at the moment
 * of a click to hold back the ones that start or join a game. bHostPanelShown goes with the host
 * panel's visibility and disables the column beneath it.
 */
#include "Menu/SBwMainMenu.h"

#include "Application/SlateApplication.h"
#include "MenuScreens/BwMenuControls.h"
#include "MenuScreens/BwMenuStyle.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SBoxPanel.h"
#include "Widgets/Layout/SOverlay.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/Layout/SWrapBox.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "BwMainMenu"

namespace BwMainMenuPrivate
{
const FLinearColor ErrorColour(1.0f, 0.45f, 0.35f, 1.0f);

// A button that does nothing while a join runs (its click still sounds).
FSimpleDelegate UnlessJoining(const SBwMainMenu& Menu, FSimpleDelegate Action)
{
    return FSimpleDelegate::CreateLambda(
        [&Menu, Action = std::move(Action)]
        {
            // Asked on each click, not when the button is built, so SetJoining takes effect
            // without touching a widget.
            if (!Menu.IsJoining())
            {
                Action.ExecuteIfBound();
            }
        });
}
} // namespace BwMainMenuPrivate

TAttribute<FSlateFontInfo> SBwMainMenu::MenuFont(const float Size, const bool bBold)
{
    return FBwMenuStyle::FontAttribute(Size, bBold);
}

TAttribute<FSlateColor> SBwMainMenu::MutedColor()
{
    return FBwMenuStyle::MutedTextColorAttribute();
}

// Takes an attribute, so a caller can hand over a fixed text or one bound to a function, as the
// saved game's line does.
TSharedRef<SWidget> SBwMainMenu::MakeDescription(const TAttribute<FText>& Text)
{
    return SNew(STextBlock).Text(Text).Font(MenuFont(13.0f, false)).ColorAndOpacity(MutedColor()).AutoWrapText(true);
}

void SBwMainMenu::Construct(const FArguments& InArgs)
{
    // The delegates must be stored before BuildColumn runs below, because UnlessJoining copies
    // them into the buttons. Bound later, they would not reach those buttons.
    OnHostGame = InArgs._OnHostGame;
    OnWatchAI = InArgs._OnWatchAI;
    OnFirstGame = InArgs._OnFirstGame;
    OnDailyRun = InArgs._OnDailyRun;
    OnPuzzle = InArgs._OnPuzzle;
    OnJoin = InArgs._OnJoin;
    OnCancelJoin = InArgs._OnCancelJoin;
    OnQuit = InArgs._OnQuit;
    OnOpenSettings = InArgs._OnOpenSettings;
    OnSendReport = InArgs._OnSendReport;
    OnOpenSkills = InArgs._OnOpenSkills;
    bSkillPointsToSpend = InArgs._bSkillPointsToSpend;
    OnOpenCombos = InArgs._OnOpenCombos;
    OnOpenLocker = InArgs._OnOpenLocker;
    OnOpenScores = InArgs._OnOpenScores;
    OnOpenReports = InArgs._OnOpenReports;
    OnThemePicked = InArgs._OnThemePicked;
    OnContinue = InArgs._OnContinue;
    SavedGameSummary = InArgs._SavedGameSummary;
    SavedGameTheme = InArgs._SavedGameTheme;

    // The caller's arguments are copied because InArgs is const and four events are bound here.
    // Hosting and watching thus pass through the menu, which drops them while a join runs; going
    // back and picking a theme are let through even then.
    SBwHostPanel::FArguments HostArgs = InArgs._HostPanel;
    HostArgs
        .OnHost_Lambda(
            [this]
            {
                if (!bJoining)
                {
                    OnHostGame.ExecuteIfBound();
                }
            })
        .OnWatch_Lambda(
            [this]
            {
                if (!bJoining)
                {
                    OnWatchAI.ExecuteIfBound();
                }
            })
        .OnBack_Lambda([this] { SetHostPanelShown(false); })
        .OnThemeChosen_Lambda([this](const FSoftObjectPath& Theme) { OnThemePicked.ExecuteIfBound(Theme); });
    HostPanel = BwMakeWidget<SBwHostPanel>() <<= HostArgs;
    // Matches the initial false of bHostPanelShown. SetHostPanelShown returns early when the flag
    // already has the wanted value, so the two must start out in agreement.
    HostPanel->SetVisibility(EVisibility::Collapsed);

    // The host panel is the later overlay slot and so draws over the column. The column is
    // disabled while the panel shows, which keeps its buttons from being used underneath. Its box
    // is 560 wide with 48 of padding on each side, leaving 464 for the content. The scroll box
    // takes the height that the bar leaves, so the bar stays in view while the column scrolls.
    ChildSlot
        [SNew(SOverlay) +
         SOverlay::Slot().HAlign(HAlign_Left)
             [SNew(SBox)
                  .HAlign(HAlign_Left)
                  .IsEnabled_Lambda([this] { return !bHostPanelShown; })[SNew(SBox).WidthOverride(
                      560.0f)[SNew(SBorder)
                                  .BorderImage(&FBwMenuStyle::GetPanelBrush())
                                  .Padding(FMargin(48.0f, 40.0f))
                                      [SNew(SVerticalBox) +
                                       SVerticalBox::Slot().FillHeight(
                                           1.0f)[SNew(SScrollBox) + SScrollBox::Slot()[BuildColumn(InArgs)]] +
                                       SVerticalBox::Slot().AutoHeight().Padding(0, 12, 0, 0)[BuildBottomBar()]]]]] +
         SOverlay::Slot()[HostPanel]];
}

// Runs once, from Construct. The sections for a first game, continuing, the daily run and the
// puzzles are added or left out here for good: giving them content later would need the column
// built again.
TSharedRef<SWidget> SBwMainMenu::BuildColumn(const FArguments& InArgs)
{
    using namespace BwMainMenuPrivate;
    const TSharedRef<SVerticalBox> Column = SNew(SVerticalBox);
    // Adds a section heading. Above is the gap to the section before it: 0 for the first heading,
    // 32 for the later ones.
    auto Label = [&Column](const FText& Text, const float Above)
    { Column->AddSlot().AutoHeight().Padding(0, Above, 0, 8)[BwMakeMutedText(Text)]; };
    Column->AddSlot().AutoHeight()[SNew(STextBlock)
                                       .Text(InArgs._Title)
                                       .Font(MenuFont(46.0f, true))
                                       .ColorAndOpacity(FBwMenuStyle::AccentColorAttribute())];
    Column->AddSlot().AutoHeight().Padding(0, 4, 0,
                                           36)[SNew(STextBlock)
                                                   .Text(LOCTEXT("Tagline", "Co-op tower defence in any theme"))
                                                   .Font(MenuFont(16.0f, false))
                                                   .ColorAndOpacity(MutedColor())];
    Label(LOCTEXT("ThemeLabel", "THEME"), 0.0f);
    // Stays empty until SetThemes fills it.
    Column->AddSlot().AutoHeight()[SAssignNew(ThemeList, SVerticalBox)];
    if (!InArgs._FirstGameText.IsEmpty())
    {
        Label(LOCTEXT("FirstGameLabel", "NEW HERE?"), 32.0f);
        Column->AddSlot().AutoHeight().HAlign(HAlign_Left)[BwMakeMenuButton(
            LOCTEXT("FirstGame", "Play a first game"), 22, UnlessJoining(*this, OnFirstGame),
            &FBwMenuStyle::GetSelectedButtonStyle(), 18.0f)];
        Column->AddSlot().AutoHeight().Padding(0, 8, 0, 0)[MakeDescription(InArgs._FirstGameText)];
    }
    // Tests the member that Construct has just copied from the arguments. An empty summary means
    // there is no saved game to offer, and the whole section is left out.
    if (!SavedGameSummary.IsEmpty())
    {
        Label(LOCTEXT("ContinueLabel", "CONTINUE"), 32.0f);
        Column->AddSlot().AutoHeight().HAlign(HAlign_Left)[BwMakeMenuButton(
            LOCTEXT("Continue", "Continue"), 22, UnlessJoining(*this, OnContinue), nullptr, 18.0f)];
        // The line is a bound text because the active theme can change while the menu is up. The
        // cache is keyed by ActiveThemeName, the only input of DescribeSavedGame that changes
        // after Construct. The lambda is mutable because it holds the cache by value.
        Column->AddSlot().AutoHeight().Padding(0, 8, 0, 0)[MakeDescription(TAttribute<FText>::CreateLambda(
            [this, Cache = TBwCachedText<FString>()]() mutable
            { return Cache.Get(ActiveThemeName, [this](const FString&) { return DescribeSavedGame(); }); }))];
    }
    if (!InArgs._DailyText.IsEmpty())
    {
        // The label, the text and the streak are shown together or not at all, and DailyText alone
        // decides it.
        Label(InArgs._DailyLabel, 32.0f);
        Column->AddSlot().AutoHeight().HAlign(HAlign_Left)[BwMakeMenuButton(
            LOCTEXT("Daily", "Play today's run"), 22, UnlessJoining(*this, OnDailyRun), nullptr, 18.0f)];
        Column->AddSlot().AutoHeight().Padding(0, 8, 0, 0)[MakeDescription(InArgs._DailyText)];
        Column->AddSlot().AutoHeight().Padding(0, 4, 0, 0)[SNew(STextBlock)
                                                               .Text(InArgs._DailyStreak)
                                                               .Font(MenuFont(13.0f, false))
                                                               .ColorAndOpacity(FBwMenuStyle::AccentColorAttribute())
                                                               .AutoWrapText(true)];
    }
    if (!InArgs._Puzzles.empty())
    {
        // Totals the stars for the heading, with 3 as the most a puzzle can give. Four puzzles
        // with 3, 1, 0 and 2 stars read "6 OF 12 STARS".
        int32 Stars = 0;
        for (const FBwMenuPuzzle& Puzzle : InArgs._Puzzles)
        {
            Stars += Puzzle.Stars;
        }
        Label(FText::Format(LOCTEXT("PuzzlesLabelStars", "PUZZLES  -  {0} OF {1} STARS"), Stars,
                            static_cast<int32>(InArgs._Puzzles.size()) * 3),
              32.0f);
        // Each puzzle: its button and stars on a line, what it asks under them (the column is narrow).
        for (const FBwMenuPuzzle& Puzzle : InArgs._Puzzles)
        {
            // The button sits in a box of fixed width so that the star counts line up below each
            // other whatever the length of the names. The puzzle's Id is copied into the click
            // handler, since the loop's Puzzle belongs to the arguments and may not last as long
            // as the button. One star or more gives the count the accent colour, none the muted
            // one.
            Column->AddSlot().AutoHeight().Padding(
                0, 0, 0,
                2)[SNew(SHorizontalBox) +
                   SHorizontalBox::Slot().AutoWidth()[SNew(SBox).WidthOverride(210.0f)[BwMakeMenuButton(
                       Puzzle.Name, 16,
                       UnlessJoining(*this, FSimpleDelegate::CreateLambda([this, Id = Puzzle.Id]
                                                                          { OnPuzzle.ExecuteIfBound(Id); })),
                       nullptr, 18.0f)]] +
                   SHorizontalBox::Slot()
                       .AutoWidth()
                       .Padding(12, 0, 0, 0)
                       .VAlign(VAlign_Center)
                           [SNew(STextBlock)
                                .Text(FText::Format(LOCTEXT("PuzzleStarsBeside", "{0} / 3 stars"), Puzzle.Stars))
                                .Font(MenuFont(15.0f, true))
                                .ColorAndOpacity(Puzzle.Stars >= 1 ? FBwMenuStyle::AccentColorAttribute()
                                                                   : MutedColor())]];
            Column->AddSlot().AutoHeight().Padding(2, 0, 0, 10)[SNew(STextBlock)
                                                                    .Text(Puzzle.Line)
                                                                    .Font(MenuFont(12.0f, false))
                                                                    .ColorAndOpacity(MutedColor())
                                                                    .AutoWrapText(true)];
        }
    }
    Label(LOCTEXT("JoinLabel", "JOIN"), 32.0f);
    // Filled by BuildGameRows. Until its first call nothing stands here, not even the line saying
    // that no games were found.
    Column->AddSlot().AutoHeight().Padding(0, 0, 0, 8)[SAssignNew(LanGameList, SVerticalBox)];
    Column->AddSlot().AutoHeight()
        [SNew(SHorizontalBox) +
         SHorizontalBox::Slot().FillWidth(1.0f).VAlign(
             VAlign_Center)[SAssignNew(AddressBox, SEditableTextBox)
                                .Text(InArgs._LastJoinAddress)
                                .HintText(LOCTEXT("AddressHint", "Host's address (192.168.1.20) or join code"))
                                .Font(MenuFont(16.0f, false))
                                .MaxTextLength(MaxAddressLength)
                                .OnTextCommitted_Lambda(
                                    [this](const FText&, const ETextCommit::Type Cause)
                                    {
                                        // Slate also commits the text when the box loses the
                                        // focus. Without this test, clicking elsewhere in the menu
                                        // would start a join.
                                        if (Cause == ETextCommit::OnEnter)
                                        {
                                            SubmitJoin();
                                        }
                                    })] +
         SHorizontalBox::Slot().AutoWidth().Padding(10, 0, 0, 0)[BwMakeMenuButton(
             LOCTEXT("Join", "Join"), 18, FSimpleDelegate::CreateLambda([this] { SubmitJoin(); }), nullptr, 18.0f)]];
    // Empty until SetStatus is called, which gives it both its text and its colour.
    Column->AddSlot().AutoHeight().Padding(
        0, 10, 0, 0)[SAssignNew(StatusText, STextBlock).Font(MenuFont(14.0f, false)).AutoWrapText(true)];
    // Not wrapped in UnlessJoining, as this button is of use only while a join runs.
    const TSharedRef<SWidget> Cancel =
        BwMakeMenuButton(LOCTEXT("Cancel", "Cancel"), 16,
                         FSimpleDelegate::CreateLambda([this] { OnCancelJoin.ExecuteIfBound(); }), nullptr, 18.0f);
    // Bound to bJoining, so the button comes and goes with SetJoining alone. Collapsed takes up no
    // room in the column.
    Cancel->SetVisibility(TAttribute<EVisibility>::CreateLambda(
        [this] { return bJoining ? EVisibility::Visible : EVisibility::Collapsed; }));
    Column->AddSlot().AutoHeight().HAlign(HAlign_Left).Padding(0, 8, 0, 0)[Cancel];
    return Column;
}

TSharedRef<SWidget> SBwMainMenu::BuildBottomBar()
{
    // Wraps at the width the bar is given, so buttons that do not fit on one line move to the
    // next.
    const TSharedRef<SWrapBox> Bar = SNew(SWrapBox).UseAllottedSize(true).InnerSlotPadding(FVector2D(10.0, 8.0));
    auto Add = [&Bar](const TSharedRef<SWidget>& Button) { Bar->AddSlot()[Button]; };
    // Captures the delegate by reference, unlike UnlessJoining, so the member is read at the
    // click. Pass it only members of this menu: a temporary would be gone by the time the button
    // is pressed. These buttons do not look at bJoining, so they work during a join too.
    auto Forward = [](const FSimpleDelegate& Action)
    { return FSimpleDelegate::CreateLambda([&Action] { Action.ExecuteIfBound(); }); };
    // Needs no guard here, since ShowHostPanel itself returns while a join runs.
    Add(BwMakeMenuButton(LOCTEXT("Host", "Host a game"), 18, FSimpleDelegate::CreateLambda([this] { ShowHostPanel(); }),
                         &FBwMenuStyle::GetSelectedButtonStyle(), 18.0f));
    Add(BwMakeMenuButton(LOCTEXT("Scores", "Scores"), 18, Forward(OnOpenScores), nullptr, 18.0f));
    Add(BwMakeMenuButton(LOCTEXT("Reports", "Reports"), 18, Forward(OnOpenReports), nullptr, 18.0f));
    // The ring reads the flag through a bound attribute, so SetSkillPointsToSpend need only set
    // it.
    Add(BwWrapWithGlowRing(BwMakeMenuButton(LOCTEXT("Skills", "Skills"), 18, Forward(OnOpenSkills), nullptr, 18.0f),
                           TAttribute<bool>::CreateLambda([this] { return bSkillPointsToSpend; })));
    Add(BwMakeMenuButton(LOCTEXT("Combos", "Combos"), 18, Forward(OnOpenCombos), nullptr, 18.0f));
    Add(BwMakeMenuButton(LOCTEXT("Locker", "Locker"), 18, Forward(OnOpenLocker), nullptr, 18.0f));
    Add(BwMakeMenuButton(LOCTEXT("Settings", "Settings"), 18, Forward(OnOpenSettings), nullptr, 18.0f));
    Add(BwMakeMenuButton(LOCTEXT("Report", "Report"), 18, Forward(OnSendReport), nullptr, 18.0f));
    Add(BwMakeMenuButton(LOCTEXT("Quit", "Quit"), 18, Forward(OnQuit), nullptr, 18.0f));
    return Bar;
}

// Shared by the Join button and Enter in the address box, which is why the check for a running
// join is here and not on the button.
void SBwMainMenu::SubmitJoin()
{
    if (bJoining || !AddressBox)
    {
        return;
    }
    // Spaces at both ends are cut, as pasted addresses often carry them. An empty box still calls
    // OnJoin, with an empty string, so the receiver has to deal with that.
    OnJoin.ExecuteIfBound(AddressBox->GetTextString().TrimStartAndEnd());
}

// Replaces the whole list on each call and passes the same options to the host panel, so both
// places offer the same themes with the same one marked.
void SBwMainMenu::SetThemes(const TArray<FBwThemeOption>& Options, const FSoftObjectPath& Active)
{
    if (HostPanel)
    {
        HostPanel->SetThemes(Options, Active);
    }
    ThemeList->ClearChildren();
    // Cleared first, so that when no option matches Active the name stays empty. DescribeSavedGame
    // then leaves out where the game would continue.
    ActiveThemeName.Empty();
    FText ActiveDescription;
    for (const FBwThemeOption& Option : Options)
    {
        const bool bActive = Option.Theme == Active;
        if (bActive)
        {
            ActiveThemeName = Option.DisplayName.ToString();
            ActiveDescription = Option.Description;
        }
        // The path is copied into the handler because Options belongs to the caller. A click only
        // reports the choice: the highlight moves when SetThemes is called again with the new
        // active theme.
        const TSharedRef<SWidget> Button = BwMakeMenuButton(
            Option.DisplayName, 18,
            FSimpleDelegate::CreateLambda([this, Path = Option.Theme] { OnThemePicked.ExecuteIfBound(Path); }),
            bActive ? &FBwMenuStyle::GetSelectedButtonStyle() : &FBwMenuStyle::GetButtonStyle(), 18.0f);
        if (!Option.Description.IsEmpty())
        {
            Button->SetToolTipText(Option.Description);
        }
        ThemeList->AddSlot().AutoHeight().HAlign(HAlign_Left).Padding(0, 0, 0, 6)[Button];
    }
    // The active theme's description stands once below all the buttons; the others show theirs
    // only as tooltips.
    if (!ActiveDescription.IsEmpty())
    {
        ThemeList->AddSlot().AutoHeight().Padding(2, 0, 0, 6)[MakeDescription(ActiveDescription)];
    }
    if (Options.empty())
    {
        ThemeList->AddSlot().AutoHeight()[SNew(STextBlock)
                                              .Text(LOCTEXT("NoThemes", "No themes found."))
                                              .Font(MenuFont(16.0f, false))
                                              .ColorAndOpacity(BwMainMenuPrivate::ErrorColour)];
    }
}

// Works in two passes: first the texts of all rows are made and joined into a signature, then the
// widgets are built, but only if the signature differs from that of the last build. It can
// therefore be called often, and unchanged rows keep their widgets along with any focus or hover
// on them.
void SBwMainMenu::BuildGameRows(const TArray<FBwHeardGame>& Games, const FString& BuildVersion,
                                const TArray<FString>& InstalledThemes)
{
    struct FRow
    {
        FString Label;
        FString Note;
        FString Address;
        bool bJoinable = true;
    };
    TArray<FRow> Rows;
    FString Signature;
    for (const FBwHeardGame& Game : Games)
    {
        FRow Row;
        Row.Address = Game.Address;
        // Watching is tested before endless, so a watched endless game is listed as watched.
        FString Mode = Game.bWatched   ? FString::Printf("Watching the AI, wave %d", Game.Wave)
                       : Game.bEndless ? FString::Printf("Endless, wave %d", Game.Wave)
                                       : FString::Printf("Quick game, wave %d", Game.Wave);
        if (!Game.MapName.IsEmpty())
        {
            Mode = Game.MapName + ", " + Mode;
        }
        // Medium is taken as the usual difficulty and not mentioned; an empty one is left out as
        // well.
        const FString Difficulty =
            !Game.Difficulty.IsEmpty() && !Game.Difficulty.Equals("Medium", ESearchCase::IgnoreCase)
                ? "  -  " + Game.Difficulty
                : FString();
        // For example, host Ann with theme Space, map Ring, an endless game at wave 7, one player
        // and Hard gives "Ann" on the first line and "Space  -  Ring, Endless, wave 7  -  1 player
        // -  Hard" on the second.
        Row.Label = FString::Printf("%s\n%s  -  %s  -  %d player%s%s", *Game.HostName, *Game.ThemeName, *Mode,
                                    Game.Players, Game.Players == 1 ? "" : "s", *Difficulty);
        // A game of another version stays in the list with its reason, but its button is disabled.
        // The theme is looked at only when the versions match, so a row never shows both notes.
        if (!Game.Version.Equals(BuildVersion, ESearchCase::IgnoreCase))
        {
            Row.bJoinable = false;
            Row.Note = FString::Printf("Another build (theirs %s, yours %s): update from the launcher to join.",
                                       *Game.Version, *BuildVersion);
        }
        else if (!Game.ThemeName.IsEmpty() &&
                 std::none_of(InstalledThemes.begin(), InstalledThemes.end(),
                              [&Game](const FString& Theme)
                              { return Theme.Equals(Game.ThemeName, ESearchCase::IgnoreCase); }))
        {
            // A missing theme is only announced; the row stays joinable.
            Row.Note = FString::Printf("Its theme, %s, downloads when you join.", *Game.ThemeName);
        }
        if (Game.bWatched && Row.bJoinable)
        {
            // Appended, because the note about a missing theme may already be there; the space
            // goes in only then.
            Row.Note +=
                (Row.Note.IsEmpty() ? "" : " ") + FString("You join as a spectator: the AI plays, nobody builds.");
        }
        // Everything a row shows or sends must be part of the signature, or a change to it would
        // not reach the screen. bJoinable needs no entry of its own, since a row that cannot be
        // joined has its own note.
        Signature += Row.Label + Row.Note + Row.Address + "\n";
        Rows.push_back(std::move(Row));
    }
    // The flag is needed for the first call. With no games the signature is empty, just like the
    // initial LanSignature, and without the flag the "No games found" line would never be built.
    if (bLanListBuilt && Signature.Equals(LanSignature, ESearchCase::IgnoreCase))
    {
        return;
    }
    bLanListBuilt = true;
    LanSignature = Signature;
    LanGameList->ClearChildren();
    for (const FRow& Row : Rows)
    {
        // The address is copied into the handler, since Rows ends with this call. The row is
        // guarded by UnlessJoining because it calls OnJoin directly and does not pass through
        // SubmitJoin.
        const TSharedRef<SWidget> Button = BwMakeMenuButton(
            FText::FromString(Row.Label), 14,
            BwMainMenuPrivate::UnlessJoining(*this, FSimpleDelegate::CreateLambda([this, Address = Row.Address]
                                                                                  { OnJoin.ExecuteIfBound(Address); })),
            nullptr, 12.0f);
        Button->SetEnabled(Row.bJoinable);
        // With a note below, the gap shrinks from 6 to 2 so that the note reads as part of its
        // button.
        LanGameList->AddSlot()
            .AutoHeight()
            .HAlign(HAlign_Left)
            .Padding(0, 0, 0, Row.Note.IsEmpty() ? 6.0f : 2.0f)[Button];
        if (!Row.Note.IsEmpty())
        {
            LanGameList->AddSlot().AutoHeight().Padding(
                4, 0, 0, 6)[SNew(STextBlock)
                                .Text(FText::FromString(Row.Note))
                                .Font(MenuFont(12.0f, false))
                                .ColorAndOpacity(Row.bJoinable ? MutedColor()
                                                               : TAttribute<FSlateColor>(
                                                                     FSlateColor(BwMainMenuPrivate::ErrorColour)))
                                .AutoWrapText(true)];
        }
    }
    if (Rows.empty())
    {
        LanGameList->AddSlot().AutoHeight()[MakeDescription(
            LOCTEXT("NoLanGames", "No games found on your network (yet): a hosted game shows up here."))];
    }
}

// Writes to both the column's status line and the host panel, since the panel covers the column
// while it is shown. An error has a fixed colour; other texts take the theme's colour attribute.
void SBwMainMenu::SetStatus(const FText& Text, const bool bError)
{
    if (StatusText)
    {
        StatusText->SetText(Text);
        StatusText->SetColorAndOpacity(bError ? TAttribute<FSlateColor>(FSlateColor(BwMainMenuPrivate::ErrorColour))
                                              : FBwMenuStyle::TextColorAttribute());
    }
    if (HostPanel)
    {
        HostPanel->SetMessage(Text, bError);
    }
}

FText SBwMainMenu::GetStatusText() const
{
    return StatusText ? StatusText->GetText() : FText::GetEmpty();
}

// With summary "Wave 12" played in Space: if Space or no theme is active, the line is "Wave 12  |
// Space"; if Ocean is active, it is "Wave 12  |  continues in Ocean (played in Space)". With no
// saved theme name, the first case gives the summary alone and the second drops the part in
// brackets.
FText SBwMainMenu::DescribeSavedGame() const
{
    const FString& S = SavedGameSummary;
    const FString& P = SavedGameTheme;
    const FString& A = ActiveThemeName;
    if (A.IsEmpty() || A.Equals(P, ESearchCase::IgnoreCase))
    {
        return FText::FromString(P.IsEmpty() ? S : S + "  |  " + P);
    }
    return FText::FromString(P.IsEmpty() ? FString::Printf("%s  |  continues in %s", *S, *A)
                                         : FString::Printf("%s  |  continues in %s (played in %s)", *S, *A, *P));
}

void SBwMainMenu::ShowHostPanel()
{
    if (bJoining || bHostPanelShown)
    {
        return;
    }
    SetHostPanelShown(true);
}

// Used for both opening and closing, and does nothing when the state is already right, so the
// focus does not jump on a repeated call. It does not check for a running join; ShowHostPanel does
// that for opening.
void SBwMainMenu::SetHostPanelShown(const bool bShown)
{
    if (bShown == bHostPanelShown || !HostPanel)
    {
        return;
    }
    bHostPanelShown = bShown;
    if (bShown)
    {
        // Fetched at each opening, before the panel becomes visible, as the machine's address may
        // have changed since the last time.
        HostPanel->RefreshLanAddress();
    }
    HostPanel->SetVisibility(bShown ? EVisibility::Visible : EVisibility::Collapsed);
    // The flag and the visibility are already set here; only the focus needs a running Slate
    // application.
    if (!FSlateApplication::IsInitialized())
    {
        return;
    }
    if (bShown)
    {
        HostPanel->FocusHostButton();
    }
    else
    {
        // The button that had the focus is now in a collapsed panel, so the focus goes to the menu
        // itself, which accepts it through SupportsKeyboardFocus.
        FSlateApplication::Get().SetKeyboardFocus(AsShared(), EFocusCause::SetDirectly);
    }
}

void BwRefocusOpenPanel(const TSharedPtr<SBwMainMenu>& Menu)
{
    // The menu pointer may be null, so a caller can pass it on without checking it first.
    if (Menu && Menu->IsHostPanelShown() && Menu->GetHostPanel() && FSlateApplication::IsInitialized())
    {
        Menu->GetHostPanel()->FocusHostButton();
    }
}

void SBwMainMenu::SetHostSlidersOpen(const bool bOpen)
{
    if (HostPanel)
    {
        HostPanel->SetSlidersOpen(bOpen);
    }
}

// This and the forwarders below use HostPanel directly, so they may be called only after Construct
// has made it. They keep nothing in the menu: the host panel holds these settings.
void SBwMainMenu::SetHostDifficulty(const FString& Name, const FBwDifficulty& Values, const int32 Level)
{
    HostPanel->SetDifficulty(Name, Values, Level);
}

void SBwMainMenu::SetHostAIOptions(const TArray<FBwAIPersonality>& Options)
{
    HostPanel->SetAIOptions(Options);
}

void SBwMainMenu::SetHostChosenAI(const TArray<FName>& Ids)
{
    HostPanel->SetChosenAI(Ids);
}

void SBwMainMenu::SetHostMutators(const TArray<FName>& Ids)
{
    HostPanel->SetChosenMutators(Ids);
}

void SBwMainMenu::SetHostNetwork(const uint8 OnlineState, const FText& Status, const FString& JoinCode,
                                 const bool bInternet)
{
    HostPanel->SetNetwork(OnlineState, Status, JoinCode, bInternet);
}

void SBwMainMenu::SetHostThemeTwist(const TOptional<FBwThemeTwist>& Twist, const FText& ToolTip)
{
    HostPanel->SetThemeTwist(Twist, ToolTip);
}

void SBwMainMenu::SetHostEndless(const bool bValue)
{
    HostPanel->SetEndless(bValue);
}

void SBwMainMenu::SetHostSandbox(const bool bValue)
{
    HostPanel->SetSandbox(bValue);
}

void SBwMainMenu::SetHostPure(const bool bValue)
{
    HostPanel->SetPure(bValue);
}

void SBwMainMenu::SetHostGoldMode(const EBwGoldMode Value)
{
    HostPanel->SetGoldMode(Value);
}

void SBwMainMenu::SetHostMap(const FName Value)
{
    HostPanel->SetMap(Value);
}

#undef LOCTEXT_NAMESPACE
