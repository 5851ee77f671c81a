// The forecast strip at the top of the screen: a chip per coming wave with its twist and an icon per kind of enemy
// it sends (how many, their affixes, the damage they resist), and under it the next wave's summary or the tooltip
// of what the mouse rests on. A click opens the next waves; a right click on an icon, that kind's card.

#include "Hud/BwForecastChips.h"
#include "Hud/BwHUD.h"

#include "Hud/BwHudColours.h"
#include "Players/BwGameState.h"
#include "Profile/BwDisplayScaling.h"
#include "Profile/BwInterfaceSettings.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMoneyRounding.h"
#include "Rules/BwWaveTypes.h"
#include "Text/NumberFormatting.h"
#include "Theme/BwThemedNames.h"
#include "TowerNumbers/BwBossAffixes.h"
#include "TowerNumbers/BwDamageTypeLabels.h"
#include "TowerNumbers/BwEnemyDescriptions.h"
#include "TowerNumbers/BwEnemyStatsForWave.h"
#include "TowerNumbers/BwShortScaleText.h"

#include <algorithm>
#include <cmath>

namespace BwHUDForecastStripPrivate
{
// Turns the game state's forecast into chips on the canvas, laying everything out anew on each
// call. DrawForecastStrip picks the room, merges each shown wave's groups into scratch arrays,
// measures from the fullest wave, then draws and notes what the mouse is over. Icons are recorded
// in ForecastChips, and their click areas carry the index into that list. The free functions above
// it work out the stats and the wording for the tooltip and the summary. ForecastBottom is the
// shared lower edge: the strip sets it, the tooltip and the summary hang from it, and the summary
// moves it down.
const FLinearColor Black(0.0f, 0.0f, 0.0f, 1.0f);

// The chips' shading by place: the boss edge's alpha, the marks' alpha and their backing's alpha.
struct FChipShade
{
    float Edge;
    float Marks;
    float Backing;
};

FChipShade ShadeOf(const int32 Index, const int32 Count)
{
    if (Index == 0)
    {
        return {0.9f, 1.0f, 0.7f};
    }
    // T runs from 0 at the second chip to 1 at the last. With five chips, the marks' alpha goes
    // 1.0, 0.85, 0.72, 0.58, 0.45. The max keeps the divisor at 1 when there are two chips, where
    // Count - 2 is 0.
    const float T = static_cast<float>(Index - 1) / static_cast<float>(std::max(1, Count - 2));
    return {0.765f - 0.36f * T, 0.85f - 0.40f * T, 0.595f - 0.28f * T};
}

// Total health of a wave, the short scale from 10^12 on, else grouped.
FString TotalHealthText(const double Health)
{
    // Below the limit the rounded value fits an int64 with plenty to spare; larger totals never
    // reach the rounding.
    if (std::fabs(Health) >= 1e12)
    {
        return BwShortScaleText(Health, 3);
    }
    return FastDecimalFormat::NumberToString(BwRoundToInt64(Health), FNumberFormattingOptions::DefaultWithGrouping());
}
} // namespace BwHUDForecastStripPrivate

// Adds up heads and health over the wave's groups, each at the stats its enemies get in that wave:
// 20 enemies of 150 health and one of 3000 give 21 enemies and 6000 health. The wave's
// HealthMultiplier is folded into the group's scale here. A group without an enemy definition adds
// nothing, though bBoss is asked of the wave as a whole.
FBwForecastSummary BwSumUpForecastWave(const UBwGameRules& Rules, const FBwForecastWave& Forecast,
                                       const FBwDifficulty& Difficulty)
{
    FBwForecastSummary Summary;
    for (const FBwWaveGroup& Group : Forecast.Wave.Groups)
    {
        if (!Group.Enemy)
        {
            continue;
        }
        Summary.Enemies += Group.Count;
        const FBwEnemyStats Stats =
            BwMakeWaveEnemyStats(Rules, Group.Enemy, Group.HealthScale * Forecast.Wave.HealthMultiplier,
                                 Group.IsBossGroup(), Group.Affixes, Forecast.WaveNumber, Difficulty);
        Summary.Health += static_cast<double>(Group.Count) * Stats.MaxHealth;
    }
    Summary.bBoss = Forecast.Wave.HasBoss();
    return Summary;
}

