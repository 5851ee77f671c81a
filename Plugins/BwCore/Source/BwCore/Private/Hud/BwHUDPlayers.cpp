// The players window: every other player of the match with their colour, gold or towers, banner and prestige, and
// the owners who left while their towers still stand.
#include "Hud/BwHUD.h"

#include "Engine/Canvas.h"
#include "Engine/World.h"
#include "Hud/BwKeptText.h"
#include "Hud/BwPlayerRows.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwDisplayScaling.h"
#include "Profile/BwInterfaceSettings.h"
#include "Rules/BwGameRules.h"
#include "TowerNumbers/BwNumberText.h"
#include "WorldActors/BwCosmeticsRules.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>

namespace BwHUDPlayersPrivate
{
// DrawPlayers passes the same key to PlaceWindow and to UpdateScrollArea, so the window's place
// and its scrolling are filed under one name.
const FName PlayersKey("Players");
const FLinearColor PrestigeGold(1.0f, 0.6038f, 0.0513f, 1.0f);
// U+2026, the ellipsis a shortened name ends in.
constexpr const char* Ellipsis = "\xE2\x80\xA6";

// The name with its last character dropped and the ellipsis put after it, in place; an ellipsis already there goes
// first. False when it was the ellipsis alone, which stays as it is.
bool ShortenOnce(FString& Name)
{
    // Taking the old ellipsis off first keeps repeated calls from stacking them: "abc" becomes
    // "ab…", then "a…", then "…", and the next call returns false. That false is what ends the
    // loop in DrawPlayerRow.
    const bool bShortened = Name.RemoveFromEnd(Ellipsis, ESearchCase::CaseSensitive);
    if (Name.IsEmpty())
    {
        Name = Ellipsis;
        return !bShortened;
    }
    // Whole UTF-8 characters: continuation bytes go with the character they belong to.
    int32 Cut = Name.Len() - 1;
    // A two-byte character such as C3 A9 shows the walk: Cut starts on A9, whose top bits are 10,
    // and steps back to C3, so both bytes are removed together. Cutting between them would leave
    // broken UTF-8.
    while (Cut > 0 && (static_cast<uint8>(Name[Cut]) & 0xC0) == 0x80)
    {
        --Cut;
    }
    Name.RemoveAt(Cut, Name.Len() - Cut);
    Name += Ellipsis;
    return true;
}

// The row at Index, added when the list is that short: a row kept from an earlier frame keeps its texts' room.
FBwPlayerRow& RowAt(TArray<FBwPlayerRow>& Rows, const int32 Index)
{
    // Adds one row at most, so Index may be the list's size but not beyond it; callers step it by
    // one. The reference returned is good until the next row is added, as growth can move the
    // rows.
    if (Index >= static_cast<int32>(Rows.size()))
    {
        Rows.emplace_back();
    }
    return Rows[Index];
}
} // namespace BwHUDPlayersPrivate

// Convenience form for a caller that wants a list of its own. It starts from an empty list, so it
// allocates where the other overload reuses kept rows.
TArray<FBwPlayerRow> ABwHUD::BuildPlayerRows(const UWorld* World, const ABwGameState& GameState,
                                             const ABwPlayerState* LocalPlayer, const FLinearColor& AwayColour) const
{
    TArray<FBwPlayerRow> Rows;
    BuildPlayerRows(World, GameState, LocalPlayer, AwayColour, Rows);
    return Rows;
}

