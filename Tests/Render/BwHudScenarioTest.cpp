#include "Application/SlateApplication.h"
#include "BwHudScenarioGameMode.h"
#include "Config/ConfigCacheIni.h"
#include "Diagnostics/BwReportFolder.h"
#include "Diagnostics/BwReportSubsystem.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Engine/ScreenshotRequest.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "GameFramework/HUD.h"
#include "Hud/BwCardLine.h"
#include "Hud/BwHUD.h"
#include "LaunchEngineLoop.h"
#include "LogCapture.h"
#include "Match/BwGameMode.h"
#include "Match/BwMatchSave.h"
#include "Match/BwRecordHooksSetup.h"
#include "Match/BwTakeOutPlanner.h"
#include "MenuScreens/BwMatchScreenOpeners.h"
#include "MenuScreens/BwViewportWidget.h"
#include "MenuScreens/SBwCardSearch.h"
#include "MenuScreens/SBwCombosPanel.h"
#include "MenuScreens/SBwReportPrompt.h"
#include "MenuScreens/SBwTowerBookPanel.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Players/BwGameState.h"
#include "Players/BwKeyBindings.h"
#include "Players/BwMatchScreens.h"
#include "Players/BwPlacementSubsystem.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwComboKeys.h"
#include "Profile/BwPlayerProfile.h"
#include "Profile/BwPlayerSettings.h"
#include "Renderer.h"
#include "Rules/BwCosmetics.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "TestFolder.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"
#include "UObject/WeakObjectPtr.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace BwHudScenarioTest
{
// A windowed match of L_Meadow under SDL's offscreen video, played by mouse and key events pushed onto SDL's queue
// as a person's would arrive: they reach the game through the window, the viewport and the controller's input.
class HudScenarioTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        SavedCommandLine = FCommandLine::Get();
        // A saved folder of its own: the settings the tower window saves stay in it.
        FCommandLine::Set(SavedCommandLine +
                          FString::Printf(" -ResX=1280 -ResY=720 -saveddir=\"%s\"", *(Folder / "Saved")));
        FBwPlayerSettings::Unload();
        FApp::SetUseFixedTimeStep(true);
        FApp::SetFixedDeltaTime(1.0 / 30.0);
        EngineLoop.Init();
        FString Error;
        Renderer = BwCreateRenderer(Error);
        ASSERT_NE(Renderer, nullptr) << *Error;
        EngineLoop.SetRenderer(Renderer.get());
        ASSERT_TRUE(EngineLoop.OpenStartMap(
            "/Game/Maps/L_Meadow?game=/Script/BwTestRender.BwHudScenarioGameMode" + MapOptions(), Error))
            << *Error;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // BW_HUD_SHOTS keeps the pictures of the run in that folder.
        if (const char* const Keep = std::getenv("BW_HUD_SHOTS"))
        {
            ShotFolder = Keep;
            IFileManager::Get().MakeDirectory(ShotFolder, true);
        }
        else
        {
            ShotFolder = Folder.Get();
        }
    }
    // Travel options the match opens with, after the map's own.
    virtual FString MapOptions() const { return FString(); }
    void TearDown() override
    {
        EngineLoop.SetRenderer(nullptr);
        Renderer.reset();
        EngineLoop.Exit();
        // Nothing of the match may keep the engine: the next match in this process makes one of the same name.
        EXPECT_EQ(FindObject<UEngine>(GetTransientPackage(), "GameEngine"), nullptr);
        FApp::SetUseFixedTimeStep(false);
        FScreenshotRequest::Reset();
        ClearEngineExitRequest();
        FCommandLine::Set(SavedCommandLine);
        FBwPlayerSettings::Unload();
        BwMatchScreenHooks() = ScreenHooksBefore;
    }

    void Frames(const int32 Count)
    {
        for (int32 Frame = 0; Frame < Count; ++Frame)
        {
            EngineLoop.Tick();
        }
    }
    ABwPlayerController* Controller() const
    {
        return GEngine && GEngine->GameViewport
                   ? Cast<ABwPlayerController>(GEngine->GameViewport->GetPlayerController())
                   : nullptr;
    }
    ABwHUD* Hud() const { return Controller() ? Controller()->GetHUD<ABwHUD>() : nullptr; }
    ABwGameState* State() const { return BwGetGameState(Controller() ? Controller()->GetWorld() : nullptr); }

    static void Push(const SDL_Event& Event) { SDL_PushEvent(const_cast<SDL_Event*>(&Event)); }
    void MoveTo(const FVector2D& Point)
    {
        SDL_Event Event;
        std::memset(&Event, 0, sizeof(Event));
        Event.type = SDL_MOUSEMOTION;
        Event.motion.x = static_cast<int32>(Point.X);
        Event.motion.y = static_cast<int32>(Point.Y);
        Event.motion.xrel = 1;
        Push(Event);
        Frames(2);
    }
    void Button(const Uint32 Type, const FVector2D& Point, const Uint8 Which = SDL_BUTTON_LEFT)
    {
        SDL_Event Event;
        std::memset(&Event, 0, sizeof(Event));
        Event.type = Type;
        Event.button.button = Which;
        Event.button.clicks = 1;
        Event.button.x = static_cast<int32>(Point.X);
        Event.button.y = static_cast<int32>(Point.Y);
        Push(Event);
    }
    void Click(const FVector2D& Point, const Uint8 Which = SDL_BUTTON_LEFT)
    {
        MoveTo(Point);
        Button(SDL_MOUSEBUTTONDOWN, Point, Which);
        Frames(1);
        Button(SDL_MOUSEBUTTONUP, Point, Which);
        Frames(2);
    }
    void KeyEvent(const Uint32 Type, const SDL_Keycode Code)
    {
        SDL_Event Event;
        std::memset(&Event, 0, sizeof(Event));
        Event.type = Type;
        Event.key.keysym.sym = Code;
        Push(Event);
        Frames(1);
    }
    void Key(const SDL_Keycode Code)
    {
        SDL_Event Event;
        std::memset(&Event, 0, sizeof(Event));
        Event.type = SDL_KEYDOWN;
        Event.key.keysym.sym = Code;
        Push(Event);
        Frames(1);
        Event.type = SDL_KEYUP;
        Push(Event);
        Frames(2);
    }
    // The centre of the click area a button of that label registered in the last frame.
    TOptional<FVector2D> FindButton(const FString& Label) const
    {
        for (const FBwClickArea& Area : Hud()->ClickAreas)
        {
            if (Area.Label.Equals(Label, ESearchCase::CaseSensitive))
            {
                return (Area.Box.Min + Area.Box.Max) * 0.5;
            }
        }
        return {};
    }
    // The centre of the click area of that action and argument in the last frame, when it may be used.
    TOptional<FVector2D> FindArea(const EBwHudAction Action, const int32 Arg) const
    {
        for (const FBwClickArea& Area : Hud()->ClickAreas)
        {
            if (Area.Action == static_cast<uint8>(Action) && Area.Arg == Arg && Area.bEnabled)
            {
                return (Area.Box.Min + Area.Box.Max) * 0.5;
            }
        }
        return {};
    }
    // A screen point whose ground can take the tower kind, searched from the middle of the screen outwards.
    TOptional<FVector2D> FindBuildSpot(const int32 TowerIndex) const
    {
        ABwPlayerController* const Player = Controller();
        const UWorld* const World = Player->GetWorld();
        const UBwPlacementSubsystem* const Placement = World->GetSubsystem<UBwPlacementSubsystem>();
        const UBwGameRules* const Rules = State()->Rules;
        const FBwTowerSpec& Spec = Rules->Towers[TowerIndex]->Spec;
        for (int32 Ring = 0; Ring < 12; ++Ring)
        {
            for (int32 Step = 0; Step < 16; ++Step)
            {
                const double Angle = 2.0 * UE_DOUBLE_PI * Step / 16.0;
                const FVector2D Point(640.0 + Ring * 40.0 * std::cos(Angle), 330.0 + Ring * 25.0 * std::sin(Angle));
                FVector Origin;
                FVector Direction;
                if (!Player->DeprojectScreenPositionToWorld(static_cast<float>(Point.X), static_cast<float>(Point.Y),
                                                            Origin, Direction) ||
                    Direction.Z > -1e-3)
                {
                    continue;
                }
                const FVector Ground =
                    Origin + Direction * ((Player->GetPawn()->GetActorLocation().Z - Origin.Z) / Direction.Z);
                const FBwPlacementCheck Check = Placement->CheckPlacement(Rules, Spec, Ground, nullptr);
                if (Check.Result == EBwPlacement::Ok && Check.bReachesPath)
                {
                    return Point;
                }
            }
        }
        return {};
    }
    void PlayAMerge();
    void PlayTheCardSearchAndCombos();
    void PlayATakeOut();
    void PlayAPhotoShot();
    void Shot(const FString& Name)
    {
        FScreenshotRequest::RequestScreenshot(FPaths::Combine(ShotFolder, Name + ".png"), true, false);
        Frames(1);
    }

    FEngineLoop EngineLoop;
    TUniquePtr<IRenderer> Renderer;
    FString SavedCommandLine;
    // The screens' openers as they stood before this test installed any: a test that installs them mid-match leaves
    // them for the next test in this program, whose start gate would then open the tower book over its match.
    const FBwMatchScreenHooks ScreenHooksBefore = BwMatchScreenHooks();
    FTestFolder Folder{"HudScenario"};
    FString ShotFolder;
};

