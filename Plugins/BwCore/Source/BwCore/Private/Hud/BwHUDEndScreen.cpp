// The end panel: the band over the screen when a match is won or lost, with the outcome, the score against the best,
// the record's lines, the run report, the crew, the seed and run code, and the buttons to go on.
#include "Hud/BwHUD.h"

#include "Engine/Canvas.h"
#include "Engine/World.h"
#include "Fonts/EngineFonts.h"
#include "Hud/BwEndButtons.h"
#include "Match/BwGatherRunReport.h"
#include "Players/BwGameState.h"
#include "Players/BwGatherCrewStats.h"
#include "Players/BwKeyBindings.h"
#include "Players/BwPar.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwDisplayScaling.h"
#include "Profile/BwDuels.h"
#include "Profile/BwMatchAwards.h"
#include "Profile/BwPlayerProfile.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMapList.h"
#include "Theme/BwThemedNames.h"
#include "WorldActors/BwCosmeticsRules.h"

#include <algorithm>

namespace BwHUDEndScreenPrivate
{
// These sizes are unscaled. Every use below multiplies them by S, so the buttons grow with the
// interface scale.
constexpr float ButtonWidth = 200.0f;
constexpr float ButtonHeight = 42.0f;
constexpr float ButtonGap = 20.0f;
constexpr float RowGap = 10.0f;
// How long a copy button reads "Copied", in world seconds.
constexpr double CopiedSeconds = 2.0;
const FLinearColor LostTitle(1.0f, 0.35f, 0.35f, 1.0f);
const FLinearColor LeakLine(1.0f, 0.55f, 0.5f, 1.0f);

// The width a row of that many buttons takes, in units of S.
float RowWidth(const size_t Count)
{
    // Gaps stand only between buttons, so N buttons have N - 1 of them. Three buttons take 2 * 20
    // + 3 * 200 = 640. The max keeps an empty row at 0 instead of -20.
    const float N = static_cast<float>(Count);
    return std::max(N - 1.0f, 0.0f) * ButtonGap + N * ButtonWidth;
}

// One optional line of the band with its colour.
struct FLine
{
    FString Text;
    FLinearColor Colour;
};
} // namespace BwHUDEndScreenPrivate