// Builds the line from the summary alone, which is why the caller can keep the text until the
// summary differs. One enemy reads "1 enemy"; 0 and 2 take the plural.
FString BwForecastSummaryText(const FBwForecastSummary& Summary)
{
    return FString::Printf("Next wave: %d enem%s, %s health%s", Summary.Enemies, Summary.Enemies == 1 ? "y" : "ies",
                           *BwHUDForecastStripPrivate::TotalHealthText(Summary.Health),
                           Summary.bBoss ? ", a boss" : "");
}

// Passes the chip's HealthScale on unchanged, with no wave multiplier applied as in
// BwSumUpForecastWave, so the scale has to include it already if tooltip and summary are to agree.
// WaveNumber must be filled in too, which DrawForecastStrip does when it records the chip.
FBwEnemyStats BwForecastChipStats(const UBwGameRules& Rules, const FBwForecastChip& Chip,
                                  const FBwDifficulty& Difficulty)
{
    return BwMakeWaveEnemyStats(Rules, Chip.EnemyKind.Get(), Chip.HealthScale, Chip.bBoss, Chip.Affixes,
                                Chip.WaveNumber, Difficulty);
}

FString BwForecastChipName(const UBwEnemyDefinition& Kind, const FBwForecastChip& Chip, const FBwThemeVoice* Voice)
{
    FString Name = BwGetEnemyTitle(Kind, Chip.bBoss, false, Voice);
    if (!Chip.Affixes.empty())
    {
        Name += " (" + BwJoinAffixNames(Chip.Affixes) + ")";
    }
    return Name;
}

// Returns an empty string when the chip's kind is gone, which DrawForecastStrip takes as no
// tooltip and shows the summary instead. The health is for a single enemy, so a chip of several
// says "each". The resistance part brings its own leading comma and vanishes when there is none.
FString BwForecastChipTooltip(const UBwGameRules& Rules, const FBwForecastChip& Chip, const FBwDifficulty& Difficulty,
                              const FBwThemeVoice* Voice)
{
    const UBwEnemyDefinition* const Kind = Chip.EnemyKind.Get();
    if (!Kind)
    {
        return FString();
    }
    const FBwEnemyStats Stats = BwForecastChipStats(Rules, Chip, Difficulty);
    const FString Name = BwForecastChipName(*Kind, Chip, Voice);
    const FString Resists =
        Chip.Resists.empty() ? FString() : ", " + BwResistText(Chip.Resists, BwResistShare(Chip.WaveNumber));
    const FString Health = BwEnemyHealthNumber(Stats.MaxHealth);
    if (Chip.Count > 1)
    {
        return FString::Printf("Wave %d: %d %s, %s health each%s  (click: next waves, right-click: card)",
                               Chip.WaveNumber, Chip.Count, *Name, *Health, *Resists);
    }
    return FString::Printf("Wave %d: %s, %s health%s  (click: next waves, right-click: card)", Chip.WaveNumber, *Name,
                           *Health, *Resists);
}

