// The top bar: gold, lives, the wave and its countdown, the puzzle and the ghost, the difficulty line, the score
// against the best, and the pause or speed banner. It records where its pieces end for the windows around it.

#include "Hud/BwHUD.h"

#include "Engine/Canvas.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "Hud/BwCellEdges.h"
#include "Hud/BwNumberTexts.h"
#include "Hud/BwTopBarTexts.h"
#include "Match/BwMatchRecord.h"
#include "Players/BwGameState.h"
#include "Players/BwKeyBindings.h"
#include "Players/BwMutatorList.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwBestScoreSave.h"
#include "Profile/BwDisplayScaling.h"
#include "Profile/BwPuzzles.h"
#include "Rules/BwDifficulty.h"
#include "Rules/BwEndlessRules.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwPacts.h"
#include "Rules/BwWaveTypes.h"
#include "WorldActors/BwEnemyRegistry.h"
#include "WorldActors/BwInterfaceColours.h"

#include <algorithm>
#include <cmath>

namespace BwHUDTopBarPrivate
{
// The cells' measures before the interface scale.
constexpr float Margin = 24.0f;
// Like the other measures here, a plain unit count that must be multiplied by UIScale where it is
// used.
constexpr float Inner = 10.0f;
constexpr float Gap = 10.0f;
constexpr float IconRoom = 44.0f;
constexpr float BarWidth = 120.0f;
constexpr float BarHeight = 5.0f;
const FLinearColor HeartRed(1.0f, 0.1470273f, 0.1946178f, 1.0f);
const FLinearColor WarningOrange(1.0f, 0.55f, 0.35f, 1.0f);

// The gold the bar shows: the bots' purses in a watched game, else what the local player may spend.
int64 GoldFigure(const ABwGameState& GameState, const APlayerState* Local)
{
    // Outside a watched game the game state decides what the player may spend, and a missing
    // player state shows 0.
    if (!GameState.bWatching)
    {
        return Cast<ABwPlayerState>(Local) ? GameState.GetGoldFor(Local) : 0;
    }
    int64 Sum = 0;
    for (const TObjectPtr<APlayerState>& Entry : GameState.PlayerArray)
    {
        const ABwPlayerState* const Player = Cast<ABwPlayerState>(Entry.Get());
        if (Player && Player->IsABot())
        {
            const int64 Gold = Player->Gold;
            // The limits are tested before adding because signed overflow is undefined; a sum past
            // either end stays at that end.
            Sum = (Gold > 0 && Sum > INT64_MAX - Gold)   ? INT64_MAX
                  : (Gold < 0 && Sum < INT64_MIN - Gold) ? INT64_MIN
                                                         : Sum + Gold;
        }
    }
    return Sum;
}
} // namespace BwHUDTopBarPrivate

void ABwHUD::DrawCellBox(const float X, const float Y, const float W, const float H, const FLinearColor& Fill,
                         const FLinearColor& Edge)
{
    using namespace BwHUDTopBarPrivate;
    const FBwCellEdges Edges = BwCellEdges(UIScale, Palette.bHeavyTopEdge);
    DrawBox(X, Y, W, H, GetCornerRadius(), Fill, Edge, Edges.Side, Edges.Top, Edges.Side);
}

