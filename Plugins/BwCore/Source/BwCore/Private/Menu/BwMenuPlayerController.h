#pragma once

#include "Containers/Containers.h"
#include "Containers/Ticker.h"
#include "Delegates/DelegateHandle.h"
#include "Engine/TimerHandle.h"
#include "GameFramework/PlayerController.h"
#include "Profile/BwDuels.h"
#include "Rules/BwAITypes.h"
#include "Rules/BwDifficulty.h"
#include "Theme/BwThemeTwist.h"
#include "UObject/SoftObjectPtr.h"

#include "BwMenuPlayerController.generated.h"

class SBwMainMenu;
struct FBwViewportWidget;
struct FBwCombosOverlay;
struct FBwReportPromptHost;
struct FBwReportsHost;
class UBwMatchSave;
struct FBwMenuPuzzle;
class SWidget;
class UBwGameRules;
class UBwThemeDataAsset;
class UWorld;

// The menu switches other than the screenshot are read once per process: a return to the menu map repeats none.
extern bool BwMenuSwitchesRead;

// The spine of the main menu on the menu map: for the local player it restores the host screen's remembered
// choices ("BwCore.Menu"), loads the rules the menu offers choices from, reads the menu switches of automated
// runs, builds the title screen with every callback bound to itself, puts it on the game viewport and takes the
// interface's input; it records every host choice, hosts (a listen server on the chosen map) and joins, and at
// the end of play closes what it opened. Without a game viewport (-nullrhi) there is no title screen: the
// switches still drive it.
UCLASS(Config = Game)
class ABwMenuPlayerController : public APlayerController
{
    GENERATED_BODY()
public:
    ABwMenuPlayerController();
    ~ABwMenuPlayerController() override;

    void BeginPlay() override;
    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;

    // ---- Start-up (BwMenuPlayerController.cpp)
    void LoadRulesAndDifficulty();
    void RefreshThemeList();
    void RefreshThemeTwist();
    int32 GetOwnSkillPoints() const;
    // Whether the player's free points buy the next rank of some skill: the title screen's Skills mark.
    bool HasSkillToBuy() const;
    void OnQuitClicked();

    // ---- The host choices (BwMenuPlayerControllerChoices.cpp)
    void SetMap(FName Key);
    void SetEndless(bool bValue);
    void ChooseSandbox();
    void SetPure(bool bValue);
    void SetGoldMode(uint8 Value);
    void SetDifficulty(const FString& Name, const FBwDifficulty& Values, int32 Level);
    void ToggleAITeammate(FName Id);
    void ToggleMutator(FName Id);
    void SetInternet(bool bValue);
    void RefreshNetworkLine();
    TOptional<FBwThemeTwist> GetActiveThemeTwist(const UBwGameRules* Rules) const;

    // ---- Hosting (BwMenuPlayerControllerHost.cpp)
    void OnHostGameClicked();
    void OnWatchAIClicked();
    void ShowMutatorWarning();
    void CloseMutatorWarning();
    void HostGame(bool bWatch);
    TSoftObjectPtr<UWorld> GetLevelForMap(FName Key) const;
    // The address that hosting opens: the level's package, "?" and the options.
    FString BuildHostAddress(bool bWatch, bool bInternetGame) const;
    // The game goes over the internet: chosen, and signed in.
    bool IsHostingOverInternet() const;

    // ---- The quick starts (BwMenuPlayerControllerStarts.cpp)
    void ContinueGame();
    void PlayFirstGame();
    void PlayDailyRun();
    void PlayPuzzle(FName PuzzleId);
    // The title screen's texts and puzzles, made as it is built.
    FText MakeFirstGameText() const;
    FText MakeDailyLabel() const;
    FText MakeDailyText() const;
    FText MakeDailyStreakText() const;
    TArray<FBwMenuPuzzle> MakePuzzleEntries() const;
    // Today's daily-run day (BwDailyToday) unless a test holds the date.
    static TFunction<int32()>& TodayHook();
    static int32 GetToday();
    // Opens the level's package with the options (none: the package alone), through OpenAddressHook when a
    // test holds it.
    void OpenLevelAddress(const FString& Package, const FString& Options);

    // ---- Run and duel codes (BwMenuPlayerControllerCodes.cpp)
    // Sets the host choices, the seed and the duel's ghost from a pasted code (empty: clears the code), and says
    // on the status line what was set or why not.
    void ApplyRunCode(const FString& Code);
    void ShowRunCodeMessage(const FText& Text, bool bError) const;

