// The HUD's life and its frame: the set-up every window relies on, then the windows in their fixed order (later
// ones lie on top and their click areas win), then the modal windows, each over all the others.

#include "Hud/BwHUD.h"
#include "Hud/BwCardSearchHooks.h"

#include "Engine/Canvas.h"
#include "Engine/World.h"
#include "Fonts/EngineFonts.h"
#include "FrameProfile/BwFrameProfile.h"
#include "GameFramework/WorldSettings.h"
#include "HAL/PlatformTime.h"
#include "Hud/BwHudSwitches.h"
#include "Input/InputCoreTypes.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Profile/BwInterfaceSettings.h"
#include "Profile/BwPlayerSettings.h"
#include "Profile/BwPuzzles.h"
#include "Theme/BwModelPreview.h"
#include "Theme/BwThemeSubsystem.h"
#include "WorldActors/BwBatchRun.h"
#include "WorldActors/BwInterfaceColours.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>

TOptional<FBwHudClock> ABwHUD::FrozenClock;

namespace BwHUDLocal
{
constexpr float ReferenceCanvasHeight = 1080.0f;
constexpr float MinScreenFactor = 0.5f;
constexpr float MaxScreenFactor = 2.0f;
constexpr float InterfaceScaleFactor = 1.3f;
} // namespace BwHUDLocal

ABwHUD::ABwHUD()
{
    PrimaryActorTick.bCanEverTick = true;
    // Moments keep arriving while the game is paused (a player leaving, the game's end), and the play time is
    // counted here.
    PrimaryActorTick.bTickEvenWhenPaused = true;
}

void ABwHUD::BeginPlay()
{
    Super::BeginPlay();
    BwReadHudSwitches(*this);
    BindGameEvents(BwGetGameState(GetWorld()));
}

void ABwHUD::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    BindGameEvents(nullptr);
    if (BwCardSearchHooks().Remove)
    {
        BwCardSearchHooks().Remove(CardSearchBox);
    }
    CardSearchBox.reset();
    // The cards' preview is this HUD's: a HUD made again (or none) must not leave it drawing.
    if (ModelPreview)
    {
        ModelPreview->Destroy();
        ModelPreview = nullptr;
    }
    Super::EndPlay(EndPlayReason);
}

void ABwHUD::Tick(const float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    BindGameEvents(BwGetGameState(GetWorld()));
    if (const ABwGameState* const GameState = BwGetGameState(GetWorld()); GameState && GameState->bWatching)
    {
        UpdatePrediction(*GameState);
    }
    const UWorld* const World = GetWorld();
    const AWorldSettings* const Settings = World ? World->GetWorldSettings() : nullptr;
    // The tick is dilated with the game speed; play time is the wall clock's, and stands still while paused.
    const float Dilation = Settings ? std::max(Settings->GetEffectiveTimeDilation(), 0.0001f) : 1.0f;
    if (World && !World->IsPaused())
    {
        PlaySeconds += static_cast<double>(DeltaSeconds) / Dilation;
    }
}

void ABwHUD::BindGameEvents(ABwGameState* const GameState)
{
    if (BoundGameState.Get() == GameState && (GameEventHandle.IsValid() || !GameState))
    {
        return;
    }
    if (ABwGameState* const Old = BoundGameState.Get())
    {
        Old->OnMomentNoted.Remove(GameEventHandle);
    }
    GameEventHandle = GameState ? GameState->OnMomentNoted.AddUObject(this, &ABwHUD::OnGameEvent) : FDelegateHandle();
    BoundGameState = GameState;
}

float ABwHUD::ComputeUIScale(const float CanvasHeight, const float InterfaceScale)
{
    using namespace BwHUDLocal;
    const float ScreenFactor = std::clamp(CanvasHeight / ReferenceCanvasHeight, MinScreenFactor, MaxScreenFactor);
    return ScreenFactor * InterfaceScale * InterfaceScaleFactor;
}

FBwHudClock ABwHUD::GetClock() const
{
    if (FrozenClock)
    {
        return *FrozenClock;
    }
    const UWorld* const World = GetWorld();
    return FBwHudClock{FPlatformTime::Seconds(), World ? World->GetTimeSeconds() : 0.0, PlaySeconds,
                       World ? World->GetRealTimeSeconds() : 0.0};
}

