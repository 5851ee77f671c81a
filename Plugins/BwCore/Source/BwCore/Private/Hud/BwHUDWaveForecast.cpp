// The next-waves window the forecast strip opens: every coming wave with its header, enemies and health in all,
// its twist, and a line per kind of enemy (count, health, speed, armour, affixes, resists) that opens that kind's
// card. It reads only replicated state, so a joiner sees what the host sees.

#include "Hud/BwForecastChips.h"
#include "Hud/BwHUD.h"
#include "Hud/BwWaveForecastTexts.h"

#include "Engine/Canvas.h"
#include "Players/BwGameState.h"
#include "Profile/BwDisplayScaling.h"
#include "Rules/BwDifficulty.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwWaveTypes.h"
#include "Theme/BwThemedNames.h"

#include <algorithm>

namespace BwHUDWaveForecastPrivate
{
const FName WavesKey("Waves");
const FString Footer = "Click an enemy for its card. Click the forecast again or press Esc to close.";
} // namespace BwHUDWaveForecastPrivate

float ABwHUD::GetWaveBlockHeight(const int32 Index) const
{
    const float S = UIScale;
    const float Twists = static_cast<float>(WaveTwistLinesScratch[Index].size());
    const float Rows = static_cast<float>(WaveRowsScratch[Index].size());
    const float RowHeight = 2.0f * S + std::max(LineHeight(1.0f) + 4.0f * S, ScaleWithText(22.0f, 1.0f));
    return Twists * (LineHeight(0.85f) + 2.0f * S) + (LineHeight(1.0f) + 4.0f * S) + Rows * RowHeight + 12.0f * S;
}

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
    const float W = std::min(ScaleWithText(600.0f, 1.0f), CanvasWidth - 48.0f * S);
    float X = (CanvasWidth - W) / 2.0f;
    // Under the strip and its summary line, so that a click on the strip can close it again.
    float Y = std::max(TopBarBottom, ForecastBottom) + 8.0f * S;

    // Each wave's block: its merged rows, its totals and its twist, wrapped.
    const int32 Waves = static_cast<int32>(GameState.Forecast.size());
    WaveRowsScratch.resize(static_cast<size_t>(Waves));
    WaveSummariesScratch.resize(static_cast<size_t>(Waves));
    WaveTwistLinesScratch.resize(static_cast<size_t>(Waves));
    WaveBlockHeights.clear();
    const FBwDifficulty Difficulty = GetDifficulty();
    float Content = 0.0f;
    for (int32 Index = 0; Index < Waves; ++Index)
    {
        const FBwForecastWave& Forecast = GameState.Forecast[Index];
        BwMergeForecastGroups(Forecast.Wave, WaveRowsScratch[Index]);
        for (FBwForecastChip& Row : WaveRowsScratch[Index])
        {
            Row.WaveNumber = Forecast.WaveNumber;
        }
        WaveSummariesScratch[Index] = BwSumUpForecastWave(*Rules, Forecast, Difficulty);
        WaveTwistLinesScratch[Index].clear();
        if (const FBwWaveTwist* const Twist = Rules->Endless.FindTwist(Forecast.Wave.Twist))
        {
            WaveTwistLinesScratch[Index] =
                WrapText(FString::Printf("%s: %s", *Twist->DisplayName.ToString(), *Twist->Description.ToString()),
                         W - 28.0f * S, 0.85f);
        }
        WaveBlockHeights.push_back(GetWaveBlockHeight(Index));
        Content += WaveBlockHeights.back();
    }

    // The panel: a title band, the footer, then the blocks, shrunk to them or scrolling within the free height.
    const float Band = BwApplyTextScale(1.2f, TextScale) * S * 25.0f;
    const TArray<FString> FooterLines = WrapText(Footer, W - 28.0f * S, 0.85f);
    const float FooterStep = LineHeight(0.85f) + 2.0f * S;
    const float Fixed = 40.0f * S + Band + static_cast<float>(FooterLines.size()) * FooterStep;
    const float Free = static_cast<float>(Canvas->ClipY) - GetBottomReserve(&GameState) - 8.0f * S - Y - 8.0f * S;
    const float H = std::min(Content + Fixed, std::max(Free, 3.0f * (LineHeight(1.0f) + 4.0f * S) + Fixed));
    EaseWindowPosition(WavesKey, X, Y);
    PlaceWindow(WavesKey, X, Y, W, H);
    DrawPanel(X, Y, W, H, GetPanelColor());
    AddClickArea(X, Y, W, H, EBwHudAction::Panel, 0, true);

    const FString Title = FString::Printf("The next %d waves", Waves);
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
    const int32 First = UpdateScrollArea(WavesKey, WaveBlockHeights, X, ViewTop, W, ViewHeight, Visible, 1.0f);
    DrawScrollBar(X, ViewTop, W, ViewHeight, First, Visible, Waves);
    float BlockY = ViewTop;
    for (int32 Index = First; Index < std::min(First + Visible, Waves); ++Index)
    {
        DrawWaveBlock(*Rules, GameState.Forecast[Index], Index == 0, Theme, X + 14.0f * S, X + W - 24.0f * S, BlockY,
                      Index);
        BlockY += WaveBlockHeights[Index];
    }
    for (TArray<FBwForecastChip>& Rows : WaveRowsScratch)
    {
        Rows.clear();
    }
}

