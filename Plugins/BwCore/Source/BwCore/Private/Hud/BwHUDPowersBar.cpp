// The three powers under the top bar's right end: the Focus Mark, the team's Beacon Surge and the tower extractor,
// each a cell with its charge rising from the bottom, its icon, its key and, under the pointer, what it does.

#include "Hud/BwHUD.h"

#include "Engine/Canvas.h"
#include "Hud/BwMatchTexts.h"
#include "Match/BwExtractorHelpText.h"
#include "Players/BwGameState.h"
#include "Players/BwKeyBindings.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwGameRules.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace BwHUDPowersBarPrivate
{
// One power as the bar shows it in this frame; it is built afresh from the match and player state
// on each draw.
struct FPowerCell
{
    const char* Label;
    // The binding's name, by which the tooltip looks up the key with BwKeyNameFor.
    const char* Action;
    // The charge as a share from 0 to 1. A value outside that range may stand here, as the drawing
    // clamps it.
    float Fill;
    bool bReady;
    bool bActive;
    // Begins in lower case where it begins with a letter; the tooltip raises that letter.
    FString Status;
    EBwHudAction Click;
};

// Zero or fewer kills left reads "ready"; 1 gives "1 kill to go" and 3 gives "3 kills to go".
FString KillsToGo(const int32 Kills)
{
    return Kills > 0 ? FString::Printf("%d kill%s to go", Kills, Kills == 1 ? "" : "s") : FString("ready");
}

// The part of the charge already earned: with 3 kills to go of 12 needed it is 1 - 3/12 = 0.75. A
// need of 0 counts as 1, so that nothing is divided by zero.
float Share(const int32 ToGo, const int32 Needed)
{
    return 1.0f - static_cast<float>(ToGo) / static_cast<float>(std::max(Needed, 1));
}
} // namespace BwHUDPowersBarPrivate

