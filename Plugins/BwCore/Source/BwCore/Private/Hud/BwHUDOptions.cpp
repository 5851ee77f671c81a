// The modal windows over the dimmed match: the options window (the pause menu), the quit confirmation after a won
// quick game and the sell confirmation for many towers; and the foliage window for a picked patch.

#include "Hud/BwHUD.h"

#include "Engine/Canvas.h"
#include "Engine/World.h"
#include "Hud/BwCellEdges.h"
#include "Hud/BwKeptText.h"
#include "Hud/BwNumberTexts.h"
#include "OnlineServices.h"
#include "Players/BwGameState.h"
#include "Players/BwKeyBindings.h"
#include "Players/BwPermissions.h"
#include "Players/BwPlacementSubsystem.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwDisplayScaling.h"
#include "Rules/BwGameRules.h"
#include "WorldActors/Audio/BwTowerVolumes.h"
#include "WorldActors/BwFoliage.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace BwHUDOptionsPrivate
{
const FLinearColor Warning(1.0f, 0.55f, 0.35f, 1.0f);

// The local controller of a machine that is no client: a listen server or a game without network.
bool IsHost(const ABwPlayerController& Controller)
{
    const UWorld* const World = Controller.GetWorld();
    // Without a world the answer is no, so the windows fall back to the words and buttons of a
    // joined player.
    return Controller.IsLocalController() && World && World->GetNetMode() != NM_Client;
}

// A text and a button after it, centred together in a box: where the text starts.
float CentreWithButton(const float BoxX, const float BoxW, const float TextWidth, const float Gap,
                       const float ButtonWidth)
{
    // In a box at 400 that is 1110 wide, a text of 300, a gap of 12 and a button of 120 take 432,
    // so the text starts at 400 + 339 = 739.
    return BoxX + (BoxW - (TextWidth + Gap + ButtonWidth)) / 2.0f;
}

// The volumes row's words into Out: the live towers heard below full volume, then the kinds turned down when there
// are any.
void PrintTowerVolumesSummary(FString& Out, const int32 Towers, const int32 Kinds)
{
    if (Kinds > 0)
    {
        BwPrintfInto(Out, "%d %s turned down or muted  |  %d %s turned down along with every new one", Towers,
                     Towers == 1 ? "tower" : "towers", Kinds, Kinds == 1 ? "kind" : "kinds");
    }
    else
    {
        BwPrintfInto(Out, "%d %s turned down or muted", Towers, Towers == 1 ? "tower" : "towers");
    }
}

// The live towers of the list heard below full volume. Asking may store a merged tower's inherited volume, hence not
// const.
int32 CountQuietTowers(const TArray<ABwTowerBase*>& Towers, FBwTowerVolumes& Volumes)
{
    int32 Quiet = 0;
    for (const ABwTowerBase* const Tower : Towers)
    {
        // Empty entries and towers on their way out are left out. A tower at exactly full volume
        // doesn't count as quiet.
        if (Tower && !Tower->IsActorBeingDestroyed() && BwTowerSoundFactor(Volumes, *Tower) < 1.0f)
        {
            ++Quiet;
        }
    }
    return Quiet;
}

// Adds without wrapping round. The room left is tested before the sum, because signed overflow is
// undefined and can't be detected afterwards. With A five below the maximum and B 10, A is greater
// than the maximum less 10, so the maximum is returned.
int64 AddSaturated(const int64 A, const int64 B)
{
    if (B > 0 && A > std::numeric_limits<int64>::max() - B)
    {
        return std::numeric_limits<int64>::max();
    }
    if (B < 0 && A < std::numeric_limits<int64>::min() - B)
    {
        return std::numeric_limits<int64>::min();
    }
    return A + B;
}
} // namespace BwHUDOptionsPrivate

