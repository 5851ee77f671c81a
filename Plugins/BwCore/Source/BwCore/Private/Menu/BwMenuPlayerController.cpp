/*
 * Runs the main menu for the local player, from the stored host choices to the closing of its
 * widgets. BeginPlay reads the choices and the rules first, because the title screen receives them
 * as arguments when it is built; LAN browsing and the pending connection message follow, since
 * they report to that screen. From then on, widget callbacks call the controller, and theme
 * changes flow back through the refresh methods. MainMenu stays null when there is no game
 * viewport, so the code that updates it tests it first. EndPlay stops the watchers and removes the
 * delegates before it releases the widgets.
 */
#include "Menu/BwMenuPlayerController.h"

#include "AI/BwPersonaPacks.h"
#include "Online/BwConnectionSubsystem.h"

#include "Application/SlateApplication.h"
#include "BwLog.h"
#include "Config/ConfigCacheIni.h"
#include "Config/GameMapsSettings.h"
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "Hud/BwTopBarTexts.h"
#include "Match/BwGameMode.h"
#include "Match/BwMatchSave.h"
#include "Menu/BwLocalLanAddress.h"
#include "Menu/SBwMainMenu.h"
#include "MenuScreens/BwMenuStyle.h"
#include "MenuScreens/BwViewportWidget.h"
#include "MenuScreens/SBwReportPrompt.h"
#include "Misc/App.h"
#include "Online/BwEpicOnlineSubsystem.h"
#include "Players/BwMutatorList.h"
#include "Profile/BwBestScoreSave.h"
#include "Profile/BwBuildVersion.h"
#include "Profile/BwPlayerNotices.h"
#include "Profile/BwPlayerProfile.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMapList.h"
#include "Theme/BwThemeSubsystem.h"
#include "UObject/Class.h"
#include "WorldActors/Audio/BwAudioSubsystem.h"

#include <algorithm>

#define LOCTEXT_NAMESPACE "BwMainMenu"

namespace BwMenuPlayerControllerPrivate
{
// Upper bound for a custom skill level read from the settings file: a stored 25000 becomes 10000,
// and -5 becomes 0.
constexpr int32 MaxSkillLevel = 10000;
} // namespace BwMenuPlayerControllerPrivate

ABwMenuPlayerController::ABwMenuPlayerController()
{
    bShowMouseCursor = true;
}

ABwMenuPlayerController::~ABwMenuPlayerController() = default;

// A key that isn't in the file leaves its member as it was, so the defaults in the class
// declaration are what a first start offers.
void ABwMenuPlayerController::ReadRememberedChoices()
{
    const FString Section = BwMenuConfigSection;
    GConfig->GetBool(Section, "Endless", bEndless, GGameUserSettingsIni);
    int32 Gold = GoldMode;
    if (GConfig->GetInt(Section, "GoldMode", Gold, GGameUserSettingsIni))
    {
        // The clamp has to come before the narrowing cast: a stored 300 becomes 2, while a bare
        // cast to uint8 would wrap it to 44.
        GoldMode = static_cast<uint8>(std::clamp(Gold, 0, 2));
    }
    GConfig->GetBool(Section, "Pure", bPure, GGameUserSettingsIni);
    GConfig->GetBool(Section, "Sandbox", bSandbox, GGameUserSettingsIni);
    GConfig->GetBool(Section, "Internet", bInternet, GGameUserSettingsIni);
    FString Map;
    if (GConfig->GetString(Section, "Map", Map, GGameUserSettingsIni))
    {
        // MapKey takes the key of the entry found in the map list, not the text from the file.
        MapKey = BwFindMap(FName(*Map))->Key;
    }
}