// A merge set up by the Merge key and a click on the partner: the preview shows what the host then makes.
void HudScenarioTest::PlayAMerge()
{
    // Two Beacons and two of the player's towers between them, on the ground under four screen points (the Beacons
    // closer than a beam's reach).
    ABwPlayerController* const Player = Controller();
    ABwGameMode* const GameMode = BwGetGameMode(Player->GetWorld());
    ASSERT_NE(GameMode, nullptr);
    const auto GroundAt = [Player](const FVector2D& Point)
    {
        FVector Origin;
        FVector Direction;
        Player->DeprojectScreenPositionToWorld(static_cast<float>(Point.X), static_cast<float>(Point.Y), Origin,
                                               Direction);
        return Origin + Direction * ((Player->GetPawn()->GetActorLocation().Z - Origin.Z) / Direction.Z);
    };
    const auto Spawn = [&](const FBwTowerSpec& Spec, const FVector2D& Point, ABwPlayerState* Owner)
    {
        FVector Where = GroundAt(Point);
        Where.Z = 0.0;
        return GameMode->SpawnTower(Spec, nullptr, Where, Owner, 1, -1, -1, false);
    };
    ABwPlayerState* const Me = BwGetPlayerState(Player);
    // The shipped kinds, with their models, so the pointer finds them as a person's would.
    const auto Kind = [this](const char* Name) -> FBwTowerSpec
    {
        for (const auto& Definition : State()->Rules->Towers)
        {
            if (Definition && Definition->Spec.DisplayName.ToString() == Name)
            {
                return Definition->Spec;
            }
        }
        ADD_FAILURE() << Name;
        return FBwTowerSpec();
    };
    const FBwTowerSpec Beacon = Kind("Beacon");
    const ABwTowerBase* const West = Spawn(Beacon, FVector2D(580.0, 330.0), nullptr);
    const ABwTowerBase* const East = Spawn(Beacon, FVector2D(700.0, 330.0), nullptr);
    ASSERT_TRUE(West && East);
    const TWeakObjectPtr<ABwTowerBase> Leader = Spawn(Kind("Marksman"), FVector2D(612.0, 330.0), Me);
    const TWeakObjectPtr<ABwTowerBase> Feeder = Spawn(Kind("Frost"), FVector2D(668.0, 330.0), Me);
    ASSERT_TRUE(Leader.IsValid() && Feeder.IsValid());
    Frames(3);
    const auto OnScreen = [Player](const ABwTowerBase& Tower)
    {
        FVector2D Point;
        Player->ProjectWorldLocationToScreen(Tower.GetActorLocation() + FVector(0.0, 0.0, 20.0), Point);
        return Point;
    };

    // Either would make a combo this new profile has never made: both wear the banner.
    EXPECT_EQ(Player->GetNewComboTowers().size(), 2u);
    // Select the leader, press the Merge key, point at the partner: the preview shows; a click merges.
    Shot("18-before-merge");
    Click(OnScreen(*Leader));
    ASSERT_EQ(Player->SelectedTower.Get(), Leader.Get()) << *Player->Message;
    Key(SDLK_m);
    ASSERT_EQ(Player->MergeSourceTower.Get(), Leader.Get())
        << *Player->Message << " " << *West->GetActorLocation().ToString() << " "
        << *East->GetActorLocation().ToString() << " " << *Leader->GetActorLocation().ToString();
    Shot("19-merge-begun");
    MoveTo(OnScreen(*Feeder) + FVector2D(1.0, 0.0));
    MoveTo(OnScreen(*Feeder));
    Frames(15);
    // The merge takes the wheel over the whole screen, but the pointer still finds the partner.
    ASSERT_EQ(Player->HoveredTower.Get(), Feeder.Get());
    ASSERT_TRUE(Player->MergePreviewSpec.has_value()) << *Player->MergeRefusal;
    const FString Previewed = Player->MergePreviewSpec->DisplayName.ToString();
    const int32 Generation = Player->MergePreviewSpec->Generation;
    Shot("20-merge-preview");
    Click(OnScreen(*Feeder));
    Frames(10);
    EXPECT_FALSE(Leader.IsValid() && Feeder.IsValid()) << "the merge took both towers";
    const TArray<ABwTowerBase*> Towers = UBwTowerRegistry::GetTowers(Player);
    const auto Merged = std::find_if(Towers.begin(), Towers.end(),
                                     [](const ABwTowerBase* Tower) { return Tower->Spec.Generation > 0; });
    ASSERT_NE(Merged, Towers.end());
    EXPECT_EQ((*Merged)->Spec.DisplayName.ToString(), Previewed) << "the preview's spec is the merged tower's";
    EXPECT_EQ((*Merged)->Spec.Generation, Generation);
    EXPECT_FALSE(Player->MergeSourceTower.IsValid());
}

