// The tower window at the bottom right: the selected tower (or towers) with a title row, a row per tower, and under
// the open tower's row its details and controls; the selected towers are marked on the ground.

#include "Hud/BwHUD.h"

#include "Engine/Canvas.h"
#include "Hud/BwKeptText.h"
#include "Hud/BwNumberTexts.h"
#include "Hud/BwTowerTexts.h"
#include "Hud/BwTowerWindowRows.h"
#include "Hud/BwWindowLayout.h"
#include "Math/MathUtility.h"
#include "Players/BwGameState.h"
#include "Players/BwPermissions.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwDisplayScaling.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwGameRules.h"
#include "Textures/Texture2D.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemedNames.h"
#include "Theme/BwTowerVisuals.h"
#include "TowerNumbers/BwTowerDps.h"
#include "UObject/Casts.h"
#include "WorldActors/Audio/BwTowerVolumes.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwFoliage.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>

namespace BwHUDTowerWindowPrivate
{
const FLinearColor None(0.0f, 0.0f, 0.0f, 0.0f);
const FLinearColor Gold(1.0f, 0.85f, 0.3f, 1.0f);
} // namespace BwHUDTowerWindowPrivate

// Measures first and draws after: it picks the open tower, marks the ground, gathers and lays out
// whatever sets the height, places the window, then draws the title, the group's controls and the
// rows inside it. Needs at least one tower, as it reads Towers.front().
void ABwHUD::DrawTowerWindow(ABwGameState& GameState, ABwPlayerController& Controller,
                             const TArray<ABwTowerBase*>& Towers)
{
    using namespace BwHUDTowerWindowPrivate;
    const float S = UIScale;
    const int32 Count = static_cast<int32>(Towers.size());
    const UBwGameRules* const Rules = GameState.Rules.Get();
    const ABwPlayerState* const Player = BwGetPlayerState(&Controller);

    // The open tower.
    ABwTowerBase* Open = nullptr;
    if (Count == 1)
    {
        // A tower that newly stands alone opens by itself: fold tower A, select B, and B is open
        // with the fold forgotten. While it stays the same tower, this leaves the player's fold as
        // it is.
        if (TowerWindowLastSingle.Get() != Towers.front())
        {
            TowerWindowLastSingle = Towers.front();
            bTowerWindowFolded = false;
        }
        Open = bTowerWindowFolded ? nullptr : Towers.front();
    }
    else if (ABwTowerBase* const Chosen = TowerWindowOpenTower.Get();
             Chosen && Chosen == Controller.SelectedTower.Get() &&
             std::find(Towers.begin(), Towers.end(), Chosen) != Towers.end())
    {
        // Among several towers none is open unless the chosen one is still both the controller's
        // selected tower and in this list.
        Open = Chosen;
    }
    // The rows' click areas carry only an index, so the order they are drawn in is kept here.
    TowerWindowList.assign(Towers.begin(), Towers.end());

    // Ground marks.
    for (ABwTowerBase* const Tower : Towers)
    {
        if (Tower == Open)
        {
            DrawWorldRing(Tower->GetActorLocation(), Tower->GetEffectiveRange(), FLinearColor(1.0f, 0.9f, 0.4f, 0.8f),
                          1.0f);
            const ABwEnemy* const Target = Tower->GetCurrentTarget();
            // The splash ring lies around the target, so it needs one; a tower that doesn't fire
            // projectiles gets no ring even with the splash trait.
            if (Tower->Spec.HasTrait(EBwTrait::Splash) && Tower->Spec.Delivery == EBwDelivery::Projectile && Target)
            {
                DrawWorldRing(Target->GetActorLocation(), Tower->GetStats().SplashRadius,
                              FLinearColor(1.0f, 0.6f, 0.25f, 0.85f), 1.0f);
            }
        }
        else
        {
            DrawGroundMarker(Tower->GetActorLocation(), Tower->Spec.FootprintRadius + 35.0f,
                             FLinearColor(1.0f, 0.9f, 0.4f, 0.85f), 2.0f, 24);
        }
    }

    // Metrics.
    const float W = std::min(std::max(0.34f * Canvas->ClipX, 440.0f * S), ScaleWithText(440.0f, 0.95f));
    const float Pad = 12.0f * S;
    const float Gap = 6.0f * S;
    const float Inner = W - 24.0f * S;
    const float Inner2 = Inner - 20.0f * S;
    const float TitleHeight = ScaleWithText(30.0f, 1.1f);
    const float R = ScaleWithText(30.0f, 1.0f);
    const float B = 26.0f * S;
    const float TopLimit = RightColumnY + 8.0f * S;
    const float Reserve = GetBottomReserve(&GameState);
    const float Available = Canvas->ClipY - Reserve - TopLimit;
    FBwTowerGroup& Group = TowerGroupScratch;
    float G = 0.0f;
    if (Count >= 2)
    {
        GatherTowerGroup(GameState, Controller, Towers, Group);
        G = GetTowerGroupHeight(Group);
    }
    const float Head = G + 24.0f * S + TitleHeight;
    FBwTowerDetails& Details = TowerDetailsScratch;
    float D = 0.0f;
    if (Open)
    {
        BuildTowerDetails(*Open, GameState, Controller, Inner2, Details);
        // The details are laid out for the room left after the head and one row, since the open
        // tower's own row has to show above them.
        LayOutTowerDetails(Details, Available - Head - R, Inner2);
        D = Details.Height;
    }
    // As tall as everything needs, or as tall as there is room for, but never less than the head,
    // the details and one row. With Head 60, D 200, R 30 and 10 towers the content is 560: 400
    // available gives 400 and a scrolling list, while 250 available gives 290.
    const float Height = std::min(std::max(Available, Head + D + R), Head + D + R * static_cast<float>(Count));
    float X = Canvas->ClipX - W - 24.0f * S;
    float Y = Canvas->ClipY - Height - Reserve;
    // Everything below reads X and Y after this call, so no part of the window may be drawn before
    // it.
    PlaceWindow(FName("Towers"), X, Y, W, Height);
    DrawPanel(X, Y, W, Height);
    // Goes in before the buttons and rows that lie on top of it. While a merge source is held it
    // is left out, so a click on the window's body doesn't drop the selection in the middle of a
    // merge.
    if (!Controller.MergeSourceTower.IsValid())
    {
        AddClickArea(X, Y, W, Height, EBwHudAction::ClearSelection, 0, false);
    }

    // Title row, printed into the same string every frame.
    FString& Title = TowerWindowTitle;
    if (Count == 1)
    {
        const ABwTowerBase* const Tower = Towers.front();
        if (BwPermissions::MaySell(Tower, Player))
        {
            BwPrintfInto(Title, "Your tower");
        }
        else if (!Tower->OwnerName.IsEmpty())
        {
            BwPrintfInto(Title, "%s's tower%s", *Tower->OwnerName, Tower->IsOrphaned() ? " (away)" : "");
        }
        else
        {
            BwPrintfInto(Title, "A tower");
        }
    }
    else
    {
        const FString First = BwGetTowerDisplayName(Towers.front()->Spec, this);
        const bool bSame = std::all_of(Towers.begin(), Towers.end(),
                                       [&](const ABwTowerBase* Tower)
                                       { return BwGetTowerDisplayName(Tower->Spec, this).Equals(First); });
        BwPrintfInto(Title, "%d %s selected", Count, bSame ? *First : "towers");
    }
    DrawButton("X", X + W - B - Gap, Y + Gap, B, B, EBwHudAction::ClearSelection, 0, true, false);
    float TitleRoom = Inner - B - Gap;
    if (Open)
    {
        FlipSections.push_back(FName("Towers"));
        // 52 * S is two buttons of 26 * S, the close button and this one, each with a gap to its
        // right.
        const float SoundX = X + W - 52.0f * S - 2.0f * Gap;
        DrawSpeakerButton(Controller, *Open, SoundX, Y + Gap, B, 0, 16.64f * S, 4.68f * S);
        const float BoxRight = SoundX - Gap;
        const float InfoSize =
            std::min(std::max(BwRemoveTextScale(0.9f, TextScale), TextSizeForHeight(B - 4.0f * S)), 0.9f);
        const FString Label = "Extra info";
        const float InfoWidth = MeasureLabel(Label, InfoSize, 0) + 16.12f * S + Gap;
        const float InfoX = BoxRight - InfoWidth;
        const bool bChecked = FBwPlayerSettings::Get().bExtraInfo;
        const bool bHover = IsMouseOver(InfoX, Y + Gap, InfoWidth, B);
        // A whole number of pixels, at least 1: S = 1.5 gives 3.5, rounded to 4, and 4 / 2 = 2; S
        // = 0.4 gives 1.3, rounded to 1, and 1 / 2 = 0 is raised to 1.
        const float Edge = static_cast<float>(std::max(1, FMath::RoundToInt(2.0f * S + 0.5f) / 2));
        const float SquareY = Y + Gap + (13.0f * S - 8.06f * S);
        DrawBox(InfoX, SquareY, 16.12f * S, 16.12f * S, 0.4f * 1.5f * S * Palette.CornerRadius,
                bChecked ? FLinearColor(AccentColor.R, AccentColor.G, AccentColor.B, 0.92f) : Palette.Panel,
                bChecked || bHover ? AccentColor : Palette.PanelEdge, Edge, Edge, Edge);
        if (bChecked)
        {
            const float Thick = std::max(2.0f * S, 2.0f);
            Canvas->K2_DrawLine(FVector2D(InfoX + 3.8688f * S, SquareY + 8.7048f * S),
                                FVector2D(InfoX + 6.9316f * S, SquareY + 11.9288f * S), Thick, Palette.AccentText);
            Canvas->K2_DrawLine(FVector2D(InfoX + 6.9316f * S, SquareY + 11.9288f * S),
                                FVector2D(InfoX + 12.5736f * S, SquareY + 4.5136f * S), Thick, Palette.AccentText);
        }
        DrawLabel(Label, InfoX + 16.12f * S + 6.0f * S, Y + Gap + (B - LineHeight(InfoSize)) / 2.0f,
                  bHover ? TextColor : MutedTextColor, InfoSize, 0, false);
        AddClickArea(InfoX, Y + Gap, InfoWidth, B, EBwHudAction::ToggleExtraInfo, 0, true);
        if (bHover)
        {
            SetTooltip("Extra info", "Shows the details card or the stats panel beside the tower window, the way the "
                                     "View list says. Off, the tower window is all there is. Kept for every tower.");
        }
        TitleRoom -= B + Gap + InfoWidth + Gap;
    }
    DrawLabel(Title, X + Pad, Y + Pad, AccentColor, FitTextSize(Title, 1.1f, TitleRoom, true), 1, false);

    if (Count >= 2)
    {
        DrawTowerGroup(GameState, Controller, Towers, Group, X + Pad, Y + Pad + TitleHeight, Inner);
    }

    // The list of towers.
    TArray<float>& Heights = TowerRowHeights;
    Heights.clear();
    for (ABwTowerBase* const Tower : Towers)
    {
        // Has to equal what the loop below moves RowY by, R and then D for the open tower, or
        // scrolling and drawing drift apart.
        Heights.push_back(Tower == Open ? R + D : R);
    }
    const float ListTop = Y + Pad + TitleHeight + G;
    const float ListHeight = Y + Height - Pad - ListTop;
    // A request to bring one tower into view, -1 when there is none. It is carried out once and
    // cleared, so the player can scroll away afterwards, and it comes before UpdateScrollArea
    // handles the same list.
    if (TowerWindowScrollToTower != -1)
    {
        ScrollOffsets[FName("Towers")] = BwClampScrollTop(
            Heights, ScrollOffsets[FName("Towers")], TowerWindowScrollToTower, TowerWindowScrollToTower, ListHeight);
        TowerWindowScrollToTower = -1;
    }
    int32 Visible = 0;
    const int32 First = UpdateScrollArea(FName("Towers"), Heights, X, ListTop, W, ListHeight, Visible, 1.0f,
                                         FBox2D(FVector2D(X, Y), FVector2D(X + W, Y + Height)));
    const UBwThemeDataAsset* const Theme = GetActiveTheme();
    float RowY = ListTop;
    for (int32 Index = First; Index < First + Visible && Index < Count; ++Index)
    {
        ABwTowerBase* const Tower = Towers[Index];
        const float RowX = X + Pad;
        const bool bHover = IsMouseOver(RowX, RowY, Inner, R);
        DrawBox(RowX, RowY, Inner, R - 2.0f * S, 0.5f * 1.5f * S * Palette.CornerRadius,
                FLinearColor(1.0f, 1.0f, 1.0f, Tower == Open ? 0.1f : (bHover ? 0.07f : 0.03f)), None, 0.0f, 0.0f,
                0.0f);
        AddClickArea(RowX, RowY, Inner, R, EBwHudAction::TowerListEntry, Index, true);
        const float Icon = R - 6.0f * S;
        DrawTowerLookIcon(Theme, Tower->Spec, RowX + 4.0f * S, RowY + 2.0f * S, Icon);
        const FString Marker = Tower == Open ? "-" : "+";
        const float MarkerRight = RowX + Inner - 8.0f * S;
        const float MarkerX = MarkerRight - MeasureLabel(Marker, 1.0f, 1);
        DrawLabel(Marker, MarkerX, RowY + (R - LineHeight(1.0f)) / 2.0f, AccentColor, 1.0f, 1, false);
        // The row is filled from the right: each item that is drawn moves Right further left, and
        // the name gets the rest.
        float Right = MarkerX - 10.0f * S;
        if (const float Loudness = BwTowerSoundFactor(Controller.TowerVolumes, *Tower); Loudness < 1.0f)
        {
            DrawSpeakerIcon(MarkerX - 12.0f * S - 16.0f * S, RowY + (R - 16.0f * S) / 2.0f, 16.0f * S, MutedTextColor,
                            Loudness);
            Right -= 26.0f * S;
        }
        const FBwTowerSpec& Spec = Tower->Spec;
        FString Figure;
        if (Spec.IsFighter())
        {
            // An aura bonus of 0.25 goes in as a factor of 1.25. The figure is worked out against
            // one fixed target, not the tower's current one, so the rows can be compared.
            const FBwTowerDps Dps = BwTowerDps(Spec, Tower->GetStats(), FBwDpsTarget{0.0f, 0.2f, 0.0f, 1.0f},
                                               1.0f + Tower->GetAuraBonus(), Rules);
            Figure = "DPS " + BwStatNumberText(Dps.Single);
        }
        else if (Spec.HasTrait(EBwTrait::Income))
        {
            Figure = "+" + BwCountText(static_cast<double>(Tower->GetStats().IncomePerWave)) + " a wave";
        }
        // A tower that is neither a fighter nor an income tower has no figure, and then its earned
        // gold and the coin are left out too.
        if (!Figure.IsEmpty())
        {
            const FString Earned = BwCountText(static_cast<double>(Tower->GoldEarned));
            const float Size = std::max(BwRemoveTextScale(0.9f, TextScale),
                                        FitTextSize(Earned + "      " + Figure, 0.9f, Inner / 2.0f));
            const float TextY = RowY + (R - LineHeight(Size)) / 2.0f + S;
            const float EarnedWidth = MeasureLabel(Earned, Size, 0);
            DrawLabel(Earned, Right - EarnedWidth, TextY, Gold, Size, 0, true);
            const float CoinX = Right - EarnedWidth - 3.0f * S - 16.0f * S;
            DrawResourceIcon(CoinX, RowY + (R - 16.0f * S) / 2.0f, 16.0f * S);
            const float FigureWidth = MeasureLabel(Figure, Size, 0);
            DrawLabel(Figure, CoinX - 11.0f * S - FigureWidth, TextY, MutedTextColor, Size, 0, true);
            Right = CoinX - 11.0f * S - FigureWidth;
        }
        const FString Line = BwTowerNameWithDefault(Spec, this) + "  " + Spec.LevelLabel(Tower->Tier);
        const float NameX = RowX + 4.0f * S + Icon + 8.0f * S;
        const float NameSize = FitTextSize(Line, 1.0f, Right - NameX - 10.0f * S);
        DrawLabel(Line, NameX, RowY + (R - LineHeight(NameSize)) / 2.0f, TextColor, NameSize, 0, true);
        RowY += R;
        if (Tower == Open)
        {
            // Details was built for this same tower before the window was placed. The controls go
            // under wherever the details end, at the scale held in Details.
            const float RowsBottom = DrawTowerDetails(*Tower, Details, RowX, RowY, Inner2);
            DrawTowerActions(GameState, Controller, *Tower, RowX + 10.0f * S, RowsBottom + 6.0f * S, Inner2,
                             Details.ControlsScale);
            RowY += D;
        }
    }
    DrawScrollBar(X, ListTop, W, ListHeight, First, Visible, Count);
    // Read after PlaceWindow, so it is the edge really drawn. In a frame without a tower window it
    // stays at the 0 set by DrawSelectedTowers.
    TowerWindowLeft = X;
}

