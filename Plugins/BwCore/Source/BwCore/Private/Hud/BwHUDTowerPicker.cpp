// The tower picker (a small modal list of the towers one Shift box caught, next to where it was let go) and the
// box being dragged over the map.

#include "Hud/BwHUD.h"

#include "Engine/Canvas.h"
#include "Players/BwBoxSelect.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwDisplayScaling.h"
#include "Textures/Texture2D.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemedNames.h"
#include "Theme/BwTowerVisuals.h"
#include "UObject/Casts.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>

namespace BwHUDTowerPickerPrivate
{
const FLinearColor None(0.0f, 0.0f, 0.0f, 0.0f);
} // namespace BwHUDTowerPickerPrivate

// Builds a row for each tower still there, takes over the click areas, sizes and places the panel,
// then draws the shortcuts and the scrolling list beneath them. Click areas go in from the widest
// to the narrowest: screen, panel, rows. The measuring has to come before any drawing, since the
// panel's size depends on the widest text.
void ABwHUD::DrawTowerPicker(ABwPlayerController& Controller)
{
    using namespace BwHUDTowerPickerPrivate;
    struct FRow
    {
        ABwTowerBase* Tower = nullptr;
        // The tower's place in Controller.TowerPicker, not in Rows: if entry 1 of 4 is gone, the
        // rows carry 0, 2 and 3, and that number is what a click on a row passes on.
        int32 Index = 0;
        FString Main;
        FString Owner;
    };
    TArray<FRow> Rows;
    const APlayerState* const Mine = Controller.PlayerState.Get();
    int32 Yours = 0;
    for (int32 Index = 0; Index < static_cast<int32>(Controller.TowerPicker.size()); ++Index)
    {
        ABwTowerBase* const Tower = Controller.TowerPicker[Index].Get();
        if (!Tower || !Tower->HasSpec())
        {
            continue;
        }
        const ABwPlayerState* const Owner = Tower->GetOwningPlayer();
        // Empty for the player's own tower; otherwise the owner's name, or the name stored on the
        // tower when no owning player is found.
        const FString OwnerText = Owner == Mine ? FString() : (Owner ? Owner->GetPlayerName() : Tower->OwnerName);
        Rows.push_back({Tower, Index,
                        BwGetTowerDisplayName(Tower->Spec, this) + "  " + Tower->Spec.LevelLabel(Tower->Tier),
                        OwnerText});
        Yours += Controller.IsTowerMineToUse(Tower) ? 1 : 0;
    }
    // Returns before the click areas are cleared, so an emptied picker takes none of them from the
    // rest of the HUD.
    if (Rows.empty())
    {
        Controller.CloseTowerPicker();
        return;
    }
    const float S = UIScale;
    const float ScreenW = Canvas->ClipX;
    const float ScreenH = Canvas->ClipY;
    // Modal: only the picker takes clicks; a click outside it closes it, and the world under it sees nothing.
    ClearClickAreas();
    bBlockClicks = false;
    AddClickArea(0.0f, 0.0f, ScreenW, ScreenH, EBwHudAction::ClearMultiSelection, 0, true);
    AddCoveredArea(FBox2D(FVector2D(0.0, 0.0), FVector2D(ScreenW, ScreenH)), false);
    struct FShortcut
    {
        FString Text;
        // 0 selects the player's listed towers, 1 adds them to the current selection; the value
        // travels with the click.
        int32 Action = 0;
    };
    TArray<FShortcut> Shortcuts;
    if (Yours > 1)
    {
        Shortcuts.push_back({FString::Printf("Select all %d of yours", Yours), 0});
    }
    if (Yours >= 1 && Controller.SelectedTower.IsValid())
    {
        Shortcuts.push_back({Yours == 1 ? FString("Add yours to the selection")
                                        : FString::Printf("Add all %d of yours to the selection", Yours),
                             1});
    }
    const float RowHeight = 30.0f * S * BwApplyTextScale(1.0f, TextScale);
    const float Icon = RowHeight - 6.0f * S;
    float MainWidth = 0.0f;
    float OwnerWidth = 0.0f;
    bool bAnyOwner = false;
    for (const FRow& Row : Rows)
    {
        MainWidth = std::max(MainWidth, MeasureLabel(Row.Main, 1.0f, 0));
        OwnerWidth = std::max(OwnerWidth, MeasureLabel(Row.Owner, 0.9f, 0));
        bAnyOwner = bAnyOwner || !Row.Owner.IsEmpty();
    }
    OwnerWidth = bAnyOwner ? OwnerWidth + 18.0f * S : 0.0f;
    for (const FShortcut& Shortcut : Shortcuts)
    {
        // A shortcut has no icon, so its text may run over the icon's column: with S = 1, Icon =
        // 24 and a text 200 wide, it asks for 200 - 24 - 8 = 168 of the main column.
        MainWidth = std::max(MainWidth, MeasureLabel(Shortcut.Text, 1.0f, 0) - Icon - 8.0f * S);
    }
    const FString Title =
        Rows.size() == 1 ? FString("1 tower") : FString::Printf("%d towers: pick one", static_cast<int32>(Rows.size()));
    const float Band = 25.454544f * S * BwApplyTextScale(1.1f, TextScale);
    const float Width = std::min(
        std::max(MeasureLabel(Title, 1.1f, 0) + 20.0f * S, 20.0f * S + Icon + 8.0f * S + MainWidth + OwnerWidth),
        ScreenW - 20.0f * S);
    // Title, shortcuts and all rows if they fit, otherwise the screen less a margin of 10 * S at
    // each end; the list then scrolls in what is left.
    const float Height = std::min(20.0f * S + Band + (Shortcuts.size() + Rows.size()) * RowHeight, ScreenH - 20.0f * S);
    // Opens 12 * S right of the release point but stays on screen: with S = 1, a screen 1000 wide,
    // Width 300 and the point at 800, min(690, 812) gives 690. The outer max keeps the left margin
    // even when the panel is as wide as the screen allows.
    const float X = std::max(10.0f * S, std::min(std::max(ScreenW - Width - 10.0f * S, 10.0f * S),
                                                 static_cast<float>(Controller.TowerPickerAt.X) + 12.0f * S));
    const float Y = std::max(10.0f * S, std::min(std::max(ScreenH - Height - 10.0f * S, 10.0f * S),
                                                 static_cast<float>(Controller.TowerPickerAt.Y) + 12.0f * S));
    DrawPanel(X, Y, Width, Height, GetPanelColor());
    // Catches clicks between the rows, which would otherwise reach the screen-wide area and close
    // the picker.
    AddClickArea(X, Y, Width, Height, EBwHudAction::Panel, 0, true);
    DrawLabel(Title, X + 10.0f * S, Y + 10.0f * S + (Band - LineHeight(1.1f)) / 2.0f, AccentColor, 1.1f, 0, true);
    const float RowX = X + 10.0f * S;
    float RowW = Width - 20.0f * S;
    float RowY = Y + 10.0f * S + Band;
    const float Radius = GetCornerRadius() / 2.0f;
    for (const FShortcut& Shortcut : Shortcuts)
    {
        const bool bHover = IsMouseOver(RowX, RowY, RowW, RowHeight - 2.0f * S);
        DrawBox(RowX, RowY, RowW, RowHeight - 2.0f * S, Radius,
                FLinearColor(AccentColor.R, AccentColor.G, AccentColor.B, bHover ? 0.3f : 0.15f), None, 0.0f, 0.0f,
                0.0f);
        AddClickArea(RowX, RowY, RowW, RowHeight - 2.0f * S, EBwHudAction::SelectOwnListedTowers, Shortcut.Action,
                     true);
        const float Size = FitTextSize(Shortcut.Text, 1.0f, RowW - 16.0f * S, true);
        DrawLabel(Shortcut.Text, RowX + 8.0f * S, RowY + (RowHeight - 2.0f * S - LineHeight(Size)) / 2.0f, AccentColor,
                  Size, 1, false);
        RowY += RowHeight;
    }
    // RowY has already moved past the shortcuts, so they stay put and only the towers scroll.
    const float ListBottom = Y + Height - 10.0f * S;
    TArray<float> Heights(Rows.size(), RowHeight);
    int32 Visible = 0;
    const int32 First =
        UpdateScrollArea(FName("TowerPicker"), Heights, RowX, RowY, RowW, ListBottom - RowY, Visible, 1.0f);
    if (Visible < static_cast<int32>(Rows.size()))
    {
        DrawScrollBar(RowX, RowY, RowW, ListBottom - RowY, First, Visible, static_cast<int32>(Rows.size()));
        // Narrowed only after the bar was drawn with the full width, so that the rows end short of
        // it.
        RowW -= 10.0f * S;
    }
    const UBwThemeDataAsset* const Theme = GetActiveTheme();
    for (int32 Index = First; Index < First + Visible && Index < static_cast<int32>(Rows.size()); ++Index)
    {
        const FRow& Row = Rows[Index];
        const bool bHover = IsMouseOver(RowX, RowY, RowW, RowHeight - 2.0f * S);
        DrawBox(RowX, RowY, RowW, RowHeight - 2.0f * S, Radius, FLinearColor(1.0f, 1.0f, 1.0f, bHover ? 0.12f : 0.04f),
                None, 0.0f, 0.0f, 0.0f);
        AddClickArea(RowX, RowY, RowW, RowHeight - 2.0f * S, EBwHudAction::SelectListedTower, Row.Index, true);
        if (bHover)
        {
            DrawGroundMarker(Row.Tower->GetActorLocation(), Row.Tower->Spec.FootprintRadius + 45.0f, AccentColor, 3.0f,
                             24);
        }
        DrawTowerLookIcon(Theme, Row.Tower->Spec, RowX + 4.0f * S, RowY + 2.0f * S, Icon);
        const float TextX = RowX + 4.0f * S + Icon + 8.0f * S;
        float Room = RowX + RowW - 8.0f * S - TextX;
        if (!Row.Owner.IsEmpty())
        {
            const float OwnerW = MeasureLabel(Row.Owner, 0.9f, 0);
            DrawLabel(Row.Owner, RowX + RowW - 8.0f * S - OwnerW, RowY + (RowHeight - LineHeight(1.0f)) / 2.0f + S,
                      MutedTextColor, 0.9f, 0, false);
            Room -= OwnerW + 18.0f * S;
        }
        // A long owner name can leave Room at zero or below; the floor of 10 gives FitTextSize a
        // positive width.
        const float Size = FitTextSize(Row.Main, 1.0f, std::max(Room, 10.0f), false);
        DrawLabel(Row.Main, TextX, RowY + (RowHeight - LineHeight(Size)) / 2.0f, TextColor, Size, 0, false);
        RowY += RowHeight;
    }
}