TEST_F(HudScenarioTest, FromAnEmptyBoardToASoldTowerAndAMergeByMouseAndKeys)
{
    Frames(10);
    ASSERT_NE(Controller(), nullptr);
    ASSERT_NE(Hud(), nullptr);
    ASSERT_NE(State(), nullptr);
    Shot("01-start-gate");

    // The start gate waits for this player: "Go" lets the match start.
    const TOptional<FVector2D> Go = FindButton("Go");
    ASSERT_TRUE(Go) << "the start gate offers no Go button";
    Click(*Go);
    Frames(5);
    const ABwPlayerState* const Player = BwGetPlayerState(Controller());
    ASSERT_NE(Player, nullptr);
    EXPECT_TRUE(Player->bReadyToStart || (State()->PromptHolds & 64) == 0);

    // The first tower of the bar by its key, then to a good spot: the ghost shows the verdict.
    const TArray<int32> Bar = State()->GetTowersOnBar();
    ASSERT_FALSE(Bar.empty());
    Key(SDLK_1);
    EXPECT_EQ(Controller()->BuildTowerIndex, Bar.front());
    const TOptional<FVector2D> Spot = FindBuildSpot(Bar.front());
    ASSERT_TRUE(Spot) << "no buildable spot on screen";
    MoveTo(*Spot);
    Frames(2);
    ASSERT_TRUE(Controller()->PointerSpot);
    EXPECT_EQ(Controller()->PointerSpot->Result, EBwPlacement::Ok);
    Shot("02-tower-in-hand");

    // A click builds it.
    const size_t Before = UBwTowerRegistry::GetTowers(Controller()).size();
    Click(*Spot);
    Frames(10);
    const TArray<ABwTowerBase*> Towers = UBwTowerRegistry::GetTowers(Controller());
    ASSERT_EQ(Towers.size(), Before + 1) << "the click built nothing";
    const TWeakObjectPtr<ABwTowerBase> Built = Towers.back();

    // Escape puts the tower away; a click on the tower selects it.
    Key(SDLK_ESCAPE);
    EXPECT_EQ(Controller()->BuildTowerIndex, -1);
    FVector2D OnTower;
    ASSERT_TRUE(
        Controller()->ProjectWorldLocationToScreen(Built->GetActorLocation() + FVector(0.0, 0.0, 20.0), OnTower));
    Click(OnTower);
    Frames(2);
    EXPECT_EQ(Controller()->SelectedTower.Get(), Built);
    Shot("03-tower-selected");

    // The tower window's controls: its targeting list, its view list and its first way up.
    const TOptional<FVector2D> Target = FindButton("Target: First");
    ASSERT_TRUE(Target) << "the tower window shows no targeting button";
    Click(*Target);
    EXPECT_TRUE(Hud()->bTargetingListOpen);
    const TOptional<FVector2D> Strongest = FindButton("Strongest");
    ASSERT_TRUE(Strongest) << "the targeting list shows no Strongest";
    Shot("04-targeting-list");
    Click(*Strongest);
    Frames(3);
    EXPECT_EQ(Built->TargetingMode, EBwTargetingMode::Strongest);
    EXPECT_FALSE(Hud()->bTargetingListOpen);

    const TOptional<FVector2D> View = FindButton("View: Graph");
    ASSERT_TRUE(View) << "the tower window shows no view button";
    Click(*View);
    EXPECT_EQ(Hud()->ChoicePopupKind, 1);
    const TOptional<FVector2D> Details = FindButton("Details");
    ASSERT_TRUE(Details) << "the view list shows no Details";
    Click(*Details);
    EXPECT_EQ(Hud()->ChoicePopupKind, 0);
    EXPECT_FALSE(Hud()->bGraphView);
    EXPECT_EQ(FBwPlayerSettings::Get().TowerView, 1);
    Shot("05-tower-details");

    const int32 Tier = Built->Tier;
    const TOptional<FVector2D> Up = FindArea(EBwHudAction::PickTowerWay, 0);
    ASSERT_TRUE(Up) << "the tower window offers no way up";
    Click(*Up);
    Frames(5);
    EXPECT_EQ(Built->Tier, Tier + 1);
    Shot("06-tower-upgraded");

    // The Sell key sells it.
    Key(SDLK_DELETE);
    Frames(10);
    EXPECT_FALSE(Built.IsValid());
    EXPECT_EQ(UBwTowerRegistry::GetTowers(Controller()).size(), Before);
    Shot("07-tower-sold");

    // The options window: the rest of the HUD takes no clicks under it, Close shuts it.
    const TOptional<FVector2D> Options = FindButton("Options");
    ASSERT_TRUE(Options) << "the match buttons show no Options";
    Click(*Options);
    EXPECT_TRUE(Controller()->bOptionsOpen);
    EXPECT_FALSE(FindButton("Start wave now")) << "a button under the options window still takes clicks";
    const TOptional<FVector2D> Close = FindButton("Close");
    ASSERT_TRUE(Close) << "the options window shows no Close";
    EXPECT_TRUE(FindButton("Leave"));
    EXPECT_TRUE(FindButton("Restart")) << "the host's window offers no restart";
    Shot("08-options");
    Click(*Close);
    EXPECT_FALSE(Controller()->bOptionsOpen);
    EXPECT_TRUE(FindButton("Start wave now"));

    // Its Settings button opens the settings screen over the match in the options window's place. The screens'
    // openers as the game's start-up installs them (this program starts no modules, and no interface: the screen's
    // keys are the settings screen's own tests).
    BwInstallMatchScreenHooks();
    Click(*FindButton("Options"));
    const TOptional<FVector2D> Settings = FindButton("Settings");
    ASSERT_TRUE(Settings) << "the options window shows no Settings";
    Click(*Settings);
    Frames(2);
    ASSERT_TRUE(Controller()->SettingsHolder && Controller()->SettingsHolder->IsOpen());
    EXPECT_FALSE(Controller()->bOptionsOpen);
    Controller()->CloseScreens();
    EXPECT_FALSE(Controller()->SettingsHolder->IsOpen());
    // Its Skills button opens the skills screen over the running match, as a view of the player's fixed ranks.
    Click(*FindButton("Options"));
    const TOptional<FVector2D> Skills = FindButton("Skills");
    ASSERT_TRUE(Skills) << "the options window shows no Skills";
    Click(*Skills);
    Frames(2);
    ASSERT_TRUE(Controller()->SkillsPanel && Controller()->SkillsPanel->IsOpen());
    EXPECT_TRUE(Controller()->bSkillsScreenOpen);
    EXPECT_FALSE(Controller()->bOptionsOpen);
    Controller()->CloseScreens();
    EXPECT_FALSE(Controller()->SkillsPanel->IsOpen());
    EXPECT_FALSE(Controller()->bSkillsScreenOpen);
    // Its Towers button opens the tower book over the match.
    Click(*FindButton("Options"));
    const TOptional<FVector2D> BookButton = FindButton("Towers");
    ASSERT_TRUE(BookButton) << "the options window shows no Towers";
    Click(*BookButton);
    Frames(2);
    ASSERT_TRUE(Controller()->TowerBookHandle && Controller()->TowerBookHandle->IsOpen());
    Controller()->CloseScreens();
    EXPECT_FALSE(Controller()->TowerBookHandle->IsOpen());

    // Its Report button opens "Send a report" over the match: a picture of the game without the HUD is taken for it
    // first, and the HUD comes back once it is.
    IFileManager::Get().Delete(BwPendingScreenshotPath());
    Click(*FindButton("Options"));
    const TOptional<FVector2D> Report = FindButton("Report");
    ASSERT_TRUE(Report) << "the options window shows no Report";
    Click(*Report);
    ASSERT_TRUE(Controller()->ReportPrompt && Controller()->ReportPrompt->Prompt);
    EXPECT_FALSE(Controller()->bOptionsOpen);
    Frames(2);
    EXPECT_TRUE(Controller()->GetHUD()->bShowHUD);
    EXPECT_TRUE(FPaths::FileExists(BwPendingScreenshotPath()));
    Controller()->CloseScreens();
    EXPECT_FALSE(Controller()->ReportPrompt->Prompt);

    // Two towers built by key and click, boxed with a drag, sold together from the tower window.
    TArray<TWeakObjectPtr<ABwTowerBase>> Pair;
    for (int32 Count = 0; Count < 2; ++Count)
    {
        // The key takes the tower up; after a build it stays in hand.
        if (Controller()->BuildTowerIndex != Bar.front())
        {
            Key(SDLK_1);
        }
        const TOptional<FVector2D> Next = FindBuildSpot(Bar.front());
        ASSERT_TRUE(Next) << "no buildable spot on screen";
        MoveTo(*Next);
        Click(*Next);
        Frames(10);
        Pair.push_back(UBwTowerRegistry::GetTowers(Controller()).back());
    }
    Key(SDLK_ESCAPE);
    ASSERT_EQ(UBwTowerRegistry::GetTowers(Controller()).size(), Before + 2);
    FVector2D A;
    FVector2D B;
    ASSERT_TRUE(Controller()->ProjectWorldLocationToScreen(Pair[0]->GetActorLocation(), A));
    ASSERT_TRUE(Controller()->ProjectWorldLocationToScreen(Pair[1]->GetActorLocation(), B));
    const FVector2D From(std::min(A.X, B.X) - 40.0, std::min(A.Y, B.Y) - 40.0);
    const FVector2D To(std::max(A.X, B.X) + 40.0, std::max(A.Y, B.Y) + 40.0);
    // Ctrl held: a drag boxes towers instead of moving the view.
    KeyEvent(SDL_KEYDOWN, SDLK_LCTRL);
    MoveTo(From);
    Button(SDL_MOUSEBUTTONDOWN, From);
    Frames(1);
    MoveTo((From + To) * 0.5);
    MoveTo(To);
    Shot("09-box-select");
    Button(SDL_MOUSEBUTTONUP, To);
    Frames(3);
    KeyEvent(SDL_KEYUP, SDLK_LCTRL);
    EXPECT_EQ(Controller()->GetSelectedTowers().size(), 2u);
    Shot("10-two-selected");
    const TOptional<FVector2D> SellBoth = FindArea(EBwHudAction::SellSelection, 0);
    ASSERT_TRUE(SellBoth) << "the tower window offers no sell for the two";
    Click(*SellBoth);
    Frames(10);
    EXPECT_FALSE(Pair[0].IsValid());
    EXPECT_FALSE(Pair[1].IsValid());
    EXPECT_EQ(UBwTowerRegistry::GetTowers(Controller()).size(), Before);

    // A tower again, then the first wave called by its button: the enemies walk in with their marks.
    Key(SDLK_1);
    const TOptional<FVector2D> Last = FindBuildSpot(Bar.front());
    ASSERT_TRUE(Last) << "no buildable spot on screen";
    MoveTo(*Last);
    Click(*Last);
    Frames(5);
    Key(SDLK_ESCAPE);
    const TOptional<FVector2D> Call = FindButton("Start wave now");
    ASSERT_TRUE(Call) << "the match buttons offer no call";
    Click(*Call);
    Frames(600);
    EXPECT_EQ(State()->Phase, EBwMatchPhase::WaveInProgress);
    Shot("11-first-wave");

    // The controls list by its key; a key bound in the settings acts at once, the old one no longer.
    Key(SDLK_F1);
    EXPECT_TRUE(Controller()->bShowControls) << "F1 opens the controls list";
    Key(SDLK_F1);
    EXPECT_FALSE(Controller()->bShowControls);
    BwBindKey(FName("Controls"), EKeys::F7);
    Key(SDLK_F7);
    EXPECT_TRUE(Controller()->bShowControls) << "the new key acts in the same match";
    Shot("12-controls-rebound");
    Key(SDLK_F1);
    EXPECT_TRUE(Controller()->bShowControls) << "the old key no longer toggles the list";
    Key(SDLK_ESCAPE);
    EXPECT_FALSE(Controller()->bShowControls) << "Esc closes it";
    BwResetKeyBindings();
    Key(SDLK_F1);
    EXPECT_TRUE(Controller()->bShowControls) << "the default key is back";
    Key(SDLK_F1);

    // The same window plays one engine per process: the merge goes on in this match, then the extractor takes a
    // part out of the merged tower, photo mode's key saves the two pictures, then the card search and the combos
    // screen.
    PlayAMerge();
    PlayATakeOut();
    PlayAPhotoShot();
    PlayTheCardSearchAndCombos();
}