// Draws the options window from the back to the front. All heights are worked out first, since the
// panel behind the texts needs the full height before any text is drawn. The join code, the tower
// volumes and the restart line are optional, and each one shown adds to that height.
void ABwHUD::DrawOptions(ABwPlayerController& Controller)
{
    using namespace BwHUDOptionsPrivate;
    const float S = UIScale;
    const float ClipX = Canvas->ClipX;
    const float ClipY = Canvas->ClipY;
    const ABwGameState* const GameState = BwGetGameState(GetWorld());
    const bool bHost = IsHost(Controller);
    Canvas->K2_DrawBox(FVector2D::ZeroVector, FVector2D(ClipX, ClipY), FLinearColor(0.0f, 0.0f, 0.0f, 0.55f));

    // Reading the join code asks the online services and builds its text: it is read again when the services change,
    // else once a second, so a steady frame of the open window copies nothing.
    const IOnlineServices* const Services = &*GetOnlineServices();
    // A clock that reads earlier than the last reading also counts as stale, else a clock set back
    // would keep the old code until it caught up.
    if (Services != JoinCodeServices || Clock.RealSeconds < JoinCodeReadTime ||
        Clock.RealSeconds - JoinCodeReadTime >= 1.0)
    {
        // An empty code is kept as well. It hides the code's row and takes its height out of the
        // window.
        JoinCodeKept = GetJoinCode();
        BwPrintfInto(JoinCodeLine, "Join code  %s", *JoinCodeKept);
        JoinCodeServices = Services;
        JoinCodeReadTime = Clock.RealSeconds;
    }
    const FString& Code = JoinCodeKept;
    const float J = Code.IsEmpty() ? 0.0f : 56.0f * S;
    const float A = std::max(32.0f * S, LineHeight(0.9f));
    // Fits the bottom row with 40 S on each side: the host's six buttons take 6 * 174 - 14 = 1030
    // S of 1110, a joiner's five take 856 S of 936. The texts wrap at the same width, so another
    // button there needs a wider window.
    const float C = (bHost ? 1110.0f : 936.0f) * S;
    static const FString HostLeaves = "Leave ends the game for everyone: you're the host.";
    static const FString JoinerLeaves = "Leave takes you back to the main menu.";
    static const FString RestartSays = "Restart replays from wave 1: same map, difficulty and waves.";
    // Static, so that the reference to the restart lines still has a list to refer to when the
    // player isn't the host.
    static const TArray<FString> NoLines;
    const TArray<FString>& Explanation = WrapTextKept(bHost ? HostLeaves : JoinerLeaves, C - 80.0f * S, 1.0f);
    const TArray<FString>& Restart = bHost ? WrapTextKept(RestartSays, C - 80.0f * S, 0.9f) : NoLines;

    // Heights from the box's top.
    const float D = ScaleWithText(48.0f, 1.4f) + 22.0f * S;
    const float ExplanationStep = ScaleWithText(32.0f, 1.0f);
    const float F = D + static_cast<float>(Explanation.size()) * ExplanationStep;
    const float RestartStep = ScaleWithText(38.0f, 0.9f);
    const float M = bHost ? F + static_cast<float>(Restart.size()) * RestartStep
                          : D + static_cast<float>(Explanation.size()) * ScaleWithText(40.0f, 1.0f);
    const float CodeRow = M;
    // L is where the content above the buttons ends. With a code that is the end of the code's
    // row; without one it is the end of the text, counted in plain line heights and not in the
    // wider steps the lines are drawn with.
    float L = !Code.IsEmpty() ? M + A
                              : (bHost ? F + static_cast<float>(Restart.size()) * LineHeight(0.9f)
                                       : D + static_cast<float>(Explanation.size()) * LineHeight(1.0f));
    FBwTowerVolumes& Volumes = Controller.TowerVolumes;
    const bool bVolumes = !Volumes.TowerVolumes.empty() || !Volumes.KindVolumes.empty();
    // Taken before L grows, so the volumes row starts 12 S below the content so far and L then
    // ends at the row's lower edge.
    const float VolumesRow = L + 12.0f * S;
    if (bVolumes)
    {
        L += A + 12.0f * S;
    }
    const float V = bVolumes ? 56.0f * S : 0.0f;
    // The 162 S below the content hold both button rows: the upper one starts 126 S above the
    // box's end, which leaves 36 S between it and the content. The second value is a least height
    // that grows with each optional part: with S 1, a host with a code and volumes gets at least
    // 258 + 30 + 56 + 56 = 400.
    const float H = std::max(L + 60.0f * S + 102.0f * S, 200.0f * S + 58.0f * S + (bHost ? 30.0f * S : 0.0f) + J + V);
    const float X = (ClipX - C) / 2.0f;
    // A little above the middle: a box 500 high on a screen of 1080 has 261 above it and 319
    // below.
    const float T = (ClipY - H) * 0.45f;
    DrawPanel(X, T, C, H, GetPanelColor());
    AddClickArea(X, T, C, H, EBwHudAction::Panel, 0, true);
    WindowRects.push_back({FName("Options"), FBox2D(FVector2D(X, T), FVector2D(X + C, T + H)), FVector2D::ZeroVector});

    const FString Title = "Options";
    DrawLabel(Title, X + (C - MeasureLabel(Title, 1.4f, 0)) / 2.0f, T + 22.0f * S, AccentColor, 1.4f, 0, true);
    float Y = T + D;
    for (const FString& Line : Explanation)
    {
        DrawLabel(Line, X + (C - MeasureLabel(Line, 1.0f, 0)) / 2.0f, Y, TextColor, 1.0f, 0, true);
        Y += ExplanationStep;
    }
    Y = T + F;
    for (const FString& Line : Restart)
    {
        DrawLabel(Line, X + (C - MeasureLabel(Line, 0.9f, 0)) / 2.0f, Y, MutedTextColor, 0.9f, 0, true);
        Y += RestartStep;
    }

    // A muted line and its button 12 S after it, centred together in the box, the line centred in the row.
    const auto DrawTextAndButton = [&](const FString& Text, const float RowY, const FString& Label,
                                       const float ButtonWidth, const EBwHudAction Action, const bool bSelected)
    {
        const float TextWidth = MeasureLabel(Text, 0.9f, 0);
        const float TextX = CentreWithButton(X, C, TextWidth, 12.0f * S, ButtonWidth);
        DrawLabel(Text, TextX, RowY + (A - LineHeight(0.9f)) / 2.0f, MutedTextColor, 0.9f, 0, true);
        DrawButton(Label, TextX + TextWidth + 12.0f * S, RowY, ButtonWidth, A, Action, 0, true, bSelected);
    };
    if (!Code.IsEmpty())
    {
        // The button confirms a copy for 2 s and then offers it again.
        const bool bCopied = Clock.RealSeconds - LastCodeCopyTime < 2.0;
        DrawTextAndButton(JoinCodeLine, T + CodeRow, bCopied ? "Copied" : "Copy code", 120.0f * S,
                          EBwHudAction::CopyJoinCode, bCopied);
    }
    if (bVolumes)
    {
        // The towers are counted every frame (a volume may change under the open window), the words made again
        // only when a count changed.
        UBwTowerRegistry::GetTowers(this, OptionsTowersScratch);
        const int32 Quiet = CountQuietTowers(OptionsTowersScratch, Volumes);
        const int32 Kinds = static_cast<int32>(Volumes.KindVolumes.size());
        // Both counts are compared because the words contain both. The remembered counts must be
        // set together with the text, or the window would show old words.
        if (Quiet != TowerVolumesTextTowers || Kinds != TowerVolumesTextKinds)
        {
            PrintTowerVolumesSummary(TowerVolumesText, Quiet, Kinds);
            TowerVolumesTextTowers = Quiet;
            TowerVolumesTextKinds = Kinds;
        }
        DrawTextAndButton(TowerVolumesText, T + VolumesRow, "Reset volumes", 160.0f * S, EBwHudAction::ResetTowerSounds,
                          false);
    }

    // The buttons: the upper row of other windows, the bottom row of ways out.
    const float BW = 160.0f * S;
    const float BH = 44.0f * S;
    const float Pitch = 174.0f * S;
    const float Bottom = T + H - 24.0f * S - BH;
    const float Upper = Bottom - 58.0f * S;
    struct FOptionButton
    {
        const char* Label = "";
        EBwHudAction Action = EBwHudAction::Panel;
        bool bEnabled = true;
        bool bPrimary = false;
        FString Key;
    };
    // Fixed rows, so the window drawn every frame allocates no list of them.
    struct FOptionRow
    {
        // Six slots hold the longest row, the host's bottom one. Add relies on no row being
        // longer, so the array must grow before a seventh button is added.
        std::array<FOptionButton, 6> Buttons;
        int32 Count = 0;
        void Add(FOptionButton Button) { Buttons[static_cast<size_t>(Count++)] = std::move(Button); }
    };
    const bool bWatching = GameState && GameState->bWatching;
    // Opening the players window needs someone it would list; closing it is always allowed.
    const bool bPlayers = bShowPlayers || (GameState && CountPlayersListed(*GameState) > 0);
    FOptionRow Top;
    Top.Add(
        {bShowPlayers ? "Hide players" : "Players", EBwHudAction::TogglePlayers, bPlayers, bShowPlayers, FString()});
    // Someone who only watches gets no Skills button. The row is centred by its count, so the
    // other two close up.
    if (!bWatching)
    {
        Top.Add({"Skills", EBwHudAction::ToggleSkills, true, false, BwKeyNameFor(FName("Skills"))});
    }
    Top.Add({"Combos", EBwHudAction::ToggleCombos, true, false, BwKeyNameFor(FName("Combos"))});
    FOptionRow Row;
    Row.Add({"Leave", EBwHudAction::LeaveGame, true, false, FString()});
    if (bHost)
    {
        Row.Add({"Restart", EBwHudAction::RestartFromFirstWave, true, false, FString()});
    }
    Row.Add({"Towers", EBwHudAction::OpenTowerBook, true, false, FString()});
    Row.Add({"Settings", EBwHudAction::OpenSettings, true, false, FString()});
    Row.Add({"Report", EBwHudAction::OpenReportPrompt, true, false, FString()});
    Row.Add({"Close", EBwHudAction::CloseOptions, true, false, "Esc"});
    for (const auto& [Buttons, RowY] :
         {std::pair<const FOptionRow*, float>(&Top, Upper), std::pair<const FOptionRow*, float>(&Row, Bottom)})
    {
        // One pitch per button less the gap after the last: three buttons take 3 * 174 - 14 = 508
        // S.
        const float Width = static_cast<float>(Buttons->Count) * Pitch - 14.0f * S;
        float ButtonX = X + (C - Width) / 2.0f;
        for (int32 Index = 0; Index < Buttons->Count; ++Index)
        {
            const FOptionButton& Button = Buttons->Buttons[static_cast<size_t>(Index)];
            DrawButton(Button.Label, ButtonX, RowY, BW, BH, Button.Action, 0, Button.bEnabled, Button.bPrimary, {},
                       Button.Key);
            ButtonX += Pitch;
        }
    }
}

