// The gold ledger: where the purse's gold came from and went, the gold now, gifts to teammates and the towers that
// earned the most. Opened from the top bar's gold cell; never in the sandbox, where nothing is booked.

#include "Hud/BwHUD.h"

#include "Engine/Canvas.h"
#include "Hud/BwNumberTexts.h"
#include "Players/BwGameState.h"
#include "Players/BwGoldLedger.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Theme/BwThemedNames.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>

namespace BwHUDGoldLedgerPrivate
{
// Draws one purse's books as a window, either the player's own or the team's when gold is shared
// or there is no player state. DrawGoldLedger gathers rows, teammates and towers first, because
// the window's height and text scale depend on their number, and then draws from top to bottom.
// LedgerRowY is the running cursor: each row is drawn at it and moves it on. DrawLedgerTotalRow
// relies on that cursor and on LedgerLeft and LedgerInner, so these must be set before it is
// called. Only the tower list scrolls; the rest is always shown in full.
const FLinearColor TakenGold(1.0f, 0.85f, 0.3f, 1.0f);

// Ties a gold source to the words shown for it, so a further source needs just one more entry in
// the table below.
struct FLedgerRow
{
    const char* Label;
    EBwGoldSource Source;
};

// The sources in the order the ledger lists them; each shows only once it booked something.
const FLedgerRow SourceRows[] = {
    {"Kills", EBwGoldSource::Kills},
    {"Leech (Banks merged into towers)", EBwGoldSource::Leech},
    {"Bank income", EBwGoldSource::Income},
    {"Wave bonuses", EBwGoldSource::WaveBonus},
    {"Towers sold", EBwGoldSource::Refunds},
    {"Waves called early", EBwGoldSource::Tempo},
    {"From teammates", EBwGoldSource::GiftsReceived},
};
} // namespace BwHUDGoldLedgerPrivate

// The first line is always the starting gold, worked out by the ledger from the gold held now, so
// the result is never empty. DrawGoldLedger counts on that when it takes Rows.front(). Sources
// with an amount of 0 or less are left out.
TArray<FBwLedgerLine> BwGoldLedgerLines(const FBwGoldLedger& Ledger, const int64 CurrentGold)
{
    using namespace BwHUDGoldLedgerPrivate;
    TArray<FBwLedgerLine> Lines{{"Started with", Ledger.GetStartingGold(CurrentGold)}};
    for (const FLedgerRow& Row : SourceRows)
    {
        if (const int64 Amount = Ledger.GetAmount(Row.Source); Amount > 0)
        {
            Lines.push_back({Row.Label, Amount});
        }
    }
    return Lines;
}

// Sorts its own copy, highest first. The sort is stable, so towers with equal earnings keep the
// order they came in: 40, 90, 40 becomes 90, then the first 40, then the second, without rows
// trading places between frames.
TArray<ABwTowerBase*> BwSortTowersByGoldEarned(TArray<ABwTowerBase*> Towers)
{
    std::stable_sort(Towers.begin(), Towers.end(),
                     [](const ABwTowerBase* A, const ABwTowerBase* B) { return A->GoldEarned > B->GoldEarned; });
    return Towers;
}

// The amount is measured first and keeps its size; the label shrinks to what is left, less a gap
// of 8 * S. The cursor moves on by the same step as W8 in DrawGoldLedger, whose height sum counts
// these rows, so the two must stay equal.
void ABwHUD::DrawLedgerTotalRow(const FString& Label, const FString& Amount, const FLinearColor& Colour,
                                const bool bBold)
{
    const float S = UIScale;
    const int32 Face = bBold ? 1 : 0;
    const float AmountWidth = MeasureLabel(Amount, 0.95f, Face);
    const float Size = FitTextSize(Label, 0.95f, LedgerInner - AmountWidth - 8.0f * S, bBold);
    DrawLabel(Label, LedgerLeft, LedgerRowY, Colour, Size, Face, false);
    DrawLabel(Amount, LedgerLeft + LedgerInner - AmountWidth, LedgerRowY, Colour, 0.95f, Face, false);
    LedgerRowY += ScaleWithText(26.0f, 0.95f);
}

