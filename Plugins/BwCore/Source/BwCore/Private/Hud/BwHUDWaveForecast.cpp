// The next-waves window the forecast strip opens: every coming wave with its header, enemies and health in all,
// its twist, and a line per kind of enemy (count, health, speed, armour, affixes, resists) that opens that kind's
// card. It reads only replicated state, so a joiner sees what the host sees.

#include "Hud/BwForecastChips.h"
#include "Hud/BwHUD.h"
#include "Hud/BwWaveForecastTexts.h"

#include "Engine/Canvas.h"
#include "Hash/TypeHash.h"
#include "Players/BwGameState.h"
#include "Profile/BwDisplayScaling.h"
#include "Rules/BwDifficulty.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwWaveTypes.h"
#include "Theme/BwThemedNames.h"

#include <algorithm>
#include <cstdint>

namespace BwHUDWaveForecastPrivate
{
// One key for the window's glide, its placing and its scroll area; all three calls must use the
// same one.
const FName WavesKey("Waves");
const FString Footer = "Click an enemy for its card. Click the forecast again or press Esc to close.";
} // namespace BwHUDWaveForecastPrivate

// The height of one wave's block, counted from its kept twist lines and rows, so both must be
// filled in first. It must add up the same steps by which DrawWaveBlock moves down, or blocks
// overlap. Two twist lines and three rows give two small text steps, one header step, three row
// heights and a 12 unit gap below.
float ABwHUD::GetWaveBlockHeight(const int32 Index) const
{
    const float S = UIScale;
    const float Twists = static_cast<float>(WaveTwistLinesScratch[Index].size());
    const float Rows = static_cast<float>(WaveRowsScratch[Index].size());
    const float RowHeight = 2.0f * S + std::max(LineHeight(1.0f) + 4.0f * S, ScaleWithText(22.0f, 1.0f));
    return Twists * (LineHeight(0.85f) + 2.0f * S) + (LineHeight(1.0f) + 4.0f * S) + Rows * RowHeight + 12.0f * S;
}