// Draws the dimming, the box and the title shared by the confirmations, and hands back the box's
// place and width for the caller's own lines and buttons. The caller brings the finished height,
// so it must know the title's size beforehand and asks ConfirmTitleSize for it.
float ABwHUD::DrawConfirmBox(const FString& Title, const float Height, float& OutX, float& OutY, float& OutW)
{
    const float S = UIScale;
    const float ClipX = Canvas->ClipX;
    const float ClipY = Canvas->ClipY;
    Canvas->K2_DrawBox(FVector2D::ZeroVector, FVector2D(ClipX, ClipY), FLinearColor(0.0f, 0.0f, 0.0f, 0.45f));
    // As wide as the title needs, at least 520 S, but within the screen less 48 S. With S 1, a
    // title of 600 gives 648 and one of 300 gives 520; on a screen 500 wide both get 452.
    const float W = std::min(std::max(MeasureLabel(Title, 1.3f, 0) + 48.0f * S, 520.0f * S), ClipX - 48.0f * S);
    // The title has its room at 1.3 unless the screen's limit cut the width.
    const float TitleSize = FitTextSize(Title, 1.3f, W - 48.0f * S);
    const float H = Height > 0.0f ? Height : 0.0f;
    OutW = W;
    OutX = (ClipX - W) / 2.0f;
    OutY = (ClipY - H) * 0.45f;
    const FBwCellEdges Edges = BwCellEdges(S, Palette.bHeavyTopEdge);
    const float Side = Edges.Side;
    const float Top = Edges.Top;
    DrawBox(OutX, OutY, W, H, std::max(S * Palette.CornerRadius * 1.5f, 0.0f), GetPanelColor(), Palette.PanelEdge, Side,
            Top, Side);
    AddClickArea(OutX, OutY, W, H, EBwHudAction::Panel, 0, true);
    DrawLabel(Title, OutX + (W - MeasureLabel(Title, TitleSize, 0)) / 2.0f, OutY + 24.0f * S, AccentColor, TitleSize, 0,
              true);
    return TitleSize;
}

