// The boss bars at the top centre, under the forecast strip: the boss's wide bar with its name, health, armour and
// status resistances, its status symbols and its affix and resist chips; up to four narrow bars for minibosses.
// A click on a bar opens that enemy's card. Also the chip rows that the marks over enemies reuse.

#include "Hud/BwHUD.h"
#include "Hud/BwHudChip.h"

#include "Engine/World.h"
#include "Hud/BwEnemyTexts.h"
#include "Players/BwPlayerController.h"
#include "Profile/BwDisplayScaling.h"
#include "Rules/BwEnemyDefinition.h"
#include "Theme/BwThemedNames.h"
#include "TowerNumbers/BwBossAffixes.h"
#include "TowerNumbers/BwDamageTypeLabels.h"
#include "TowerNumbers/BwEnemyDescriptions.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwEnemyRegistry.h"

#include <algorithm>
#include <cmath>

namespace BwHUDBossBarsPrivate
{
const FLinearColor Backing(0.0f, 0.0f, 0.0f, 0.7f);
const FLinearColor FrozenFill(0.85f, 0.95f, 1.0f, 1.0f);
const FLinearColor BurningFill(1.0f, 0.45f, 0.1f, 1.0f);
const FLinearColor HealthFill(0.85f, 0.2f, 0.25f, 1.0f);
const FLinearColor ShieldLine(0.55f, 0.85f, 1.0f, 1.0f);
const FLinearColor SecondWind(0.98f, 0.92f, 0.38f, 1.0f);
constexpr int32 MaxMinibosses = 4;

FLinearColor FillOf(const ABwEnemy& Enemy)
{
    // Frozen wins over burning when an enemy is both.
    return Enemy.bFrozen ? FrozenFill : Enemy.BurnStacks > 0 ? BurningFill : HealthFill;
}

// Decides which enemies get a bar and, in PickBarEnemy, which can still be picked. It accepts
// null, and it guarantees a definition and a positive MaxHealth, which the bars dereference and
// divide by without checking again.
bool Counts(const ABwEnemy* const Enemy)
{
    return Enemy && !Enemy->bDied && !Enemy->bSwallowed && Enemy->Definition && Enemy->Stats.MaxHealth > 0.0f &&
           !Enemy->IsActorBeingDestroyed();
}

// Clamped so that health above the maximum can't run past the bar's backing, nor negative health
// draw a backwards bar. Whole must not be zero.
float Share(const float Part, const float Whole)
{
    return std::clamp(Part / Whole, 0.0f, 1.0f);
}
} // namespace BwHUDBossBarsPrivate

// Rebuilds BarEnemies on each draw. The click areas store indices into that list, so it is cleared
// before any early return and the bars append to it in drawing order.
void ABwHUD::DrawBossBars()
{
    using namespace BwHUDBossBarsPrivate;
    BarEnemies.clear();
    const UWorld* const World = GetWorld();
    const UBwEnemyRegistry* const Registry = World ? World->GetSubsystem<UBwEnemyRegistry>() : nullptr;
    if (!Registry || !Canvas)
    {
        return;
    }
    ABwEnemy* Boss = nullptr;
    // A reference to a member array, so its storage is reused from one draw to the next. Nothing
    // else may fill it while the miniboss bars are being drawn.
    TArray<ABwEnemy*>& Minibosses = BossBarScratch;
    Minibosses.clear();
    for (const TObjectPtr<AActor>& Actor : Registry->Enemies)
    {
        ABwEnemy* const Enemy = Cast<ABwEnemy>(Actor.Get());
        if (!Counts(Enemy))
        {
            continue;
        }
        if (Enemy->Stats.bBoss)
        {
            // The first boss in registry order keeps the wide bar. Further bosses get none, and
            // because this branch catches them they don't fall through to the narrow bars either.
            Boss = Boss ? Boss : Enemy;
        }
        else if (Enemy->Definition->bMiniboss && static_cast<int32>(Minibosses.size()) < MaxMinibosses)
        {
            Minibosses.push_back(Enemy);
        }
    }
    float Y = ScaleWithText(34.0f, 1.3f) + 30.0f * UIScale + ForecastBottom;
    if (Boss)
    {
        // The boss bar returns where its block ends, so the minibosses move down below it. Without
        // a boss they start at the top position themselves.
        Y = DrawBossBar(*Boss, Y);
    }
    if (!Minibosses.empty())
    {
        DrawMinibossBars(Minibosses, Y);
    }
}