// ForecastChips and ForecastBottom are reset before the early return, so a frame without a strip
// leaves no old chips behind and a defined lower edge of 24 * S. Past that return the body runs to
// its end, where the text scale is put back; a new return in between would leave the HUD at the
// wrong scale.
void ABwHUD::DrawForecastStrip(const ABwGameState& GameState, const UBwThemeDataAsset* const Theme)
{
    using namespace BwHUDForecastStripPrivate;
    const float S = UIScale;
    ForecastChips.clear();
    ForecastBottom = 24.0f * S;
    const UBwGameRules* const Rules = GameState.Rules.Get();
    if (GameState.Forecast.empty() || !Rules || GameState.Phase == EBwMatchPhase::Won ||
        GameState.Phase == EBwMatchPhase::Lost || !Canvas)
    {
        return;
    }
    // The strip's texts keep their size whatever the player's text scale; the summary takes it again.
    const float PlayerTextScale = TextScale;
    TextScale = 1.0f;
    const float CanvasWidth = static_cast<float>(Canvas->ClipX);

    // Room: between the top bar's cells, or, when five chips don't fit there, under the bar on the left.
    const int32 Waves = static_cast<int32>(GameState.Forecast.size());
    const float L0 = TopBarCellsRight;
    const float R0 = ScoreCellLeft;
    float Left = L0 + 16.0f * S;
    float Right = R0 - 16.0f * S;
    float Y = 24.0f * S;
    // A chip is at least 40 * S wide, and margins and padding take 44 * S. At S = 1 five waves
    // need a gap of 244: a gap of 240 gives 196 / 40 = 4.9, so the strip moves below the bar. With
    // two waves 124 is enough.
    if (static_cast<float>(std::min(Waves, 5)) > (R0 - L0 - 44.0f * S) / (40.0f * S))
    {
        // Below the bar the right limit is the tower window's left edge when that is above 0, else
        // 264 * S in from the canvas's right.
        const float X = TowerWindowLeft > 0.0f ? TowerWindowLeft : CanvasWidth - 264.0f * S;
        Right = X - 16.0f * S;
        // Left is held back so that at least 40 * S remains before Right, even when the controls
        // on the left reach far across.
        Left = std::min(16.0f * S + LeftControlsRight, Right - 40.0f * S);
        Y = 8.0f * S + TopBarBottom;
    }
    const float Usable = Right - Left - 12.0f * S;
    // Never less than one chip, even if the room is under 40 * S, and never more than there are
    // waves; the loops below index Forecast with this count.
    const int32 Chips = std::max(1, std::min(Waves, static_cast<int32>(std::floor(Usable / (40.0f * S)))));

    // Each shown wave's groups, merged.
    ForecastMergedScratch.resize(static_cast<size_t>(Chips));
    // Starting at 1 keeps one row of icons in the panel even if no shown wave has a group.
    size_t Most = 1;
    bool bAnyTwist = false;
    for (int32 Index = 0; Index < Chips; ++Index)
    {
        const FBwForecastWave& Forecast = GameState.Forecast[Index];
        BwMergeForecastGroups(Forecast.Wave, ForecastMergedScratch[Index]);
        Most = std::max(Most, ForecastMergedScratch[Index].size());
        // One twist among the shown waves reserves the twist row in all chips, so their icons stay
        // level.
        bAnyTwist = bAnyTwist || Rules->Endless.FindTwist(Forecast.Wave.Twist) != nullptr;
    }

    // Measures.
    const float TwistRow = bAnyTwist ? 13.0f * S : 0.0f;
    const float HeaderHeight = 2.0f * S + LineHeight(0.95f) + TwistRow;
    // Two icons to a row, rounded up: five kinds take (5 + 1) / 2 = 3 rows.
    const int32 Rows = static_cast<int32>((Most + 1) / 2);
    // Shares the room out evenly: at S = 1, 300 pixels for five chips give (60 - 12) / 2 = 24. The
    // lower bound of 14 is what makes the narrowest chip 2 * 14 + 12 = 40, the width used for
    // counting chips above, so the two must change together.
    const float Icon = std::clamp((Usable / static_cast<float>(Chips) - 12.0f * S) / 2.0f, 14.0f * S, 26.0f * S);
    const float ChipWidth = 2.0f * Icon + 12.0f * S;
    const float H = static_cast<float>(Rows) * (Icon + 4.0f * S) + HeaderHeight + 12.0f * S;
    const float W = static_cast<float>(Chips) * ChipWidth + 12.0f * S;
    // Centred on the canvas if possible, pushed left to end before Right, and Left has the last
    // word.
    const float X = std::max(Left, std::min(Right - W, (CanvasWidth - W) / 2.0f));
    const float K = std::max(0.0f, S * Palette.CornerRadius * 1.5f);

    DrawPanel(X, Y, W, H);
    AddClickArea(X, Y, W, H, EBwHudAction::ToggleWavesToo, 0, true);
    ForecastBottom = Y + H;

    const bool bMayHover = !bBlockClicks;
    const FBwWaveTwist* HoveredTwist = nullptr;
    int32 HoveredTwistWave = 0;
    int32 HoveredChip = -1;
    const float Edge = std::max(1.0f, std::round(2.0f * S));
    for (int32 Index = 0; Index < Chips; ++Index)
    {
        const FBwForecastWave& Forecast = GameState.Forecast[Index];
        const FChipShade Shade = ShadeOf(Index, Chips);
        const float ChipX = X + 6.0f * S + static_cast<float>(Index) * ChipWidth;
        const bool bBossWave = Forecast.Wave.HasBoss();
        DrawBox(ChipX, Y + 3.0f * S, ChipWidth, H - 6.0f * S, 0.7f * K,
                Index == 0 ? FLinearColor(1.0f, 1.0f, 1.0f, 0.1f) : FLinearColor(0.0f, 0.0f, 0.0f, 0.0f),
                bBossWave ? WithAlpha(AccentColor, Shade.Edge) : FLinearColor(0.0f, 0.0f, 0.0f, 0.0f),
                bBossWave ? Edge : 0.0f, bBossWave ? Edge : 0.0f, bBossWave ? Edge : 0.0f);

        const FString Label =
            Index == 0 ? FString::Printf("Next %d", Forecast.WaveNumber) : FString::Printf("%d", Forecast.WaveNumber);
        const float LabelSize = std::min(0.95f, FitTextSize(Label, 0.95f, ChipWidth - 2.0f * S));
        DrawLabel(Label, ChipX + (ChipWidth - MeasureLabel(Label, LabelSize, 0)) / 2.0f, Y + 6.0f * S,
                  WithAlpha(Index == 0 ? AccentColor : TextColor, Shade.Marks), LabelSize, 0, true);

        if (const FBwWaveTwist* const Twist = Rules->Endless.FindTwist(Forecast.Wave.Twist))
        {
            const float TwistY = Y + 6.0f * S + LineHeight(0.95f);
            // Later chips' marks fade to 0.45, but the twist pill stays at 0.85 or more so that
            // its dark text can still be read.
            const float PillAlpha = std::max(Shade.Marks, 0.85f);
            DrawBox(ChipX + S, TwistY, ChipWidth - 2.0f * S, TwistRow - S, (TwistRow - S) / 2.0f,
                    WithAlpha(AccentColor, PillAlpha), FLinearColor(0.0f, 0.0f, 0.0f, 0.0f), 0.0f, 0.0f, 0.0f);
            const FString Name = Twist->DisplayName.ToString().ToUpper();
            // Shrinks a long name in proportion: 80 pixels wide at 0.66 with room for 58 gives
            // 0.66 * 58 / 80 = 0.48. The inner max avoids dividing by zero for an empty name.
            const float Size =
                std::min(0.66f, (ChipWidth - 6.0f * S) * 0.66f / std::max(1.0f, MeasureLabel(Name, 0.66f, 1)));
            DrawLabel(Name, ChipX + (ChipWidth - MeasureLabel(Name, Size, 1)) / 2.0f,
                      TwistY + (TwistRow - S - 21.21212f * S * Size) / 2.0f,
                      FLinearColor(0.05f, 0.05f, 0.05f, PillAlpha), Size, 1, false);
            if (bMayHover && MousePosition.X > ChipX && MousePosition.X < ChipX + ChipWidth &&
                MousePosition.Y > TwistY && MousePosition.Y < TwistY + TwistRow)
            {
                HoveredTwist = Twist;
                HoveredTwistWave = Forecast.WaveNumber;
            }
        }

        const TArray<FBwForecastChip>& Merged = ForecastMergedScratch[Index];
        for (int32 Entry = 0; Entry < static_cast<int32>(Merged.size()); ++Entry)
        {
            const FBwForecastChip& Group = Merged[Entry];
            // Entries fill left to right, then down: entry 3 lands in column 3 % 2 = 1 of row 3 /
            // 2 = 1.
            const float IconX = ChipX + 4.0f * S + static_cast<float>(Entry % 2) * (Icon + 4.0f * S);
            const float IconY = Y + 6.0f * S + HeaderHeight + static_cast<float>(Entry / 2) * (Icon + 4.0f * S);
            if (const UBwEnemyDefinition* const Kind = Group.EnemyKind.Get())
            {
                DrawEnemyIcon(Theme, *Kind, Group.bBoss, IconX, IconY, Icon, Shade.Marks);
            }
            DrawForecastMarks(Group, IconX, IconY, Icon, Shade.Marks, Shade.Backing);
            // A copy, because the scratch arrays are emptied at the end of the frame while a click
            // still needs the chip. The reference is good until the next emplace_back, which may
            // move the list; hence the index for the click area and the hover.
            FBwForecastChip& Chip = ForecastChips.emplace_back(Group);
            Chip.WaveNumber = Forecast.WaveNumber;
            const int32 ChipIndex = static_cast<int32>(ForecastChips.size()) - 1;
            AddClickArea(IconX, IconY, Icon, Icon, EBwHudAction::ToggleWaves, ChipIndex, true);
            if (bMayHover &&
                BwStrictlyInside(FBox2D(FVector2D(IconX, IconY), FVector2D(IconX + Icon, IconY + Icon)), MousePosition))
            {
                HoveredChip = ChipIndex;
            }
        }
    }

    // Under the strip: a tooltip of what the mouse rests on, else the next wave's summary.
    FString Tip;
    // The twist is asked first and wins over an icon.
    if (HoveredTwist)
    {
        Tip = FString::Printf("Wave %d, %s: %s", HoveredTwistWave, *HoveredTwist->DisplayName.ToString(),
                              *HoveredTwist->Description.ToString());
    }
    else if (HoveredChip >= 0)
    {
        Tip = BwForecastChipTooltip(*Rules, ForecastChips[HoveredChip], GetDifficulty(), BwGetActiveThemeVoice(this));
    }
    if (!Tip.IsEmpty())
    {
        DrawForecastTooltip(Tip);
    }
    else
    {
        TextScale = BwGetTextScale();
        // Written again only when what it says changes: a frame allocates nothing while the waves stand.
        const FBwForecastSummary Summary = BwSumUpForecastWave(*Rules, GameState.Forecast.front(), GetDifficulty());
        // The empty check covers the first time, when a summary equal to the default one would
        // otherwise leave the line unwritten.
        if (!(Summary == ForecastSummaryShown) || ForecastSummaryLine.IsEmpty())
        {
            ForecastSummaryShown = Summary;
            ForecastSummaryLine = BwForecastSummaryText(Summary);
        }
        DrawForecastSummary(ForecastSummaryLine, X, W);
    }
    TextScale = PlayerTextScale;
    // Empties the inner arrays but keeps the outer one's length, ready for the next frame's merge.
    for (TArray<FBwForecastChip>& Merged : ForecastMergedScratch)
    {
        Merged.clear();
    }
}