// Fills the presets and score weights, then settles the chosen difficulty by trying the stored
// name in turn as a listed preset, a high preset, a custom or theme difficulty, and finally
// falling back to Medium. The built-in tables go in first, so the menu has presets even when no
// rules asset can be loaded.
void ABwMenuPlayerController::LoadRulesAndDifficulty()
{
    DifficultyPresets = BwDefaultDifficultyPresets();
    ScoreWeights = BwDefaultDifficultyScoreWeights();
    const UClass* const GameModeClass = UClass::FindClass(FGameMapsSettings::GetGlobalDefaultGameMode());
    // The rules are read from the default object of the project's default game mode, so the menu
    // offers what a hosted game of that mode would use. Another kind of game mode has no Rules
    // member, hence the class check before the typed access.
    if (GameModeClass && GameModeClass->IsChildOf(ABwGameMode::StaticClass()))
    {
        if (const ABwGameMode* const Defaults = GameModeClass->GetDefaultObject<ABwGameMode>())
        {
            // Uses the asset when it is already in memory; otherwise it is loaded here, and the
            // game thread waits for it.
            MenuRules = Defaults->Rules.Get() ? Defaults->Rules.Get() : Defaults->Rules.LoadSynchronous();
        }
    }
    if (MenuRules)
    {
        UBwPlayerProfile::SettleSkillPoints(*MenuRules);
        DifficultyPresets = MenuRules->DifficultyPresets;
        ScoreWeights = MenuRules->DifficultyScoreWeights;
    }
    const FString Section = BwMenuConfigSection;
    // These starting values stand when the file has no such keys, so a first start looks up the
    // preset named Medium.
    FString Name = "Medium";
    FString Values;
    int32 Level = 0;
    GConfig->GetString(Section, "Difficulty", Name, GGameUserSettingsIni);
    GConfig->GetString(Section, "DifficultyValues", Values, GGameUserSettingsIni);
    GConfig->GetInt(Section, "SkillLevel", Level, GGameUserSettingsIni);
    // For a listed preset only the name counts: the numbers come from the current rules, and the
    // stored values and level are ignored. A rebalanced preset therefore reaches players who chose
    // it earlier.
    if (const FBwDifficultyPreset* const Preset = BwFindPresetByName(DifficultyPresets, Name))
    {
        DifficultyName = Preset->Name;
        DifficultyValues = Preset->Difficulty;
        SkillLevel = Preset->SkillPoints;
    }
    else if (const FBwDifficultyPreset* const High = MenuRules ? MenuRules->FindHighPresetByValues(Name) : nullptr)
    {
        // A high preset isn't kept under its own name. It turns into Custom at the preset's level:
        // with 500 skill points, SkillLevel is 500 and the values are those the rules give for
        // 500.
        DifficultyName = "Custom";
        SkillLevel = High->SkillPoints;
        DifficultyValues = MenuRules->GetDifficultyForSkillPoints(High->SkillPoints);
    }
    else if (Name.Equals("Custom", ESearchCase::IgnoreCase) || Name.Equals("ThemeTwist", ESearchCase::IgnoreCase))
    {
        // Only these two names use the stored numbers. Custom keeps its clamped level, while
        // ThemeTwist has level 0 whatever the file says; RefreshThemeTwist replaces its values
        // once a theme is active.
        DifficultyName = Name;
        DifficultyValues = BwParseDifficultyValues(Values);
        SkillLevel = Name.Equals("Custom", ESearchCase::IgnoreCase)
                         ? std::clamp(Level, 0, BwMenuPlayerControllerPrivate::MaxSkillLevel)
                         : 0;
    }
    else
    {
        // Reached by an unknown name, and also by Medium itself when the preset list has no such
        // entry.
        DifficultyName = "Medium";
        DifficultyValues = FBwDifficulty();
        SkillLevel = 0;
    }
}

// Returns 0 without rules or a profile, and raises a negative balance to 0, so the host panel is
// never given a negative number.
int32 ABwMenuPlayerController::GetOwnSkillPoints() const
{
    const UBwPlayerProfile* const Profile = MenuRules ? UBwPlayerProfile::Get() : nullptr;
    return Profile ? std::max(Profile->GetSkillPointsAfterPrestige(*MenuRules), 0) : 0;
}

// The rules are tested first because the profile takes them by reference; without rules the answer
// is no.
bool ABwMenuPlayerController::HasSkillToBuy() const
{
    return MenuRules && UBwPlayerProfile::Get()->CanBuyAnyRank(*MenuRules);
}

void ABwMenuPlayerController::OnQuitClicked()
{
    RequestEngineExit("the player quit from the menu");
}