// Draws the window in three stages: rebuild the kept texts and heights if their key changed, size
// the panel from them, then draw the blocks that the scroll area lets through. Nothing is drawn
// without a canvas, rules or a forecast, nor once the match is won or lost.
void ABwHUD::DrawWaveForecast(const ABwGameState& GameState, const UBwThemeDataAsset* const Theme)
{
    using namespace BwHUDWaveForecastPrivate;
    const UBwGameRules* const Rules = GameState.Rules.Get();
    if (!Canvas || GameState.Forecast.empty() || !Rules || GameState.Phase == EBwMatchPhase::Won ||
        GameState.Phase == EBwMatchPhase::Lost)
    {
        return;
    }
    const float S = UIScale;
    const float CanvasWidth = static_cast<float>(Canvas->ClipX);
    // Leaves at least 24 units free on either side of a narrow canvas.
    const float W = std::min(ScaleWithText(600.0f, 1.0f), CanvasWidth - 48.0f * S);
    float X = (CanvasWidth - W) / 2.0f;
    // Under the strip and its summary line, so that a click on the strip can close it again.
    float Y = std::max(TopBarBottom, ForecastBottom) + 8.0f * S;

    // Each wave's block (its merged rows and their lines, its totals, its twist wrapped), the footer and the
    // title: worked out again only when what they show or how they are measured changes.
    const int32 Waves = static_cast<int32>(GameState.Forecast.size());
    const FBwDifficulty Difficulty = GetDifficulty();
    const FBwThemeVoice* const Voice = BwGetActiveThemeVoice(this);
    const uint32 Key = WaveWindowKey(GameState, *Rules, Difficulty, Voice, W);
    // The count is checked beside the key because the loop below indexes the kept arrays by wave
    // number in the forecast; they must have an entry for each one.
    if (Key != WaveWindowShownKey || static_cast<int32>(WaveRowsScratch.size()) != Waves)
    {
        WaveWindowShownKey = Key;
        BuildWaveWindow(GameState, *Rules, Difficulty, Voice, W);
    }
    const float Content = WaveWindowContent;

    // The panel: a title band, the footer, then the blocks, shrunk to them or scrolling within the free height.
    const float Band = BwApplyTextScale(1.2f, TextScale) * S * 25.0f;
    const TArray<FString>& FooterLines = WaveFooterLines;
    const float FooterStep = LineHeight(0.85f) + 2.0f * S;
    // The 40 units are the gaps used further down: 14 above the title, 6 below it, 6 below the
    // footer and 14 at the bottom. Change one of them and this sum must follow, or the blocks no
    // longer fit a panel sized to them.
    const float Fixed = 40.0f * S + Band + static_cast<float>(FooterLines.size()) * FooterStep;
    const float Free = static_cast<float>(Canvas->ClipY) - GetBottomReserve(&GameState) - 8.0f * S - Y - 8.0f * S;
    // As tall as the content when that fits, else as tall as the free space. The view keeps room
    // for three header lines even when the free space is smaller or negative, unless the content
    // itself is shorter than that.
    const float H = std::min(Content + Fixed, std::max(Free, 3.0f * (LineHeight(1.0f) + 4.0f * S) + Fixed));
    // The height is settled before this, from the resting position. All that follows is placed
    // from X and Y as these two calls leave them, so the panel, its texts and its click areas move
    // together.
    EaseWindowPosition(WavesKey, X, Y);
    PlaceWindow(WavesKey, X, Y, W, H);
    DrawPanel(X, Y, W, H, GetPanelColor());
    AddClickArea(X, Y, W, H, EBwHudAction::Panel, 0, true);

    const FString& Title = WaveWindowTitle;
    // The title is fitted into 0.7 of the width, which leaves the rest of the row to the close
    // button.
    const float TitleSize = FitTextSize(
        Title, std::min(1.2f, std::max(BwRemoveTextScale(1.2f, TextScale), TextSizeForHeight(Band))), 0.7f * W);
    DrawLabel(Title, X + 14.0f * S, Y + 14.0f * S, AccentColor, TitleSize, 0, true);
    DrawButton("X", X + W - 14.0f * S - 28.0f * S, Y + 14.0f * S, 28.0f * S, 28.0f * S, EBwHudAction::ToggleWavesToo, 0,
               true, false);
    float LineY = Y + 14.0f * S + Band + 6.0f * S;
    for (const FString& Line : FooterLines)
    {
        DrawLabel(Line, X + 14.0f * S, LineY, MutedTextColor, 0.85f, 0, true);
        LineY += FooterStep;
    }

    const float ViewTop = LineY + 6.0f * S;
    const float ViewHeight = std::max(Y + H - 14.0f * S - ViewTop, 0.0f);
    int32 Visible = 0;
    // Scrolling goes by whole blocks: First is the index of the wave at the top, and Visible is
    // how many blocks to draw from there.
    const int32 First = UpdateScrollArea(WavesKey, WaveBlockHeights, X, ViewTop, W, ViewHeight, Visible, 1.0f);
    DrawScrollBar(X, ViewTop, W, ViewHeight, First, Visible, Waves);
    float BlockY = ViewTop;
    // The end is capped at the number of waves: with 10 waves, First 8 and Visible 3, only indices
    // 8 and 9 are drawn.
    for (int32 Index = First; Index < std::min(First + Visible, Waves); ++Index)
    {
        // The right side is inset 10 units more than the left, which keeps the rows clear of the
        // window's edge where the scroll bar runs. Index 0 is the wave that comes next.
        DrawWaveBlock(GameState.Forecast[Index], Index == 0, Theme, X + 14.0f * S, X + W - 24.0f * S, BlockY, Index);
        BlockY += WaveBlockHeights[Index];
    }
}