// Puts the marks in three corners so they stay apart: the count at the bottom right from two
// enemies up, the number of affixes at the top right, and the resisted types as squares from the
// top left. The backing has its own alpha because it fades along the strip separately from the
// marks.
void ABwHUD::DrawForecastMarks(const FBwForecastChip& Group, const float IconX, const float IconY, const float Icon,
                               const float Alpha, const float BackingAlpha)
{
    using namespace BwHUDForecastStripPrivate;
    const float S = UIScale;
    const FLinearColor Backing = WithAlpha(Black, BackingAlpha);
    if (Group.Count >= 2)
    {
        const FString Count = FString::Printf("%d", Group.Count);
        const float BoxW = 4.0f * S + MeasureLabel(Count, 0.6f, 1);
        const float BoxX = IconX + Icon - BoxW;
        FillRect(BoxX, IconY + Icon - 12.0f * S, BoxW, 12.0f * S, Backing);
        DrawLabel(Count, BoxX + 2.0f * S, IconY + Icon - 13.0f * S, FLinearColor(1.0f, 1.0f, 1.0f, Alpha), 0.6f, 1,
                  false);
    }
    if (!Group.Affixes.empty())
    {
        const FString Affixes = FString::Printf("+%d", static_cast<int32>(Group.Affixes.size()));
        const float BoxW = 4.0f * S + MeasureLabel(Affixes, 0.6f, 1);
        const float BoxX = IconX + Icon - BoxW;
        FillRect(BoxX, IconY, BoxW, 12.0f * S, Backing);
        DrawLabel(Affixes, BoxX + 2.0f * S, IconY - S, WithAlpha(AccentColor, Alpha), 0.6f, 1, false);
    }
    // About a quarter of the icon, but at least 4 * S: at S = 1 an icon of 26 gets squares of
    // 6.24, one of 14 gets 4 instead of 3.36.
    const float P = std::max(4.0f * S, 0.24f * Icon);
    for (int32 K = 0; K < static_cast<int32>(Group.Resists.size()); ++K)
    {
        const float SquareX = IconX + S + static_cast<float>(K) * (P + S);
        FillRect(SquareX - 1.0f, IconY, P + 2.0f, P + 2.0f, Backing);
        FillRect(SquareX, IconY + 1.0f, P, P, WithAlpha(BwDamageTypeColor(Group.Resists[K]), Alpha));
    }
}