// Draws the bar and everything that hangs off it, and returns the Y at which the next block may
// start.
float ABwHUD::DrawBossBar(ABwEnemy& Boss, const float Y)
{
    using namespace BwHUDBossBarsPrivate;
    const float S = UIScale;
    const float CanvasWidth = static_cast<float>(Canvas->ClipX);
    // Three fifths of the canvas, but no more than 900 scaled units: at scale 1 a canvas of 1920
    // gives 900 starting at X 510, one of 1280 gives 768 starting at 256.
    const float A = std::min(0.6f * CanvasWidth, 900.0f * S);
    const float X = (CanvasWidth - A) / 2.0f;
    const float H = 22.0f * S;
    const FBwEnemyStats& Stats = Boss.Stats;
    FillRect(X - 3.0f, Y - 3.0f, A + 6.0f, H + 6.0f, Backing);
    FillRect(X, Y, A * Share(Boss.Health, Stats.MaxHealth), H, FillOf(Boss));
    if (Stats.ShieldMax > 0.0f && Boss.ShieldLeft > 0)
    {
        // ShieldLeft runs on a scale to 255, not in health points: 51 draws a line over a fifth of
        // the bar.
        FillRect(X, Y + H - 3.0f * S, A * Boss.ShieldLeft / 255.0f, 3.0f * S, ShieldLine);
    }
    if (Stats.SecondWindShare > 0.0f && !Boss.bRevived)
    {
        // A small square just above the bar's right end, shown until the second wind has been
        // used.
        FillRect(X + A - 11.0f * S, Y - 11.0f * S - 3.0f * S, 11.0f * S, 11.0f * S, SecondWind);
    }
    const FString Label = FString::Printf(
        "%s   %s / %s   (armour %.0f  |  resists %.0f%% of slows, %.0f%% of deep chills)  |  click: card",
        *BwGetBossName(*Boss.Definition, this), *BwEnemyHealthNumber(Boss.Health),
        *BwEnemyHealthNumber(Stats.MaxHealth), Stats.Armor, Stats.SlowResistance * 100.0f,
        Stats.FreezeResistance * 100.0f);
    const float Size = FitTextSize(Label, 1.1f, CanvasWidth - 48.0f * S);
    DrawLabel(Label, (CanvasWidth - MeasureLabel(Label, Size, 0)) / 2.0f, Y + H + 6.0f * S, TextColor, Size, 0, true);
    DrawStatusSymbols(Boss, X + A + 8.0f * S, Y, H);

    const float RowTop = ScaleWithText(34.0f, 1.1f) + Y + H;
    // Height taken by the chip rows so far. It places the resist row under the affix row and then
    // goes into the returned Y, so it must grow by whatever each row uses.
    float Extra = 0.0f;
    if (!Stats.Affixes.empty())
    {
        FName Hovered;
        const float Height =
            DrawAffixChips(Stats.Affixes, CanvasWidth / 2.0f, RowTop, 0.85f, false, 1.0f, &Hovered, 0.0f);
        if (!Hovered.IsNone())
        {
            DrawAffixTooltip(Hovered, RowTop + Height + 4.0f * S);
        }
        Extra = Height + 4.0f * S;
    }
    if (!Stats.Resists.empty() && Stats.ResistAmount > 0.0f)
    {
        FName Hovered;
        const float Height = DrawResistChips(Stats.Resists, Stats.ResistAmount, CanvasWidth / 2.0f, RowTop + Extra,
                                             0.85f, false, 1.0f, &Hovered);
        Extra += Height + 4.0f * S;
        // The hovered chip comes back only as a name, so the type is found by comparing it with
        // each type's name. This works because DrawResistChips builds its chip ids from the same
        // BwDamageTypeName, even when it shows codes.
        for (const EBwDamageType Type : BwAllDamageTypes())
        {
            if (!Hovered.IsNone() && FName(BwDamageTypeName(Type)) == Hovered)
            {
                SetTooltipColored(FString::Printf("Resists %s", *BwDamageTypeName(Type)),
                                  FString::Printf("Takes %s. %s", *BwResistText({Type}, Stats.ResistAmount),
                                                  *BwDamageTypeAbout(Type)),
                                  BwDamageTypeColor(Type));
            }
        }
    }
    // The enemy must be added before the click area, which carries the index of the last entry.
    BarEnemies.emplace_back(&Boss);
    AddClickArea(X - 3.0f, Y - 3.0f, A + 6.0f, ScaleWithText(36.0f, 1.1f) + H, EBwHudAction::PickBarEnemy,
                 static_cast<int32>(BarEnemies.size()) - 1, true);
    return ScaleWithText(44.0f, 1.1f) + H + Extra + Y;
}