// Draws the window for the selection and returns the tower in focus: the single selected one, the
// open one of several, or null. The card and the stats panel follow changes of that focus, so it
// is compared with ShownTower from the last call and they are touched only on a difference.
ABwTowerBase* ABwHUD::DrawSelectedTowers(ABwGameState& GameState, ABwPlayerController& Controller)
{
    TowerWindowLeft = 0.0f;
    TArray<ABwTowerBase*>& Selected = SelectedTowersScratch;
    Controller.GetSelectedTowers(Selected);
    ABwTowerBase* Focus = nullptr;
    if (Selected.size() >= 2)
    {
        DrawTowerWindow(GameState, Controller, Selected);
        ABwTowerBase* const Open = TowerWindowOpenTower.Get();
        if (Open && Open == Controller.SelectedTower.Get() && Open->HasSpec())
        {
            Focus = Open;
        }
    }
    else if (ABwTowerBase* const Single = Controller.SelectedTower.Get(); Single && Single->HasSpec())
    {
        // Replaces whatever GetSelectedTowers gave, so the window gets exactly this one tower.
        Selected.assign(1, Single);
        DrawTowerWindow(GameState, Controller, Selected);
        Focus = Single;
    }
    if (Focus != ShownTower.Get())
    {
        // The card is dropped only if it still belongs to the tower losing focus; a pick of
        // something else stays.
        if (ShownTower.IsValid() && Controller.CardTower.Get() == ShownTower.Get())
        {
            Controller.ResetPickState();
        }
        // A panel that was opened while no tower was in focus stays open.
        if (!Focus && bStatsOpenedWithTower)
        {
            bShowStats = false;
        }
        ShownTower = Focus;
        if (Focus && !GameState.bWatching)
        {
            ApplyTowerView(Controller, *Focus, false);
        }
    }
    else if (ABwFoliage* const Foliage = Controller.GetPickedFoliage())
    {
        // Reached only in a frame where the focus didn't change.
        DrawFoliageWindow(GameState, Controller, *Foliage);
    }
    // Notes, at the moment the panel opens, whether a tower is in focus. This comes after
    // ApplyTowerView, so a panel it has just opened counts as opened with the tower and closes
    // again when the focus goes.
    if (bShowStats && !bStatsWasOpen)
    {
        bStatsOpenedWithTower = Focus != nullptr;
    }
    else if (!bShowStats)
    {
        bStatsOpenedWithTower = false;
    }
    bStatsWasOpen = bShowStats;
    return Focus;
}

// Turns the player's chosen view into flags: 0 the graph, 1 the card, anything else the stats
// panel. Views 0 and 1 don't open the panel; they close it only if bCloseStats asks for it.
void ABwHUD::ApplyTowerView(ABwPlayerController& Controller, ABwTowerBase& Tower, const bool bCloseStats)
{
    const FBwPlayerSettings& Settings = FBwPlayerSettings::Get();
    // With extra info off a stored 2 becomes 1, so the stats panel isn't opened, and view 1 then
    // skips the card as well. The setting itself is left as it is.
    const int32 View = !Settings.bExtraInfo ? std::min(Settings.TowerView, 1) : Settings.TowerView;
    switch (View)
    {
    case 0:
        bGraphView = true;
        bShowStats = bShowStats && !bCloseStats;
        break;
    case 1:
        bGraphView = false;
        bShowStats = bShowStats && !bCloseStats;
        if (Settings.bExtraInfo)
        {
            Controller.PickObject(&Tower);
        }
        break;
    default:
        bGraphView = false;
        bShowStats = true;
        StatsScope = 0;
        break;
    }
}
