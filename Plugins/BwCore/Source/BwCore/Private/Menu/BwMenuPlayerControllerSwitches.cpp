/*
 * Lets command-line switches drive the title screen, so a test run needs no input.
 * ReadMenuSwitches first applies the host choices (theme, map, mode, difficulty, gold, run code)
 * at once, then arms delayed actions that open a screen or start a game. What goes through
 * ArmMenuTest shares one timer, so the action armed last is the one that runs; the screenshot, the
 * host window and the sound preview are timed separately. BwMenuSwitchesRead keeps a later menu
 * from repeating the switches, apart from the screenshot.
 */
#include "BwLog.h"
#include "Diagnostics/BwCrashReportSubsystem.h"
#include "Engine/ScreenshotRequest.h"
#include "Engine/World.h"
#include "Menu/BwMenuPlayerController.h"
#include "Menu/SBwMainMenu.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Players/BwMutatorList.h"
#include "Rules/BwGameRules.h"
#include "Theme/BwThemeSubsystem.h"
#include "TimerManager.h"
#include "WorldActors/Audio/BwAudioSubsystem.h"
#include "WorldActors/Audio/BwSoundSources.h"

#include <algorithm>

// Outlives the controller: without it, a run with "BwMenuHost" would host again each time it came
// back to the title screen.
bool BwMenuSwitchesRead = false;

namespace BwMenuSwitchesPrivate
{
// Upper end for "BwMenuSkillLevel=": 25000 becomes 10000, and -5 becomes 0.
constexpr int32 MaxSkillLevel = 10000;
// Seconds from the reading of the switches. The log messages below spell out 2, 4 and 10 s by
// hand, so they have to change along with these.
constexpr float ScreenDelay = 2.0f;
constexpr float StartDelay = 4.0f;
constexpr float LanJoinDelay = 10.0f;
constexpr float PreviewDelay = 3.0f;
// The preview plays once the theme whose sound it is has come in: on a busy machine that can take longer than the
// first wait, and a preview without a theme plays nothing.
void ArmPreviewSound(UWorld& World, const TWeakObjectPtr<ABwMenuPlayerController> Controller, const FString& Slot,
                     const float Delay, const int32 TriesLeft)
{
    constexpr float RetrySeconds = 0.5f;
    // The handle is dropped on return, but the timer still runs: the timer manager holds it.
    // Nothing can cancel it by handle, so the callback checks for itself whether the controller
    // still exists.
    FTimerHandle Handle;
    World.GetTimerManager().SetTimer(
        Handle,
        [Controller, Slot, TriesLeft]
        {
            ABwMenuPlayerController* const Self = Controller.Get();
            UWorld* const SelfWorld = Self ? Self->GetWorld() : nullptr;
            if (!Self || !SelfWorld)
            {
                return;
            }
            // Each wait is a single shot that arms the next one with one try fewer. At 0 tries the
            // sound is requested even without a theme.
            if (!FBwSoundSources::GetActiveTheme() && TriesLeft > 0)
            {
                ArmPreviewSound(*SelfWorld, Controller, Slot, RetrySeconds, TriesLeft - 1);
                return;
            }
            Self->PlayPreviewSound(Slot);
        },
        Delay, false);
}
} // namespace BwMenuSwitchesPrivate

// One hook for all controllers, returned by reference so it can be set from outside. While it is
// set, OpenLevelAddress calls it instead of travelling.
ABwMenuPlayerController::FOpenAddress& ABwMenuPlayerController::OpenAddressHook()
{
    static FOpenAddress Hook;
    return Hook;
}

// Runs the action once after the given seconds, or not at all without a world or if the controller
// has gone by then. Each call replaces the one before: with "BwMenuSettings" and "BwMenuDaily"
// both given, Settings never opens and the daily run starts at 4 s.
void ABwMenuPlayerController::ArmMenuTest(const float Seconds, TFunction<void(ABwMenuPlayerController&)> Action)
{
    UWorld* const World = GetWorld();
    if (!World)
    {
        return;
    }
    TWeakObjectPtr<ABwMenuPlayerController> WeakThis(this);
    World->GetTimerManager().SetTimer(
        MenuTestTimer,
        [WeakThis, Action = std::move(Action)]
        {
            if (ABwMenuPlayerController* const Self = WeakThis.Get())
            {
                Action(*Self);
            }
        },
        Seconds, false);
}