// Centres the box under the mouse and then holds it on the canvas: with the mouse at 50 and a
// width of 300, the left edge would be -100 and becomes 0. A text wider than the canvas starts at
// 0 and runs off the right. ForecastBottom is read but left alone.
void ABwHUD::DrawForecastTooltip(const FString& Text)
{
    const float S = UIScale;
    const float W = 12.0f * S + MeasureLabel(Text, 0.85f, 0);
    const float CanvasWidth = static_cast<float>(Canvas->ClipX);
    const float X = std::max(0.0f, std::min(static_cast<float>(MousePosition.X) - W / 2.0f, CanvasWidth - W));
    DrawTooltipBox(X, ForecastBottom + 4.0f * S, W, 22.0f * S);
    DrawLabel(Text, X + 6.0f * S, ForecastBottom + 6.0f * S, TextColor, 0.85f, 0, true);
}

// Shrinks the text to the canvas less 48 * S, then centres its panel under the strip, not under
// the canvas's middle, since the strip may sit to one side. A click here carries the same action
// as one on the strip's panel.
void ABwHUD::DrawForecastSummary(const FString& Text, const float StripX, const float StripW)
{
    const float S = UIScale;
    const float CanvasWidth = static_cast<float>(Canvas->ClipX);
    const float Size = FitTextSize(Text, 0.95f, CanvasWidth - 48.0f * S);
    const float W = 12.0f * S + MeasureLabel(Text, Size, 0);
    const float H = 6.0f * S + LineHeight(Size);
    const float X = std::max(0.0f, std::min(StripX + (StripW - W) / 2.0f, CanvasWidth - W));
    FLinearColor Fill = Palette.Panel;
    Fill.A = 0.75f;
    DrawPanel(X, ForecastBottom + 4.0f * S, W, H, Fill);
    AddClickArea(X, ForecastBottom + 4.0f * S, W, H, EBwHudAction::ToggleWavesToo, 0, true);
    DrawLabel(Text, X + 6.0f * S, ForecastBottom + 7.0f * S, TextColor, Size, 0, false);
    // Last on purpose: the panel, click area and label above are all placed from the old value,
    // and whatever hangs below the strip needs the new one.
    ForecastBottom += 4.0f * S + H;
}