// Hashes what BuildWaveWindow works from: the forecast, the rules' id, the difficulty's factors,
// the window's width, both scales and the theme voice. Anything new that a text or a height
// depends on must be added here, or the window goes on showing the old one. The voice counts by
// its address, so having none is a value like any other.
uint32 ABwHUD::WaveWindowKey(const ABwGameState& GameState, const UBwGameRules& Rules, const FBwDifficulty& Difficulty,
                             const FBwThemeVoice* const Voice, const float Width) const
{
    uint32 Key = BwForecastKey(GameState.Forecast, GetTypeHash(Rules.GetUniqueID()));
    for (const float Factor : {Difficulty.EnemyHealth, Difficulty.HealthGrowth, Difficulty.EnemySpeed,
                               Difficulty.EnemyCount, Difficulty.Armor, Difficulty.BossStrength, Difficulty.BossGrowth,
                               Difficulty.GroupSize, Width, UIScale, TextScale})
    {
        Key = HashCombine(Key, GetTypeHash(Factor));
    }
    return HashCombine(Key, GetTypeHash(reinterpret_cast<uintptr_t>(Voice)));
}

// Fills the kept arrays that DrawWaveForecast and DrawWaveBlock read, one entry per wave in the
// forecast's order. Within a wave, the rows and their lines are parallel arrays too.
void ABwHUD::BuildWaveWindow(const ABwGameState& GameState, const UBwGameRules& Rules, const FBwDifficulty& Difficulty,
                             const FBwThemeVoice* const Voice, const float Width)
{
    using namespace BwHUDWaveForecastPrivate;
    const float S = UIScale;
    const int32 Waves = static_cast<int32>(GameState.Forecast.size());
    WaveRowsScratch.resize(static_cast<size_t>(Waves));
    WaveRowLines.resize(static_cast<size_t>(Waves));
    WaveHeaderTexts.resize(static_cast<size_t>(Waves));
    WaveSummaryTexts.resize(static_cast<size_t>(Waves));
    WaveTwistLinesScratch.resize(static_cast<size_t>(Waves));
    // The heights are appended and summed in the loop, so both start afresh; the arrays above are
    // resized and written by index instead.
    WaveBlockHeights.clear();
    WaveWindowContent = 0.0f;
    for (int32 Index = 0; Index < Waves; ++Index)
    {
        const FBwForecastWave& Forecast = GameState.Forecast[Index];
        BwMergeForecastGroups(Forecast.Wave, WaveRowsScratch[Index]);
        // Resizing keeps the lists of waves that were there before, so each list that is appended
        // to is emptied first.
        WaveRowLines[Index].clear();
        for (FBwForecastChip& Row : WaveRowsScratch[Index])
        {
            // The row is later copied into ForecastChips for the enemy card, so it has to carry
            // its wave's number itself.
            Row.WaveNumber = Forecast.WaveNumber;
            // A row without a valid kind still gets an empty line, so that a row and its line keep
            // the same index.
            WaveRowLines[Index].push_back(Row.EnemyKind.IsValid() ? BwWaveEnemyLine(Rules, Row, Difficulty, Voice)
                                                                  : FString());
        }
        WaveHeaderTexts[Index] = BwWaveBlockHeader(Forecast.WaveNumber, Index == 0, Forecast.Wave.HasBoss());
        WaveSummaryTexts[Index] = BwWaveBlockSummary(BwSumUpForecastWave(Rules, Forecast, Difficulty));
        // Emptied before the lookup, so a wave without a twist doesn't keep the lines of the wave
        // that had this index before.
        WaveTwistLinesScratch[Index].clear();
        if (const FBwWaveTwist* const Twist = Rules.Endless.FindTwist(Forecast.Wave.Twist))
        {
            WaveTwistLinesScratch[Index] =
                WrapText(FString::Printf("%s: %s", *Twist->DisplayName.ToString(), *Twist->Description.ToString()),
                         Width - 28.0f * S, 0.85f);
        }
        // Has to come after the rows and twist lines are stored, since GetWaveBlockHeight counts
        // them.
        WaveBlockHeights.push_back(GetWaveBlockHeight(Index));
        WaveWindowContent += WaveBlockHeights.back();
    }
    WaveFooterLines = WrapText(Footer, Width - 28.0f * S, 0.85f);
    WaveWindowTitle = FString::Printf("The next %d waves", Waves);
}