// The title size DrawConfirmBox will arrive at, known before anything is drawn. It repeats that
// method's width rule, and the two must change together, or the height worked out from this size
// won't suit the title drawn.
float ABwHUD::ConfirmTitleSize(const FString& Title) const
{
    const float S = UIScale;
    const float W = std::min(std::max(MeasureLabel(Title, 1.3f, 0) + 48.0f * S, 520.0f * S), Canvas->ClipX - 48.0f * S);
    return FitTextSize(Title, 1.3f, W - 48.0f * S);
}

void ABwHUD::DrawQuitConfirm(ABwPlayerController& Controller)
{
    using namespace BwHUDOptionsPrivate;
    const float S = UIScale;
    const ABwGameState* const GameState = BwGetGameState(GetWorld());
    bool bOthers = false;
    if (GameState)
    {
        for (const TObjectPtr<APlayerState>& Other : GameState->PlayerArray)
        {
            // Bots and the player's own entry don't count, so a host who plays alone isn't warned
            // about ending the game for others.
            bOthers = bOthers || (Other && !Other->IsABot() && Other.Get() != Controller.PlayerState.Get());
        }
    }
    const FString Title = "Are you sure you want to quit?";
    static const FString HostQuits = "You're the host: quitting ends the game for everyone.";
    static const FString PlayerQuits = "Quitting takes you back to the main menu. Your score is already counted.";
    const FString& Message = IsHost(Controller) && bOthers ? HostQuits : PlayerQuits;
    const float M = ConfirmTitleSize(Title);
    // The same width rule as DrawConfirmBox, needed here already because the number of wrapped
    // lines decides the height passed to it.
    const float W = std::min(std::max(MeasureLabel(Title, 1.3f, 0) + 48.0f * S, 520.0f * S), Canvas->ClipX - 48.0f * S);
    const TArray<FString>& Lines = WrapTextKept(Message, W - 48.0f * S, 1.0f);
    const float Step = ScaleWithText(32.0f, 1.0f);
    const float TitleLine = BwApplyTextScale(M, TextScale) * LineUnitHeight;
    // The lines start 36 S below the title's line, and the other 38 S split into 16 S above the
    // buttons and 22 S below them. With S 1, a title line of 40 and two lines of 32 the height is
    // 64 + 114 + 44 = 222.
    const float H = std::max(180.0f * S, static_cast<float>(Lines.size()) * Step + S * (TitleLine + 74.0f) + 44.0f * S);
    float X = 0.0f;
    float Y = 0.0f;
    float BoxW = 0.0f;
    DrawConfirmBox(Title, H, X, Y, BoxW);
    float LineY = Y + S * (TitleLine + 36.0f);
    for (const FString& Line : Lines)
    {
        DrawLabel(Line, X + (BoxW - MeasureLabel(Line, 1.0f, 0)) / 2.0f, LineY, TextColor, 1.0f, 0, true);
        LineY += Step;
    }
    const float Middle = Canvas->ClipX / 2.0f;
    const float ButtonY = Y + H - 22.0f * S - 44.0f * S;
    // The two buttons stand 10 S to either side of the screen's middle, which is also the box's.
    // Quitting has the warning colour, while No is the marked one and shows the Esc key.
    DrawButton("Yes, quit", Middle - 10.0f * S - 180.0f * S, ButtonY, 180.0f * S, 44.0f * S, EBwHudAction::QuitNow, 0,
               true, false, Warning);
    DrawButton("No", Middle + 10.0f * S, ButtonY, 180.0f * S, 44.0f * S, EBwHudAction::CloseQuitConfirm, 0, true, true,
               {}, "Esc");
}