// The card search and the combos screen over the match, with the interface running as the game runs it: keys
// typed into the tower card's search stay there, and the Combos key opens the screen beside the card, where a
// made combo goes into the hand to place.
void HudScenarioTest::PlayTheCardSearchAndCombos()
{
    // What the game's start-up installs, and its interface on the window.
    BwInstallRecordHooks();
    BwInstallMatchScreenHooks();
    BwInstallCardSearchHooks();
    FSlateApplication::Create();
    FSlateApplication::Get().RegisterGameViewport(GEngine->GameViewport.Get());
    Frames(10);
    ASSERT_NE(Controller(), nullptr);
    const UBwGameRules* const Rules = State()->Rules;
    const TArray<int32> Roles = BwFirstTowerOfEachRole(*Rules);
    ASSERT_GE(Roles.size(), 2u);
    const FString Made = BwComboKeyOfTowers({Roles[0], Roles[1]}, *Rules);
    UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
    Profile->Combos = {Made};
    ASSERT_TRUE(UBwPlayerProfile::Save(Profile));

    // One of the player's towers, its card opened by a right click: the search box lies over its top line.
    TWeakObjectPtr<ABwTowerBase> Built;
    for (ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(Controller()))
    {
        if (Tower->GetOwningPlayer() == BwGetPlayerState(Controller()))
        {
            Built = Tower;
        }
    }
    ASSERT_TRUE(Built.IsValid()) << "the player has no tower";
    FVector2D OnTower;
    ASSERT_TRUE(
        Controller()->ProjectWorldLocationToScreen(Built->GetActorLocation() + FVector(0.0, 0.0, 20.0), OnTower));
    Click(OnTower, SDL_BUTTON_RIGHT);
    Frames(3);
    ASSERT_EQ(Controller()->CardTower.Get(), Built.Get());
    ASSERT_TRUE(Hud()->CardSearchBox && Hud()->CardSearchBox->Widget) << "the card shows no search box";
    const SBwCardSearch& Search = static_cast<const SBwCardSearch&>(*Hud()->CardSearchBox->Widget);
    const FGeometry& Box = Search.GetSearchBox()->GetCachedGeometry();
    Click(Box.GetAbsolutePosition() + Box.GetAbsoluteSize() * 0.5);
    ASSERT_TRUE(Search.HasSearchFocus()) << "a click in the box gives it the keys";

    // Typed keys stay in the box: the build key builds nothing, the sell key sells nothing.
    Key(SDLK_1);
    Key(SDLK_DELETE);
    Frames(5);
    EXPECT_EQ(Controller()->BuildTowerIndex, -1);
    EXPECT_TRUE(Built.IsValid());
    SDL_Event Text;
    std::memset(&Text, 0, sizeof(Text));
    Text.type = SDL_TEXTINPUT;
    std::strcpy(Text.text.text, "zzz");
    Push(Text);
    Frames(3);
    EXPECT_EQ(Hud()->GetCardSearchQuery(), "zzz");
    const TArray<FBwCardLine>& Lines = Hud()->CardLinesScratch;
    EXPECT_TRUE(std::any_of(Lines.begin(), Lines.end(),
                            [](const FBwCardLine& Line) { return Line.Text.Contains("Nothing on this card has"); }))
        << "the card says the search found nothing";
    Shot("21-card-search");
    // A first Escape empties the search, a second gives the keys back to the game.
    Key(SDLK_ESCAPE);
    EXPECT_EQ(Hud()->GetCardSearchQuery(), "");
    EXPECT_TRUE(Search.HasSearchFocus());
    Key(SDLK_ESCAPE);
    EXPECT_FALSE(Search.HasSearchFocus());
    EXPECT_EQ(Controller()->CardTower.Get(), Built.Get()) << "the Escapes were the box's";

    // The Combos key opens the screen beside the tower card; a made combo goes into the hand to place.
    Key(SDLK_c);
    ASSERT_TRUE(Controller()->IsCombosOpen());
    const SBwCombosPanel& Panel = *static_cast<const FBwCombosOverlay&>(*Controller()->CombosOverlay).GetPanel();
    Frames(2);
    const TArray<FBox2D> Windows = Hud()->GetOpenWindowRects();
    ASSERT_FALSE(Windows.empty());
    const FVector2D Size = Panel.GetCachedGeometry().GetLocalSize();
    EXPECT_GE(Panel.GetDockLayout().Margin.Left, Windows.front().Max.X * Size.X) << "the screen lies right of the card";
    Shot("22-combos-docked");
    ASSERT_FALSE(Panel.GetShownRows().empty());
    const SBwCombosPanel::FRowPtr Row = Panel.GetShownRows().front();
    EXPECT_EQ(Row->Key, Made);
    const_cast<SBwCombosPanel&>(Panel).OnCardClicked(Row);
    Frames(2);
    EXPECT_FALSE(Controller()->IsCombosOpen());
    EXPECT_EQ(Controller()->BuildComboParts, Row->Towers);
    Shot("23-combo-in-hand");
    Key(SDLK_ESCAPE);

    // The options window's Combos button opens the same screen in the window's place; the key closes it again.
    Click(*FindButton("Options"));
    const TOptional<FVector2D> CombosButton = FindButton("Combos");
    ASSERT_TRUE(CombosButton) << "the options window shows no Combos";
    Click(*CombosButton);
    Frames(2);
    EXPECT_FALSE(Controller()->bOptionsOpen);
    EXPECT_TRUE(Controller()->IsCombosOpen());
    Key(SDLK_c);
    EXPECT_FALSE(Controller()->IsCombosOpen());
    FSlateApplication::Shutdown();
}
} // namespace BwHudScenarioTest

