// The controls of the running match around the top bar: "Options", "Pause"/"Resume" and the speed track at the top
// right, "Start wave now" and the auto-start switch under the top-left stack, and the global bonus lines.

#include "Hud/BwHUD.h"

#include "Engine/Canvas.h"
#include "Engine/World.h"
#include "Hud/BwSpeedTrack.h"
#include "Players/BwGameState.h"
#include "Players/BwKeyBindings.h"
#include "Players/BwPlayerController.h"
#include "Profile/BwDisplayScaling.h"
#include "Rules/BwGameRules.h"

#include <algorithm>
#include <cmath>

namespace BwHUDMatchButtonsPrivate
{
const FLinearColor None(0.0f, 0.0f, 0.0f, 0.0f);

// Alpha is scaled as well, so a darker colour is also a little more transparent.
FLinearColor Scaled(const FLinearColor& Color, const float Factor)
{
    return FLinearColor(Color.R * Factor, Color.G * Factor, Color.B * Factor, Color.A * Factor);
}
} // namespace BwHUDMatchButtonsPrivate

// Draws one line against the right margin and moves RightColumnY below it, so that successive
// calls stack. DrawMatchButtons sets the starting height; Canvas must be there, as it isn't tested
// here.
void ABwHUD::DrawRightColumnLine(const FString& Text, const FLinearColor& Color)
{
    const float S = UIScale;
    DrawLabel(Text, Canvas->ClipX - 24.0f * S - MeasureLabel(Text, 1.0f, 0), RightColumnY + 10.0f * S, Color, 1.0f, 0,
              true);
    RightColumnY += 10.0f * S + LineHeight(1.0f);
}