void ABwHUD::DrawSellConfirm(ABwGameState&, ABwPlayerController& Controller)
{
    using namespace BwHUDOptionsPrivate;
    const float S = UIScale;
    const ABwPlayerState* const Player = BwGetPlayerState(&Controller);
    int32 Count = 0;
    int64 Refund = 0;
    for (const TWeakObjectPtr<ABwTowerBase>& Entry : Controller.TowersToSell)
    {
        const ABwTowerBase* const Tower = Entry.Get();
        // Asked again each frame: a tower that has gone, or that this player may no longer sell,
        // drops out of both the count and the refund while the question is open.
        if (Tower && BwPermissions::MaySell(Tower, Player))
        {
            ++Count;
            Refund = AddSaturated(Refund, Tower->GetSellValue());
        }
    }
    const FString Title =
        FString::Printf("Sell %d towers for %s gold?", Count, *BwCountText(static_cast<double>(Refund)));
    const float M = ConfirmTitleSize(Title);
    const float TitleLine = BwApplyTextScale(M, TextScale) * LineUnitHeight;
    // With S 1 and a title line of 40 the sum is 154, so the least height of 160 holds; a line of
    // 50 gives 164.
    const float H = std::max(S * (TitleLine + 70.0f) + 44.0f * S, 160.0f * S);
    float X = 0.0f;
    float Y = 0.0f;
    float BoxW = 0.0f;
    DrawConfirmBox(Title, H, X, Y, BoxW);
    const float Middle = Canvas->ClipX / 2.0f;
    const float ButtonY = Y + H - 22.0f * S - 44.0f * S;
    DrawButton("Sell them", Middle - 10.0f * S - 180.0f * S, ButtonY, 180.0f * S, 44.0f * S,
               EBwHudAction::SellSelectionConfirmed, 0, true, false, Warning);
    DrawButton("Keep them", Middle + 10.0f * S, ButtonY, 180.0f * S, 44.0f * S, EBwHudAction::CancelSellConfirm, 0,
               true, false);
}

