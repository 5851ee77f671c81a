#pragma once

#include "Containers/Containers.h"
#include "Menu/SBwHostPanel.h"
#include "Styling/SlateColor.h"
#include "Styling/SlateFontInfo.h"
#include "Widgets/DeclarativeSyntax.h"
#include "Widgets/SCompoundWidget.h"

class SEditableTextBox;
class STextBlock;
class SVerticalBox;

// A puzzle the title screen offers.
struct FBwMenuPuzzle
{
    FName Id;
    FText Name;
    FText Line;
    int32 Stars = 0;
};

// A game heard on the home network, as the title screen lists it.
struct FBwHeardGame
{
    FString HostName;
    FString ThemeName;
    FString MapName;
    FString Difficulty;
    FString Address;
    FString Version;
    int32 Wave = 0;
    int32 Players = 1;
    bool bEndless = false;
    bool bWatched = false;
};

DECLARE_DELEGATE_OneParam(FBwOnJoin, const FString&);

// The title screen: one scrolling column at the left edge (the title, the themes, a first game, continuing,
// the daily run, the puzzles, the games on the network and the join box with its status line) over a bar of
// buttons for hosting and the other screens, and the host screen over everything, hidden until "Host a game".
// It decides nothing about games: every button calls a delegate the menu controller binds, and the controller
// feeds it lists and texts. While a join runs, the ways to start a game do nothing. Texts "BwMainMenu".
class SBwMainMenu : public SCompoundWidget
{
public:
    BW_BEGIN_ARGS(SBwMainMenu)
    BW_ARGUMENT(FText, Title)
    BW_ARGUMENT(FText, LastJoinAddress)
    BW_ARGUMENT(FString, SavedGameSummary)
    BW_ARGUMENT(FString, SavedGameTheme)
    BW_ARGUMENT(FText, FirstGameText)
    BW_ARGUMENT(FText, DailyLabel)
    BW_ARGUMENT(FText, DailyText)
    BW_ARGUMENT(FText, DailyStreak)
    BW_ARGUMENT(TArray<FBwMenuPuzzle>, Puzzles)
    BW_ARGUMENT(bool, bSkillPointsToSpend, false)
    BW_EVENT(FSimpleDelegate, OnContinue)
    BW_EVENT(FSimpleDelegate, OnFirstGame)
    BW_EVENT(FSimpleDelegate, OnDailyRun)
    BW_EVENT(FBwOnNameChosen, OnPuzzle)
    BW_EVENT(FBwOnJoin, OnJoin)
    BW_EVENT(FSimpleDelegate, OnCancelJoin)
    BW_EVENT(FSimpleDelegate, OnHostGame)
    BW_EVENT(FSimpleDelegate, OnWatchAI)
    BW_EVENT(FBwOnThemeChosen, OnThemePicked)
    BW_EVENT(FSimpleDelegate, OnOpenScores)
    BW_EVENT(FSimpleDelegate, OnOpenReports)
    BW_EVENT(FSimpleDelegate, OnOpenSkills)
    BW_EVENT(FSimpleDelegate, OnOpenCombos)
    BW_EVENT(FSimpleDelegate, OnOpenLocker)
    BW_EVENT(FSimpleDelegate, OnOpenSettings)
    BW_EVENT(FSimpleDelegate, OnSendReport)
    BW_EVENT(FSimpleDelegate, OnQuit)
    // Given to the host screen as they are.
    BW_ARGUMENT(SBwHostPanel::FArguments, HostPanel)
    BW_END_ARGS()

    void Construct(const FArguments& InArgs);