// Returns the cell's right edge, from which the next cell's left is worked out. ContentWidth must
// already cover the value with its suffix and the caption, since nothing is checked or shrunk
// here.
float ABwHUD::DrawTopBarCell(const float Left, const bool bIconRoom, const FString& Value, const FString& Suffix,
                             const FString& Caption, const float ContentWidth, const float ValueSize,
                             const float CaptionSize)
{
    using namespace BwHUDTopBarPrivate;
    const float S = UIScale;
    // DrawTopBar computes CellHeight with the same formula for its icons, hover tests and click
    // areas, so the two must change together.
    const float Height = 2.0f * Inner * S + LineHeight(1.9f) + LineHeight(0.95f) + 10.0f * S;
    const float Width = 2.0f * Inner * S + ContentWidth + (bIconRoom ? (Gap + IconRoom) * S : 0.0f);
    DrawCellBox(Left, Margin * S, Width, Height, Palette.Panel, Palette.PanelEdge);
    AddCoveredArea(FBox2D(FVector2D(Left, Margin * S), FVector2D(Left + Width, Margin * S + Height)), false);
    const float TextX = Left + Inner * S + (bIconRoom ? (Gap + IconRoom) * S : 0.0f);
    const float ValueRow = (Margin + Inner) * S;
    const float CaptionRow = ValueRow + LineHeight(1.9f);
    // Zero or less means the normal 1.9. The row keeps the height of 1.9 whatever the size, so a
    // shrunk value sits centred in it and the captions of all cells stay on one line.
    const float Size = ValueSize > 0.0f ? ValueSize : 1.9f;
    DrawLabel(Value, TextX, ValueRow + (LineHeight(1.9f) - LineHeight(Size)) / 2.0f, TextColor, Size, 1, false);
    if (!Suffix.IsEmpty())
    {
        // At the value's size, on the value's line: a shrunk value takes its suffix with it.
        DrawLabel(Suffix, TextX + MeasureLabel(Value, Size, 1), ValueRow + (LineHeight(1.9f) - LineHeight(Size)) / 2.0f,
                  MutedTextColor, Size, 0, false);
    }
    DrawLabel(Caption, TextX, CaptionRow, MutedTextColor, CaptionSize, 0, false);
    return Left + Width;
}

// Draws a wrapped note from the left margin and returns its bottom edge, so the caller can place
// what follows beneath it.
float ABwHUD::DrawNote(const FString& Text, const float Top)
{
    using namespace BwHUDTopBarPrivate;
    const float S = UIScale;
    // Grows with the text but leaves 24 units free on both sides of the canvas.
    const float Width = std::min(ScaleWithText(560.0f, 1.0f), Canvas->ClipX - 48.0f * S);
    const TArray<FString> Lines = WrapText(Text, Width - 24.0f * S, 1.0f);
    const float Step = S * (BwApplyTextScale(1.0f, TextScale) * LineUnitHeight + 3.0f);
    const float Height = static_cast<float>(Lines.size()) * Step + 24.0f * S;
    DrawCellBox(Margin * S, Top, Width, Height, GetPanelColor(),
                FLinearColor(AccentColor.R, AccentColor.G, AccentColor.B, 0.6f));
    float Y = Top + 12.0f * S;
    for (const FString& Line : Lines)
    {
        // 36 units are the 24 of the margin and 12 of padding; the wrap width above takes off the
        // same padding on both sides.
        DrawLabel(Line, 36.0f * S, Y, TextColor, 1.0f, 0, true);
        Y += Step;
    }
    return Top + Height;
}