void ABwHUD::DrawHoveredFoliageRing(const ABwPlayerController& Controller)
{
    const ABwFoliage* const Foliage = Controller.HoveredFoliage.Get();
    // The picked patch is left out because DrawFoliageWindow draws a stronger ring of the same
    // radius around it.
    if (!Foliage || Foliage->IsActorBeingDestroyed() || Foliage == Controller.GetPickedFoliage())
    {
        return;
    }
    DrawWorldRing(Foliage->GetActorLocation(), BwFoliageFootprintRadius(this) + 20.0f,
                  FLinearColor(0.85f, 0.7f, 0.4f, 0.6f), 1.0f);
}

// Draws the ring around the picked patch and the window that offers to clear it. The name and the
// note are wrapped first, since their number of lines sets the height and, as the window is placed
// by its lower edge, also its top.
void ABwHUD::DrawFoliageWindow(ABwGameState& GameState, ABwPlayerController& Controller, ABwFoliage& Foliage)
{
    const float S = UIScale;
    DrawWorldRing(Foliage.GetActorLocation(), BwFoliageFootprintRadius(this) + 20.0f,
                  FLinearColor(0.95f, 0.75f, 0.35f, 0.9f), 1.0f);
    const FString Resource = Palette.ResourceName.IsEmpty() ? FString("Gold") : Palette.ResourceName.ToString();
    const UBwGameRules* const Rules = GameState.Rules.Get();
    // Without rules the cost is 0, which also keeps a saving goal from blocking the button below.
    const int32 Cost = Rules ? Rules->Foliage.ClearCost : 0;
    const float W = 420.0f * S;
    const float E = ScaleWithText(26.0f, 1.0f);
    static const FString Blocks = "Towers can't stand here until it's cleared.";
    // The name wraps earlier than the note to keep clear of the X button: it ends 42 S before the
    // right edge, and the button starts 34 S before it.
    const TArray<FString>& Name = WrapTextKept(Foliage.GetThemedName().ToString(), W - 56.0f * S, 1.0f);
    const TArray<FString>& Note = WrapTextKept(Blocks, W - 28.0f * S, 1.0f);
    // 10 S above the lines, and 54 S below them for a gap of 6 S, the button's 34 S and 14 S of
    // margin.
    const float H = static_cast<float>(Name.size() + Note.size()) * E + 10.0f * S + 54.0f * S;
    float X = Canvas->ClipX - W - 24.0f * S;
    // The corner given to PlaceWindow: 24 S in from the right edge, with the lower edge resting on
    // the bottom reserve.
    float Y = Canvas->ClipY - GetBottomReserve(&GameState) - H;
    PlaceWindow(FName("Foliage"), X, Y, W, H);
    DrawPanel(X, Y, W, H);
    AddClickArea(X, Y, W, H, EBwHudAction::ClearPickedFoliage, 0, false);
    DrawButton("X", X + W - 6.0f * S - 28.0f * S, Y + 6.0f * S, 28.0f * S, 28.0f * S, EBwHudAction::ForgetPickedFoliage,
               0, true, false);
    float LineY = Y + 10.0f * S;
    for (const FString& Line : Name)
    {
        DrawLabel(Line, X + 14.0f * S, LineY, AccentColor, 1.0f, 0, true);
        LineY += E;
    }
    for (const FString& Line : Note)
    {
        DrawLabel(Line, X + 14.0f * S, LineY, TextColor, 1.0f, 0, true);
        LineY += E;
    }
    const float ButtonY = LineY + 6.0f * S;
    // The order matters: a saving goal comes before the sandbox and the price, and shows its own
    // text on a disabled button. Clearing that costs nothing isn't held back by a goal.
    if (Cost > 0 && Controller.HasSavingGoal())
    {
        DrawButton(Controller.GetSavingGoalText(), X + 14.0f * S, ButtonY, 392.0f * S, 34.0f * S,
                   EBwHudAction::ClearPickedFoliage, 0, false, false);
    }
    else if (GameState.bSandbox)
    {
        // Enabled whatever gold the player has, since the sandbox charges nothing for it.
        DrawButton("Clear it (free in sandbox)", X + 14.0f * S, ButtonY, 392.0f * S, 34.0f * S,
                   EBwHudAction::ClearPickedFoliage, 0, true, false);
    }
    else
    {
        // Gold equal to the cost is enough: with a cost of 50 the button works at 50 and not at
        // 49.
        DrawButton(FString::Printf("Clear it: %d %s", Cost, *Resource), X + 14.0f * S, ButtonY, 392.0f * S, 34.0f * S,
                   EBwHudAction::ClearPickedFoliage, 0, GameState.GetGoldFor(Controller.PlayerState.Get()) >= Cost,
                   false);
    }
}