// Besides drawing, it leaves limits in members: ScoreCellLeft, RightColumnY, LeftControlsRight and
// LeftControlsBottom. It starts from TopBarBottomForButtons and TopLeftBottom, so those must be up
// to date first, and it uses Canvas without a test.
void ABwHUD::DrawMatchButtons(ABwGameState& GameState, ABwPlayerController& Controller)
{
    using namespace BwHUDMatchButtonsPrivate;
    const float S = UIScale;
    const float ClipX = Canvas->ClipX;
    const bool bRunning =
        GameState.Phase == EBwMatchPhase::Building || GameState.Phase == EBwMatchPhase::WaveInProgress;

    // The top right.
    const float Top = 24.0f * S + (TopBarBottomForButtons - 24.0f * S - 40.0f * S) / 2.0f;
    // The group is built from right to left. At scale 1 on a canvas 1280 wide, Options starts at
    // 1146, Pause at 1042 and the speed control at 794, which puts ScoreCellLeft at 786 or less.
    const float OptionsLeft = ClipX - 24.0f * S - 110.0f * S;
    DrawButton("Options", OptionsLeft, Top, 110.0f * S, 40.0f * S, EBwHudAction::OpenOptions, 0, true, false, {},
               "Esc");
    float GroupLeft = OptionsLeft;
    if (bRunning)
    {
        const float PauseLeft = OptionsLeft - 8.0f * S - 96.0f * S;
        DrawButton(GameState.bGamePaused ? "Resume" : "Pause", PauseLeft, Top, 96.0f * S, 40.0f * S,
                   EBwHudAction::TogglePause, 0, true, GameState.bGamePaused, {}, BwKeyNameFor(FName("TogglePause")));
        GroupLeft = PauseLeft - 8.0f * S - 240.0f * S;
        DrawSpeedControl(GameState, GroupLeft, Top, 240.0f * S, 40.0f * S);
    }
    // Takes the smaller value, so a limit already further left is kept. When no match is running,
    // GroupLeft is still the left edge of Options.
    ScoreCellLeft = std::min(ScoreCellLeft, GroupLeft - 8.0f * S);

    // The right column: the global bonuses.
    RightColumnY =
        std::max(TopBarBottomForButtons, DrawPowersBar(GameState, Controller, TopBarBottomForButtons + 8.0f * S));
    // The bonus is a fraction: 0.15 reads "+15%". At 0 or below there is no line and no gap for
    // one.
    if (const float Aura = BwGetGlobalAuraBonus(GetWorld()); Aura > 0.0f)
    {
        DrawRightColumnLine(FString::Printf("Global aura: +%.0f%% fire rate", static_cast<double>(Aura) * 100.0),
                            FLinearColor(0.3f, 0.9f, 0.3f, 1.0f));
    }
    // Comes under the aura line, or takes its place if that one wasn't drawn, as both go by
    // RightColumnY.
    if (const float Reach = BwGetGlobalReachBonus(GetWorld()); Reach > 0.0f)
    {
        DrawRightColumnLine(FString::Printf("Global reach: +%.0f%% range", static_cast<double>(Reach) * 100.0),
                            FLinearColor(0.75f, 0.6f, 1.0f, 1.0f));
    }

    // The wave controls under the top-left stack.
    const float Width = WaveStartControlsWidth();
    // Starts at the bare margin and is widened only by what is really drawn below.
    LeftControlsRight = 24.0f * S;
    if (GameState.Phase == EBwMatchPhase::Building)
    {
        // While this bit is set, the button stays in place but both of its flags are turned off.
        const bool bGate = (GameState.PromptHolds & 64) != 0;
        DrawButton("Start wave now", 24.0f * S, TopLeftBottom + 4.0f * S, Width, 34.0f * S, EBwHudAction::CallNextWave,
                   0, !bGate, !bGate, {}, BwKeyNameFor(FName("NextWave")));
        LeftControlsRight = 24.0f * S + Width;
    }
    // The start button's 34 units are counted in even when it isn't drawn, so the auto-start row
    // doesn't jump when a wave begins.
    const float RowY = TopLeftBottom + 4.0f * S + 34.0f * S + 6.0f * S;
    if (bRunning)
    {
        const UWorld* const World = GetWorld();
        // True for the local player of a listen server or a single-player game. Everyone else gets
        // the plain line below, which has no click area, and only while auto-start is on.
        const bool bHost = Controller.IsLocalController() && World && World->GetNetMode() != NM_Client;
        if (bHost)
        {
            const bool bOn = GameState.bAutoStartWaves;
            const bool bHover = IsMouseOver(24.0f * S, RowY, Width, 34.0f * S);
            DrawPanel(24.0f * S, RowY, Width, 34.0f * S, {}, bHover ? AccentColor : Palette.PanelEdge);
            // The switch's track runs from 34 to 68 units.
            DrawBox(34.0f * S, RowY + 8.0f * S, 34.0f * S, 18.0f * S, 9.0f * S,
                    bOn ? AccentColor : FLinearColor(1.0f, 1.0f, 1.0f, 0.18f), None, 0.0f, 0.0f, 0.0f);
            // The knob is 14 wide and sits at 36 to 50 when off and 52 to 66 when on, which leaves
            // 2 units to the end of the track either way.
            DrawBox((bOn ? 52.0f : 36.0f) * S, RowY + 10.0f * S, 14.0f * S, 14.0f * S, 7.0f * S,
                    bOn ? Palette.AccentText : TextColor, None, 0.0f, 0.0f, 0.0f);
            static const FString Label("Auto-start waves");
            // The text starts 54 units into the row, so taking 60 off the width leaves 6 free at
            // the right.
            const float Size = FitTextSizeToBox(Label, 1.0f, Width - 60.0f * S, 30.0f * S, false);
            DrawLabel(Label, 78.0f * S, RowY + (34.0f * S - LineHeight(Size)) / 2.0f, bOn ? TextColor : MutedTextColor,
                      Size, 0, false);
            // The whole row can be clicked and not just the switch, matching the area tested for
            // the hover edge.
            AddClickArea(24.0f * S, RowY, Width, 34.0f * S, EBwHudAction::ToggleAutoStart, 0, true);
            LeftControlsRight = std::max(LeftControlsRight, 24.0f * S + Width);
        }
        else if (GameState.bAutoStartWaves)
        {
            static const FString Line("Waves auto-start (the host's choice)");
            DrawLabel(Line, 24.0f * S, RowY, MutedTextColor, 1.0f, 0, true);
            LeftControlsRight = std::max(LeftControlsRight, 24.0f * S + MeasureLabel(Line, 1.0f, 0));
        }
    }
    // Set in every phase, even with nothing drawn in the row. The larger height is used because
    // big text can make the joiner's line taller than 34 units.
    LeftControlsBottom = RowY + std::max(34.0f * S, LineHeight(1.0f));
}