void ABwHUD::DrawWaveBlock(const UBwGameRules& Rules, const FBwForecastWave& Forecast, const bool bFirst,
                           const UBwThemeDataAsset* const Theme, const float Left, const float Right, float Y,
                           const int32 Index)
{
    const float S = UIScale;
    const bool bBoss = Forecast.Wave.HasBoss();
    const FString Header = BwWaveBlockHeader(Forecast.WaveNumber, bFirst, bBoss);
    DrawLabel(Header, Left, Y, bFirst || bBoss ? AccentColor : TextColor, 1.0f, 1, true);
    const FString Summary = BwWaveBlockSummary(WaveSummariesScratch[Index]);
    const float SummarySize = std::min(0.95f, FitTextSize(Summary, 0.95f, (Right - Left) / 2.0f));
    DrawLabel(Summary, Right - MeasureLabel(Summary, SummarySize, 0), Y + S, MutedTextColor, SummarySize, 0, true);
    Y += LineHeight(1.0f) + 4.0f * S;
    for (const FString& Line : WaveTwistLinesScratch[Index])
    {
        DrawLabel(Line, Left, Y, AccentColor, 0.85f, 0, true);
        Y += LineHeight(0.85f) + 2.0f * S;
    }

    const float Icon = ScaleWithText(22.0f, 1.0f);
    const float RowHeight = 2.0f * S + std::max(LineHeight(1.0f) + 4.0f * S, Icon);
    const float IconX = Left + 8.0f * S;
    const float TextX = IconX + Icon + 6.0f * S;
    const FBwDifficulty Difficulty = GetDifficulty();
    for (const FBwForecastChip& Row : WaveRowsScratch[Index])
    {
        const UBwEnemyDefinition* const Kind = Row.EnemyKind.Get();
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
        const FString Line = BwWaveEnemyLine(Rules, Row, Difficulty, BwGetActiveThemeVoice(this));
        const float Size = FitTextSize(Line, 1.0f, Right - TextX);
        DrawLabel(Line, TextX, Y + (RowHeight - LineHeight(Size)) / 2.0f, Row.bBoss ? AccentColor : TextColor, Size, 0,
                  true);
        ForecastChips.push_back(Row);
        AddClickArea(IconX, Y, Right - IconX, RowHeight, EBwHudAction::OpenEnemyCard,
                     static_cast<int32>(ForecastChips.size()) - 1, true);
        Y += RowHeight;
    }
}