    void SetThemes(const TArray<FBwThemeOption>& Options, const FSoftObjectPath& Active);
    // Lists the games heard (rebuilt only when what they say changed).
    void BuildGameRows(const TArray<FBwHeardGame>& Games, const FString& BuildVersion,
                       const TArray<FString>& InstalledThemes);
    void SetStatus(const FText& Text, bool bError);
    void SetJoining(bool bInJoining) { bJoining = bInJoining; }
    // The glow on the Skills button: there are skill points that buy a rank.
    void SetSkillPointsToSpend(const bool bToSpend) { bSkillPointsToSpend = bToSpend; }
    bool HasSkillPointsToSpend() const { return bSkillPointsToSpend; }
    bool IsJoining() const { return bJoining; }
    // "Host a game": shows the host screen with its Host game button focused, unless joining.
    void ShowHostPanel();
    void SetHostPanelShown(bool bShown);
    bool IsHostPanelShown() const { return bHostPanelShown; }
    void SetHostSlidersOpen(bool bOpen);
    const TSharedPtr<SBwHostPanel>& GetHostPanel() const { return HostPanel; }
    const TSharedPtr<SEditableTextBox>& GetAddressBox() const { return AddressBox; }
    FText GetStatusText() const;
    // The saved game's line: its summary and theme, or where it continues when another theme is active.
    FText DescribeSavedGame() const;

    // The host screen's forwarders.
    void SetHostDifficulty(const FString& Name, const FBwDifficulty& Values, int32 Level);
    void SetHostAIOptions(const TArray<FBwAIPersonality>& Options);
    void SetHostChosenAI(const TArray<FName>& Ids);
    void SetHostMutators(const TArray<FName>& Ids);
    void SetHostNetwork(uint8 OnlineState, const FText& Status, const FString& JoinCode, bool bInternet);
    void SetHostThemeTwist(const TOptional<FBwThemeTwist>& Twist, const FText& ToolTip);
    void SetHostEndless(bool bValue);
    void SetHostSandbox(bool bValue);
    void SetHostPure(bool bValue);
    void SetHostGoldMode(EBwGoldMode Value);
    void SetHostMap(FName Value);

    bool SupportsKeyboardFocus() const override { return true; }

    // The address box holds at most this many characters.
    static constexpr int32 MaxAddressLength = 255;

private:
    TSharedRef<SWidget> BuildColumn(const FArguments& InArgs);
    TSharedRef<SWidget> BuildBottomBar();
    void SubmitJoin();
    // A description under a section's button.
    static TSharedRef<SWidget> MakeDescription(const TAttribute<FText>& Text);
    // The menu's lettering at a size and its muted colour, both following the active theme.
    static TAttribute<FSlateFontInfo> MenuFont(float Size, bool bBold);
    static TAttribute<FSlateColor> MutedColor();

    FSimpleDelegate OnHostGame;
    FSimpleDelegate OnWatchAI;
    FSimpleDelegate OnFirstGame;
    FSimpleDelegate OnDailyRun;
    FBwOnNameChosen OnPuzzle;
    FBwOnJoin OnJoin;
    FSimpleDelegate OnCancelJoin;
    FSimpleDelegate OnQuit;
    FSimpleDelegate OnOpenSettings;
    FSimpleDelegate OnSendReport;
    FSimpleDelegate OnOpenSkills;
    bool bSkillPointsToSpend = false;
    FSimpleDelegate OnOpenCombos;
    FSimpleDelegate OnOpenLocker;
    FSimpleDelegate OnOpenScores;
    FSimpleDelegate OnOpenReports;
    FBwOnThemeChosen OnThemePicked;
    FSimpleDelegate OnContinue;
    TSharedPtr<SBwHostPanel> HostPanel;
    bool bHostPanelShown = false;
    FString SavedGameSummary;
    FString SavedGameTheme;
    FString ActiveThemeName;
    TSharedPtr<SVerticalBox> ThemeList;
    TSharedPtr<SVerticalBox> LanGameList;
    FString LanSignature;
    bool bLanListBuilt = false;
    TSharedPtr<SEditableTextBox> AddressBox;
    TSharedPtr<STextBlock> StatusText;
    bool bJoining = false;
};

// Gives the keyboard focus back to the host screen's Host game button when the host screen is shown and the
// interface runs (a dialog over it closed); otherwise nothing.
void BwRefocusOpenPanel(const TSharedPtr<SBwMainMenu>& Menu);