void ABwHUD::DrawBoxSelection(const ABwPlayerController& Controller)
{
    FVector2D Start;
    FVector2D Corner;
    if (!Controller.GetBoxSelectCorners(Start, Corner))
    {
        return;
    }
    const float S = UIScale;
    // The drag may go in any direction, so the box is put in order first: from (300, 200) to (100,
    // 260) it starts at (100, 200) and is 200 by 60.
    const float X = static_cast<float>(std::min(Start.X, Corner.X));
    const float Y = static_cast<float>(std::min(Start.Y, Corner.Y));
    const float W = static_cast<float>(std::fabs(Corner.X - Start.X));
    const float H = static_cast<float>(std::fabs(Corner.Y - Start.Y));
    const FLinearColor Fill(AccentColor.R, AccentColor.G, AccentColor.B, 0.12f);
    const FLinearColor Edge(AccentColor.R, AccentColor.G, AccentColor.B, 0.9f);
    // At least one pixel, so the outline doesn't fade at a small scale: S = 0.4 would give 0.8.
    const float T = std::max(1.0f, 2.0f * S);
    Canvas->K2_DrawBox(FVector2D(X, Y), FVector2D(W, H), Fill);
    // The outline is four filled strips laid inside the box, which is why the bottom and right
    // ones step back by T.
    Canvas->K2_DrawBox(FVector2D(X, Y), FVector2D(W, T), Edge);
    Canvas->K2_DrawBox(FVector2D(X, Y + H - T), FVector2D(W, T), Edge);
    Canvas->K2_DrawBox(FVector2D(X, Y), FVector2D(T, H), Edge);
    Canvas->K2_DrawBox(FVector2D(X + W - T, Y), FVector2D(T, H), Edge);
    for (const ABwTowerBase* const Tower : Controller.TowersInBoxResult())
    {
        DrawGroundMarker(Tower->GetActorLocation(), Tower->Spec.FootprintRadius + 35.0f, Edge, 2.0f, 24);
    }
    // Follows the corner being dragged, whichever side of the box that is, and stops 10 * S from
    // the screen's left edge.
    DrawLabel(Controller.GetBoxSelectText(), std::max(static_cast<float>(Corner.X) + 16.0f * S, 10.0f * S),
              static_cast<float>(Corner.Y) + 14.0f * S, AccentColor, 1.0f, 0, true);
}