// Lays the bars out side by side from one shared Y. The list must not be empty, or the width sum
// would count a gap that isn't there.
void ABwHUD::DrawMinibossBars(const TArray<ABwEnemy*>& Minibosses, const float Y)
{
    using namespace BwHUDBossBarsPrivate;
    const float S = UIScale;
    const float CanvasWidth = static_cast<float>(Canvas->ClipX);
    const float N = static_cast<float>(Minibosses.size());
    const float BarW = 240.0f * S;
    const float BarH = 12.0f * S;
    // Centres the whole row: four bars at scale 1 take 4 * 240 + 3 * 18 = 1014, so on a canvas of
    // 1920 the first starts at 453.
    float X = (CanvasWidth - (N * BarW + (N - 1.0f) * 18.0f * S)) / 2.0f;
    // The tooltip is only noted in the loop and drawn after it, so that bars further right can't
    // paint over it.
    FName HoveredAffix;
    float TooltipY = 0.0f;
    for (ABwEnemy* const Enemy : Minibosses)
    {
        const FBwEnemyStats& Stats = Enemy->Stats;
        FillRect(X - 2.0f, Y - 2.0f, BarW + 4.0f, BarH + 4.0f, Backing);
        FillRect(X, Y, BarW * Share(Enemy->Health, Stats.MaxHealth), BarH, FillOf(*Enemy));
        if (Stats.ShieldMax > 0.0f && Enemy->ShieldLeft > 0)
        {
            FillRect(X, Y + BarH - 2.0f * S, BarW * Enemy->ShieldLeft / 255.0f, 2.0f * S, ShieldLine);
        }
        const FString Label =
            FString::Printf("%s  %s / %s", *BwGetEnemyDisplayName(*Enemy->Definition, this),
                            *BwEnemyHealthNumber(Enemy->Health), *BwEnemyHealthNumber(Stats.MaxHealth));
        // Text may be wider than its bar (249 against 240) but stays short of the 258 step to the
        // next one. The second value is a floor on the size: a very long name may then run past
        // 249 rather than become too small to read.
        const float Size = std::max(FitTextSize(Label, 0.85f, 249.0f * S), BwRemoveTextScale(0.85f, TextScale));
        DrawLabel(Label, X + (BarW - MeasureLabel(Label, Size, 0)) / 2.0f, Y + BarH + 3.0f * S, TextColor, Size, 0,
                  true);
        // Starts left of the bar's right end by 19.2 units for each symbol, so the row is aligned
        // to the right: two symbols start 38.4 before the end.
        DrawStatusSymbols(*Enemy, X + BarW - static_cast<float>(CountStatusSymbols(*Enemy)) * 19.2f * S, Y - 2.0f * S,
                          16.0f * S);
        float Extra = 0.0f;
        if (!Stats.Affixes.empty())
        {
            const float RowTop = ScaleWithText(26.0f, 0.85f) + Y + BarH;
            FName Hovered;
            // The centre is half the bar's 240 width. The limit of 249 makes a long affix list
            // fold into a "+N" chip instead of running into the neighbour's.
            const float Height =
                DrawAffixChips(Stats.Affixes, X + 120.0f * S, RowTop, 0.7f, false, 1.0f, &Hovered, 249.0f * S);
            if (!Hovered.IsNone())
            {
                HoveredAffix = Hovered;
                TooltipY = RowTop + Height + 4.0f * S;
            }
            Extra = Height + 3.0f * S;
        }
        BarEnemies.emplace_back(Enemy);
        // Extra makes the affix chips part of the clickable area, so a click on them opens the
        // card too.
        AddClickArea(X - 2.0f, Y - 2.0f, BarW + 4.0f, ScaleWithText(26.0f, 0.85f) + BarH + Extra,
                     EBwHudAction::PickBarEnemy, static_cast<int32>(BarEnemies.size()) - 1, true);
        // One bar plus its gap, 240 + 18. It has to change together with the two numbers in the
        // centring sum above.
        X += 258.0f * S;
    }
    if (!HoveredAffix.IsNone())
    {
        DrawAffixTooltip(HoveredAffix, TooltipY);
    }
}