// Counts towers per player and gathers the names of absent owners in one pass over the towers,
// then writes the players' rows in PlayerArray order and the away rows after them. Without a local
// player or rules the list comes out empty.
void ABwHUD::BuildPlayerRows(const UWorld* World, const ABwGameState& GameState, const ABwPlayerState* LocalPlayer,
                             const FLinearColor& AwayColour, TArray<FBwPlayerRow>& Rows) const
{
    using namespace BwHUDPlayersPrivate;
    // Filled in place, as the window lists its rows every frame: a steady frame allocates nothing.
    int32 Count = 0;
    if (LocalPlayer && GameState.Rules)
    {
        const TArray<TObjectPtr<APlayerState>>& Players = GameState.PlayerArray;
        // Runs parallel to PlayerArray: slot 2 holds the tower count of Players[2]. The local
        // player and entries that get no row keep their slots too, so an index means the same in
        // both arrays.
        PlayerTowerCountsScratch.assign(Players.size(), 0);
        AwayOwnersScratch.clear();
        UBwTowerRegistry::GetTowers(World, PlayerTowersScratch);
        for (const ABwTowerBase* const Tower : PlayerTowersScratch)
        {
            // A tower with a living owner state is counted if that owner is in PlayerArray, and is
            // otherwise passed over. Just a tower without an owner state but with a name left on
            // it yields an away owner.
            if (const ABwPlayerState* const Owner = Tower->GetOwningPlayer())
            {
                const auto Found =
                    std::find_if(Players.begin(), Players.end(),
                                 [Owner](const TObjectPtr<APlayerState>& Player) { return Player.Get() == Owner; });
                if (Found != Players.end())
                {
                    ++PlayerTowerCountsScratch[static_cast<size_t>(Found - Players.begin())];
                }
            }
            else if (!Tower->OwnerName.IsEmpty() &&
                     std::none_of(AwayOwnersScratch.begin(), AwayOwnersScratch.end(),
                                  [&](const FString* const Name)
                                  { return Name->Equals(Tower->OwnerName, ESearchCase::IgnoreCase); }))
            {
                // Stores the address of the tower's own string instead of copying it. The pointers
                // are read further down in this same call, and the list is cleared before it is
                // filled again. Names differing in case alone, such as "Ann" and "ann", give one
                // row.
                AwayOwnersScratch.push_back(&Tower->OwnerName);
            }
        }
        // Gold tells players apart only when they have separate purses. With shared gold or in the
        // sandbox the summary shows the tower count instead.
        const bool bOwnPurses = GameState.GetGoldMode() != EBwGoldMode::Shared && !GameState.bSandbox;
        for (int32 Index = 0; Index < static_cast<int32>(Players.size()); ++Index)
        {
            const ABwPlayerState* const Player = Cast<ABwPlayerState>(Players[Index].Get());
            // The cast also gives null for an empty entry or a state of another class. Count moves
            // on only past this check, so skipped players leave no gap in the rows.
            if (!Player || Player == LocalPlayer)
            {
                continue;
            }
            FBwPlayerRow& Row = RowAt(Rows, Count++);
            const int32 Towers = PlayerTowerCountsScratch[static_cast<size_t>(Index)];
            if (bOwnPurses)
            {
                Row.Summary = BwWholeNumberString(static_cast<double>(Player->Gold));
            }
            else
            {
                // 0 gives "0 towers", 1 gives "1 tower" and 2 gives "2 towers".
                BwPrintfInto(Row.Summary, "%d tower%s", Towers, Towers == 1 ? "" : "s");
            }
            Row.Name = Player->GetPlayerName();
            Row.Colour = BwPlayerColour(GameState.Rules->PlayerColors, Player->ColorIndex);
            Row.Banner = BwBannerName(Player->Cosmetics.Banner);
            Row.bAway = false;
            Row.Prestige = Player->Cosmetics.Prestige;
            Row.bBot = Player->IsABot();
            // This is the place in PlayerArray, not the row number. With the local player at 0 and
            // a bot at 1, the bot is row 0 but its BotIndex is 1. DrawPlayerRow hands the value on
            // with the click.
            Row.BotIndex = Row.bBot ? Index : -1;
        }
        for (const FString* const Owner : AwayOwnersScratch)
        {
            FBwPlayerRow& Row = RowAt(Rows, Count++);
            Row.Summary = "Away";
            Row.Name = *Owner;
            Row.Colour = AwayColour;
            Row.bAway = true;
            // The row may have belonged to a player last frame, so the fields an away owner has no
            // use for are cleared too. A field left out here would show the former player's
            // banner, prestige or AI tag.
            Row.Banner.Reset();
            Row.Prestige = 0;
            Row.bBot = false;
            Row.BotIndex = -1;
        }
    }
    // Cuts off rows left from a frame with more players: five kept rows and a Count of three leave
    // three. It also empties the list when the block above was skipped.
    Rows.resize(static_cast<size_t>(Count));
}

// Fills the same scratch list with the same arguments as DrawPlayers, so the number agrees with
// the window's rows, away owners included. Rows held from an earlier fill are overwritten by this
// call.
int32 ABwHUD::CountPlayersListed(const ABwGameState& GameState) const
{
    const APlayerController* const Owner = PlayerOwner.Get();
    const ABwPlayerState* const Local = Owner ? Cast<ABwPlayerState>(Owner->PlayerState.Get()) : nullptr;
    BuildPlayerRows(GetWorld(), GameState, Local, MutedTextColor, PlayerRowsScratch);
    return static_cast<int32>(PlayerRowsScratch.size());
}