namespace BwHudScenarioTest
{
// The rest of a match by mouse and keys: a row dragged out with a tower in hand, a way chosen in the tower window,
// a tower moved, the game paused and sped up, a wave called, and the match left from the options.
TEST_F(HudScenarioTest, ARowAWayAMovePauseSpeedAndLeavingByMouseAndKeys)
{
    FLogCapture Log;
    Frames(10);
    ASSERT_NE(Controller(), nullptr);
    const TOptional<FVector2D> Go = FindButton("Go");
    ASSERT_TRUE(Go) << "the start gate offers no Go button";
    Click(*Go);
    Frames(5);
    // Enough gold for a row, a way and a move, on whichever purse this match keeps.
    State()->SetGold(20000);
    BwGetPlayerState(Controller())->SetGold(20000);
    Frames(2);

    // The player wears the gilded ring: every tower of theirs stands in it.
    ABwPlayerState* const Me = BwGetPlayerState(Controller());
    FBwCosmetics Worn = Me->Cosmetics;
    Worn.Ring = FName("Gilded");
    Me->SetCosmetics(Worn);

    // A tower in hand, pressed on a good spot and dragged: the row's ghosts follow, the release builds them.
    const TArray<int32> Bar = State()->GetTowersOnBar();
    ASSERT_FALSE(Bar.empty());
    Key(SDLK_1);
    const TOptional<FVector2D> Start = FindBuildSpot(Bar.front());
    ASSERT_TRUE(Start) << "no buildable spot on screen";
    const size_t Before = UBwTowerRegistry::GetTowers(Controller()).size();
    MoveTo(*Start);
    Button(SDL_MOUSEBUTTONDOWN, *Start);
    Frames(1);
    MoveTo(*Start + FVector2D(60.0, 0.0));
    MoveTo(*Start + FVector2D(160.0, 0.0));
    MoveTo(*Start + FVector2D(240.0, 0.0));
    EXPECT_TRUE(Controller()->bDraggingRow) << "the drag with a tower in hand is no row";
    Shot("31-row-dragged");
    Button(SDL_MOUSEBUTTONUP, *Start + FVector2D(240.0, 0.0));
    Frames(15);
    const TArray<ABwTowerBase*> Row = UBwTowerRegistry::GetTowers(Controller());
    ASSERT_GE(Row.size(), Before + 2) << "the row built fewer than two towers: " << *Controller()->Message;
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Dragging a row from"), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Row put away"), 0) << "a row built is no row put away";
    Key(SDLK_ESCAPE);
    Shot("32-row-built");

    // The first tower of the row, clicked and upgraded until its window offers ways: the second way is taken.
    const TWeakObjectPtr<ABwTowerBase> Tower = Row.back();
    FVector2D OnTower;
    ASSERT_TRUE(
        Controller()->ProjectWorldLocationToScreen(Tower->GetActorLocation() + FVector(0.0, 0.0, 20.0), OnTower));
    Click(OnTower);
    Frames(2);
    ASSERT_EQ(Controller()->SelectedTower.Get(), Tower.Get());
    bool bChoseAWay = false;
    for (int32 Step = 0; Step < 4 && !bChoseAWay; ++Step)
    {
        if (const TOptional<FVector2D> Second = FindArea(EBwHudAction::PickTowerWay, 1))
        {
            Shot("33-ways-offered");
            Click(*Second);
            Frames(5);
            bChoseAWay = true;
            break;
        }
        const TOptional<FVector2D> Up = FindArea(EBwHudAction::PickTowerWay, 0);
        ASSERT_TRUE(Up) << "the tower window offers no way up at tier " << Tower->Tier;
        Click(*Up);
        Frames(5);
    }
    ASSERT_TRUE(bChoseAWay) << "the tower window never offered a second way";
    EXPECT_EQ(Tower->Branch, 1) << *Controller()->Message;

    // Its Move button, then a click on free ground: the tower stands there.
    const FVector WasAt = Tower->GetActorLocation();
    const TOptional<FVector2D> Move = FindArea(EBwHudAction::MoveSelected, 0);
    ASSERT_TRUE(Move) << "the tower window offers no move";
    Click(*Move);
    ASSERT_EQ(Controller()->MovingTower.Get(), Tower.Get()) << *Controller()->Message;
    const TOptional<FVector2D> There = FindBuildSpot(Bar.front());
    ASSERT_TRUE(There) << "no free spot to move to";
    MoveTo(*There);
    Shot("34-moving");
    Click(*There);
    Frames(10);
    ASSERT_TRUE(Tower.IsValid());
    EXPECT_GT(FVector::Dist2D(Tower->GetActorLocation(), WasAt), 10.0) << *Controller()->Message;
    EXPECT_FALSE(Controller()->MovingTower.IsValid());
    Key(SDLK_ESCAPE);

    // A wave called; the Pause button pauses the game and the Pause key resumes it.
    const TOptional<FVector2D> Call = FindButton("Start wave now");
    ASSERT_TRUE(Call) << "the match buttons offer no call";
    Click(*Call);
    Frames(30);
    const TOptional<FVector2D> Pause = FindButton("Pause");
    ASSERT_TRUE(Pause) << "the match buttons offer no Pause";
    Click(*Pause);
    Frames(3);
    EXPECT_TRUE(State()->IsGamePaused());
    EXPECT_TRUE(FindButton("Resume")) << "the paused game offers no Resume";
    Shot("35-paused");
    Key(SDLK_p);
    Frames(3);
    EXPECT_FALSE(State()->IsGamePaused());

    // The speed keys: one step up, then the toggle back to 1x.
    const float Speed = State()->GetGameSpeed();
    Key(SDLK_RIGHTBRACKET);
    Frames(3);
    EXPECT_GT(State()->GetGameSpeed(), Speed);
    Shot("36-faster");
    Key(SDLK_f);
    Frames(3);
    EXPECT_FLOAT_EQ(State()->GetGameSpeed(), 1.0f);

    // Out of gold, the Save-for key with a tower in hand queues a goal: its ring and numbered label stand there.
    State()->SetGold(0);
    Me->SetGold(0);
    Key(SDLK_1);
    const TOptional<FVector2D> Goal = FindBuildSpot(Bar.front());
    ASSERT_TRUE(Goal) << "no free spot to save for";
    MoveTo(*Goal);
    Key(SDLK_q);
    Frames(5);
    EXPECT_EQ(Me->GetSavingQueue().size(), 1u) << *Controller()->Message;
    Key(SDLK_ESCAPE);
    Shot("37-saving-goal");

    // Leaving from the options window.
    const TOptional<FVector2D> Options = FindButton("Options");
    ASSERT_TRUE(Options);
    Click(*Options);
    const TOptional<FVector2D> Leave = FindButton("Leave");
    ASSERT_TRUE(Leave) << "the options window offers no Leave";
    Shot("38-options-before-leaving");
    Click(*Leave);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Leaving the game"), 1);
}