// Draws the speed label and its track, and stores where the track lies in SpeedTrackLeft and
// SpeedTrackWidth. DragSpeedTo turns the mouse position into a speed with these, so they must
// match what is on screen.
void ABwHUD::DrawSpeedControl(const ABwGameState& GameState, const float X, const float Y, const float W, const float H)
{
    using namespace BwHUDMatchButtonsPrivate;
    const float S = UIScale;
    const UBwGameRules* const Rules = GameState.Rules.Get();
    // A drag keeps the highlight even when the mouse leaves the box.
    const bool bHovered = IsMouseOver(X, Y, W, H) || bDraggingSpeed;
    DrawCellBox(X, Y, W, H, Palette.Panel, bHovered ? AccentColor : Palette.PanelEdge);
    const FString Label = FString::Printf("Speed %gx", static_cast<double>(GameState.GameSpeed));
    const float Size = FitTextSizeToBox(Label, 1.1f, 92.0f * S, H - 4.0f * S, false);
    // Compared with a tolerance, as the speed is a float; at normal speed the label keeps the
    // plain text colour.
    const bool bFast = std::fabs(GameState.GameSpeed - 1.0f) > 1e-8f;
    DrawLabel(Label, X + 10.0f * S, Y + (H - 20.0f * S * BwApplyTextScale(Size, TextScale)) / 2.0f,
              bFast ? AccentColor : TextColor, Size, 0, true);
    // The label has the first 92 units. For W = 240 at scale 1 the track starts 104 in and is 124
    // long, so it ends 12 before the right edge.
    SpeedTrackLeft = X + 92.0f * S + 12.0f * S;
    SpeedTrackWidth = W - 92.0f * S - 24.0f * S;
    const float Middle = Y + H / 2.0f;
    Canvas->K2_DrawBox(FVector2D(SpeedTrackLeft, Middle - 1.0f * S), FVector2D(SpeedTrackWidth, 2.0f * S),
                       FLinearColor(1.0f, 1.0f, 1.0f, 0.35f));
    // Without rules or a usable track, just the label and the bare line are shown, and the click
    // area is added with its last flag off.
    const bool bUsable = Rules && BwIsSpeedTrackUsable(*Rules);
    if (bUsable)
    {
        for (const float Step : Rules->GameSpeedSteps)
        {
            const float At = SpeedTrackLeft + BwSpeedToSliderFraction(Step, *Rules) * SpeedTrackWidth;
            // The step for normal speed gets a taller tick, so it can be found at a glance.
            const float Tick = (std::fabs(Step - 1.0f) <= 1e-8f ? 14.0f : 8.0f) * S;
            Canvas->K2_DrawBox(FVector2D(At - 1.0f * S, Middle - Tick / 2.0f), FVector2D(2.0f * S, Tick),
                               FLinearColor(1.0f, 1.0f, 1.0f, 0.5f));
        }
        // The speed being voted on is marked before the knob is drawn. The mark is 2 units longer
        // than the knob at both ends, so it still shows when they share a place.
        if (GameState.Vote.Kind == EBwVoteKind::Speed)
        {
            const float At = SpeedTrackLeft + BwSpeedToSliderFraction(GameState.Vote.Speed, *Rules) * SpeedTrackWidth;
            Canvas->K2_DrawBox(FVector2D(At - 1.5f * S, Y + 3.0f * S), FVector2D(3.0f * S, H - 6.0f * S), TextColor);
        }
        // During a drag the knob follows the speed picked by the mouse and not the game's, which
        // may not have changed yet. A DragSpeed of 0 means nothing has been picked, and the game's
        // speed is shown.
        const float Shown = bDraggingSpeed && DragSpeed > 0.0f ? DragSpeed : GameState.GameSpeed;
        const float At = SpeedTrackLeft + BwSpeedToSliderFraction(Shown, *Rules) * SpeedTrackWidth;
        Canvas->K2_DrawBox(FVector2D(At - 5.0f * S, Y + 5.0f * S), FVector2D(10.0f * S, H - 10.0f * S),
                           bHovered ? AccentColor : Scaled(AccentColor, 0.85f));
    }
    AddClickArea(X, Y, W, H, EBwHudAction::DragSpeed, 0, bUsable);
}

// Turns the mouse's X into a speed and asks the controller for it. With the track at 898 and 124
// wide, MouseX = 960 gives the fraction 0.5.
void ABwHUD::DragSpeedTo(const float MouseX)
{
    const ABwGameState* const GameState = BwGetGameState(GetWorld());
    ABwPlayerController* const Controller = Cast<ABwPlayerController>(PlayerOwner.Get());
    // The width is tested first because it is the divisor below; the rules are needed for the
    // conversion.
    if (SpeedTrackWidth <= 0.0f || !GameState || !GameState->Rules || !Controller ||
        !BwIsSpeedTrackUsable(*GameState->Rules))
    {
        return;
    }
    // The fraction isn't limited here: a mouse left of the track gives one below 0, and right of
    // it one above 1.
    const float Speed = BwSliderFractionToSpeed((MouseX - SpeedTrackLeft) / SpeedTrackWidth, *GameState->Rules);
    // Only a speed that differs from the last one picked is sent, so holding the mouse still
    // doesn't repeat the request. A result of 0 or less is ignored.
    if (Speed > 0.0f && std::fabs(Speed - DragSpeed) > 1e-8f)
    {
        DragSpeed = Speed;
        Controller->SetGameSpeed(Speed);
    }
}