void ABwMenuPlayerController::BeginPlay()
{
    Super::BeginPlay();
    // Controllers of remote players get no menu, so nothing below is set up for them.
    if (!IsLocalController())
    {
        return;
    }
    // Both calls must come before BuildMainMenu, which copies the members they set into the host
    // panel's arguments.
    ReadRememberedChoices();
    LoadRulesAndDifficulty();
    const FString Section = BwMenuConfigSection;
    FString AIPlayers;
    if (MenuRules && GConfig->GetString(Section, "AIPlayers", AIPlayers, GGameUserSettingsIni))
    {
        TArray<FString> Ids;
        // The last argument drops empty entries, so a doubled or trailing comma adds no blank
        // name.
        AIPlayers.ParseIntoArray(Ids, ",", true);
        UBwPersonaSubsystem* const Personas = UBwPersonaSubsystem::Get(this);
        for (const FString& Id : Ids)
        {
            const FName Name(*Id.TrimStartAndEnd());
            // With the persona subsystem, loaded personas count as known too; without it only the
            // rules' own kinds do.
            const bool bKnown = Personas ? Personas->FindPersonality(*MenuRules, Name) != nullptr
                                         : MenuRules->FindAIPersonality(Name) != nullptr;
            // Unknown and repeated names are dropped and the stored order is kept: with both kinds
            // known, "Ann, Bob ,Ann" gives Ann and Bob.
            if (bKnown && std::find(ChosenAI.begin(), ChosenAI.end(), Name) == ChosenAI.end())
            {
                ChosenAI.push_back(Name);
            }
        }
    }
    FString Mutators;
    if (GConfig->GetString(Section, "Mutators", Mutators, GGameUserSettingsIni))
    {
        ChosenMutators = BwParseMutators(Mutators);
    }
    FBwPlayerSettings::Get().Apply();
    UBwPlayerProfile::Get();
    BwGetBestScore(FString());
    // The switches are read before the title screen is built, so choices they set appear in its
    // host panel.
    ReadMenuSwitches();
    WatchPersonas();
    if (GetViewportClient())
    {
        BuildMainMenu();
    }
    StartLanBrowsing();
    // Has to follow BuildMainMenu: ShowStatus does nothing without a title screen, and the message
    // would be lost after being taken.
    ShowPendingConnectionMessage();
    WatchFollow();
}

void ABwMenuPlayerController::ShowPendingConnectionMessage()
{
    UBwConnectionSubsystem* const Connection = UBwConnectionSubsystem::Get(this);
    const FText Message = Connection ? Connection->TakePendingMessage() : FText::GetEmpty();
    // An empty text must not reach ShowStatus, or it would overwrite the notices BuildMainMenu may
    // just have put on the status line.
    if (Message.IsEmpty())
    {
        return;
    }
    UE_LOG(LogBwCore, Log, "Back at the menu: %s", *Message.ToString());
    ShowStatus(Message, true);
}