// Collects the texts first, then wraps them, and sizes the box from the widest line that results.
// Sections that don't apply to this match add no text, so the box is only as tall as it needs to
// be.
void ABwHUD::DrawDifficultyTooltip(const ABwGameState& GameState, const float X, const float Y)
{
    using namespace BwHUDTopBarPrivate;
    const float S = UIScale;
    TArray<FString> Texts;
    // A custom difficulty with a skill level is named by its label alone; the others get the word
    // "difficulty" after it. DrawTopBar makes the same choice for its line.
    const bool bScaled =
        GameState.DifficultyName.Equals("Custom", ESearchCase::IgnoreCase) && GameState.SkillLevel >= 1;
    Texts.push_back(FString::Printf("%s%s (the host's choice)",
                                    *BwDifficultyLabel(GameState.DifficultyName, GameState.SkillLevel),
                                    bScaled ? "" : " difficulty"));
    for (const FBwDifficultySlider& Slider : BwDifficultySliders())
    {
        // Reads the slider's field through a member pointer, so a new entry in the slider list
        // shows up here without further code. Values within 0.001 of 1 count as normal and are
        // left out.
        const float Value = GameState.Difficulty.*Slider.Field;
        if (std::fabs(Value - 1.0f) > 0.001f)
        {
            Texts.push_back(FString::Printf("%s  x%.2f", Slider.Label, static_cast<double>(Value)));
        }
    }
    if (!GameState.Mutators.empty())
    {
        Texts.push_back("Mutators: " + BwMutatorNamesText(GameState.Mutators));
        for (const FName Id : GameState.Mutators)
        {
            // An id that isn't found simply gets no description line.
            if (const FBwMutatorInfo* const Mutator = BwFindMutator(Id))
            {
                Texts.push_back(FString::Printf("%s: %s", *Mutator->Name.ToString(), *Mutator->Description.ToString()));
            }
        }
        // The two mutators asked about have a strength held in the game state, so their current
        // figure is added to the fixed description.
        const auto Has = [&GameState](const FName& Id)
        { return std::find(GameState.Mutators.begin(), GameState.Mutators.end(), Id) != GameState.Mutators.end(); };
        if (Has(BwArmsRaceId()))
        {
            Texts.push_back(
                FString::Printf("Enemies now wear +%.1f armour", static_cast<double>(GameState.MutatorArmor)));
        }
        if (Has(BwFieldMedicsId()))
        {
            Texts.push_back(
                FString::Printf("Enemies now heal %.0f a second", static_cast<double>(GameState.MutatorRegen)));
        }
    }
    // The rules are needed because the pacts' names and descriptions are looked up in them.
    if (!GameState.Pacts.empty() && GameState.Rules)
    {
        const FBwEndlessRules& Endless = GameState.Rules->Endless;
        Texts.push_back("Pacts: " + BwJoinPactNames(Endless, GameState.Pacts));
        for (const FName Id : GameState.Pacts)
        {
            if (const FBwWaveTwist* const Pact = Endless.FindPact(Id))
            {
                Texts.push_back(
                    FString::Printf("%s: %s", *Pact->DisplayName.ToString(), *Pact->Description.ToString()));
            }
        }
    }
    // The two factors multiply: 1.2 from the mutators and 1.5 from the difficulty read x1.80.
    Texts.push_back(FString::Printf(
        "Points count x%.2f",
        static_cast<double>(BwMutatorScoreMultiplier(GameState.Mutators) * GameState.DifficultyScoreMultiplier)));
    // At most 520 units and less on a narrow canvas, but not below 160, so the text still wraps to
    // readable lines.
    const float WrapWidth = std::max(160.0f * S, std::min(520.0f * S, Canvas->ClipX - 68.0f * S));
    TArray<FString> Lines;
    // Runs parallel to Lines and marks those from the first text, so a heading that wraps has all
    // its lines in the accent colour.
    TArray<bool> bFirst;
    for (size_t Index = 0; Index < Texts.size(); ++Index)
    {
        for (FString& Line : WrapText(Texts[Index], WrapWidth, 0.9f))
        {
            Lines.push_back(std::move(Line));
            bFirst.push_back(Index == 0);
        }
    }
    float Widest = 0.0f;
    for (const FString& Line : Lines)
    {
        Widest = std::max(Widest, MeasureLabel(Line, 0.9f, 0));
    }
    const float Step = ScaleWithText(22.0f, 0.9f);
    const float Width = Widest + 20.0f * S;
    const float Height = static_cast<float>(Lines.size()) * Step + 20.0f * S;
    // Slides left to stay on the canvas; a box wider than the canvas starts at 0.
    const float Left = std::max(std::min(X, Canvas->ClipX - Width), 0.0f);
    DrawCellBox(Left, Y, Width, Height, GetPanelColor(), Palette.PanelEdge);
    float LineY = Y + 10.0f * S;
    for (size_t Index = 0; Index < Lines.size(); ++Index)
    {
        DrawLabel(Lines[Index], Left + 10.0f * S, LineY, bFirst[Index] ? AccentColor : TextColor, 0.9f, 0, true);
        LineY += Step;
    }
}