void ABwMenuPlayerController::ReadMenuSwitches()
{
    using namespace BwMenuSwitchesPrivate;
    const FString CommandLine = FCommandLine::Get();
    UWorld* const World = GetWorld();
    double ScreenshotAt = 0.0;
    // Read before the once-only test below, so every menu start takes its screenshot. A time of 0
    // or less arms nothing, because the timer manager sets no timer for such a rate.
    if (World && FParse::Value(CommandLine, "BwScreenshotAt=", ScreenshotAt))
    {
        World->GetTimerManager().SetTimer(ScreenshotTimer, this, &ABwMenuPlayerController::RunMenuScreenshot,
                                          static_cast<float>(ScreenshotAt));
    }
    if (BwMenuSwitchesRead)
    {
        return;
    }
    BwMenuSwitchesRead = true;

    // The host choices a run's switches make hold for that run only: the player's remembered ones stay.
    bApplyingSwitches = true;
    FString Value;
    if (FParse::Value(CommandLine, "BwCrashReports=", Value))
    {
        const UBwCrashReportSubsystem* const CrashReports = UBwCrashReportSubsystem::Get(this);
        UE_LOG(LogBwCore, Log, "MenuTest: %d crash report(s) waiting; answering %s.",
               CrashReports ? static_cast<int32>(CrashReports->Waiting.size()) : 0, *Value);
        // Only "Send", in upper or lower case, passes true; any other value passes false.
        AnswerCrashNotice(Value.Equals("Send", ESearchCase::IgnoreCase));
    }
    double CrashAt = 0.0;
    if (FParse::Value(CommandLine, "BwCrashAt=", CrashAt))
    {
        // The floor of 0.1 s matters for "BwCrashAt=0": a timer with a rate of 0 wouldn't be set
        // at all.
        ArmMenuTest(static_cast<float>(std::max(CrashAt, 0.1)),
                    [](ABwMenuPlayerController& Self) { Self.RunCrashTest(); });
    }
    if (FParse::Value(CommandLine, "BwMenuTheme=", Value))
    {
        UBwThemeSubsystem* const Themes = UBwThemeSubsystem::Get(this);
        TArray<FString> Names;
        bool bFound = false;
        // Without the subsystem the loop runs over an empty array, so Themes is valid wherever the
        // body uses it. The loop goes on after a match, and the names it gathers are listed in the
        // warning if none fits.
        for (FSoftObjectPath Path : Themes ? Themes->GetAvailableThemes() : TArray<FSoftObjectPath>())
        {
            const FString Name = BwGetThemeDisplayName(Path).ToString();
            Names.push_back(Name);
            if (Name.Equals(Value, ESearchCase::IgnoreCase))
            {
                bFound = true;
                UE_LOG(LogBwCore, Log, "MenuTest: picking theme %s (not saved).", *Name);
                Themes->SelectTheme(Path, false);
            }
        }
        if (!bFound)
        {
            UE_LOG(LogBwCore, Warning, "MenuTest: no theme called '%s' (have: %s).", *Value,
                   *FString::Join(Names, ", "));
        }
    }
    FName Map;
    if (FParse::Value(CommandLine, "BwMenuMap=", Map))
    {
        SetMap(Map);
    }
    if (FParse::Value(CommandLine, "BwMenuMode=", Value))
    {
        if (Value.Equals("Sandbox", ESearchCase::IgnoreCase))
        {
            ChooseSandbox();
        }
        else
        {
            // Any value other than Sandbox and Endless, a misspelt one included, switches endless
            // off.
            SetEndless(Value.Equals("Endless", ESearchCase::IgnoreCase));
        }
    }
    if (FParse::Value(CommandLine, "BwMenuDifficulty=", Value))
    {
        // A preset of the given name comes first, then the active theme's twist. The search goes
        // through the rules if there are any, otherwise through the controller's own presets.
        const FBwDifficultyPreset* const Preset =
            MenuRules ? MenuRules->FindDifficultyPreset(Value) : BwFindPresetByName(DifficultyPresets, Value);
        const bool bTwist = Value.Equals("ThemeTwist", ESearchCase::IgnoreCase);
        const TOptional<FBwThemeTwist> Twist =
            bTwist && MenuRules ? GetActiveThemeTwist(MenuRules) : TOptional<FBwThemeTwist>();
        if (Preset)
        {
            SetDifficulty(Preset->Name, Preset->Difficulty, Preset->SkillPoints);
        }
        else if (Twist)
        {
            SetDifficulty("ThemeTwist", Twist->Difficulty, 0);
        }
        else if (bTwist)
        {
            UE_LOG(LogBwCore, Log, "MenuTest: picking the theme's twist once its theme is in.");
            // The twist can't be read yet, so only this flag is set and the difficulty stays as it
            // is for now.
            bThemeTwistPending = true;
        }
        else
        {
            UE_LOG(LogBwCore, Warning, "MenuTest: no difficulty called '%s'.", *Value);
        }
    }
    int32 Level = 0;
    // Comes after "BwMenuDifficulty=", so it wins when both are given.
    if (MenuRules && FParse::Value(CommandLine, "BwMenuSkillLevel=", Level))
    {
        Level = std::clamp(Level, 0, MaxSkillLevel);
        const FBwDifficulty Values = MenuRules->GetDifficultyForSkillPoints(Level);
        // If the values worked out for this level match a preset, its name is used; otherwise the
        // difficulty is called "Custom". The level is passed on as given in both cases.
        const FBwDifficultyPreset* const Preset = BwFindDifficultyPreset(DifficultyPresets, Values);
        SetDifficulty(Preset ? Preset->Name : FString("Custom"), Values, Level);
    }
    if (FParse::Value(CommandLine, "BwMenuGold=", Value))
    {
        // Any value other than the two named here gives mode 0.
        SetGoldMode(Value.Equals("Split", ESearchCase::IgnoreCase)          ? 2
                    : Value.Equals("SharedIncome", ESearchCase::IgnoreCase) ? 1
                                                                            : 0);
    }
    // The false lets the value run past commas and brackets, where FParse would otherwise cut it
    // off. The code is applied after the other host choices, so it acts on top of them.
    if (FParse::Value(CommandLine, "BwMenuRunCode=", Value, false))
    {
        ApplyRunCode(Value);
    }
    // Has to be reached on every path from where it was set: an early return added in between
    // would leave later choices by the player treated as a switch's.
    bApplyingSwitches = false;

    const bool bSliders = FParse::Param(CommandLine, "BwMenuSliders");
    if (World && (bSliders || FParse::Param(CommandLine, "BwMenuHostWindow")))
    {
        TWeakObjectPtr<ABwMenuPlayerController> WeakThis(this);
        // Waits one tick, so the rest of the menu's start comes first. It doesn't use
        // MenuTestTimer, so it can be combined with a delayed action.
        World->GetTimerManager().SetTimerForNextTick(
            [WeakThis, bSliders]
            {
                if (ABwMenuPlayerController* const Self = WeakThis.Get())
                {
                    Self->OpenHostWindowForTest(bSliders);
                }
            });
    }
    FString SettingsPage;
    if (FParse::Value(CommandLine, "BwMenuSettings=", SettingsPage) || FParse::Param(CommandLine, "BwMenuSettings"))
    {
        // The bare switch leaves SettingsPage empty, which gives page 0, as an unknown name does.
        const uint8 Page = SettingsPage.Equals("Controls", ESearchCase::IgnoreCase)   ? 1
                           : SettingsPage.Equals("Advanced", ESearchCase::IgnoreCase) ? 2
                                                                                      : 0;
        UE_LOG(LogBwCore, Log, "MenuTest: opening Settings in 2 s.");
        ArmMenuTest(ScreenDelay, [Page](ABwMenuPlayerController& Self) { Self.OpenSettings(Page); });
    }
    FString PreviewSlot;
    if (World && FParse::Value(CommandLine, "BwMenuPreviewSound=", PreviewSlot))
    {
        // Up to a minute more for the theme to come in.
        constexpr int32 ThemeWaitTries = 120;
        // The last try comes at 3 + 120 x 0.5 = 63 s.
        ArmPreviewSound(*World, TWeakObjectPtr<ABwMenuPlayerController>(this), PreviewSlot, PreviewDelay,
                        ThemeWaitTries);
    }
    FString ScoresSection;
    if (FParse::Value(CommandLine, "BwMenuScores=", ScoresSection) || FParse::Param(CommandLine, "BwMenuScores"))
    {
        UE_LOG(LogBwCore, Log, "MenuTest: opening Scores in 2 s.");
        ArmMenuTest(ScreenDelay, [](ABwMenuPlayerController& Self) { Self.OpenScores(); });
    }
    if (FParse::Value(CommandLine, "BwMenuMutatorWarning=", Value, false))
    {
        // Set now, not in the delayed action, so the log line can already name the mutators that
        // were understood.
        ChosenMutators = BwParseMutators(Value);
        UE_LOG(LogBwCore, Log, "MenuTest: asking about the mutators %s in 2 s.", *BwMutatorNamesText(ChosenMutators));
        ArmMenuTest(ScreenDelay, [](ABwMenuPlayerController& Self) { Self.ShowMutatorWarning(); });
    }

    if (FParse::Param(CommandLine, "BwMenuLocker"))
    {
        UE_LOG(LogBwCore, Log, "MenuTest: opening the Locker in 2 s.");
        ArmMenuTest(ScreenDelay, [](ABwMenuPlayerController& Self) { Self.OpenLocker(); });
    }

    if (FParse::Param(CommandLine, "BwMenuCombos"))
    {
        UE_LOG(LogBwCore, Log, "MenuTest: opening Combos in 2 s.");
        ArmMenuTest(ScreenDelay, [](ABwMenuPlayerController& Self) { Self.OpenCombos(); });
    }

    // "BwReportsTab=" and "BwReportsCurves" are the screen's own: the tab and view it opens on.
    if (FParse::Param(CommandLine, "BwMenuReports"))
    {
        UE_LOG(LogBwCore, Log, "MenuTest: opening Reports in 2 s.");
        ArmMenuTest(ScreenDelay, [](ABwMenuPlayerController& Self) { Self.OpenReports(); });
    }

    // "BwMenuSkills=<node>" is the screen's own: the node it opens on.
    if (FParse::Param(CommandLine, "BwMenuSkills"))
    {
        UE_LOG(LogBwCore, Log, "MenuTest: opening Skills in 2 s.");
        ArmMenuTest(ScreenDelay, [](ABwMenuPlayerController& Self) { Self.OpenSkills(); });
    }

    // The starts: only the first one given is taken.
    FName Puzzle;
    // The order of this chain decides between several starts. A start is armed after the screens
    // above and so replaces any of them still waiting.
    if (FParse::Param(CommandLine, "BwMenuContinue"))
    {
        UE_LOG(LogBwCore, Log, "MenuTest: continuing the saved game in 4 s.");
        ArmMenuTest(StartDelay, [](ABwMenuPlayerController& Self) { Self.ContinueGame(); });
    }
    else if (FParse::Value(CommandLine, "BwMenuReport=", Value, false))
    {
        UE_LOG(LogBwCore, Log, "MenuTest: sending a report in 4 s.");
        // Captured by copy, as Value is a local that is gone by the time the timer fires.
        ArmMenuTest(StartDelay, [Value](ABwMenuPlayerController& Self) { Self.SendTestReport(Value); });
    }
    else if (FParse::Param(CommandLine, "BwMenuDaily"))
    {
        UE_LOG(LogBwCore, Log, "MenuTest: playing the daily run in 4 s (%s; %s).", *MakeDailyText().ToString(),
               *MakeDailyStreakText().ToString());
        ArmMenuTest(StartDelay, [](ABwMenuPlayerController& Self) { Self.PlayDailyRun(); });
    }
    else if (FParse::Value(CommandLine, "BwMenuPuzzle=", Puzzle))
    {
        UE_LOG(LogBwCore, Log, "MenuTest: playing the puzzle %s in 4 s.", *Puzzle.ToString());
        ArmMenuTest(StartDelay, [Puzzle](ABwMenuPlayerController& Self) { Self.PlayPuzzle(Puzzle); });
    }
    else if (FParse::Param(CommandLine, "BwMenuFirstGame"))
    {
        UE_LOG(LogBwCore, Log, "MenuTest: playing a first game in 4 s (offered: %s).",
               MakeFirstGameText().IsEmpty() ? "no" : "yes");
        ArmMenuTest(StartDelay, [](ABwMenuPlayerController& Self) { Self.PlayFirstGame(); });
    }
    else if (FParse::Param(CommandLine, "BwMenuHost"))
    {
        // Looked at only together with "BwMenuHost".
        if (FParse::Param(CommandLine, "BwMenuInternet"))
        {
            bInternet = true;
        }
        UE_LOG(LogBwCore, Log, "MenuTest: hosting in 4 s.");
        ArmMenuTest(StartDelay, [](ABwMenuPlayerController& Self) { Self.HostGame(false); });
    }
    else if (FParse::Value(CommandLine, "BwMenuJoin=", Value))
    {
        // The "=" is part of the search, so "BwMenuJoinLan=" isn't taken for this switch.
        UE_LOG(LogBwCore, Log, "MenuTest: joining %s in 4 s.", *Value);
        ArmMenuTest(StartDelay, [Value](ABwMenuPlayerController& Self) { Self.JoinGame(Value); });
    }
    else if (FParse::Value(CommandLine, "BwMenuJoinLan=", Value) || FParse::Param(CommandLine, "BwMenuJoinLan"))
    {
        // The menu listens from its start (StartLanBrowsing, right after the switches): the join waits for what
        // 10 s of listening heard.
        const FString Port = FParse::Value(CommandLine, "BwMenuJoinLan=", Value) ? Value.TrimStartAndEnd() : FString();
        // The port was read afresh above because Value may still hold another switch's text when
        // "BwMenuJoinLan" is given bare; the port is then empty and any game will do.
        UE_LOG(LogBwCore, Log, "MenuTest: joining the first game found on the network%s within 10 s.",
               Port.IsEmpty() ? "" : *(" on port " + Port));
        // A single try: if nothing suitable has been heard by then, JoinFirstLanGame logs a
        // warning and the menu stays.
        ArmMenuTest(LanJoinDelay, [Port](ABwMenuPlayerController& Self) { Self.JoinFirstLanGame(Port); });
    }
}

