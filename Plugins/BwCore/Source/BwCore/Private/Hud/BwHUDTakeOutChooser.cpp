// The tower extractor's chooser "Take out of it": a modal list, beside the click that inspected a merged tower, of
// the kinds of part that can come out of it, each with what would come out and how much of the tower that is.

#include "Hud/BwHUD.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Players/BwTakeOutOption.h"
#include "Profile/BwDisplayScaling.h"
#include "Rules/BwTowerSpec.h"
#include "Theme/BwThemedNames.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>

namespace BwHUDTakeOutChooserPrivate
{
const FLinearColor RingColour(0.3f, 0.9f, 0.3f, 1.0f);
// Passed as the edge colour together with zero edge widths, so a row's box is drawn without a
// border.
const FLinearColor None(0.0f, 0.0f, 0.0f, 0.0f);

// An option the chooser lists: the kind can come out and both halves keep a tower of the rules behind them.
bool IsOffered(const FBwTakeOutOption& Option)
{
    // Both counts must be above zero, so in a row's "n of m" n is at least 1 and smaller than m.
    // Any text in Why keeps the option out of the list.
    return Option.Why.IsEmpty() && Option.PartCount > 0 && Option.RestCount > 0;
}
} // namespace BwHUDTakeOutChooserPrivate

// The rows are rebuilt from Controller.TakeOutOptions on each call, measured, and then used to
// size and place the panel. A row's click area carries the option's own index, which TakeOutPart
// uses to look the option up again.
void ABwHUD::DrawTakeOutChooser(ABwPlayerController& Controller)
{
    using namespace BwHUDTakeOutChooserPrivate;
    const ABwGameState* const GameState = BwGetGameState(GetWorld());
    ABwTowerBase* const Tower = Controller.InspectedTower.Get();
    // Without rules, a tower with a spec, or parts to count there is nothing to choose from, so
    // the inspection is ended instead of leaving a modal state with no panel.
    if (!GameState || !GameState->Rules || !Tower || !Tower->HasSpec() || Tower->Spec.CountPartsByRole().empty())
    {
        Controller.ClearInspected();
        return;
    }
    // Modal: only its own rows take clicks, and a click anywhere else closes it.
    ClearClickAreas();
    bBlockClicks = false;
    // The closing area covers the whole canvas and goes in before the panel and the rows that
    // overlap it.
    AddClickArea(0.0f, 0.0f, Canvas->ClipX, Canvas->ClipY, EBwHudAction::CloseInspected, 0, true);

    struct FRow
    {
        // Position in TakeOutOptions, not in Rows. The two differ once an option is skipped: if
        // option 0 is not offered and option 1 is, the first row holds 1.
        int32 Index = 0;
        FString Name;
        FString Count;
    };
    TArray<FRow> Rows;
    for (int32 Index = 0; Index < static_cast<int32>(Controller.TakeOutOptions.size()); ++Index)
    {
        const FBwTakeOutOption& Option = Controller.TakeOutOptions[Index];
        if (IsOffered(Option))
        {
            // The total is the sum of both halves: 3 parts out with 9 left behind reads "3 of 12".
            Rows.push_back({Index,
                            FString::Printf("%s  %s", *BwGetTowerDisplayName(Option.Part, this),
                                            *Option.Part.LevelLabel(Option.PartLevel)),
                            FString::Printf("%d of %d", Option.PartCount, Option.PartCount + Option.RestCount)});
        }
    }
    // With no row to click, the modal would only block the screen, so it closes.
    if (Rows.empty())
    {
        Controller.ClearInspected();
        return;
    }

    const float S = UIScale;
    const FString Title = "Take out of it";
    // Row height follows the text scale as well as the interface scale, so large text still has
    // room. The icon is 6 units smaller, which leaves 2 units above and below it inside the row's
    // box.
    const float Hr = 30.0f * S * BwApplyTextScale(1.0f, TextScale);
    const float Ic = Hr - 6.0f * S;
    const float Ht = 25.454544f * S * BwApplyTextScale(1.1f, TextScale);
    float WidestName = 0.0f;
    float WidestCount = 0.0f;
    for (const FRow& Row : Rows)
    {
        WidestName = std::max(WidestName, MeasureLabel(Row.Name, 1.0f, 0));
        WidestCount = std::max(WidestCount, MeasureLabel(Row.Count, 0.9f, 0));
    }
    // The title or the widest row decides the width, capped 20 units short of the canvas. When the
    // cap applies, the names shrink further down.
    const float W = std::min(
        std::max(MeasureLabel(Title, 1.1f, 0) + 20.0f * S, 20.0f * S + Ic + 26.0f * S + WidestName + WidestCount),
        Canvas->ClipX - 20.0f * S);
    const float H = std::min(20.0f * S + Ht + static_cast<float>(Rows.size()) * Hr, Canvas->ClipY - 20.0f * S);
    const FVector2D At = Controller.InspectedAt;
    // The panel opens 12 units right of and below the click and is pulled back to end 10 units
    // before the edge. At scale 1 with a canvas 1920 wide, a panel of 300 and a click at 1800, X
    // is min(1610, 1812) = 1610. The outer max keeps the left edge at 10 when the canvas is too
    // small.
    const float X = std::max(
        std::min(std::max(Canvas->ClipX - W - 10.0f * S, 10.0f * S), static_cast<float>(At.X) + 12.0f * S), 10.0f * S);
    const float Y = std::max(
        std::min(std::max(Canvas->ClipY - H - 10.0f * S, 10.0f * S), static_cast<float>(At.Y) + 12.0f * S), 10.0f * S);

    DrawPanel(X, Y, W, H, GetPanelColor());
    AddClickArea(X, Y, W, H, EBwHudAction::Panel, 0, true);
    DrawLabel(Title, X + 10.0f * S, Y + 10.0f * S + (Ht - LineHeight(1.1f)) / 2.0f, AccentColor, 1.1f, 0, true);
    DrawWorldRing(Tower->GetActorLocation(), Tower->Spec.FootprintRadius + 30.0f, RingColour, 1.0f);

    const UBwThemeDataAsset* const Theme = GetActiveTheme();
    for (int32 R = 0; R < static_cast<int32>(Rows.size()); ++R)
    {
        const FRow& Row = Rows[R];
        const FBwTakeOutOption& Option = Controller.TakeOutOptions[Row.Index];
        const float Yr = Y + 10.0f * S + Ht + static_cast<float>(R) * Hr;
        // The hover test, the box and the click area share this rectangle; keep them equal. It is
        // 2 units lower than the row step, which leaves a gap between rows.
        const bool bHover = IsMouseOver(X + 10.0f * S, Yr, W - 20.0f * S, Hr - 2.0f * S);
        DrawBox(X + 10.0f * S, Yr, W - 20.0f * S, Hr - 2.0f * S, 0.5f * GetCornerRadius(),
                FLinearColor(1.0f, 1.0f, 1.0f, bHover ? 0.12f : 0.04f), None, 0.0f, 0.0f, 0.0f);
        AddClickArea(X + 10.0f * S, Yr, W - 20.0f * S, Hr - 2.0f * S, EBwHudAction::TakeOutPart, Row.Index, true);
        DrawTowerLookIcon(Theme, Option.Part, X + 14.0f * S, Yr + 2.0f * S, Ic);
        const float TextY = Yr + (Hr - 2.0f * S - LineHeight(1.0f)) / 2.0f;
        const float CountW = MeasureLabel(Row.Count, 0.9f, 0);
        const float CountX = X + W - 18.0f * S - CountW;
        DrawLabel(Row.Count, CountX, TextY + S, MutedTextColor, 0.9f, 0, false);
        const float NameX = X + 14.0f * S + Ic + 8.0f * S;
        // The name gets what the right-aligned count leaves, less an 8-unit gap, and a floor of 10
        // keeps the width positive on a narrow panel.
        const float Size = FitTextSize(Row.Name, 1.0f, std::max(CountX - 8.0f * S - NameX, 10.0f));
        DrawLabel(Row.Name, NameX, TextY, TextColor, Size, 0, true);
    }
}

void ABwHUD::TakeOutPart(ABwPlayerController& Controller, const int32 Index)
{
    ABwTowerBase* const Tower = Controller.InspectedTower.Get();
    // The index is checked against the list as it is at the click, and a tower that is gone ends
    // the inspection too.
    if (!Tower || Index < 0 || Index >= static_cast<int32>(Controller.TakeOutOptions.size()))
    {
        Controller.ClearInspected();
        return;
    }
    // The role is handed on, not the list index, so the next step doesn't depend on the order of
    // the options.
    Controller.BeginTakeApart(Tower, static_cast<uint8>(Controller.TakeOutOptions[Index].Role));
}