// Expects a game viewport, which BeginPlay checks, as the pointer isn't tested here. Call it once
// per controller: it binds delegates that only EndPlay removes.
void ABwMenuPlayerController::BuildMainMenu()
{
    UGameViewportClient* const Viewport = GetViewportClient();
    FString LastJoinAddress;
    GConfig->GetString(BwMenuConfigSection, "LastJoinAddress", LastJoinAddress, GGameUserSettingsIni);
    // Only an address that fits the box comes back (the file is the player's, and may have been edited).
    LastJoinAddress = LastJoinAddress.Left(SBwMainMenu::MaxAddressLength);
    SBwHostPanel::FArguments HostArgs;
    // The callbacks hold the controller weakly, so a widget that outlives it doesn't keep it
    // alive. In the two-way choices the byte 1 means endless, pure or internet, and any other
    // value means the opposite. The LAN address is passed as a function, not as a finished result.
    HostArgs.FindLanAddress(&BwFindLocalLanAddress)
        .bEndless(bEndless)
        .bSandbox(bSandbox)
        .Map(MapKey)
        .RunCode(FText::FromString(RunCode))
        .GoldMode(static_cast<EBwGoldMode>(GoldMode))
        .DifficultyPresets(DifficultyPresets)
        .DifficultyScoreWeights(ScoreWeights)
        .DifficultyName(DifficultyName)
        .DifficultyValues(DifficultyValues)
        .SkillLevel(SkillLevel)
        .MySkillPoints(GetOwnSkillPoints())
        .bPure(bPure)
        .AIOptions(GetOfferedAIKinds())
        .ChosenAI(ChosenAI)
        .ChosenMutators(ChosenMutators)
        .bInternet(bInternet)
        .OnMapChosen(FBwOnNameChosen::CreateUObject(this, &ABwMenuPlayerController::SetMap))
        .OnModeChosen(FBwOnByteChosen::CreateWeakLambda(this, [this](const uint8 Mode) { SetEndless(Mode == 1); }))
        .OnSandboxClicked(FSimpleDelegate::CreateUObject(this, &ABwMenuPlayerController::ChooseSandbox))
        .OnGoldModeChosen(FBwOnByteChosen::CreateUObject(this, &ABwMenuPlayerController::SetGoldMode))
        .OnSkillTreesChosen(FBwOnByteChosen::CreateWeakLambda(this, [this](const uint8 Pure) { SetPure(Pure == 1); }))
        .OnDifficultyChosen(FBwOnDifficultyChosen::CreateUObject(this, &ABwMenuPlayerController::SetDifficulty))
        .OnAITeammateClicked(FBwOnNameChosen::CreateUObject(this, &ABwMenuPlayerController::ToggleAITeammate))
        .OnMutatorClicked(FBwOnNameChosen::CreateUObject(this, &ABwMenuPlayerController::ToggleMutator))
        .OnNetworkChosen(
            FBwOnByteChosen::CreateWeakLambda(this, [this](const uint8 Internet) { SetInternet(Internet == 1); }))
        .OnRunCodeCommitted(FBwOnStringChosen::CreateUObject(this, &ABwMenuPlayerController::ApplyRunCode))
        .OnCopyCode(FSimpleDelegate::CreateUObject(this, &ABwMenuPlayerController::CopyJoinCode))
        .OnViewAISkills(FBwOnNameChosen::CreateUObject(this, &ABwMenuPlayerController::PreviewAITeammate));
    // May be null; the summary and theme of the saved game are then handed over as empty strings.
    const UBwMatchSave* const Save = UBwMatchSave::LoadForContinue();
    SAssignNew(MainMenu, SBwMainMenu)
        .Title(FText::FromString("Brambleward"))
        .LastJoinAddress(FText::FromString(LastJoinAddress))
        .SavedGameSummary(Save ? BwGameSummaryLine(*Save, false) : FString())
        .SavedGameTheme(Save ? Save->Theme : FString())
        .FirstGameText(MakeFirstGameText())
        .DailyLabel(MakeDailyLabel())
        .DailyText(MakeDailyText())
        .DailyStreak(MakeDailyStreakText())
        .Puzzles(MakePuzzleEntries())
        .OnContinue(FSimpleDelegate::CreateUObject(this, &ABwMenuPlayerController::ContinueGame))
        .OnFirstGame(FSimpleDelegate::CreateUObject(this, &ABwMenuPlayerController::PlayFirstGame))
        .OnDailyRun(FSimpleDelegate::CreateUObject(this, &ABwMenuPlayerController::PlayDailyRun))
        .OnPuzzle(FBwOnNameChosen::CreateUObject(this, &ABwMenuPlayerController::PlayPuzzle))
        .HostPanel(HostArgs)
        .OnJoin(FBwOnJoin::CreateUObject(this, &ABwMenuPlayerController::JoinGame))
        .OnCancelJoin(FSimpleDelegate::CreateUObject(this, &ABwMenuPlayerController::CancelJoin))
        .OnHostGame(FSimpleDelegate::CreateUObject(this, &ABwMenuPlayerController::OnHostGameClicked))
        .OnWatchAI(FSimpleDelegate::CreateUObject(this, &ABwMenuPlayerController::OnWatchAIClicked))
        .OnThemePicked(FBwOnThemeChosen::CreateWeakLambda(this,
                                                          [this](const FSoftObjectPath& Theme)
                                                          {
                                                              if (UBwThemeSubsystem* const Themes =
                                                                      UBwThemeSubsystem::Get(this))
                                                              {
                                                                  FSoftObjectPath Path = Theme;
                                                                  Themes->SelectTheme(Path, true);
                                                              }
                                                          }))
        .OnOpenCombos(FSimpleDelegate::CreateUObject(this, &ABwMenuPlayerController::OpenCombos))
        .OnOpenLocker(FSimpleDelegate::CreateUObject(this, &ABwMenuPlayerController::OpenLocker))
        .OnOpenSkills(FSimpleDelegate::CreateUObject(this, &ABwMenuPlayerController::OpenSkills))
        .OnOpenScores(FSimpleDelegate::CreateUObject(this, &ABwMenuPlayerController::OpenScores))
        .OnOpenReports(FSimpleDelegate::CreateUObject(this, &ABwMenuPlayerController::OpenReports))
        .OnOpenSettings(FSimpleDelegate::CreateWeakLambda(this, [this] { OpenSettings(0); }))
        .OnSendReport(FSimpleDelegate::CreateUObject(this, &ABwMenuPlayerController::OpenReportPrompt))
        .OnQuit(FSimpleDelegate::CreateUObject(this, &ABwMenuPlayerController::OnQuitClicked));
    // Z order 0 puts the title screen beneath viewport widgets that are added with a higher order.
    Viewport->AddViewportWidgetContent(MainMenu, 0);
    RefreshSkillMark();
    FInputModeUIOnly Mode;
    // Lets the mouse leave the game window while the menu has the input.
    Mode.SetLockMouseToViewportBehavior(EMouseLockMode::DoNotLock);
    SetInputMode(Mode);
    // FSlateApplication::Get must not be called before Slate is initialized, so the focus is set
    // only when it is.
    if (FSlateApplication::IsInitialized())
    {
        FSlateApplication::Get().SetKeyboardFocus(MainMenu, EFocusCause::SetDirectly);
    }
    if (UBwThemeSubsystem* const Themes = UBwThemeSubsystem::Get(this))
    {
        // A dynamic delegate needs a reflected function, which is why HandleThemeChanged is a
        // UFUNCTION. EndPlay removes the same object and function pair.
        Themes->OnThemeChanged.AddDynamic(this, &ABwMenuPlayerController::HandleThemeChanged);
    }
    if (UBwEpicOnlineSubsystem* const Online = UBwEpicOnlineSubsystem::Get(this))
    {
        // The handle is kept because a lambda can't be removed by naming it; EndPlay needs the
        // handle.
        OnlineStatusHandle = Online->OnStatusChanged.AddWeakLambda(this, [this] { RefreshNetworkLine(); });
    }
    // Runs once by hand, since a theme that is already active won't announce itself again to the
    // new binding.
    RefreshThemeTwist();
    // The list starts with no heard games, because BeginPlay starts LAN browsing only after this
    // method returns.
    MainMenu->BuildGameRows(TArray<FBwHeardGame>(), BwBuildVersion(), TArray<FString>());
    RefreshNetworkLine();
    if (UBwAudioSubsystem* const Audio = UBwAudioSubsystem::Get(this))
    {
        Audio->SetMusic("Music.Menu");
    }
    RefreshThemeList();
    const TArray<FText> Notices = BwTakeMenuNotices();
    if (!Notices.empty())
    {
        TArray<FString> Lines;
        for (const FText& Notice : Notices)
        {
            Lines.push_back(Notice.ToString());
        }
        // The notices share one status text, one per line, as separate calls would each set the
        // same status. Without notices the status is left alone.
        ShowStatus(FText::FromString(FString::Join(Lines, "\n")), true);
    }
    UE_LOG(LogBwCore, Log, "The main menu is up.");
    ShowCrashNotice();
}