    // ---- Joining (BwMenuPlayerControllerJoin.cpp)
    void JoinGame(const FString& Input);
    void CancelJoin();
    void CopyJoinCode();
    bool TickJoinTimeout(float DeltaTime);
    void EndJoin(const FText& Message, const FString& Outcome);
    void StopJoinTimeout();
    // The join watch's clock (high-resolution seconds) unless a test holds it.
    static TFunction<double()>& ClockHook();
    static double GetNowSeconds();

    // The join watch looks every JoinCheckInterval; a join not connected after JoinTimeoutSeconds is given up, from
    // JoinSlowSeconds the wording says it's slow, and an attempt seen ended for JoinEndedConfirmSeconds is over.
    static constexpr float JoinCheckInterval = 0.5f;
    static constexpr double JoinTimeoutSeconds = 30.0;
    static constexpr double JoinSlowSeconds = 10.0;
    static constexpr double JoinEndedConfirmSeconds = 1.5;

    // ---- The menu screens over the title screen (BwMenuPlayerControllerScreens.cpp)
    // The settings screen on the page (0 Settings, 1 Controls, 2 Advanced).
    void OpenSettings(uint8 StartPage);
    void OpenScores();
    void OpenLocker();
    // The skills screen, editing the profile's ranks with the menu's rules.
    void OpenSkills();
    // The skills screen as a read-only preview of the ranks an AI kind joins with at the chosen difficulty.
    void PreviewAITeammate(FName Personality);
    // The title screen's glow on Skills: the profile's free points buy a rank of the menu's rules.
    void RefreshSkillMark() const;

    // ---- The reports screen (BwMenuPlayerControllerReports.cpp)
    void OpenReports();
    void CloseReports();
    // The accent the screens are drawn in: the active theme's, or the default's without one.
    FLinearColor GetScreenAccent() const;
    void CloseScreens();
    // The holder in the member, made on first use; closing its screen gives the keyboard back to the title screen.
    FBwViewportWidget& GetScreenHolder(TSharedPtr<FBwViewportWidget>& Member);
    void RefocusMainMenu() const;

    // ---- The combos screen (BwMenuPlayerControllerCombos.cpp)
    // The combos screen over the title screen, with the menu's rules and no placing.
    void OpenCombos();
    TSharedPtr<FBwCombosOverlay> CombosOverlay;

    // ---- The crash notice (BwMenuPlayerControllerCrash.cpp)
    // Offers the crashes of earlier runs that wait to be reported; nothing when none wait or one is open.
    void ShowCrashNotice();
    // Closes the notice (when open) and sends the waiting crash reports, or declines them (also when there is
    // no report server to send them to).
    void AnswerCrashNotice(bool bSend);
    void CloseCrashNotice();
    // Ends the process through the engine's fatal path, so the next start finds a crash to report.
    void RunCrashTest();

    // ---- The report prompt (BwMenuPlayerControllerCrash.cpp)
    // "Send a report" over the title screen (the Report button).
    void OpenReportPrompt();
    // Writes a report folder with the note and sends it, saying how that went in the log.
    void SendTestReport(const FString& Note);

    // ---- Automated runs (BwMenuPlayerControllerSwitches.cpp)
    void ReadMenuSwitches();
    void RunMenuScreenshot();
    // Plays the switchable sound of that key as the settings screen's preview does.
    void PlayPreviewSound(const FString& Slot);
    void OpenHostWindowForTest(bool bSliders);

    // Where hosting and joining open their address; the engine's travel unless a test holds it.
    using FOpenAddress = TFunction<void(ABwMenuPlayerController&, const FString& Address, bool bJoin)>;
    static FOpenAddress& OpenAddressHook();
    // The level the map key "Valley" is hosted on (DefaultGame.ini).
    UPROPERTY(EditAnywhere, Config) TSoftObjectPtr<UWorld> HostMap;

    // The choices (their defaults make a fresh menu offer an endless game).
    FName MapKey = FName("Valley");
    FString RunCode;
    int32 RunSeed = 0;
    // A friend's run to duel, from a pasted duel code; no ghost (wave 0) without one.
    FBwDuelGhost RunGhost;
    UPROPERTY(Transient) TObjectPtr<UBwGameRules> MenuRules;
    bool bPure = false;
    TArray<FName> ChosenAI;
    TArray<FName> ChosenMutators;
    bool bEndless = true;
    bool bSandbox = false;
    bool bInternet = false;
    uint8 GoldMode = 0;
    FString DifficultyName = "Medium";
    FBwDifficulty DifficultyValues;
    int32 SkillLevel = 0;
    TArray<FBwDifficultyPreset> DifficultyPresets;
    FBwDifficulty ScoreWeights;
    bool bThemeTwistPending = false;
    // The player has been told that the internet game they chose would be on the home network (reset when the
    // choice or the sign-in changes).
    bool bHomeNetworkNoticeShown = false;

