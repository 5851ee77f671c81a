// The start gate window: while the match waits at its start for everyone to be ready, it says what it waits for,
// who is ready, and offers "Ready" (or "Go" alone), "Pick towers" and, for the host, "Start now".

#include "Hud/BwHUD.h"

#include "Engine/Canvas.h"
#include "Engine/World.h"
#include "Match/BwStartGate.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwDisplayScaling.h"

#include <algorithm>

namespace BwHUDStartGatePrivate
{
// The hold bit of the start gate.
constexpr uint8 StartGateHold = 64;
// Longest list of names; the players beyond it are given as a number, so a large match can't
// stretch the window without limit.
constexpr int32 ListedPlayers = 8;
const FLinearColor ReadyGreen(0.3f, 0.9f, 0.3f, 1.0f);

// One awaited player as shown in this frame; the list is built anew at each drawing.
struct FGateEntry
{
    FString Name;
    bool bReady = false;
};
} // namespace BwHUDStartGatePrivate

// Draws the window only while the gate's bit is set in PromptHolds. It gathers the players who are
// waited for, works out the full height from their number and the wrapped message, and then draws
// from top to bottom. The height and the rows must be kept in step: a row added to one needs its
// place in the other.
void ABwHUD::DrawReadyGate(ABwGameState& GameState, ABwPlayerController& Controller)
{
    using namespace BwHUDStartGatePrivate;
    if ((GameState.PromptHolds & StartGateHold) == 0)
    {
        return;
    }
    const float S = UIScale;
    TArray<FGateEntry> Entries;
    bool bLocal = false;
    bool bLocalReady = false;
    for (const TObjectPtr<APlayerState>& Entry : GameState.PlayerArray)
    {
        const ABwPlayerState* const Player = Cast<ABwPlayerState>(Entry.Get());
        // Bots, spectators and players who are inactive aren't counted, so neither the totals nor
        // the names include them.
        if (!Player || Player->IsABot() || Player->IsOnlyASpectator() || Player->IsInactive())
        {
            continue;
        }
        Entries.push_back({Player->GetPlayerName(), Player->bReadyToStart});
        // For a watcher this doesn't match any counted player, so bLocal stays false: they get the
        // watcher's message and no buttons.
        if (Player == Controller.PlayerState.Get())
        {
            bLocal = true;
            bLocalReady = Player->bReadyToStart;
        }
    }
    const int32 Players = static_cast<int32>(Entries.size());
    const int32 Ready = static_cast<int32>(
        std::count_if(Entries.begin(), Entries.end(), [](const FGateEntry& Entry) { return Entry.bReady; }));
    // Someone who only watches is neither waited for nor asked to pick or press anything.
    const FString Title = Players >= 2 ? "The game is waiting for everyone"
                          : bLocal     ? "The game is waiting for you"
                                       : "The game is waiting for its player";
    const float Width = std::min(Canvas->ClipX - 48.0f * S, 460.0f * S);
    const float Inner = Width - 28.0f * S;
    const FString Message =
        bLocal ? BwStartGateMessage(Players, Ready, bLocalReady) : BwWatcherGateMessage(Players, Ready);
    const TArray<FString> Body = WrapText(Message, Inner, 1.0f);
    const float Step = 25.0f * S * BwApplyTextScale(1.0f, TextScale);
    // A lone player gets no list. With ten players eight names are shown and one more row says
    // "and 2 more", so the list takes nine steps.
    const int32 Listed = Players < 2 ? 0 : std::min(Players, ListedPlayers);
    const float ListHeight = Players < 2 ? 0.0f : Listed * Step + (Listed < Players ? Step : 0.0f);
    const UWorld* const World = GetWorld();
    // A local controller on a machine that isn't a client is the host. "Start now" is offered to
    // the host only when there is someone else to wait for.
    const bool bHost = Controller.IsLocalController() && World && World->GetNetMode() != NM_Client;
    const bool bStartButton = bLocal && Players >= 2 && bHost;
    const float X = (Canvas->ClipX - Width) / 2.0f;
    // Starts below the forecast or the top bar, whichever reaches further down.
    const float Top = std::max(ForecastBottom, TopBarBottom) + 30.0f * S + LineHeight(1.3f) + 10.0f * S;
    // The 28 units are the padding of 14 above and below, the 1 is the title's row, and the 46 are
    // the gap of 10 and the button height of 36. A watcher's window leaves those 46 out.
    const float Height =
        28.0f * S + Step * (1 + static_cast<int32>(Body.size())) + ListHeight + (bLocal ? 46.0f * S : 0.0f);
    DrawPanel(X, Top, Width, Height, GetPanelColor(), AccentColor);
    AddClickArea(X, Top, Width, Height, EBwHudAction::Panel, 0, true);
    AddCoveredArea(FBox2D(FVector2D(X, Top), FVector2D(X + Width, Top + Height)), false);
    const float TextX = X + 14.0f * S;
    float Y = Top + 14.0f * S;
    DrawLabel(Title, TextX, Y, AccentColor, 1.0f, 1, true);
    for (const FString& Line : Body)
    {
        // Y moves on before each row and not after it, so at the end it is the top of the last row
        // drawn. That is why the buttons start a whole step below it.
        Y += Step;
        DrawLabel(Line, TextX, Y, TextColor, 1.0f, 0, true);
    }
    for (int32 Index = 0; Index < Listed; ++Index)
    {
        Y += Step;
        const FString Name = Entries[Index].Name + ": ";
        DrawLabel(Name, TextX, Y, TextColor, 1.0f, 0, true);
        DrawLabel(Entries[Index].bReady ? "ready" : "not ready yet", TextX + MeasureLabel(Name, 1.0f, 0), Y,
                  Entries[Index].bReady ? ReadyGreen : MutedTextColor, 1.0f, 0, true);
    }
    if (Players >= 2 && Listed < Players)
    {
        Y += Step;
        DrawLabel(FString::Printf("and %d more", Players - Listed), TextX, Y, MutedTextColor, 1.0f, 0, true);
    }
    if (!bLocal)
    {
        return;
    }
    const float ButtonY = Y + Step + 10.0f * S;
    const int32 Buttons = bStartButton ? 3 : 2;
    // The gaps come off before the width is shared. At a scale of 1 and the full width of 460,
    // Inner is 432: two buttons get 211 each and three get about 137.
    const float ButtonWidth = (Inner - (Buttons - 1) * 10.0f * S) / static_cast<float>(Buttons);
    // The same button sets and takes back readiness; only its text and highlight change with the
    // state.
    DrawButton(bLocalReady ? FString("Not ready") : BwStartButtonText(Players), TextX, ButtonY, ButtonWidth, 36.0f * S,
               EBwHudAction::ToggleReady, 0, true, !bLocalReady);
    DrawButton("Pick towers", TextX + ButtonWidth + 10.0f * S, ButtonY, ButtonWidth, 36.0f * S,
               EBwHudAction::OpenTowerBook, 0, true, false);
    if (bStartButton)
    {
        DrawButton("Start now", TextX + 2.0f * (ButtonWidth + 10.0f * S), ButtonY, ButtonWidth, 36.0f * S,
                   EBwHudAction::StartNow, 0, true, false);
    }
}