// The asset passed in is ignored: both refreshes ask the theme subsystem for its current state.
void ABwMenuPlayerController::HandleThemeChanged(UBwThemeDataAsset*)
{
    RefreshThemeList();
    RefreshThemeTwist();
}

void ABwMenuPlayerController::RefreshThemeList()
{
    UBwThemeSubsystem* const Themes = UBwThemeSubsystem::Get(this);
    if (!MainMenu || !Themes)
    {
        return;
    }
    TArray<FBwThemeOption> Options;
    for (const FSoftObjectPath& Path : Themes->GetAvailableThemes())
    {
        Options.push_back(
            FBwThemeOption{Path, BwGetThemeDisplayName(Path), FText::FromString(Themes->GetThemeLore(Path))});
    }
    // Sorting ignores case, so "amber" comes before "Birch", and themes with equal names keep the
    // subsystem's order.
    std::stable_sort(Options.begin(), Options.end(),
                     [](const FBwThemeOption& A, const FBwThemeOption& B) {
                         return A.DisplayName.ToString().Compare(B.DisplayName.ToString(), ESearchCase::IgnoreCase) < 0;
                     });
    // The path counts only while a theme is really active; otherwise an empty path is passed and
    // no theme is named as the active one.
    const FSoftObjectPath Active = Themes->ActiveTheme ? Themes->ActiveThemePath : FSoftObjectPath();
    MainMenu->SetThemes(Options, Active);
}