// Draws one block from the texts kept under Index, working down from its own copy of Y; the caller
// moves on by the kept block height. Along the way it registers each enemy row as a click area, so
// only rows that are drawn can be clicked.
void ABwHUD::DrawWaveBlock(const FBwForecastWave& Forecast, const bool bFirst, const UBwThemeDataAsset* const Theme,
                           const float Left, const float Right, float Y, const int32 Index)
{
    const float S = UIScale;
    const bool bBoss = Forecast.Wave.HasBoss();
    const FString& Header = WaveHeaderTexts[Index];
    DrawLabel(Header, Left, Y, bFirst || bBoss ? AccentColor : TextColor, 1.0f, 1, true);
    const FString& Summary = WaveSummaryTexts[Index];
    // The summary gets at most half of the width, and is measured at its fitted size so that it
    // ends exactly at Right.
    const float SummarySize = std::min(0.95f, FitTextSize(Summary, 0.95f, (Right - Left) / 2.0f));
    DrawLabel(Summary, Right - MeasureLabel(Summary, SummarySize, 0), Y + S, MutedTextColor, SummarySize, 0, true);
    Y += LineHeight(1.0f) + 4.0f * S;
    for (const FString& Line : WaveTwistLinesScratch[Index])
    {
        DrawLabel(Line, Left, Y, AccentColor, 0.85f, 0, true);
        Y += LineHeight(0.85f) + 2.0f * S;
    }

    const float Icon = ScaleWithText(22.0f, 1.0f);
    // The same row height as in GetWaveBlockHeight; the two must change together.
    const float RowHeight = 2.0f * S + std::max(LineHeight(1.0f) + 4.0f * S, Icon);
    const float IconX = Left + 8.0f * S;
    const float TextX = IconX + Icon + 6.0f * S;
    const TArray<FBwForecastChip>& Rows = WaveRowsScratch[Index];
    for (size_t RowIndex = 0; RowIndex < Rows.size(); ++RowIndex)
    {
        const FBwForecastChip& Row = Rows[RowIndex];
        const UBwEnemyDefinition* const Kind = Row.EnemyKind.Get();
        // A kind that no longer resolves leaves a gap of one row, because the block's height
        // already counts it.
        if (!Kind)
        {
            Y += RowHeight;
            continue;
        }
        if (IsMouseOver(IconX, Y, Right - IconX, RowHeight))
        {
            FillRect(IconX, Y, Right - IconX, RowHeight, FLinearColor(1.0f, 1.0f, 1.0f, 0.06f));
        }
        DrawEnemyIcon(Theme, *Kind, Row.bBoss, IconX, Y + S, Icon, 1.0f);
        const FString& Line = WaveRowLines[Index][RowIndex];
        const float Size = FitTextSize(Line, 1.0f, Right - TextX);
        DrawLabel(Line, TextX, Y + (RowHeight - LineHeight(Size)) / 2.0f, Row.bBoss ? AccentColor : TextColor, Size, 0,
                  true);
        // The chip goes in first, as the click carries its index: if three chips are already in
        // the list, this one is clicked as number 3. The list isn't emptied here, so RowIndex
        // wouldn't do.
        ForecastChips.push_back(Row);
        AddClickArea(IconX, Y, Right - IconX, RowHeight, EBwHudAction::OpenEnemyCard,
                     static_cast<int32>(ForecastChips.size()) - 1, true);
        Y += RowHeight;
    }
}