TEST_F(HudScenarioTest, AltAndAClickSayAQuickChatPhraseThroughTheWheel)
{
    Frames(30);
    ASSERT_NE(Controller(), nullptr);
    const FVector2D Spot(640.0, 420.0);
    KeyEvent(SDL_KEYDOWN, SDLK_LALT);
    Click(Spot);
    KeyEvent(SDL_KEYUP, SDLK_LALT);
    ASSERT_TRUE(Controller()->bQuickChatOpen) << "released on the centre, the wheel stays open";
    const FVector2D Centre = Controller()->QuickChatCentre;
    Frames(1);
    // Straight up from the centre, where the first phrase stands.
    const FVector2D Up = Centre + FVector2D(0.0, -135.0 * Hud()->QuickChatScale);
    MoveTo(Up);
    EXPECT_EQ(Controller()->GetQuickChatChoice(), 0);
    Shot("13-quick-chat-wheel");
    const size_t Before = State()->SpeechBubbles.size();
    Click(Up);
    Frames(5);
    EXPECT_FALSE(Controller()->bQuickChatOpen);
    ASSERT_EQ(State()->SpeechBubbles.size(), Before + 1);
    EXPECT_EQ(State()->SpeechBubbles.back().Line, FString("Build here"));
    EXPECT_EQ(State()->ChatLog.back().Text, FString("Build here"));

    // Opened again, a click far off says nothing and closes it.
    KeyEvent(SDL_KEYDOWN, SDLK_LALT);
    Click(Spot);
    KeyEvent(SDL_KEYUP, SDLK_LALT);
    ASSERT_TRUE(Controller()->bQuickChatOpen);
    Click(FVector2D(40.0, 380.0));
    EXPECT_FALSE(Controller()->bQuickChatOpen);
    EXPECT_EQ(State()->SpeechBubbles.size(), Before + 1);
}

TEST_F(HudScenarioTest, TheStripOpensTheNextWavesWhoseLinesAndChipsOpenEnemyCards)
{
    Frames(30);
    ASSERT_NE(Controller(), nullptr);
    ASSERT_FALSE(State()->Forecast.empty());
    EXPECT_FALSE(Hud()->bShowWaves);
    // Past the start gate, which stands over the middle of the screen.
    const TOptional<FVector2D> Go = FindButton("Go");
    ASSERT_TRUE(Go);
    Click(*Go);
    Frames(5);
    // A left click on the strip's summary opens the window.
    const TOptional<FVector2D> Strip = FindArea(EBwHudAction::ToggleWavesToo, 0);
    ASSERT_TRUE(Strip);
    Click(*Strip);
    ASSERT_TRUE(Hud()->bShowWaves);
    Frames(20);
    Shot("24-next-waves");

    // A click on the window's first enemy line: that kind's card as the next wave sends it.
    TOptional<FVector2D> Line;
    int32 LineIndex = -1;
    for (const FBwClickArea& Area : Hud()->ClickAreas)
    {
        if (Area.Action == static_cast<uint8>(EBwHudAction::OpenEnemyCard) && !Line)
        {
            Line = (Area.Box.Min + Area.Box.Max) * 0.5;
            LineIndex = Area.Arg;
        }
    }
    ASSERT_TRUE(Line) << "the window lists no enemy";
    const FBwForecastChip Row = Hud()->ForecastChips[LineIndex];
    Click(*Line);
    EXPECT_EQ(Controller()->CardEnemyKind.Get(), Row.EnemyKind.Get());
    EXPECT_EQ(Controller()->CardWave, State()->Forecast.front().WaveNumber);
    Shot("25-next-waves-card");

    // Escape closes the card, then the window; a right click on the last chip opens its kind's card.
    Key(SDLK_ESCAPE);
    Key(SDLK_ESCAPE);
    EXPECT_FALSE(Hud()->bShowWaves);
    Frames(2);
    const int32 Last = static_cast<int32>(Hud()->ForecastChips.size()) - 1;
    const TOptional<FVector2D> Chip = FindArea(EBwHudAction::ToggleWaves, Last);
    ASSERT_TRUE(Chip);
    const FBwForecastChip Chosen = Hud()->ForecastChips[Last];
    Click(*Chip, SDL_BUTTON_RIGHT);
    EXPECT_EQ(Controller()->CardEnemyKind.Get(), Chosen.EnemyKind.Get());
    EXPECT_EQ(Controller()->CardWave, Chosen.WaveNumber);
    EXPECT_FALSE(Hud()->bShowWaves) << "a right click opens the card, not the window";
    Shot("26-chip-card");
}

TEST_F(HudScenarioTest, TheFocusKeyAndAClickOnAnEnemyMarkIt)
{
    Frames(30);
    ASSERT_NE(Controller(), nullptr);
    const TOptional<FVector2D> Go = FindButton("Go");
    ASSERT_TRUE(Go);
    Click(*Go);
    Frames(5);
    const TOptional<FVector2D> Start = FindArea(EBwHudAction::CallNextWave, 0);
    ASSERT_TRUE(Start);
    Click(*Start);
    // The first enemies walk in.
    ABwEnemy* Enemy = nullptr;
    for (int32 Frame = 0; Frame < 600 && !Enemy; ++Frame)
    {
        Frames(1);
        for (TActorIterator<ABwEnemy> It(Controller()->GetWorld()); It && !Enemy; ++It)
        {
            FVector2D Screen;
            if (!It->bDied && Controller()->ProjectWorldLocationToScreen(It->GetActorLocation(), Screen) &&
                Screen.X > 200.0 && Screen.X < 1080.0 && Screen.Y > 200.0 && Screen.Y < 520.0)
            {
                Enemy = *It;
            }
        }
    }
    ASSERT_NE(Enemy, nullptr) << "no enemy came into view";

    FLogCapture Log;
    Key(SDLK_x);
    ASSERT_TRUE(Controller()->bFocusMarkMode);
    FVector2D Screen;
    ASSERT_TRUE(Controller()->ProjectWorldLocationToScreen(Enemy->GetActorLocation(), Screen));
    MoveTo(Screen);
    Shot("27-focus-aim");
    ASSERT_TRUE(Controller()->ProjectWorldLocationToScreen(Enemy->GetActorLocation(), Screen));
    Click(Screen);
    Frames(3);
    EXPECT_FALSE(Controller()->bFocusMarkMode);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, " marked a "), 1) << "the host marks the enemy";
    EXPECT_NE(Enemy->MarkedBy, -1);
    Shot("28-focus-marked");
}