// Updates the twist the host panel offers, then keeps the chosen difficulty in step with it. The
// panel is updated even without an active theme, so that an old twist is cleared from it.
void ABwMenuPlayerController::RefreshThemeTwist()
{
    const TOptional<FBwThemeTwist> Twist = GetActiveThemeTwist(MenuRules);
    if (MainMenu)
    {
        MainMenu->SetHostThemeTwist(Twist, Twist ? FText::FromString(BwDifficultyValuesText(Twist->Difficulty))
                                                 : FText::GetEmpty());
    }
    const UBwThemeSubsystem* const Themes = UBwThemeSubsystem::Get(this);
    // Without an active theme the choice stays untouched: a remembered ThemeTwist keeps its stored
    // values, and a pending request keeps waiting.
    if (!Themes || !Themes->ActiveTheme)
    {
        return;
    }
    if (bThemeTwistPending && Twist)
    {
        // The request is used up only when there is a twist to apply, so later theme changes don't
        // force the choice again.
        bThemeTwistPending = false;
        SetDifficulty("ThemeTwist", Twist->Difficulty, 0);
    }
    else if (DifficultyName.Equals("ThemeTwist", ESearchCase::IgnoreCase))
    {
        // A host already on ThemeTwist follows the new theme's numbers. If that theme has no
        // twist, the choice drops to Medium, as the old values belong to a theme that is no longer
        // active.
        if (Twist)
        {
            SetDifficulty("ThemeTwist", Twist->Difficulty, 0);
        }
        else
        {
            // Rules without a Medium preset fall back to the default difficulty values.
            const FBwDifficultyPreset* const Medium = BwFindPresetByName(DifficultyPresets, "Medium");
            SetDifficulty("Medium", Medium ? Medium->Difficulty : FBwDifficulty(), 0);
        }
    }
}

// Does nothing without a title screen, so a text shown before BuildMainMenu or after EndPlay is
// dropped, not kept for later.
void ABwMenuPlayerController::ShowStatus(const FText& Text, const bool bError) const
{
    if (MainMenu)
    {
        MainMenu->SetStatus(Text, bError);
    }
}

// Undoes BeginPlay, but also runs for controllers that returned early there, so widgets and
// subsystems are tested before use.
void ABwMenuPlayerController::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    // The tickers, timers and listeners stop first, while the title screen still exists, so none
    // of them calls into a menu that is half closed. The join ticker in particular isn't owned by
    // the world and wouldn't end with it.
    StopJoinTimeout();
    StopWatchingFollow();
    StopLanList();
    StopWatchingPersonas();
    if (UBwThemeSubsystem* const Themes = UBwThemeSubsystem::Get(this))
    {
        Themes->OnThemeChanged.RemoveDynamic(this, &ABwMenuPlayerController::HandleThemeChanged);
    }
    if (UBwEpicOnlineSubsystem* const Online = UBwEpicOnlineSubsystem::Get(this))
    {
        Online->OnStatusChanged.Remove(OnlineStatusHandle);
    }
    // What lies over the title screen closes before it does, because closing a screen hands the
    // keyboard back to MainMenu.
    CloseScreens();
    CloseMutatorWarning();
    CloseCrashNotice();
    if (ReportPrompt)
    {
        SBwReportPrompt::Close(*ReportPrompt);
    }
    if (UGameViewportClient* const Viewport = GetViewportClient(); Viewport && MainMenu)
    {
        // The viewport holds its own reference to the widget, so resetting MainMenu alone would
        // leave the title screen displayed.
        Viewport->RemoveViewportWidgetContent(MainMenu);
    }
    MainMenu.reset();
    Super::EndPlay(EndPlayReason);
}

#undef LOCTEXT_NAMESPACE