// Rebuilds the rows, works out the window's size from them, then draws the frame, title and the
// rows scrolled into view. Sizes are multiplied by UIScale, and text heights follow the text scale
// as well.
void ABwHUD::DrawPlayers(ABwGameState& GameState)
{
    using namespace BwHUDPlayersPrivate;
    const APlayerController* const Owner = PlayerOwner.Get();
    const ABwPlayerState* const Local = Owner ? Cast<ABwPlayerState>(Owner->PlayerState.Get()) : nullptr;
    BuildPlayerRows(GetWorld(), GameState, Local, MutedTextColor, PlayerRowsScratch);
    const TArray<FBwPlayerRow>& Rows = PlayerRowsScratch;
    const float S = UIScale;
    const float Ht = 27.272727f * S * BwApplyTextScale(1.1f, TextScale);
    // One banner anywhere makes room for a banner line in all rows, which keeps the row height N
    // uniform.
    const bool bBanners =
        std::any_of(Rows.begin(), Rows.end(), [](const FBwPlayerRow& Row) { return !Row.Banner.IsEmpty(); });
    const float Lb = bBanners ? LineHeight(0.8f) : 0.0f;
    // Must match the layout in DrawPlayerRow: 9 units of padding, the summary line, the name line,
    // the banner line if there is one, and 9 units again. A line added there needs its height
    // added here.
    const float N = LineHeight(1.55f) + 18.0f * S + LineHeight(0.95f) + Lb;
    // The cap is 30% of the canvas but at least 380 units. At a UIScale of 1, a canvas 1920 wide
    // caps at 576 and one 1000 wide at 380, since 300 is less.
    const float W =
        std::min(400.0f * S * BwApplyTextScale(0.95f, TextScale), std::max(0.3f * Canvas->ClipX, 380.0f * S));
    const float Wi = W - 28.0f * S;
    const int32 Count = static_cast<int32>(Rows.size());
    // Three rows need 3N plus two gaps of 8 units, so the gap after the last is taken off. An
    // empty list needs the height of its one line of text.
    const float Hr = Count > 0 ? static_cast<float>(Count) * (N + 8.0f * S) - 8.0f * S : LineHeight(0.95f);

    // Placed under the left-hand stack, raised when its first row would pass the bottom reserve.
    float X = 24.0f * S;
    float Y = std::max(LeftControlsBottom, TopBarBottom) + 10.0f * S;
    const float Bottom = Canvas->ClipY - GetBottomReserve(&GameState);
    const float Hd = 28.0f * S + Ht;
    // The least body worth showing: one row, or the text of an empty list. The window is raised
    // until this much fits, though not past the top bar.
    const float B = std::min(Hr, N);
    if (Y + Hd + B > Bottom)
    {
        Y = std::max(Bottom - Hd - B, 10.0f * S + TopBarBottom);
    }
    // Takes the full height if it fits, else stops at Bottom and lets the list scroll. With a
    // scale of 1, Hd 58, N 70 and ten rows, Hr is 772; from Y 200 to Bottom 900 the window gets
    // 700 of the 830 it wants.
    const float H = std::min(Hr + Hd, std::max(B + Hd, Bottom - Y));
    PlaceWindow(PlayersKey, X, Y, W, H);

    DrawPanel(X, Y, W, H, GetPanelColor());
    AddClickArea(X, Y, W, H, EBwHudAction::Panel, 0, true);
    DrawButton("X", X + W - 6.0f * S - 26.0f * S, Y + 6.0f * S, 26.0f * S, 26.0f * S, EBwHudAction::TogglePlayers, 0,
               true, false);
    const FString Title("Players");
    // The 32 units held back are the close button's 26 and its 6 of margin, so a long title
    // shrinks before it reaches the button.
    DrawLabel(Title, X + 14.0f * S, Y + 14.0f * S, AccentColor, FitTextSize(Title, 1.1f, Wi - 32.0f * S, true), 1,
              false);
    const float L = Y + 14.0f * S + Ht;
    // Leaving here also protects Heights.back() below, which needs at least one row.
    if (Rows.empty())
    {
        static const FString Nobody = "No other players in this game.";
        DrawLabel(Nobody, X + 14.0f * S, L, MutedTextColor, 0.95f, 0, false);
        return;
    }
    // The gap goes between rows: the last has none.
    TArray<float>& Heights = PlayerRowHeights;
    // These heights add up to Hr, and the drawing loop steps by the same N plus gap. The three
    // must change together or scrolling and drawing drift apart.
    Heights.assign(Rows.size(), N + 8.0f * S);
    Heights.back() = N;
    const float ViewH = Y + H - 14.0f * S - L;
    int32 Visible = 0;
    // Returns the first row to draw and fills Visible with how many follow. The box passed last
    // spans the whole window, title included, not just the list.
    const int32 First = UpdateScrollArea(PlayersKey, Heights, X, L, W, ViewH, Visible, 1.0f,
                                         FBox2D(FVector2D(X, Y), FVector2D(X + W, Y + H)));
    DrawScrollBar(X, L, W, ViewH, First, Visible, Count);
    float RowY = L;
    for (int32 Index = First; Index < std::min(First + Visible, Count); ++Index)
    {
        DrawPlayerRow(Rows[Index], X + 14.0f * S, RowY, Wi, N);
        RowY += N + 8.0f * S;
    }
}