// Cells are drawn from left to right, each starting where the last one ended, while the score cell
// hangs from the right. Its width is therefore worked out before the wave cell, which shrinks to
// the room between them. The edges found on the way are stored in members such as TopBarBottom,
// TopBarCellsRight and ScoreCellLeft.
void ABwHUD::DrawTopBar(ABwGameState& GameState)
{
    using namespace BwHUDTopBarPrivate;
    const float S = UIScale;
    const float CellHeight = 2.0f * Inner * S + LineHeight(1.9f) + LineHeight(0.95f) + 10.0f * S;
    TopBarBottom = Margin * S + CellHeight;
    // Reset on each call, so the value holds only while the mouse is over the puzzle cell.
    PuzzleNoteY.reset();
    const FString Resource = Palette.ResourceName.ToString();
    const bool bSandbox = GameState.bSandbox;
    const bool bWatching = GameState.bWatching;

    // Gold.
    const FString GoldText =
        BwCountText(static_cast<double>(GoldFigure(GameState, PlayerOwner ? PlayerOwner->PlayerState.Get() : nullptr)));
    FString GoldValue = GoldText;
    FString GoldCaption = Resource;
    if (bSandbox)
    {
        GoldValue = "Unlimited";
        GoldCaption = "Sandbox " + Resource;
    }
    else if (bWatching)
    {
        GoldCaption = "The AI's " + Resource;
    }
    else if (GameState.GoldMode != EBwGoldMode::Shared)
    {
        GoldCaption = "Your " + Resource;
    }
    // Reserving the width of a six-digit figure keeps the cells to the right from shifting
    // whenever the gold changes.
    float Room = std::max(MeasureLabel("000,000", 1.9f, 1), MeasureLabel(GoldCaption, 0.95f, 0));
    if (bSandbox)
    {
        Room = std::max(Room, MeasureLabel("Unlimited", 1.9f, 1));
    }
    // Shrinks a long figure to the reserved room, but not below 0.76, which is 0.4 of the normal
    // 1.9. If the floor applies, the next line widens the cell instead.
    const float GoldSize = std::max(FitTextSize(GoldValue, 1.9f, Room, true), 0.76f);
    Room = std::max(Room, MeasureLabel(GoldValue, GoldSize, 1));
    const float GoldLeft = Margin * S;
    float Right = DrawTopBarCell(GoldLeft, true, GoldValue, FString(), GoldCaption, Room, GoldSize);
    DrawResourceIcon(GoldLeft + Inner * S, (CellHeight - IconRoom * S) / 2.0f + Margin * S, IconRoom * S);
    // Only the local player's own gold can be clicked; neither the sandbox nor a watched game has
    // a purse to open.
    if (!bSandbox && !bWatching)
    {
        const float Width = Right - GoldLeft;
        // Both hovering and an open gold window give the cell an accent edge; the fill is
        // transparent, so the figure stays readable.
        if (bShowGold || IsMouseOver(GoldLeft, Margin * S, Width, CellHeight))
        {
            DrawPanel(GoldLeft, Margin * S, Width, CellHeight, FLinearColor(0.0f, 0.0f, 0.0f, 0.0f), AccentColor);
        }
        AddClickArea(GoldLeft, Margin * S, Width, CellHeight, EBwHudAction::ToggleGold, 0, true);
    }

    // Lives.
    const float LivesLeft = Right + Gap * S;
    // Lives mean nothing in the sandbox, so the cell counts the enemies that got through.
    const FString LivesValue = bSandbox ? FString::Printf("%lld", static_cast<long long>(GameState.Leaks))
                                        : FString::Printf("%d", GameState.Lives);
    const FString LivesCaption = bSandbox ? "GOT THROUGH" : "LIVES";
    // The value itself is one of the widths, so a long number widens this cell and isn't shrunk as
    // the gold is.
    Room = std::max(
        {MeasureLabel("00", 1.9f, 1), MeasureLabel(LivesCaption, 0.95f, 0), MeasureLabel(LivesValue, 1.9f, 1)});
    Right = DrawTopBarCell(LivesLeft, true, LivesValue, FString(), LivesCaption, Room, 1.9f);
    const float IconTop = (CellHeight - IconRoom * S) / 2.0f + Margin * S;
    // The heart takes 0.8 of the 44-unit icon room, 35.2 units, so an offset of 4.4 on each side
    // centres it.
    DrawHeart(LivesLeft + Inner * S + 4.4f * S, IconTop + 4.4f * S, 0.8f * IconRoom * S, HeartRed);
    LivesCellBox = FBox2D(FVector2D(LivesLeft, Margin * S), FVector2D(Right, Margin * S + CellHeight));
    if (!bSandbox)
    {
        const float Width = Right - LivesLeft;
        // The warning covers 1 to 5 lives; at 0 it is too late for one.
        if (GameState.Lives >= 1 && GameState.Lives <= 5)
        {
            float FillAlpha = 0.15f;
            float EdgeAlpha = 0.75f;
            // Calm flashes keep the steady middle values. Otherwise the fill swings from 0 to 0.3
            // and the edge from 0.5 to 1, about once a second.
            if (!BwCalmFlashes())
            {
                const float Pulse = static_cast<float>(std::sin(6.0 * Clock.WallSeconds));
                FillAlpha = 0.15f + 0.15f * Pulse;
                EdgeAlpha = 0.75f + 0.25f * Pulse;
            }
            DrawPanel(LivesLeft, Margin * S, Width, CellHeight,
                      FLinearColor(HeartRed.R, HeartRed.G, HeartRed.B, FillAlpha),
                      FLinearColor(HeartRed.R, HeartRed.G, HeartRed.B, EdgeAlpha));
        }
        if (bShowLives || IsMouseOver(LivesLeft, Margin * S, Width, CellHeight))
        {
            DrawPanel(LivesLeft, Margin * S, Width, CellHeight, FLinearColor(0.0f, 0.0f, 0.0f, 0.0f), AccentColor);
        }
        AddClickArea(LivesLeft, Margin * S, Width, CellHeight, EBwHudAction::ToggleLives, 0, true);
    }

    // The score cell is measured before the cells left of it, which keep clear of it; it is drawn after them.
    const FString ScoreText = BwCountText(static_cast<double>(GameState.Score));
    FString ScoreValue = ScoreText;
    FString ScoreCaption = "SCORE";
    FString Multiplier;
    if (bSandbox)
    {
        ScoreValue = GameState.Score < 1 ? FString("no score") : ScoreText;
        ScoreCaption = GameState.Score < 1 ? "SANDBOX" : "SANDBOX  SCORE KEPT";
    }
    else if (const float Factor = GameState.GetScoreMultiplier(); std::fabs(Factor - 1.0f) > 0.001f)
    {
        // The two leading spaces separate it from the caption, because it is drawn directly behind
        // it.
        Multiplier = FString::Printf("  x%.2f", static_cast<double>(Factor));
    }
    // The stored best is looked up once and then kept, not fetched each frame. Score and pace
    // share one key, so they belong to the same kind of match.
    if (!bSandbox && !CachedBestScore)
    {
        const FString Key = BwDescribeMatch(GameState);
        CachedBestScore = BwGetBestScore(Key);
        CachedBestPace = UBwBestScoreSave::GetPace(Key).ScoreAtWave;
    }
    FString Best;
    FLinearColor BestColor = MutedTextColor;
    // A best of 0 counts as none, so a first match shows no comparison.
    if (!bSandbox && CachedBestScore && *CachedBestScore > 0)
    {
        const int32 Waves = static_cast<int32>(GameState.ScoreAfterWave.size());
        // The pace is compared only after more than 4 finished waves, and at the same wave for
        // both sides. If either has no figure there, the plain best is shown.
        const TOptional<int64> Ours = Waves > 4 ? BwPaceAtWave(GameState.ScoreAfterWave, Waves) : TOptional<int64>();
        const TOptional<int64> Theirs =
            Waves > 4 && CachedBestPace ? BwPaceAtWave(*CachedBestPace, Waves) : TOptional<int64>();
        // Tested before the pace: once the best is beaten, the lead at this wave no longer
        // matters.
        if (GameState.Score > *CachedBestScore)
        {
            Best = "New best!";
            BestColor = AccentColor;
        }
        else if (Ours && Theirs)
        {
            // The sign is written separately from the amount: 1200 against 1500 gives "-300 vs
            // best" in the warning colour.
            const int64 Difference = *Ours - *Theirs;
            Best = FString::Printf("%s%s vs best", Difference < 0 ? "-" : "+",
                                   *FText::AsNumber(Difference < 0 ? -Difference : Difference).ToString());
            BestColor = Difference < 0 ? WarningOrange : AccentColor;
        }
        else
        {
            Best = "Best " + BwCountText(static_cast<double>(*CachedBestScore));
        }
    }
    // The reserved width of a seven-digit score keeps the cell's left edge still while the score
    // climbs. The sandbox uses its own text instead.
    const float Template = bSandbox ? MeasureLabel(ScoreValue, 1.9f, 1) : MeasureLabel("0,000,000", 1.9f, 1);
    const float ScoreSize = std::max(FitTextSize(ScoreValue, 1.9f, Template, true), 0.76f);
    // Caption and multiplier stand at the left and the best at the right of one row, with 16 units
    // kept between them.
    const float CaptionWidth = MeasureLabel(ScoreCaption, 0.95f, 0) + MeasureLabel(Multiplier, 0.95f, 0) +
                               (Best.IsEmpty() ? 0.0f : MeasureLabel(Best, 0.95f, 0) + 16.0f * S);
    const float ScoreRoom = std::max({MeasureLabel(ScoreValue, ScoreSize, 1), Template, CaptionWidth});
    const bool bOver = GameState.Phase == EBwMatchPhase::Won || GameState.Phase == EBwMatchPhase::Lost;
    // Keeps 462 units free at the right, or 110 once the match is over. At scale 1 on a canvas
    // 1920 wide the cell ends at 1424 during play and at 1776 afterwards.
    const float ScoreRight = Canvas->ClipX - Margin * S - (bOver ? 110.0f : 462.0f) * S - 10.0f * S;
    // Repeats the width DrawTopBarCell gives a cell without an icon, so the cell drawn from here
    // ends exactly at ScoreRight.
    const float ScoreLeft = ScoreRight - (2.0f * Inner * S + ScoreRoom);

    // The wave and its countdown.
    const FBwPuzzle* const Puzzle = GameState.GetPuzzle();
    const float WaveLeft = Right + Gap * S;
    const FString WaveValue = FString::Printf("Wave %d", GameState.WaveNumber);
    // A puzzle's own wave count goes before the endless and the normal one.
    FString WaveSuffix =
        Puzzle ? FString::Printf(" / %d", Puzzle->Waves)
               : (GameState.bEndless ? FString("  endless") : FString::Printf(" / %d", GameState.NumWaves));
    FString WaveCaption;
    // Long enough to need the heap: kept once rather than made every frame.
    static const FString BuildFirst("BUILD A TOWER TO START");
    // Points at WaveCaption, which the switch fills in, or at the kept text, so that neither is
    // copied.
    const FString* Caption = &WaveCaption;
    // Stays unset outside the building phase, and then no bar is drawn.
    TOptional<float> BarShare;
    switch (GameState.Phase)
    {
    case EBwMatchPhase::Building:
        if (GameState.bWaitingForFirstTower)
        {
            Caption = &BuildFirst;
            BarShare = 1.0f;
        }
        else
        {
            const float Seconds = GameState.SecondsUntilNextWave;
            // Rounded up, so 0.2 seconds left still reads 1 and the text shows 0 only when the
            // time is up.
            WaveCaption = FString::Printf("NEXT IN %.0f S", std::ceil(static_cast<double>(Seconds)));
            // The longest time seen for this wave stands for a full bar, because the game state
            // gives only what is left. A new wave starts over, and a countdown that is extended
            // raises the mark.
            if (GameState.WaveNumber != CountdownWave || Seconds > CountdownMaxSeconds)
            {
                CountdownWave = GameState.WaveNumber;
                CountdownMaxSeconds = Seconds;
            }
            // With a mark of 30 and 12 seconds left the share is 0.4. A mark of 0 gives an empty
            // bar and avoids the division.
            BarShare = CountdownMaxSeconds > 0.0f ? std::clamp(Seconds / CountdownMaxSeconds, 0.0f, 1.0f) : 0.0f;
        }
        break;
    case EBwMatchPhase::WaveInProgress:
    {
        const UWorld* const World = GetWorld();
        const UBwEnemyRegistry* const Registry = World ? World->GetSubsystem<UBwEnemyRegistry>() : nullptr;
        // Counts the enemies in the world's registry; without a world or a registry it shows 0.
        WaveCaption = FString::Printf("%d ON THE MAP", Registry ? static_cast<int32>(Registry->Enemies.size()) : 0);
        break;
    }
    default:
        break;
    }
    // With large text the wave cell could reach the score cell: its value and suffix, then its caption, shrink to
    // the room between them, the value not below 0.76 (as the gold and score values); a suffix that still doesn't
    // fit is left out, and a value that doesn't fit alone widens the cell.
    const float WaveRoom = std::max(ScoreLeft - Gap * S - WaveLeft - 2.0f * Inner * S, 0.0f);
    // Measures the value bold and the suffix plain, just as DrawTopBarCell draws them; a mismatch
    // would let the text run out of the cell.
    const auto ValueWidth = [&](const float Size)
    { return MeasureLabel(WaveValue, Size, 1) + MeasureLabel(WaveSuffix, Size, 0); };
    float WaveSize = 1.9f;
    if (ValueWidth(WaveSize) > WaveRoom)
    {
        // The first guess assumes that width follows size in proportion. The loop then takes off
        // 2% at a time, since the measured width needn't follow exactly.
        WaveSize = std::max(1.9f * WaveRoom / ValueWidth(1.9f), 0.76f);
        while (WaveSize > 0.76f && ValueWidth(WaveSize) > WaveRoom)
        {
            WaveSize = std::max(WaveSize * 0.98f, 0.76f);
        }
        // Even at the floor the two don't fit together, so the suffix goes and the value starts
        // again from full size, which may end larger than before.
        if (ValueWidth(WaveSize) > WaveRoom)
        {
            WaveSuffix.Reset();
            WaveSize = 1.9f;
            while (WaveSize > 0.76f && ValueWidth(WaveSize) > WaveRoom)
            {
                WaveSize = std::max(WaveSize * 0.98f, 0.76f);
            }
        }
    }
    // The cell is at least as wide as the countdown bar, so the caption may use that much even
    // when the room is smaller.
    const float CaptionRoom = std::max(WaveRoom, BarWidth * S);
    const float WaveCaptionSize = std::max(FitTextSize(*Caption, 0.95f, CaptionRoom), 0.38f);
    Room = std::max({ValueWidth(WaveSize), MeasureLabel(*Caption, WaveCaptionSize, 0), BarWidth * S});
    Right = DrawTopBarCell(WaveLeft, false, WaveValue, WaveSuffix, *Caption, Room, WaveSize, WaveCaptionSize);
    if (BarShare)
    {
        const float BarX = WaveLeft + Inner * S;
        // The bar lies 3 units under the caption, inside the 10 extra units of the cell's height:
        // 3 and its own 5 make 8.
        const float BarY = (Margin + Inner) * S + LineHeight(1.9f) + LineHeight(0.95f) + 3.0f * S;
        const FLinearColor None(0.0f, 0.0f, 0.0f, 0.0f);
        DrawBox(BarX, BarY, BarWidth * S, BarHeight * S, 2.5f * S, FLinearColor(1.0f, 1.0f, 1.0f, 0.14f), None, 0.0f,
                0.0f, 0.0f);
        // Drawn over the faint full-length track, so the remaining share shows as the bright part.
        DrawBox(BarX, BarY, *BarShare * BarWidth * S, BarHeight * S, 2.5f * S, AccentColor, None, 0.0f, 0.0f, 0.0f);
    }

    // The puzzle and its note.
    TOptional<float> NoteBottom;
    if (Puzzle)
    {
        const FString Value = Puzzle->Name.ToString();
        const FString Caption = "Puzzle: " + BwDescribePuzzleGoal(*Puzzle);
        const float PuzzleLeft = Right + Gap * S;
        Right = DrawTopBarCell(PuzzleLeft, false, Value, FString(), Caption,
                               std::max(MeasureLabel(Value, 1.9f, 1), MeasureLabel(Caption, 0.95f, 0)), 1.9f);
        if (!bWatching)
        {
            const float NoteTop = TopBarBottom + 8.0f * S;
            // The lesson is drawn outright while the first wave is being prepared. Later, hovering
            // over the cell only records where the note belongs, and nothing is drawn here.
            if (GameState.Phase == EBwMatchPhase::Building && GameState.WaveNumber <= 1)
            {
                NoteBottom = DrawNote(Puzzle->Lesson.ToString(), NoteTop);
            }
            else if (IsMouseOver(PuzzleLeft, Margin * S, Right - PuzzleLeft, CellHeight))
            {
                PuzzleNoteY = NoteTop;
            }
        }
    }

    // The duel's ghost.
    if (GameState.DuelGhost.Wave > 0)
    {
        const FString Value = FString::Printf(
            "vs %s's ghost", GameState.DuelGhost.Name.IsEmpty() ? "a friend" : *GameState.DuelGhost.Name);
        // Before a wave has been scored the list is empty, and reading its last entry would be
        // invalid, so 0 is passed.
        const int64 Last = GameState.WaveScores.empty() ? 0 : GameState.WaveScores.back();
        const FString Caption =
            BwDescribeGhostProgress(GameState.DuelGhost, static_cast<int32>(GameState.WaveScores.size()), Last);
        Right = DrawTopBarCell(Right + Gap * S, false, Value, FString(), Caption,
                               std::max(MeasureLabel(Value, 1.9f, 1), MeasureLabel(Caption, 0.95f, 0)), 1.9f);
    }
    TopBarCellsRight = Right;

    // The difficulty line.
    float LineY = std::max(TopBarBottom + 8.0f * S, NoteBottom ? *NoteBottom + 8.0f * S : 0.0f);
    // Medium is the ordinary case and gets no line, so LineY stays where it is.
    if (!GameState.DifficultyName.Equals("Medium", ESearchCase::IgnoreCase))
    {
        const bool bScaled =
            GameState.DifficultyName.Equals("Custom", ESearchCase::IgnoreCase) && GameState.SkillLevel >= 1;
        const FString Line =
            FString::Printf("%s%s  (score x%.2f)", *BwDifficultyLabel(GameState.DifficultyName, GameState.SkillLevel),
                            bScaled ? "" : " difficulty", static_cast<double>(GameState.DifficultyScoreMultiplier));
        DrawLabel(Line, Margin * S, LineY, MutedTextColor, 0.9f, 0, true);
        const float Width = MeasureLabel(Line, 0.9f, 0);
        // The tooltip opens to the right of the line it explains, and the hover height grows with
        // the text.
        if (IsMouseOver(Margin * S, LineY, Width, ScaleWithText(20.0f, 0.9f)))
        {
            DrawDifficultyTooltip(GameState, Margin * S + Width + 12.0f * S, LineY);
        }
        LineY += ScaleWithText(24.0f, 0.9f);
    }
    // The bottom of whatever was drawn at the left: the bar, a lesson note or the difficulty line.
    TopLeftBottom = LineY;

    // The score against the best.
    DrawTopBarCell(ScoreLeft, false, ScoreValue, FString(), ScoreCaption, ScoreRoom, ScoreSize);
    // The row DrawTopBarCell uses for its captions, so the multiplier and the best line up with
    // the score's caption.
    const float CaptionRow = (Margin + Inner) * S + LineHeight(1.9f);
    if (!Multiplier.IsEmpty())
    {
        DrawLabel(Multiplier, ScoreLeft + Inner * S + MeasureLabel(ScoreCaption, 0.95f, 0), CaptionRow, AccentColor,
                  0.95f, 0, false);
    }
    if (!Best.IsEmpty())
    {
        // Placed from the cell's right padding by its own width, so it ends at the same spot
        // however long the text is.
        DrawLabel(Best, ScoreRight - Inner * S - MeasureLabel(Best, 0.95f, 0), CaptionRow, BestColor, 0.95f, 0, false);
    }
    ScoreCellLeft = ScoreLeft;
    TopBarBottomForButtons = TopBarBottom;

    // The pause or speed banner, under the wave forecast strip.
    FString Banner;
    // A lost match counts as not paused here, so the PAUSED texts don't appear after it. The speed
    // shows only when it isn't 1.
    if ((!GameState.bGamePaused && GameState.PromptHolds == 0) || GameState.Phase == EBwMatchPhase::Lost)
    {
        if (std::fabs(GameState.GameSpeed - 1.0f) > 1e-8f)
        {
            Banner = FString::Printf("%gx speed", static_cast<double>(GameState.GameSpeed));
        }
    }
    else if (GameState.bGamePaused && GameState.Phase != EBwMatchPhase::Won)
    {
        // A pause set by the player comes before any prompt's hold and names the key bound to it.
        Banner = FString::Printf("PAUSED  (%s)", *BwKeyNameFor(FName("TogglePause")));
    }
    else if (const FString Why = BwPromptHoldText(GameState.PromptHolds); !Why.IsEmpty())
    {
        // Nobody paused by hand, so the reason for the hold is given; one without a text falls
        // through to the bare word.
        Banner = "PAUSED: " + Why;
    }
    else
    {
        Banner = "PAUSED";
    }
    if (!Banner.IsEmpty())
    {
        // Without a strip (the last wave, the end) ForecastBottom is the cells' top: the banner would lie over the
        // score cell, so it keeps below the cells.
        const float Top = std::max(ForecastBottom, TopBarBottom) + 30.0f * S;
        DrawLabel(Banner, (Canvas->ClipX - MeasureLabel(Banner, 1.3f, 1)) / 2.0f, Top, TextColor, 1.3f, 1, true);
    }
}