// Returns the y just below the cells, so the caller can place what follows. When there is nothing
// to draw it hands Y back unchanged and the bar takes no room.
float ABwHUD::DrawPowersBar(const ABwGameState& GameState, const ABwPlayerController& Controller, const float Y)
{
    using namespace BwHUDPowersBarPrivate;
    const UBwGameRules* const Rules = GameState.Rules.Get();
    const ABwPlayerState* const Player = Controller.GetPlayerState<ABwPlayerState>();
    if (!Canvas || !Rules || !Player || GameState.Phase == EBwMatchPhase::Won ||
        GameState.Phase == EBwMatchPhase::Lost || GameState.bWatching)
    {
        return Y;
    }
    const FBwPlayerPowers& Powers = Rules->Powers;
    const bool bSurging = GameState.SurgeSecondsLeft > 0.0f;
    const bool bChoosingPart = Controller.IsExtractPickerOpen();
    // The modes are tested in this order, so taking apart wins over the open picker, and the
    // picker over pick mode. The kills are told only outside all three.
    const FString ExtractStatus = Controller.bTakingApart       ? FString("click the ground")
                                  : bChoosingPart               ? FString("pick one")
                                  : Controller.bExtractPickMode ? FString("click a merged tower")
                                                                : KillsToGo(Player->ExtractKillsToGo);
    // The order of the cells counts: the loop below chooses the icon and the tooltip's text by
    // index. The surge cell fills in two ways: during a surge it drains with time, so 5 of 20
    // seconds left gives 0.25, and otherwise it grows with kills.
    const FPowerCell Cells[3] = {
        {"Focus mark", "FocusMark", Share(Player->FocusKillsToGo, Powers.FocusKills), Player->FocusKillsToGo == 0,
         Controller.bFocusMarkMode,
         Controller.bFocusMarkMode ? FString("click an enemy") : KillsToGo(Player->FocusKillsToGo),
         EBwHudAction::BeginFocusMark},
        {"Beacon surge", "BeaconSurge",
         bSurging ? GameState.SurgeSecondsLeft / std::max(Powers.SurgeSeconds, 0.1f)
                  : Share(GameState.SurgeKillsToGo, Powers.SurgeKills),
         GameState.SurgeKillsToGo == 0 && !bSurging, bSurging,
         bSurging ? FString::Printf("%.1f s left", static_cast<double>(GameState.SurgeSecondsLeft))
                  : KillsToGo(GameState.SurgeKillsToGo),
         EBwHudAction::UseSurge},
        {"Tower extractor", "ExtractTower", Share(Player->ExtractKillsToGo, Powers.ExtractKills),
         Player->ExtractKillsToGo == 0, Controller.bExtractPickMode || bChoosingPart || Controller.bTakingApart,
         ExtractStatus, EBwHudAction::TryUsePower},
    };
    const float S = UIScale;
    const float Size = 36.0f * S;
    const float Line = std::max(2.0f * S, 1.5f);
    for (int32 Index = 0; Index < 3; ++Index)
    {
        const FPowerCell& Cell = Cells[Index];
        // At scale 1 three cells of 36 with two gaps of 6 take 120; starting 144 from the right
        // edge leaves a margin of 24.
        const float X = Canvas->ClipX - 144.0f * S + static_cast<float>(Index) * (Size + 6.0f * S);
        const bool bHover = IsMouseOver(X, Y, Size, Size);
        const bool bLit = Cell.bActive || Cell.bReady;
        DrawPanel(X, Y, Size, Size, {}, bLit || bHover ? AccentColor : Palette.PanelEdge);
        const float Inner = Size - 6.0f * S;
        const float FillHeight = Inner * std::clamp(Cell.Fill, 0.0f, 1.0f);
        if (FillHeight > 1.0f)
        {
            FLinearColor Colour = bLit ? AccentColor : TextColor;
            // A running power has the strongest fill, a ready one a lighter fill, and one still
            // charging a faint fill in the text colour.
            Colour.A = Cell.bActive ? 0.5f : (Cell.bReady ? 0.35f : 0.14f);
            // The bottom stays and the top moves: at scale 1 Inner is 30, so half a charge is 15
            // high and starts 18 below the cell's top.
            DrawBox(X + 3.0f * S, Y + 3.0f * S + Inner - FillHeight, Inner, FillHeight, GetCornerRadius() * 0.6f,
                    Colour, FLinearColor(0.0f, 0.0f, 0.0f, 0.0f), 0.0f, 0.0f, 0.0f);
        }
        // The icon in the middle 60 % of the cell.
        const FLinearColor Ink = bLit ? AccentColor : TextColor;
        const float Icon = 0.6f * Size;
        const FVector2D Centre(X + Size / 2.0f, Y + Size / 2.0f);
        // Maps icon coordinates to the canvas: (0, 0) is the icon's top left, (1, 1) its bottom
        // right and (0.5, 0.5) the cell's centre.
        const auto At = [&](const double U, const double V)
        { return Centre + FVector2D((U - 0.5) * Icon, (V - 0.5) * Icon); };
        if (Index == 0)
        {
            constexpr int32 Segments = 20;
            for (int32 Step = 0; Step < Segments; ++Step)
            {
                const double A0 = 2.0 * std::numbers::pi * Step / Segments;
                const double A1 = 2.0 * std::numbers::pi * (Step + 1) / Segments;
                Canvas->K2_DrawLine(Centre + FVector2D(std::cos(A0), std::sin(A0)) * (0.34 * Icon),
                                    Centre + FVector2D(std::cos(A1), std::sin(A1)) * (0.34 * Icon), Line, Ink);
            }
            // Each arm runs from outside the circle (0.46) to inside it (0.18), which leaves the
            // middle open.
            for (const FVector2D Arm :
                 {FVector2D(1.0, 0.0), FVector2D(-1.0, 0.0), FVector2D(0.0, 1.0), FVector2D(0.0, -1.0)})
            {
                Canvas->K2_DrawLine(Centre + Arm * (0.46 * Icon), Centre + Arm * (0.18 * Icon), Line, Ink);
            }
        }
        else if (Index == 1)
        {
            // A jagged bolt in three strokes, from the top down.
            Canvas->K2_DrawLine(At(0.6, 0.0), At(0.3, 0.55), Line, Ink);
            Canvas->K2_DrawLine(At(0.3, 0.55), At(0.7, 0.45), Line, Ink);
            Canvas->K2_DrawLine(At(0.7, 0.45), At(0.4, 1.0), Line, Ink);
        }
        else
        {
            // An arrow pointing up out of an open tray.
            Canvas->K2_DrawLine(At(0.5, 0.75), At(0.5, 0.05), Line, Ink);
            Canvas->K2_DrawLine(At(0.5, 0.05), At(0.28, 0.28), Line, Ink);
            Canvas->K2_DrawLine(At(0.5, 0.05), At(0.72, 0.28), Line, Ink);
            Canvas->K2_DrawLine(At(0.1, 0.6), At(0.1, 0.95), Line, Ink);
            Canvas->K2_DrawLine(At(0.1, 0.95), At(0.9, 0.95), Line, Ink);
            Canvas->K2_DrawLine(At(0.9, 0.95), At(0.9, 0.6), Line, Ink);
        }
        // Added for a charging cell too: readiness is not looked at here.
        AddClickArea(X, Y, Size, Size, Cell.Click, 0, true);
        if (bHover)
        {
            const FString Key = BwKeyNameFor(FName(Cell.Action));
            FString Status = Cell.Status;
            // Only a to z are raised, so "3 kills to go" stays as it is. The test for an empty
            // text must come first, because Status[0] is read after it.
            if (!Status.IsEmpty() && Status[0] >= 'a' && Status[0] <= 'z')
            {
                Status[0] = static_cast<char>(Status[0] - 'a' + 'A');
            }
            const FString About = Index == 0   ? BwFocusMarkText(Powers, Key)
                                  : Index == 1 ? BwBeaconSurgeText(Powers, Key)
                                               : BwExtractorHelpText(Powers, Key);
            SetTooltip(FString::Printf("%s (%s)", Cell.Label, *Key), Status + "\n" + About);
        }
    }
    return Y + Size;
}