void ABwHUD::DrawGoldLedger(ABwGameState& GameState, ABwPlayerController& Controller)
{
    using namespace BwHUDGoldLedgerPrivate;
    if (!bShowGold || GameState.bSandbox)
    {
        return;
    }
    ABwPlayerState* const Me = BwGetPlayerState(&Controller);
    // True only with a player state at hand, so Me may be used without a further check wherever
    // bOwn holds.
    const bool bOwn = GameState.GetGoldMode() != EBwGoldMode::Shared && Me;
    const int64 Gold = bOwn ? Me->Gold : GameState.Gold;
    const FBwGoldLedger& Ledger = bOwn ? Me->GoldLedger : GameState.TeamGoldLedger;
    const TArray<FBwLedgerLine> Rows = BwGoldLedgerLines(Ledger, Gold);
    // Indices into PlayerArray, not pointers, because the gift buttons send the index along with
    // the click. The list stays empty for a shared purse and for someone watching, which hides the
    // whole gift section.
    TArray<int32> Mates;
    if (bOwn && !GameState.bWatching)
    {
        for (int32 Index = 0; Index < static_cast<int32>(GameState.PlayerArray.size()); ++Index)
        {
            const ABwPlayerState* const Player = Cast<ABwPlayerState>(GameState.PlayerArray[Index].Get());
            if (Player && Player != Me)
            {
                Mates.push_back(Index);
            }
        }
    }
    TArray<ABwTowerBase*> Towers = UBwTowerRegistry::GetTowers(this);
    // Leaves out towers without traits, those that earned nothing and, for a personal purse, those
    // of other players.
    std::erase_if(
        Towers, [bOwn, Me](const ABwTowerBase* Tower)
        { return Tower->Spec.Traits.empty() || Tower->GoldEarned <= 0 || (bOwn && Tower->GetOwningPlayer() != Me); });
    Towers = BwSortTowersByGoldEarned(std::move(Towers));

    // The text scale shrinks, not below 1, until one tower line fits under the bar.
    const float S = UIScale;
    const float P = 14.0f * S;
    const float G = 8.0f * S;
    const float Room = Canvas->ClipY - GetBottomReserve(&GameState);
    const int32 T = static_cast<int32>(Mates.size());
    // The optional lines: one for gifts given, plus a heading and a line for each teammate. With
    // gifts given and three teammates that is 1 + 4 = 5.
    const int32 K = (Ledger.Given > 0 ? 1 : 0) + (T > 0 ? T + 1 : 0);
    const int32 N = static_cast<int32>(Towers.size());
    const float SavedScale = TextScale;
    float W8 = ScaleWithText(26.0f, 0.95f);
    // The height without tower lines; the 3 stands for the totals that always show: taken, spent
    // and now. At S = 1 and a step of 26, four rows, no optional lines and some towers need 28 +
    // 26 + 16 + 182 + 34 + 26 = 312. A row added to the drawing below has to be added here as
    // well.
    const auto Needed = [&](const float Step)
    {
        return 28.0f * S + Step + 16.0f * S + static_cast<float>(Rows.size() + 3) * Step +
               (K > 0 ? static_cast<float>(K) * Step + G : 0.0f) + (N > 0 ? Step + G : 0.0f) + Step;
    };
    while (TextScale > 1.0f && 10.0f * S + TopBarBottom + Needed(W8) + W8 > Room)
    {
        TextScale = std::max(1.0f, TextScale - 0.05f);
        // The step follows the text scale, so it must be taken again after each change or the loop
        // would go on testing the old height.
        W8 = ScaleWithText(26.0f, 0.95f);
    }
    const float H = Needed(W8);
    // Grows with the text, up to 40% of the canvas or 420 * S, whichever is more: at 1920 pixels
    // and S = 1 the limit is 768.
    const float W = std::min(ScaleWithText(420.0f, 0.95f), std::max(0.4f * Canvas->ClipX, 420.0f * S));
    float X = 24.0f * S;
    float Y = 10.0f * S + LeftControlsBottom;
    if (Y + H + W8 > Room)
    {
        // Moves up just far enough for one tower line to fit, but never over the top bar.
        Y = std::max(Room - H - W8, 10.0f * S + TopBarBottom);
    }
    // Tall enough for all towers if there is room, else cut at the room's end with one line as the
    // minimum. With H = 312, lines of 26 and 20 towers it wants 832; if 600 are free it gets 600,
    // and the list scrolls.
    const float BoxH = std::min(H + static_cast<float>(N) * W8, std::max(H + W8, Room - Y));
    PlaceWindow(FName("Gold"), X, Y, W, BoxH);
    FLinearColor Fill = Palette.Panel;
    Fill.A = std::max(Fill.A, 0.92f);
    DrawCellBox(X, Y, W, BoxH, Fill, Palette.PanelEdge);
    AddClickArea(X, Y, W, BoxH, EBwHudAction::ToggleGold, 0, false);
    DrawButton("X", X + W - 6.0f * S - 26.0f * S, Y + 6.0f * S, 26.0f * S, 26.0f * S, EBwHudAction::ToggleGold, 0, true,
               false);

    LedgerLeft = X + P;
    LedgerInner = W - 2.0f * P;
    const FString Title =
        FString::Printf("%s%s this game", bOwn ? "Your " : "The team's ", *Palette.ResourceName.ToString().ToLower());
    DrawLabel(Title, LedgerLeft, Y + P, AccentColor, FitTextSize(Title, 1.1f, LedgerInner - 26.0f * S - 6.0f * S, true),
              1, false);
    LedgerRowY = Y + P + W8 + G;
    for (const FBwLedgerLine& Row : Rows)
    {
        const FString Amount = BwCountText(static_cast<double>(Row.Amount));
        const float AmountWidth = MeasureLabel(Amount, 0.95f, 0);
        // Compares addresses to find the starting-gold row, which works because the loop takes its
        // rows by reference.
        const FLinearColor& Colour = &Row == &Rows.front() ? MutedTextColor : TextColor;
        DrawLabel(Row.Label, LedgerLeft, LedgerRowY, Colour,
                  FitTextSize(Row.Label, 0.95f, LedgerInner - AmountWidth - 8.0f * S), 0, false);
        DrawLabel(Amount, LedgerLeft + LedgerInner - AmountWidth, LedgerRowY, Colour, 0.95f, 0, false);
        LedgerRowY += W8;
    }
    LedgerRowY += 4.0f * S;
    FillRect(LedgerLeft, LedgerRowY - 2.0f * S, LedgerInner, std::max(S, 1.0f), Palette.PanelEdge);
    DrawLedgerTotalRow("Taken in this game", BwCountText(static_cast<double>(Ledger.GetTotalEarned())), TakenGold,
                       true);
    DrawLedgerTotalRow("Spent", BwCountText(static_cast<double>(Ledger.Spent)), MutedTextColor, false);
    if (Ledger.Given > 0)
    {
        DrawLedgerTotalRow("Given to teammates", BwCountText(static_cast<double>(Ledger.Given)), MutedTextColor, false);
    }
    DrawLedgerTotalRow("Now", BwCountText(static_cast<double>(Gold)), TextColor, true);

    if (!Mates.empty())
    {
        LedgerRowY += G;
        static const FString GiftHeader("Give gold to a teammate");
        DrawLabel(GiftHeader, LedgerLeft, LedgerRowY, MutedTextColor, FitTextSize(GiftHeader, 0.9f, LedgerInner), 0,
                  true);
        LedgerRowY += W8;
        // Wide enough for the longest label at the current text scale, and at least 54 * S.
        const float U = std::max(14.0f * S + MeasureLabel("Half", 0.9f, 1), 54.0f * S);
        const float Buttons = 3.0f * U + 12.0f * S;
        // Half needs 2 gold, since half of 1 would be no whole coin.
        const bool bEnabled[3] = {Gold >= 50, Gold >= 250, Gold >= 2};
        static const char* const Labels[3] = {"50", "250", "Half"};
        for (const int32 Index : Mates)
        {
            const FString Name = GameState.PlayerArray[Index]->GetPlayerName();
            DrawLabel(Name, LedgerLeft, LedgerRowY, TextColor,
                      FitTextSize(Name, 0.95f, LedgerInner - Buttons - 8.0f * S), 0, false);
            for (int32 Button = 0; Button < 3; ++Button)
            {
                // Packs teammate and button into one number: index 2 and the button for 250 give 2
                // * 3 + 1 = 7, and 7 / 3 and 7 % 3 give them back. The order of Labels and
                // bEnabled is therefore part of the click's meaning.
                DrawButton(Labels[Button],
                           LedgerLeft + LedgerInner - Buttons + static_cast<float>(Button) * (U + 6.0f * S), LedgerRowY,
                           U, W8 - 4.0f * S, EBwHudAction::GiveGold, Index * 3 + Button, bEnabled[Button], false);
            }
            LedgerRowY += W8;
        }
    }

    if (!Towers.empty())
    {
        LedgerRowY += G;
        const FString Header = bOwn ? "Your towers that earned the most" : "The towers that earned the most";
        DrawLabel(Header, LedgerLeft, LedgerRowY, MutedTextColor, FitTextSize(Header, 0.9f, LedgerInner), 0, true);
        LedgerRowY += W8;
        const float ListTop = LedgerRowY;
        const float ListH = std::max(Y + BoxH - P - ListTop, W8);
        LedgerRowHeights.assign(Towers.size(), W8);
        int32 Visible = 0;
        // Fills in Visible as well as returning the first row, so it has to run before the loop
        // and the scroll bar.
        const int32 First =
            UpdateScrollArea(FName("Gold"), LedgerRowHeights, LedgerLeft, ListTop, LedgerInner, ListH, Visible, 1.0f);
        for (int32 Index = First; Index < First + Visible && Index < N; ++Index)
        {
            const ABwTowerBase& Tower = *Towers[Index];
            const FString Amount = BwCountText(static_cast<double>(Tower.GoldEarned));
            const float AmountWidth = MeasureLabel(Amount, 0.95f, 0);
            const FString Line = FString::Printf("   %s  %s", *BwGetTowerDisplayName(Tower.Spec, this),
                                                 *Tower.Spec.LevelLabel(Tower.Tier));
            DrawLabel(Line, LedgerLeft, LedgerRowY, TextColor,
                      FitTextSize(Line, 0.95f, LedgerInner - AmountWidth - 8.0f * S), 0, false);
            DrawLabel(Amount, LedgerLeft + LedgerInner - AmountWidth, LedgerRowY, TextColor, 0.95f, 0, false);
            LedgerRowY += W8;
        }
        DrawScrollBar(LedgerLeft, ListTop, LedgerInner, ListH, First, Visible, N);
    }
    // Undoes the shrinking above, so that what is drawn after the ledger has the player's text
    // scale again.
    TextScale = SavedScale;
}