void ABwMenuPlayerController::RunMenuScreenshot()
{
    // The true includes the interface in the picture; without it the menu's widgets would be
    // missing.
    FScreenshotRequest::RequestScreenshot(true);
    UE_LOG(LogBwCore, Log, "MenuTest: screenshot requested.");
}

// Finds the sound by its key, ignoring case. An unknown key and a missing audio subsystem end in
// the same warning, so the message alone doesn't tell which it was.
void ABwMenuPlayerController::PlayPreviewSound(const FString& Slot)
{
    const TArray<FBwSwitchableSound>& Sounds = FBwSoundSources::GetSwitchableSounds();
    const auto Found = std::find_if(Sounds.begin(), Sounds.end(),
                                    [&Slot](const FBwSwitchableSound& Sound)
                                    { return Sound.Key.ToString().Equals(Slot, ESearchCase::IgnoreCase); });
    UBwAudioSubsystem* const Audio = BwFindRunningAudioSubsystem();
    if (Found == Sounds.end() || !Audio)
    {
        UE_LOG(LogBwCore, Warning, "MenuTest: no sound %s to play.", *Slot);
        return;
    }
    Audio->PreviewSound(*Found);
}

void ABwMenuPlayerController::OpenHostWindowForTest(const bool bSliders)
{
    if (MainMenu)
    {
        // Set before the panel is shown, so it comes up with the sliders already open or closed.
        MainMenu->SetHostSlidersOpen(bSliders);
        MainMenu->SetHostPanelShown(true);
    }
}