void ABwHUD::DrawHUD()
{
    // A watched batch game draws nothing at all.
    if (BwIsBatchRun())
    {
        return;
    }
    const bool bTimed = BwIsCostSampling();
    const double Started = bTimed ? FPlatformTime::Seconds() : 0.0;
    Super::DrawHUD();
    ABwGameState* const GameState = BwGetGameState(GetWorld());
    ABwPlayerController* const Controller = Cast<ABwPlayerController>(PlayerOwner.Get());
    if (Canvas && GameState && Controller && GameState->Rules)
    {
        SetUpFrame(*Controller);
        ContinueDrags(*Controller);
        // Photo mode and its shots hide every window.
        if (!DrawPhotoMode(*GameState, *Controller))
        {
            EndCardFrameWithoutCard();
        }
        else
        {
            const UBwThemeDataAsset* const Theme = GetActiveTheme();
            DrawWorldLayers(*GameState, *Controller, Theme);
            if (GameState->bWatching && bCasterView)
            {
                BindGameEvents(GameState);
                DrawCrew(*GameState);
                EndCardFrameWithoutCard();
            }
            else
            {
                DrawWindows(*GameState, *Controller, Theme);
            }
            // Over the caster view too: a confirmation or the options opened there must show to be closed.
            DrawModalWindows(*GameState, *Controller);
        }
    }
    if (bTimed)
    {
        BwFrameProfile::AddPhase(EBwFramePhase::HudDraw, FPlatformTime::Seconds() - Started);
    }
}

void ABwHUD::SetUpFrame(ABwPlayerController& Controller)
{
    Clock = GetClock();
    ++HudFrameNumber;
    UIScale = ComputeUIScale(Canvas->ClipY, FBwPlayerSettings::Get().InterfaceScale);
    TextScale = BwGetTextScale();
    Palette = BwPaletteForTheme(this);
    bHighContrast = BwHighContrast();
    if (bHighContrast)
    {
        Palette = BwHighContrastPalette(Palette);
    }
    TextColor = Palette.Text;
    MutedTextColor = Palette.MutedText;
    AccentColor = Palette.UIAccentColor;
    float Width = 0.0f;
    Canvas->TextSize(FEngineFonts::GetHudFont(), "Hg", Width, LineUnitHeight);
    FontBaselineOffset = 0.0f;
    if (Palette.RegularFont)
    {
        float ThemeHeight = 0.0f;
        Canvas->TextSize(Palette.RegularFont, "Hg", Width, ThemeHeight);
        FontBaselineOffset = (LineUnitHeight - ThemeHeight * Palette.FaceScale) * 0.5f;
    }
    ClearClickAreas();
    TooltipTitle.Reset();
    TooltipBody.Reset();
    TooltipColour = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    FVector2D Mouse;
    MousePosition = Controller.GetMousePosition(Mouse) ? Mouse : FVector2D(-1.0, -1.0);
    if (Controller.ForcedCursorScreenPoint)
    {
        MousePosition = *Controller.ForcedCursorScreenPoint;
    }
    const ABwGameState* const GameState = BwGetGameState(GetWorld());
    if (Controller.bQuitConfirmOpen && GameState && !GameState->IsQuickGameWon())
    {
        Controller.bQuitConfirmOpen = false;
    }
    bBlockClicks = Controller.bOptionsOpen;
    WindowRects.clear();
    FlipSections.clear();
    ScreenSize = FVector2D(Canvas->ClipX, Canvas->ClipY);
    CoveredAreas.clear();
    PredictionTop = 0.0f;
}

void ABwHUD::ContinueDrags(ABwPlayerController& Controller)
{
    const bool bMouse = MousePosition.X >= 0.0;
    if (!DraggedWindow.IsNone())
    {
        if (bMouse && Controller.IsInputKeyDown(EKeys::RightMouseButton))
        {
            SetWindowOffset(DraggedWindow, DragStartOffset + (MousePosition - DragStartMouse));
        }
        else
        {
            DraggedWindow = FName();
        }
    }
    if (bDraggingSpeed)
    {
        if (bMouse && Controller.IsInputKeyDown(EKeys::LeftMouseButton))
        {
            DragSpeedTo(static_cast<float>(MousePosition.X));
        }
        else
        {
            bDraggingSpeed = false;
        }
    }
    if (SoundSliderDrag != -1)
    {
        if (bMouse && Controller.IsInputKeyDown(EKeys::LeftMouseButton) && GetSoundFocusTower())
        {
            DragVolumeTo(Controller, SoundSliderDrag, static_cast<float>(MousePosition.X));
        }
        else
        {
            SoundSliderDrag = -1;
        }
    }
}

void ABwHUD::DrawWorldLayers(ABwGameState& GameState, ABwPlayerController& Controller,
                             const UBwThemeDataAsset* const Theme)
{
    DrawPathDashes(GameState);
    DrawTowerRings(GameState);
    DrawPopups();
    DrawEnemyOverlays();
    DrawDamageNumbers(Theme);
    DrawTowerBadges();
    DrawDrawings(GameState);
    DrawTeammateIntents(GameState, Controller);
    DrawSavingGoals(GameState, Controller);
    DrawTeamPlan(GameState);
    DrawPointerHints(GameState, Controller);
    DrawBoxSelection(Controller);
}