    TSharedPtr<SBwMainMenu> MainMenu;
    // The holders of the screens, made on first use and kept for the controller's life.
    TSharedPtr<FBwViewportWidget> SettingsHolder;
    TSharedPtr<FBwViewportWidget> ScoresHolder;
    TSharedPtr<FBwViewportWidget> LockerHolder;
    TSharedPtr<FBwViewportWidget> SkillsPanel;
    // The reports screen's holder, which also keeps its calculation while it is closed.
    TSharedPtr<FBwReportsHost> ReportsHolder;
    TSharedPtr<SWidget> MutatorWarning;
    // The open crash notice; null while none is shown.
    TSharedPtr<SWidget> CrashNotice;
    // The report dialog this controller opened, made on first use.
    TSharedPtr<FBwReportPromptHost> ReportPrompt;

    // The join under way.
    FTSTicker::FDelegateHandle JoinTicker;
    double JoinStartSeconds = 0.0;
    double JoinEndedSeenAt = 0.0;
    int32 LastShownSecond = -1;
    FString JoinAddress;

    // Shows why the last join, game or trip ended, when something said (BwMenuPlayerController.cpp).
    void ShowPendingConnectionMessage();

    // ---- Following the host into its new game (BwMenuPlayerControllerFollow.cpp)
    // While a follow runs, the menu says so and shows how it ended.
    void WatchFollow();
    void StopWatchingFollow();
    void HandleFollowEnded(const FText& Message);
    FDelegateHandle FollowEndedHandle;

    // ---- The games on the home network (BwMenuPlayerControllerLan.cpp)
    // Opens the LAN listener and refreshes the menu's rows of games every second.
    void StartLanBrowsing();
    void StopLanList();
    void RefreshLanGames();
    // -BwMenuJoinLan[=port]: joins the first game heard (on that port, when one is given).
    void JoinFirstLanGame(const FString& Port);
    FTimerHandle LanRefreshTimer;

    FTimerHandle MenuTestTimer;
    FTimerHandle ScreenshotTimer;

    // ---- AI kinds offered (BwMenuPlayerControllerPersonas.cpp)
    // The rules' AI kinds followed by the loaded personas.
    TArray<FBwAIPersonality> GetOfferedAIKinds() const;
    // Listens for persona packs that may have changed while the menu lives, and stops.
    void WatchPersonas();
    void StopWatchingPersonas();
    // Offers the kinds again and drops chosen ones that are gone.
    void HandlePersonasChanged();
    // Hands the host screen the kinds on offer (nothing before the title screen and the rules are in).
    void RefreshHostAIOptions();
    FDelegateHandle PersonasChangedHandle;

private:
    // The choices read back from "BwCore.Menu".
    void ReadRememberedChoices();
    void BuildMainMenu();
    void ShowStatus(const FText& Text, bool bError) const;
    // A host choice is written to "BwCore.Menu" unless the switches of this run set it.
    void Remember(const FString& Key, const FString& Value) const;
    void RememberBool(const FString& Key, bool bValue) const;
    void RememberInt(const FString& Key, int32 Value) const;
    // The delayed action of the menu switches (a later one replaces an earlier one).
    void ArmMenuTest(float Seconds, TFunction<void(ABwMenuPlayerController&)> Action);

    UFUNCTION() void HandleThemeChanged(UBwThemeDataAsset* Theme);

    // Set while the switches of an automated run apply their choices: they hold for this run only.
    bool bApplyingSwitches = false;
    FDelegateHandle OnlineStatusHandle;
};

// The saved game in one line, its parts joined by "  |  ": map, mode and wave; the difficulty (", pure"); the
// score (not in a sandbox); the players; and, with bWithTheme, the theme when it has one.
FString BwGameSummaryLine(const UBwMatchSave& Save, bool bWithTheme);

// The section of the per-user game settings that keeps the host's choices and the last join address.
inline constexpr const char* BwMenuConfigSection = "BwCore.Menu";