// The extractor's key, a click on the merged tower, a row of its chooser, then a click on a free spot.
void HudScenarioTest::PlayATakeOut()
{
    // This engine loop starts no modules: the planner the game installs at start-up is installed here.
    BwInstallTakeOutPlanner();
    ABwPlayerController* const Player = Controller();
    // The merge above, its Beacons sold: what stays of it then has room where it stands.
    ABwGameMode* const GameMode = BwGetGameMode(Player->GetWorld());
    TWeakObjectPtr<ABwTowerBase> Merged;
    for (ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(Player))
    {
        if (Tower->Spec.Generation > 0)
        {
            Merged = Tower;
        }
        else if (Tower->Spec.DisplayName.ToString() == "Beacon")
        {
            EXPECT_EQ(GameMode->TrySellTower(Player, Tower), "");
        }
    }
    ASSERT_TRUE(Merged.IsValid());
    // It stands where the test put it, over the road: the host moves it to free ground first.
    int32 Frost = 0;
    for (int32 Index = 0; Index < static_cast<int32>(State()->Rules->Towers.size()); ++Index)
    {
        Frost = State()->Rules->Towers[Index]->Spec.DisplayName.ToString() == "Frost" ? Index : Frost;
    }
    const TOptional<FVector2D> Free = FindBuildSpot(Frost);
    ASSERT_TRUE(Free) << "no free ground on screen";
    FVector Origin;
    FVector Direction;
    Player->DeprojectScreenPositionToWorld(static_cast<float>(Free->X), static_cast<float>(Free->Y), Origin, Direction);
    FVector Ground = Origin + Direction * ((Player->GetPawn()->GetActorLocation().Z - Origin.Z) / Direction.Z);
    Ground.Z = 0.0;
    ASSERT_EQ(GameMode->TryMoveTower(Player, Merged.Get(), Ground), "");
    Frames(3);
    BwGetPlayerState(Player)->SetExtractKillsToGo(0);
    FVector2D OnScreen;
    Player->ProjectWorldLocationToScreen(Merged->GetActorLocation() + FVector(0.0, 0.0, 20.0), OnScreen);
    Key(SDLK_e);
    ASSERT_TRUE(Player->bExtractPickMode) << *Player->Message;
    Click(OnScreen);
    ASSERT_EQ(Player->InspectedTower.Get(), Merged.Get()) << *Player->Message;
    Frames(2);
    Shot("21-extractor-chooser");
    const int32 Pick = 0;
    const TOptional<FVector2D> Row = FindArea(EBwHudAction::TakeOutPart, Pick);
    ASSERT_TRUE(Row) << "the chooser lists no part";
    Click(*Row);
    ASSERT_TRUE(Player->bTakingApart) << *Player->Message;
    // A spot clear of what stays, searched outwards from the tower.
    TOptional<FVector2D> Spot;
    for (int32 Ring = 2; Ring < 10 && !Spot; ++Ring)
    {
        for (int32 Step = 0; Step < 12 && !Spot; ++Step)
        {
            const double Angle = 2.0 * UE_DOUBLE_PI * Step / 12.0;
            const FVector2D Point = OnScreen + FVector2D(Ring * 30.0 * std::cos(Angle), Ring * 20.0 * std::sin(Angle));
            MoveTo(Point);
            if (Player->PointerSpot && Player->PointerSpot->Result == EBwPlacement::Ok)
            {
                Spot = Point;
            }
        }
    }
    ASSERT_TRUE(Spot) << "no spot clear of the merged tower";
    MoveTo(*Spot);
    Shot("21b-take-apart-hint");
    const int32 Before = static_cast<int32>(UBwTowerRegistry::GetTowers(Player).size());
    Click(*Spot);
    Frames(10);
    EXPECT_FALSE(Merged.IsValid()) << *Player->Message;
    EXPECT_EQ(static_cast<int32>(UBwTowerRegistry::GetTowers(Player).size()), Before + 1);
    EXPECT_FALSE(Player->bTakingApart);
    EXPECT_EQ(BwGetPlayerState(Player)->ExtractKillsToGo, State()->Rules->Powers.ExtractKills);
    Shot("22-taken-out");
}

// F12 saves the bare scene and then the same view with the share card, named from one stamp.
void HudScenarioTest::PlayAPhotoShot()
{
    const FString Screens = FPaths::ScreenShotDir();
    TArray<FString> Before;
    IFileManager::Get().FindFiles(Before, FPaths::Combine(Screens, "Brambleward-*.png"), true, false);
    Key(SDLK_F12);
    Frames(8);
    TArray<FString> After;
    IFileManager::Get().FindFiles(After, FPaths::Combine(Screens, "Brambleward-*.png"), true, false);
    ASSERT_EQ(After.size(), Before.size() + 2);
    std::sort(After.begin(), After.end());
    const auto Card =
        std::find_if(After.begin(), After.end(), [](const FString& Name) { return Name.EndsWith("-card.png"); });
    ASSERT_NE(Card, After.end());
    EXPECT_NE(std::find(After.begin(), After.end(), Card->LeftChop(9) + ".png"), After.end());
    EXPECT_EQ(Hud()->ShotStage, 0);
}

// A report written in a match carries the presses before it: the Go button on the HUD, the bar's key, and a
// build on the ground with the tower in hand.
TEST_F(HudScenarioTest, AReportCarriesTheClicksThatCameBeforeIt)
{
    Frames(10);
    ASSERT_NE(Controller(), nullptr);
    const TOptional<FVector2D> Go = FindButton("Go");
    ASSERT_TRUE(Go) << "the start gate offers no Go button";
    Click(*Go);
    Frames(5);
    const TArray<int32> Bar = State()->GetTowersOnBar();
    ASSERT_FALSE(Bar.empty());
    Key(SDLK_1);
    const TOptional<FVector2D> Spot = FindBuildSpot(Bar.front());
    ASSERT_TRUE(Spot) << "no buildable spot on screen";
    MoveTo(*Spot);
    Frames(2);
    Click(*Spot);
    Frames(5);

    UBwReportSubsystem* const Reports = UBwReportSubsystem::Get(Controller());
    ASSERT_NE(Reports, nullptr);
    const FString Report = Reports->WriteReport("The clicks before this.");
    ASSERT_FALSE(Report.IsEmpty());
    FString Text;
    ASSERT_TRUE(FFileHelper::LoadFileToString(Text, FPaths::Combine(Report, FString("clicks.json"))))
        << "the report has no clicks.json";
    const FString Tower = State()->Rules->Towers[Bar.front()]->Spec.DisplayName.ToString();
    // The Go press and its release are one click; the key's own entry has no hit.
    EXPECT_TRUE(Text.Contains("\"input\": \"LeftMouseButton\",")) << *Text;
    EXPECT_TRUE(Text.Contains("\"hit\": \"hud: ")) << *Text;
    EXPECT_TRUE(Text.Contains("\"input\": \"One\",")) << *Text;
    EXPECT_TRUE(Text.Contains("\"hit\": \"ground\"")) << *Text;
    EXPECT_TRUE(Text.Contains(FString::Printf("\"tool\": \"building %s at level 1\"", *Tower))) << *Text;
}
} // namespace BwHudScenarioTest

namespace BwHudScenarioTest
{
// A match with the menu screens' openers installed, as the game's start-up installs them (this program starts no
// modules), and the interface the game starts where it has a window; the switches come after the plain ones.
class ScreensScenarioTest : public HudScenarioTest
{
protected:
    void SetUp() override
    {
        PlainCommandLine = FCommandLine::Get();
        FCommandLine::Set(PlainCommandLine + " " + Switches());
        BwInstallMatchScreenHooks();
        HudScenarioTest::SetUp();
        FSlateApplication::Create();
        FSlateApplication::Get().RegisterGameViewport(GEngine->GameViewport.Get());
    }
    void TearDown() override
    {
        FSlateApplication::Shutdown();
        HudScenarioTest::TearDown();
        FCommandLine::Set(PlainCommandLine);
    }
    virtual FString Switches() const = 0;