void ABwHUD::DrawWindows(ABwGameState& GameState, ABwPlayerController& Controller, const UBwThemeDataAsset* Theme)
{
    const FBwHudClock Now = Clock;
    ABwTowerBase* const Focus = DrawSelectedTowers(GameState, Controller);
    DrawHoveredFoliageRing(Controller);
    if (bShowStats && StatsScope == 2)
    {
        DrawUncoveredPath();
    }
    DrawStatsWindow(GameState, Controller, Focus, Theme);
    DrawEnemyMarks(GameState, Controller);
    DrawTopBar(GameState);
    DrawMatchButtons(GameState, Controller);
    DrawForecastStrip(GameState, Theme);
    if (GameState.bWatching)
    {
        DrawWatching(GameState, Controller);
        DrawPredictions(GameState);
    }
    else
    {
        DrawTowerBar(GameState, Controller, Theme);
    }
    if (bShowWaves)
    {
        DrawWaveForecast(GameState, Theme);
    }
    DrawBossBars();
    if (const FBwPuzzle* const Puzzle = GameState.GetPuzzle(); Puzzle && PuzzleNoteY)
    {
        DrawNote(Puzzle->Lesson.ToString(), *PuzzleNoteY);
    }
    // Said over the map and listed at the bottom left: under the card and every window above it.
    DrawSpeechBubbles(&GameState);
    DrawCardWithItsExtras(GameState, Controller);
    DrawSoundFocus(Controller);
    DrawTargetingList(Controller);
    DrawChoicePopup(GameState, Controller);
    DrawGoldLedger(GameState, Controller);
    if (bShowLives && !GameState.bSandbox)
    {
        DrawLifeHistory(GameState);
    }
    // A watched game opens the players window once; the player may close it for good.
    if (GameState.bWatching && !bPlayersShownForWatch)
    {
        bShowPlayers = true;
        bPlayersShownForWatch = true;
    }
    if (bShowPlayers)
    {
        DrawPlayers(GameState);
    }
    EndModelPreviewFrame();
    // The savings pills are the player's pending actions, with their Cancel and Clear.
    DrawSavingRows(GameState, Controller);
    DrawNewComboBanners(GameState, Controller);
    // The ask prompt is the approval prompt of a merge offered ("Merge with %s?").
    DrawMergeApprovals(GameState, Controller);
    DrawAskPrompt(&GameState);
    DrawGameVote(GameState, Controller);
    DrawReadyGate(GameState, Controller);
    DrawPactVote(GameState, Controller);
    DrawPendingMerges(GameState, Controller);
    DrawMergeAsks(Controller);
    DrawMessageLine(Controller);
    DrawToasts();
    DrawTowersLost(Controller);
    BindGameEvents(&GameState);
    DrawBanner();
    DrawLifeLostFlash(Now.WallSeconds);
    DrawMilestone();
    DrawMomentsFeed(Now.WallSeconds);
    DrawHostSilenceNotice();
    DrawEndScreen(GameState);
    DrawQuickChatWheel(Controller);
    DrawTooltip();
    if (!Controller.TowerPicker.empty())
    {
        DrawTowerPicker(Controller);
    }
    // The chooser of what to take out of the merged tower picked for it, last over every other window.
    if (Controller.IsExtractPickerOpen())
    {
        DrawTakeOutChooser(Controller);
    }
}

void ABwHUD::DrawCardWithItsExtras(ABwGameState& GameState, ABwPlayerController& Controller)
{
    // The card says whether it showed the turning picture and the search box this frame.
    bModelPreviewShown = false;
    bCardSearchShown = false;
    DrawDetailsCard(GameState, Controller);
    EndCardSearchFrame();
}

void ABwHUD::EndCardFrameWithoutCard()
{
    bModelPreviewShown = false;
    bCardSearchShown = false;
    EndCardSearchFrame();
    EndModelPreviewFrame();
}

void ABwHUD::DrawModalWindows(ABwGameState& GameState, ABwPlayerController& Controller)
{
    // Each over all the others: only its own buttons take clicks.
    if (Controller.bSellConfirmOpen)
    {
        ClearClickAreas();
        bBlockClicks = false;
        DrawSellConfirm(GameState, Controller);
    }
    if (Controller.bOptionsOpen)
    {
        ClearClickAreas();
        bBlockClicks = false;
        TooltipTitle.Reset();
        TooltipBody.Reset();
        DrawOptions(Controller);
    }
    if (Controller.bQuitConfirmOpen)
    {
        ClearClickAreas();
        bBlockClicks = false;
        DrawQuitConfirm(Controller);
    }
    // Last of all, over the modal windows too, without taking their clicks.
    if (Controller.bShowControls)
    {
        DrawControlsHelp();
    }
}

const UBwThemeDataAsset* ABwHUD::GetActiveTheme() const
{
    return BwGetActiveTheme(this);
}