// Widths are appended to OutWidths, which isn't cleared here. Each chip is its text plus 10 units
// of padding, with 4 units between chips: texts of 40, 50 and 60 at scale 1 make 50 + 60 + 70 + 8
// = 188.
float ABwHUD::MeasureChipRow(const TArray<FBwHudChip>& Chips, const float Size, TArray<float>* OutWidths) const
{
    const float S = UIScale;
    float Width = 0.0f;
    for (const FBwHudChip& Chip : Chips)
    {
        const float One = MeasureLabel(Chip.Text, Size, 1) + 10.0f * S;
        if (OutWidths)
        {
            OutWidths->push_back(One);
        }
        Width += One;
    }
    // The empty case is split off because size() - 1 is unsigned and would wrap round to a huge
    // number.
    return Chips.empty() ? 0.0f : Width + static_cast<float>(Chips.size() - 1) * 4.0f * S;
}

// Returns the row's height, or zero when there is nothing to draw. OutHovered is written only on a
// hit, so the caller passes in a name that is already None.
float ABwHUD::DrawChipRow(const TArray<FBwHudChip>& Chips, const float CentreX, const float Top, const float Size,
                          const float Opacity, FName* OutHovered)
{
    if (Chips.empty())
    {
        return 0.0f;
    }
    const float S = UIScale;
    const float H = 4.0f * S + LineHeight(Size);
    float X = CentreX - MeasureChipRow(Chips, Size, nullptr) / 2.0f;
    const FLinearColor Letter(0.05f, 0.05f, 0.05f, Opacity);
    for (const FBwHudChip& Chip : Chips)
    {
        // Padding and gap must match MeasureChipRow, or the row would no longer be centred and the
        // width limit would be judged on other widths than those drawn.
        const float W = MeasureLabel(Chip.Text, Size, 1) + 10.0f * S;
        FLinearColor Fill = Chip.Colour;
        Fill.A = Opacity * 0.92f;
        DrawBox(X, Top, W, H, H / 2.0f, Fill, FLinearColor(0.0f, 0.0f, 0.0f, 0.0f), 0.0f, 0.0f, 0.0f);
        DrawLabel(Chip.Text, X + 5.0f * S, Top + (H - LineHeight(Size)) / 2.0f, Letter, Size, 1, false);
        // No chip counts as hovered while clicks are blocked.
        if (OutHovered && !bBlockClicks &&
            BwStrictlyInside(FBox2D(FVector2D(X, Top), FVector2D(X + W, Top + H)), MousePosition))
        {
            *OutHovered = Chip.Id;
        }
        X += W + 4.0f * S;
    }
    return H;
}

// Builds the chips, shortens the row if needed and leaves the drawing to DrawChipRow. A WidthLimit
// of zero means no limit.
float ABwHUD::DrawAffixChips(const TArray<FName>& Affixes, const float CentreX, const float Top, const float Size,
                             const bool bCodes, const float Opacity, FName* OutHovered, const float WidthLimit)
{
    TArray<FBwHudChip>& Chips = ChipScratch;
    Chips.clear();
    for (const FName& Id : Affixes)
    {
        // Ids without a known affix are left out, so they count neither for the row nor for the
        // "+N" number.
        if (const FBwBossAffix* const Affix = BwFindBossAffix(Id))
        {
            Chips.push_back({bCodes ? Affix->Code : Affix->DisplayName.ToString().ToUpper(), Affix->Colour, Id});
        }
    }
    const int32 All = static_cast<int32>(Chips.size());
    if (WidthLimit > 0.0f && All >= 2 && MeasureChipRow(Chips, Size, nullptr) > WidthLimit)
    {
        // A copy is needed because Chips, the scratch array itself, is overwritten on each pass
        // below.
        const TArray<FBwHudChip> Full = Chips;
        // Drops one chip at a time from the end until the row fits: five affixes are tried as 4
        // and "+1", then 3 and "+2", and so on. If not even one chip and "+4" fit, that last try
        // is drawn anyway. The "+N" chip has an empty id, so hovering it brings up no tooltip.
        for (int32 Kept = All - 1; Kept >= 1; --Kept)
        {
            Chips.assign(Full.begin(), Full.begin() + Kept);
            Chips.push_back({FString::Printf("+%d", All - Kept), FLinearColor(1.0f, 1.0f, 1.0f, 1.0f), FName()});
            if (MeasureChipRow(Chips, Size, nullptr) <= WidthLimit)
            {
                break;
            }
        }
    }
    return DrawChipRow(Chips, CentreX, Top, Size, Opacity, OutHovered);
}