    FString PlainCommandLine;
};

// The match auto-played by the host and held at its start gate, as a player at the keyboard meets it.
class TowerBookGateTest : public ScreensScenarioTest
{
protected:
    FString Switches() const override { return "-BwStartGate -BwAutoPlay"; }
    // A mutator for the gate's book to list, whose skills the player's view in the match explains.
    FString MapOptions() const override { return "?Mutators=RandomSkillTree"; }
};

// The gate opens the book by itself; Tab and Enter take the first tower off the bar (saved, and the host's copy of
// the bench follows), more Tabs reach "Go", and Enter on it starts the match; then K shows the game's skills.
TEST_F(TowerBookGateTest, TheGatesBookChangesTheBarAndGoFromTheKeyboardStartsTheMatch)
{
    Frames(30);
    ASSERT_NE(Controller(), nullptr);
    ASSERT_NE(State(), nullptr);
    ASSERT_NE(State()->PromptHolds & 64, 0) << "the match isn't held at its start gate";
    // The gate waits for the theme to be active, which a slow (sanitised) run reaches later.
    const auto BookOpen = [this] { return Controller()->TowerBookHandle && Controller()->TowerBookHandle->IsOpen(); };
    for (int32 Frame = 0; Frame < 600 && !BookOpen(); ++Frame)
    {
        Frames(1);
    }
    ASSERT_TRUE(BookOpen()) << "the gate opened no tower book";
    // Put away and opened again by the player, the book is still the gate's: the gate never opens it twice.
    Key(SDLK_ESCAPE);
    Frames(2);
    ASSERT_FALSE(BookOpen()) << "Escape left the gate's book open";
    Controller()->OpenTowerBook();
    Frames(2);
    ASSERT_TRUE(BookOpen()) << "the player's Towers button opened no book at the gate";
    const SBwTowerBookPanel& Book = static_cast<const SBwTowerBookPanel&>(*Controller()->TowerBookHandle->Widget);
    EXPECT_TRUE(Book.IsGateMode());
    EXPECT_TRUE(Controller()->TowerBookHandle->bGateMode);
    Shot("30-tower-book-gate");

    const TArray<int32> Before = State()->GetTowersOnBar();
    ASSERT_FALSE(Before.empty());
    const int32 First = Before[0];
    const FName FirstName = BwTowerKindNameAt(*State()->Rules, First);
    EXPECT_EQ(FSlateApplication::Get().GetKeyboardFocusedWidget().get(), &Book) << "the book has no keyboard focus";
    Key(SDLK_TAB);
    Key(SDLK_RETURN);
    Frames(2);
    const TArray<int32> After = State()->GetTowersOnBar();
    EXPECT_EQ(std::find(After.begin(), After.end(), First), After.end())
        << "Enter on the first card left it on the bar";
    EXPECT_TRUE(FBwPlayerSettings::Get().BenchedTowers.contains(FirstName));
    // Saved at once: the settings file on the disk, which the next start reads, already holds the bench.
    FString SettingsFile;
    ASSERT_TRUE(FFileHelper::LoadFileToString(SettingsFile, GConfig->GetUserFilename(GGameUserSettingsIni)));
    const int32 BenchLine = SettingsFile.Find("BenchedTowers=");
    ASSERT_NE(BenchLine, INDEX_NONE) << *SettingsFile;
    EXPECT_NE(SettingsFile.Find(FirstName.ToString(), ESearchCase::CaseSensitive, ESearchDir::FromStart, BenchLine),
              INDEX_NONE)
        << *SettingsFile;
    const ABwPlayerState* const Player = BwGetPlayerState(Controller());
    ASSERT_NE(Player, nullptr);
    EXPECT_NE(std::find(Player->BenchedTowers.begin(), Player->BenchedTowers.end(), FirstName),
              Player->BenchedTowers.end())
        << "the host kept no bench for the player";
    Shot("31-tower-book-benched");

    int32 Cards = 0;
    for (const int32 Index : State()->GetAvailableTowers())
    {
        Cards +=
            Index >= 0 && Index < static_cast<int32>(State()->Rules->Towers.size()) && State()->Rules->Towers[Index]
                ? 1
                : 0;
    }
    // The focus stays on the first card through its rebuild: the other cards, My skills, then Go.
    for (int32 Press = 0; Press < Cards + 1; ++Press)
    {
        Key(SDLK_TAB);
    }
    EXPECT_FALSE(Player->bReadyToStart);
    Key(SDLK_RETURN);
    Frames(10);
    EXPECT_TRUE(Player->bReadyToStart) << "Enter on Go didn't say ready";
    EXPECT_EQ(State()->PromptHolds & 64, 0) << "the start gate still holds the match";
    EXPECT_FALSE(Controller()->TowerBookHandle->IsOpen()) << "the book opened at the gate outlived the gate";
    EXPECT_FALSE(Controller()->TowerBookHandle->bGateMode);
    Frames(60);
    Shot("32-after-go");
    // The skills key shows the player's ranks of this game: the random tree's.
    Key(SDLK_k);
    Frames(3);
    EXPECT_TRUE(Controller()->SkillsPanel && Controller()->SkillsPanel->IsOpen()) << "K opened no skills view";
    Shot("33-random-tree-skills");
}
} // namespace BwHudScenarioTest

namespace BwHudScenarioTest
{
// A lost match's end panel, and a mouse click on "Retry same waves": the host restarts the match once, on the same
// waves, and a new match starts.
TEST_F(HudScenarioTest, AClickOnTheEndPanelsRetryStartsTheSameWavesAgainOnce)
{
    Frames(30);
    ASSERT_NE(Controller(), nullptr);
    ABwGameMode* const GameMode = BwGetGameMode(Controller()->GetWorld());
    ASSERT_NE(GameMode, nullptr);
    GameMode->EndMatch(false);
    Frames(30);
    ASSERT_EQ(State()->Phase, EBwMatchPhase::Lost);
    const TOptional<FVector2D> Retry = FindArea(EBwHudAction::RestartSameWaves, 0);
    ASSERT_TRUE(Retry.has_value()) << "no Retry button on the end panel";
    Shot("40-end-panel-lost");
    FLogCapture Log;
    MoveTo(*Retry);
    Button(SDL_MOUSEBUTTONDOWN, *Retry);
    Frames(1);
    Button(SDL_MOUSEBUTTONUP, *Retry);
    // A second click at once is the same ask: it isn't sent again.
    Button(SDL_MOUSEBUTTONDOWN, *Retry);
    Button(SDL_MOUSEBUTTONUP, *Retry);
    Frames(90);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "restarted the match with the same waves"), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Match starting: "), 1) << "no new match started";
    ASSERT_NE(State(), nullptr);
    EXPECT_EQ(State()->Phase, EBwMatchPhase::Building);
}
} // namespace BwHudScenarioTest

namespace BwHudScenarioTest
{
// A match with two AI teammates, the players window open.
class AITeammatesScenarioTest : public ScreensScenarioTest
{
protected:
    FString Switches() const override { return "-BwShowPlayers"; }
    FString MapOptions() const override { return "?AI=Merger,Builder"; }
};

// A click on an AI teammate's row of the players window shows the skills its towers use; a person's has no click.
TEST_F(AITeammatesScenarioTest, AClickOnAnAIRowOfThePlayersWindowShowsItsSkills)
{
    Frames(30);
    ASSERT_NE(State(), nullptr);
    // Nobody at the test presses Go: the match starts, and the book the gate opened closes.
    BwGetGameMode(Controller()->GetWorld())->ReleaseStartGate("the test starts it");
    Frames(30);
    ASSERT_EQ(State()->PromptHolds, 0) << "the match still waits";
    ABwPlayerState* Builder = nullptr;
    int32 BuilderIndex = -1;
    for (int32 Index = 0; Index < static_cast<int32>(State()->PlayerArray.size()); ++Index)
    {
        ABwPlayerState* const Player = Cast<ABwPlayerState>(State()->PlayerArray[Index].Get());
        if (Player && Player->IsABot() && Player->AIKind == "Builder")
        {
            Builder = Player;
            BuilderIndex = Index;
        }
    }
    ASSERT_NE(Builder, nullptr) << "no AI teammate of the Builder kind";
    const TOptional<FVector2D> Row = FindArea(EBwHudAction::ShowAISkills, BuilderIndex);
    ASSERT_TRUE(Row.has_value()) << "the Builder's row takes no click";
    MoveTo(*Row);
    Frames(2);
    // The row's tooltip, "Click for the skills its towers use.", shows in the picture.
    Shot("50-players-window-ai-row");
    FLogCapture Log;
    Click(*Row);
    Frames(3);
    EXPECT_TRUE(Controller()->SkillsPanel && Controller()->SkillsPanel->IsOpen()) << "no skills screen";
    EXPECT_EQ(Log.Count(ELogVerbosity::Log,
                        FString::Printf("Skills: showing the skills %s's towers use.", *Builder->GetPlayerName())),
              1);
    Shot("51-ai-skills");
}
} // namespace BwHudScenarioTest