// Draws one row of width Wi and height N at X, Y. Widths of the AI tag and the prestige mark are
// measured first, because the name gets what they leave.
void ABwHUD::DrawPlayerRow(const FBwPlayerRow& Row, const float X, const float Y, const float Wi, const float N)
{
    using namespace BwHUDPlayersPrivate;
    const float S = UIScale;
    DrawPanel(X, Y, Wi, N);
    const FLinearColor None(0.0f, 0.0f, 0.0f, 0.0f);
    // An AI teammate's row opens the skills its towers use; a person's or an away owner's row does nothing.
    if (Row.BotIndex != -1)
    {
        if (IsMouseOver(X, Y, Wi, N))
        {
            DrawBox(X, Y, Wi, N, GetCornerRadius(), None, AccentColor, 1.0f, 1.0f, 1.0f);
            static const FString OpensSkills = "Click for the skills its towers use.";
            SetTooltipColored(Row.Name, OpensSkills, AccentColor);
        }
        AddClickArea(X, Y, Wi, N, EBwHudAction::ShowAISkills, Row.BotIndex, true);
    }
    DrawBox(X + 9.0f * S, Y + 9.0f * S, 6.0f * S, N - 18.0f * S, 3.0f * S, Row.Colour, None, 0.0f, 0.0f, 0.0f);
    const float Z = X + 24.0f * S;
    // Covers a 6 unit gap before the tag plus 4 units of padding on either side of the text. The
    // box below is therefore Wai less the 6.
    const float Wai = Row.bBot ? MeasureLabel("AI", 0.8f, 1) + 14.0f * S : 0.0f;
    const float D = 0.8f * LineHeight(0.95f);
    const FString PrestigeText = FString::FromInt(Row.Prestige);
    // The 6 units are 4 before the star and 2 between star and number, as placed below.
    const float Wp = Row.Prestige > 0 ? MeasureLabel(PrestigeText, 0.95f, 1) + 6.0f * S + D : 0.0f;
    // Shortened in a string kept for it, whose room outlasts the frame.
    FString& Name = PlayerNameScratch;
    Name = Row.Name;
    // Text starts 24 units in and keeps 9 free on the right, hence 33. Len counts bytes and the
    // ellipsis has three, so the length test doesn't stop a name worn down to it; ShortenOnce
    // returning false does, even if the ellipsis is still too wide.
    while (Name.Len() > 1 && MeasureLabel(Name, 0.95f, 0) > Wi - 33.0f * S - Wai - Wp && ShortenOnce(Name))
    {
    }
    DrawLabel(Row.Summary, Z, Y + 9.0f * S, Row.bAway ? MutedTextColor : TextColor, 1.55f, 1, false);
    const float NameY = Y + 9.0f * S + LineHeight(1.55f);
    DrawLabel(Name, Z, NameY, Row.bAway ? MutedTextColor : Row.Colour, 0.95f, 0, false);
    // Measured from the shortened name, so the tag and star sit right behind what was drawn. A
    // bot's tag moves After on by Wai, and the star follows it.
    float After = Z + MeasureLabel(Name, 0.95f, 0);
    if (Row.bBot)
    {
        const float TagX = After + 6.0f * S;
        DrawBox(TagX, NameY, Wai - 6.0f * S, LineHeight(0.95f), GetCornerRadius(), FLinearColor(0.0f, 0.0f, 0.0f, 0.4f),
                AccentColor, 1.0f, 1.0f, 1.0f);
        DrawLabel("AI", TagX + 4.0f * S, NameY + (LineHeight(0.95f) - LineHeight(0.8f)) / 2.0f, AccentColor, 0.8f, 1,
                  false);
        After += Wai;
    }
    if (Row.Prestige > 0)
    {
        const float StarX = After + 4.0f * S;
        DrawStar(StarX, NameY + (LineHeight(0.95f) - D) / 2.0f, D, PrestigeGold);
        DrawLabel(PrestigeText, StarX + D + 2.0f * S, NameY, PrestigeGold, 0.95f, 1, false);
    }
    if (!Row.Banner.IsEmpty())
    {
        DrawLabel(Row.Banner, Z, NameY + LineHeight(0.95f), MutedTextColor, 0.8f, 0, false);
    }
}