// Works in two passes, because the band is painted before the text that lies on it. The first pass
// gathers the facts, lines and button rows and adds up their height. The second walks Y down the
// band and draws. Whatever adds a row to one pass must add the same height to the other, or the
// content and the band no longer match.
void ABwHUD::DrawEndScreen(ABwGameState& GameState)
{
    using namespace BwHUDEndScreenPrivate;
    ABwPlayerController* const Controller = Cast<ABwPlayerController>(PlayerOwner.Get());
    const bool bOver = GameState.Phase == EBwMatchPhase::Won || GameState.Phase == EBwMatchPhase::Lost;
    // FinishedMatchResult is read just below, so nothing is drawn until the controller has
    // recorded the match, even when the phase is already Won or Lost. The controller is tested
    // before its flag is read.
    if (!Canvas || !bOver || !Controller || !Controller->bMatchRecorded)
    {
        return;
    }
    const FBwMatchRecordResult& Record = Controller->FinishedMatchResult;
    const float S = UIScale;
    const float CanvasW = Canvas->ClipX;
    const float CanvasH = Canvas->ClipY;
    const UWorld* const World = GetWorld();

    // The frame's facts.
    FBwEndFacts Facts;
    Facts.bWon = GameState.Phase == EBwMatchPhase::Won;
    // A standalone game counts as hosting too, since only NM_Client is ruled out. Without a world
    // the player is treated as a guest.
    Facts.bHost = Controller->IsLocalController() && World && World->GetNetMode() != NM_Client;
    Facts.bPuzzle = GameState.GetPuzzle() != nullptr;
    Facts.bEndless = GameState.bEndless;
    Facts.bAsked = Controller->bRestartAsked;
    // The same-waves choice counts only while a restart is asked for; a flag left set on its own
    // has no effect here.
    Facts.bSameAsked = Controller->bRestartAsked && Controller->bRestartSameWaves;
    // Someone watching gets 0 points, which also turns off bCanBuySkillRank through its first
    // test.
    Facts.FreePoints = GameState.bWatching ? 0 : Controller->GetSpendableSkillPoints();
    // The tests run from left to right: the profile is asked only when there are points to spend,
    // and Rules is dereferenced only after it is known to be set.
    Facts.bCanBuySkillRank =
        Facts.FreePoints > 0 && GameState.Rules && UBwPlayerProfile::Get()->CanBuyAnyRank(*GameState.Rules);
    Facts.RestartKey = BwKeyNameFor(FName("Restart"));
    const bool bSandboxNote = !Facts.bWon && !Facts.bHost;
    TArray<const ABwPlayerState*> AwardPlayers;
    for (const TObjectPtr<APlayerState>& Player : GameState.PlayerArray)
    {
        const ABwPlayerState* const Seat = Cast<ABwPlayerState>(Player.Get());
        // The cast gives null for an empty entry or another player state class, and such entries
        // are skipped. The order kept here matters, because the crew loop below pairs these seats
        // with the crew stats by index.
        if (Seat && GameState.CountsForAwards(Seat))
        {
            AwardPlayers.push_back(Seat);
        }
    }
    // The band's height counts crew rows from N, while the rows themselves are drawn from the
    // gathered crew stats. The two need to cover the same players for the rows to fill the band
    // exactly.
    const int32 N = static_cast<int32>(AwardPlayers.size());
    const TArray<FString> ReportLines = BwDescribeRunReportOfGame(GameState);
    // Leaves a margin of 24 * S on each side. Text is shrunk to this width, and the one-row test
    // for the buttons uses it too.
    const float W = CanvasW - 48.0f * S;
    // Row heights for the three text sizes used below: 1.0 for plain lines, 1.4 for the score and
    // 0.9 for the seed row. They go through the text scale setting, so larger text gets taller
    // rows. A size changed in a draw call needs the matching change here.
    const float R = 30.0f * S * BwApplyTextScale(1.0f, TextScale);
    const float Rs = 30.0f * S * BwApplyTextScale(1.4f, TextScale);
    const float Hs = 44.444447f * S * BwApplyTextScale(0.9f, TextScale);

    // The buttons and their block.
    TArray<FBwEndButton> First;
    TArray<FBwEndButton> Second;
    // The rows are chosen from Facts, so every fact has to be set before this call.
    BwEndButtonRows(Facts, First, Second);
    const size_t ButtonCount = First.size() + Second.size();
    // All the buttons go on one row if they fit. Five buttons need 4 * 20 + 5 * 200 = 1080, so
    // with S at 1 the canvas must be at least 1128 wide. Otherwise the block is two rows high, 2 *
    // 42 + 10 = 94.
    const bool bOneRow = W >= RowWidth(ButtonCount) * S;
    const float ButtonBlock = bOneRow ? ButtonHeight * S : (2.0f * ButtonHeight + RowGap) * S;

    // The optional lines, in the order they are drawn.
    TArray<FLine> Lines;
    if (Facts.CanContinue())
    {
        Lines.push_back({Facts.bHost ? "Paused. Continue plays on in endless waves with your score so far, or Quit."
                                     : "Paused. The host can continue in endless waves, or you can Quit.",
                         MutedTextColor});
    }
    // A place of 0 or below means there is no line to show. First place gets the accent colour.
    if (Record.ScoreboardPlace > 0)
    {
        Lines.push_back({FString::Printf("#%d on your scoreboard (Scores, main menu)", Record.ScoreboardPlace),
                         Record.ScoreboardPlace == 1 ? AccentColor : TextColor});
    }
    if (!Record.Summary.IsEmpty())
    {
        Lines.push_back({Record.Summary, Record.NewSkillPoints > 0 ? AccentColor : MutedTextColor});
    }
    if (!Record.DailyLine.IsEmpty())
    {
        Lines.push_back({Record.DailyLine, AccentColor});
    }
    if (!Record.PuzzleLine.IsEmpty())
    {
        Lines.push_back({Record.PuzzleLine, Facts.bWon ? AccentColor : TextColor});
    }
    // A ghost with a wave below 1 counts as no duel. Text and colour are worked out from the same
    // wave, fall and score, so the accent colour goes with the result the words describe.
    if (GameState.DuelGhost.Wave >= 1)
    {
        const bool bFell = !Facts.bWon;
        Lines.push_back(
            {BwDuelResultText(GameState.DuelGhost, GameState.WaveNumber, bFell, GameState.Score),
             GameState.DuelGhost.Compare(GameState.WaveNumber, bFell, GameState.Score) ? AccentColor : TextColor});
    }
    // Par is left out for sandbox games, watched games and puzzles. A map that is not found leaves
    // Par unset, and then no line is added.
    if (!GameState.bSandbox && !GameState.bWatching && !Facts.bPuzzle)
    {
        const FBwMapInfo* const Map = BwFindMapOrFirst(BwLevelName(World));
        const TOptional<FBwPar> Par =
            Map ? BwFindPar(Map->Key, GameState.DifficultyName, GameState.bEndless) : TOptional<FBwPar>();
        if (Par)
        {
            Lines.push_back(
                {BwParResultText(*Par, GameState.bEndless, GameState.WaveNumber, Facts.bWon, GameState.Lives),
                 TextColor});
        }
    }
    // Remembers where the report lines begin, so that the drawing loop can put a gap after the
    // last of them. With no report lines this equals the final Lines.size(), no index reaches it,
    // and no gap is added, in step with a ReportGap of 0.
    const size_t ReportFirst = Lines.size();
    for (size_t Index = 0; Index < ReportLines.size(); ++Index)
    {
        // Only the first report line can take the leak colour, and only after a loss in which the
        // report holds leaks.
        const bool bLeaks = Index == 0 && !Facts.bWon && !GameState.RunReport.Leaks.empty();
        Lines.push_back({ReportLines[Index], bLeaks ? LeakLine : TextColor});
    }
    // The sandbox note is drawn after the crew and is not in Lines, so its row is added to the
    // count by hand.
    const int32 Optional = static_cast<int32>(Lines.size()) + (bSandboxNote ? 1 : 0);

    // The band's height: two lines a player unless that overflows the screen.
    const float SeedRow = GameState.RunCode.IsEmpty() ? 0.0f : Hs;
    const float ReportGap = ReportLines.empty() ? 0.0f : 8.0f * S;
    // The fixed 146 has to hold the title, the 16 above it, the 8 below it and the 12 over the
    // buttons; what is left becomes the bottom margin. Two players with three optional lines take
    // 2 * 2 + 3 = 7 rows of R in the full layout and 2 + 3 = 5 in the compact one.
    const auto Height = [&](const int32 CrewRows)
    { return 146.0f * S + Rs + R * static_cast<float>(CrewRows + Optional) + ButtonBlock + SeedRow + ReportGap; };
    // The full layout is measured first. If it is taller than the canvas, each player is cut to
    // one line; that layout is not measured again, so a very long report can still run past the
    // bottom.
    const bool bCompact = Height(2 * N) > CanvasH;
    const float H = Height(bCompact ? N : 2 * N);
    // Puts 40% of the free height above the band. A 600 high band on a 1080 canvas starts at 192
    // and leaves 288 below. A band taller than the canvas starts at 0, so the title stays visible.
    const float Y0 = std::max(0.0f, (CanvasH - H) * 0.4f);
    FLinearColor Band = Palette.Panel;
    // Keeps the band at least 80% opaque, however transparent the palette's panel colour is, so
    // the scene behind does not drown the text.
    Band.A = std::max(Band.A, 0.8f);
    FillRect(0.0f, Y0, CanvasW, H, Band);
    AddClickArea(0.0f, Y0, CanvasW, H, EBwHudAction::Panel, 0, true);

    // The title, at its own scale: the text scale setting does not reach it.
    const FString Title = Facts.bWon                             ? BwGetCaption("Victory", {}, this)
                          : GameState.bEndless && !Facts.bPuzzle ? BwGetCaption("RunOver", {GameState.WaveNumber}, this)
                                                                 : BwGetCaption("Defeat", {GameState.WaveNumber}, this);
    // The engine's HUD font stands in when the palette has no face to give.
    const UFont* const TitleFont = Palette.GetFace(true) ? Palette.GetFace(true) : FEngineFonts::GetHudFont();
    const float TitleScale = 2.5f * S * Palette.FaceScale;
    float TitleW = 0.0f;
    float TitleH = 0.0f;
    Canvas->TextSize(TitleFont, Title, TitleW, TitleH, TitleScale, TitleScale);
    Canvas->SetDrawColor(Facts.bWon ? AccentColor : LostTitle);
    Canvas->DrawText(TitleFont, Title, (CanvasW - TitleW) / 2.0f, Y0 + 16.0f * S, TitleScale, TitleScale);
    // Y is the cursor for everything below. It starts from the measured title height, so a taller
    // face pushes the rest down. Each block draws at Y and then adds its own row height.
    float Y = Y0 + 16.0f * S + TitleH + 8.0f * S;

    // Captures Y by reference, so it draws at the cursor's current place but does not move it: the
    // caller adds the row height. Text wider than W is shrunk before it is measured for centring.
    const auto Centred = [&](const FString& Text, const float Size, const FLinearColor& Colour)
    {
        const float Fitted = FitTextSize(Text, Size, W);
        DrawLabel(Text, (CanvasW - MeasureLabel(Text, Fitted, 0)) / 2.0f, Y, Colour, Fitted, 0, true);
    };
    // Only a score strictly above the earlier best is called new: 500 against 500 reads "Score 500
    // -  best 500". The casts make the arguments match %lld.
    const FString ScoreLine = GameState.Score > Record.BestBefore
                                  ? FString::Printf("Score %lld  -  new best!", static_cast<long long>(GameState.Score))
                                  : FString::Printf("Score %lld  -  best %lld", static_cast<long long>(GameState.Score),
                                                    static_cast<long long>(Record.BestBefore));
    Centred(ScoreLine, 1.4f, AccentColor);
    Y += Rs;
    for (size_t Index = 0; Index < Lines.size(); ++Index)
    {
        Centred(Lines[Index].Text, 1.0f, Lines[Index].Colour);
        Y += R;
        if (Index + 1 == Lines.size() && Index >= ReportFirst)
        {
            Y += ReportGap;
        }
    }

    // The crew.
    const TArray<FBwCrewStats> Stats = BwGatherCrewStats(&GameState);
    const TArray<EBwCrewTitle> Titles = BwCrewAwards(Stats);
    for (size_t Index = 0; Index < Stats.size(); ++Index)
    {
        FString Name = Stats[Index].PlayerName;
        // Cosmetics come from the seat with the same index. Stats beyond the list of seats keep
        // their plain name.
        if (Index < AwardPlayers.size())
        {
            const FBwCosmetics& Cosmetics = AwardPlayers[Index]->Cosmetics;
            if (Cosmetics.Prestige > 0)
            {
                Name += FString::Printf(" (prestige %d)", Cosmetics.Prestige);
            }
            if (const FString Banner = BwBannerName(Cosmetics.Banner); !Banner.IsEmpty())
            {
                Name += ", " + Banner;
            }
        }
        // The compact layout joins the name and the awards in one line and drops the crew stats.
        // The full layout shows the stats here and the awards on a second line below.
        const FString Main = bCompact ? Name + ":  " + BwMatchAwardsLine(Stats[Index]) : BwCrewStatsLine(Stats[Index]);
        // A crew title needs at least two players to be compared. The second test keeps the index
        // inside Titles.
        const FString TitleText =
            Stats.size() >= 2 && Index < Titles.size() ? "  |  " + BwCrewTitleName(Titles[Index]) : FString();
        // Name and title are fitted as one string but measured apart, since they are drawn in two
        // colours. Both use the same size, so the title starts where the name ends and the pair is
        // centred as a whole.
        const float Size = FitTextSize(Main + TitleText, 1.0f, W);
        const float MainW = MeasureLabel(Main, Size, 0);
        const float X = (CanvasW - (MainW + MeasureLabel(TitleText, Size, 0))) / 2.0f;
        DrawLabel(Main, X, Y, TextColor, Size, 0, true);
        DrawLabel(TitleText, X + MainW, Y, AccentColor, Size, 0, true);
        Y += R;
        if (!bCompact)
        {
            Centred(BwMatchAwardsLine(Stats[Index]), 1.0f, MutedTextColor);
            Y += R;
        }
    }
    if (bSandboxNote)
    {
        Centred("The host can carry on in sandbox (unlimited gold, no score).", 1.0f, MutedTextColor);
        Y += R;
    }

    // The seed row with its copy buttons.
    if (!GameState.RunCode.IsEmpty())
    {
        const FString Text = FString::Printf("Seed %d  |  run code  %s", GameState.Seed, *GameState.RunCode);
        const bool bDuel = !GameState.DuelCode.IsEmpty();
        // Room for the second button: its gap of 12 plus its width of 160.
        const float DuelRoom = bDuel ? 172.0f * S : 0.0f;
        // The text gets what the buttons leave over. With S at 1, W at 1000 and a duel code, that
        // is 1000 - 12 - 120 - 172 = 696. X then centres text and buttons together.
        const float Size = FitTextSize(Text, 0.9f, W - 12.0f * S - 120.0f * S - DuelRoom);
        const float TextW = MeasureLabel(Text, Size, 0);
        const float X = (CanvasW - (TextW + 12.0f * S + 120.0f * S + DuelRoom)) / 2.0f;
        // The buttons are 8 * S lower than the row, which leaves a gap beneath them. The label is
        // centred on the button's height, not on the row's.
        const float ButtonH = Hs - 8.0f * S;
        DrawLabel(Text, X, Y + (ButtonH - LineHeight(Size)) / 2.0f, MutedTextColor, Size, 0, true);
        const double Now = Clock.WorldSeconds;
        // The label falls back by itself once two world seconds have passed since the copy, as
        // each draw compares the times anew.
        const bool bRunCopied = Now - RunCodeCopyTime < CopiedSeconds;
        DrawButton(bRunCopied ? "Copied" : "Copy code", X + TextW + 12.0f * S, Y, 120.0f * S, ButtonH,
                   EBwHudAction::CopyRunCode, 0, true, bRunCopied);
        if (bDuel)
        {
            const bool bDuelCopied = Now - DuelCodeCopyTime < CopiedSeconds;
            DrawButton(bDuelCopied ? "Copied" : "Copy duel code", X + TextW + 12.0f * S + 120.0f * S + 12.0f * S, Y,
                       160.0f * S, ButtonH, EBwHudAction::CopyDuelCode, 0, true, bDuelCopied);
        }
        Y += Hs;
    }

    // The buttons: one row when they fit, else the two rows 10 apart.
    const float Yb = Y + 12.0f * S;
    const auto DrawRow = [&](const TArray<FBwEndButton>& Row, const float RowY)
    {
        // Each row is centred by its own count of buttons, so a shorter second row sits in the
        // middle beneath the first.
        float X = (CanvasW - RowWidth(Row.size()) * S) / 2.0f;
        for (const FBwEndButton& Button : Row)
        {
            DrawButton(Button.Label, X, RowY, ButtonWidth * S, ButtonHeight * S, Button.Action, 0, Button.bEnabled,
                       Button.bPrimary, {}, Button.KeyHint);
            // The glow comes after the button so that it lies over it.
            if (Button.bGlow)
            {
                DrawGlow(X, RowY, ButtonWidth * S, ButtonHeight * S);
            }
            X += (ButtonWidth + ButtonGap) * S;
        }
    };
    if (bOneRow)
    {
        // Joins the rows in a copy, with Second after First, so the buttons keep the same order in
        // either layout.
        TArray<FBwEndButton> All = First;
        All.insert(All.end(), Second.begin(), Second.end());
        DrawRow(All, Yb);
    }
    else
    {
        DrawRow(First, Yb);
        DrawRow(Second, Yb + (ButtonHeight + RowGap) * S);
    }
}