// Shares ChipScratch with DrawAffixChips, which works because each call finishes drawing its row
// before it returns.
float ABwHUD::DrawResistChips(const TArray<EBwDamageType>& Types, const float ShareIgnored, const float CentreX,
                              const float Top, const float Size, const bool bCodes, const float Opacity,
                              FName* OutHovered)
{
    // Rounds half up to a whole percent: 0.25 gives " -25%" and 0.125 gives " -13%". With no share
    // there is no suffix at all.
    const FString Suffix = ShareIgnored > 0.0f
                               ? FString::Printf(" -%d%%", static_cast<int32>(std::floor(ShareIgnored * 100.0 + 0.5)))
                               : FString();
    TArray<FBwHudChip>& Chips = ChipScratch;
    Chips.clear();
    for (const EBwDamageType Type : Types)
    {
        const FString Name = BwDamageTypeName(Type);
        Chips.push_back(
            {(bCodes ? BwDamageTypeCode(Type) : Name.ToUpper()) + Suffix, BwDamageTypeColor(Type), FName(Name)});
    }
    return DrawChipRow(Chips, CentreX, Top, Size, Opacity, OutHovered);
}

// Follows the pointer sideways only; the caller sets the top so that the box hangs under its chip
// row.
void ABwHUD::DrawAffixTooltip(const FName Id, const float Top)
{
    const FBwBossAffix* const Affix = BwFindBossAffix(Id);
    if (!Affix)
    {
        return;
    }
    const float S = UIScale;
    const float CanvasWidth = static_cast<float>(Canvas->ClipX);
    const FString Text = Affix->DisplayName.ToString() + ": " + BwEnemyBoostText(*Affix);
    const float Size = FitTextSize(Text, 0.85f, CanvasWidth - 60.0f * S);
    const float W = 12.0f * S + MeasureLabel(Text, Size, 0);
    // Centred on the pointer, then held inside the canvas. The left limit is applied last, so a
    // box wider than the canvas would start at 0 and keep its beginning visible.
    const float X = std::max(0.0f, std::min(static_cast<float>(MousePosition.X) - W / 2.0f, CanvasWidth - W));
    DrawTooltipBox(X, Top, W, 8.0f * S + LineHeight(Size));
    DrawLabel(Text, X + 6.0f * S, Top + 4.0f * S, Affix->Colour, Size, 0, true);
}

void ABwHUD::DrawTooltipBox(const float X, const float Y, const float W, const float H)
{
    const float S = UIScale;
    // Edges are rounded to whole pixels and never thinner than one. A heavy top edge is always at
    // least a pixel thicker than the others: at scale 1 it is 4 against 2, at scale 0.5 it is 2
    // against 1.
    const float Thin = std::max(1.0f, std::round(1.5f * S));
    const float Top = Palette.bHeavyTopEdge ? std::max(Thin + 1.0f, std::round(3.8f * S)) : Thin;
    FLinearColor Fill = Palette.Panel;
    // Raises a see-through panel colour to at least 0.92, so the text stays readable over whatever
    // lies behind.
    Fill.A = std::max(Fill.A, 0.92f);
    DrawBox(X, Y, W, H, std::max(0.0f, S * Palette.CornerRadius * 1.5f), Fill, Palette.PanelEdge, Thin, Top, Thin);
}

// Handles the click that the bars registered, with Index being the place in BarEnemies at the last
// draw.
void ABwHUD::PickBarEnemy(const int32 Index, ABwPlayerController& Controller)
{
    if (Index < 0 || Index >= static_cast<int32>(BarEnemies.size()))
    {
        return;
    }
    // The enemy may have died or been swallowed since its bar was drawn, so it is tested again; a
    // click on such a bar does nothing.
    if (ABwEnemy* const Enemy = BarEnemies[Index].Get(); BwHUDBossBarsPrivate::Counts(Enemy))
    {
        Controller.PickOther(Enemy);
    }
}
