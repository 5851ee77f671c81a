// A small game for players watching the AI: before each boss wave they guess whether the team holds it without
// losing a life, and the HUD keeps their score for the match. Nothing of it goes to the host.

#include "BwLog.h"
#include "Engine/Canvas.h"
#include "Hud/BwHUD.h"
#include "Hud/BwHudColours.h"
#include "Hud/BwPrediction.h"
#include "Players/BwGameState.h"
#include "Rules/BwWaveTypes.h"

#include <algorithm>

namespace BwHUDPredictionsPrivate
{
// Counted on the clock's WallSeconds; UpdatePrediction sets the end time and DrawPredictions
// compares with it, so both must read the same clock.
constexpr double ResultSeconds = 6.0;
} // namespace BwHUDPredictionsPrivate

// Predict and DrawPredictions both ask here, so the buttons are shown under the same condition as
// a guess is accepted.
bool ABwHUD::IsPredictionOpen(const EBwMatchPhase Phase, const int32 WaveNumber) const
{
    return BwPredictionAwaitsGuess(Prediction, Phase, WaveNumber);
}

// Takes the click on either button: Arg 1 means the team holds, and any other value means it
// doesn't.
void ABwHUD::Predict(const int32 Arg)
{
    const ABwGameState* const GameState = BwGetGameState(GetWorld());
    // The condition is tested again at the click, since the phase or wave may have moved on after
    // the buttons were drawn.
    if (!GameState || !IsPredictionOpen(GameState->GetPhase(), GameState->GetWaveNumber()))
    {
        return;
    }
    Prediction.bPredictHold = Arg == 1;
    Prediction.bPredictionAnswered = true;
}

// Moves the question on with the match state, then counts a settled guess and prepares its result
// for DrawPredictions.
void ABwHUD::UpdatePrediction(const ABwGameState& GameState)
{
    using namespace BwHUDPredictionsPrivate;
    const EBwMatchPhase Phase = GameState.GetPhase();
    // Forecast[0] may only be read after the test that the forecast isn't empty.
    const bool bBossNext =
        Phase == EBwMatchPhase::Building && !GameState.Forecast.empty() && GameState.Forecast[0].Wave.HasBoss();
    // Taken before BwResolvePrediction runs, so that a change of wave can be told afterwards and
    // each new question is logged once rather than every frame.
    const int32 AskedBefore = Prediction.PredictionWave;
    const FBwPredictionOutcome Outcome =
        BwResolvePrediction(Prediction, Phase, GameState.GetWaveNumber(), GameState.GetLives(), bBossNext);
    if (Prediction.PredictionWave >= 1 && Prediction.PredictionWave != AskedBefore)
    {
        UE_LOG(LogBwCore, Log, "Prediction: asking whether the team holds boss wave %d.", Prediction.PredictionWave);
    }
    if (Outcome.bSettled)
    {
        // Both counts go up before the text is made, so the result includes this guess: after 2
        // right of 3, another right one is passed on as 3 of 4.
        PredictionsRight += Outcome.bRight ? 1 : 0;
        ++PredictionsMade;
        PredictionResult = BwPredictionResultText(Outcome.bRight, PredictionsRight, PredictionsMade);
        PredictionResultUntil = GetClock().WallSeconds + ResultSeconds;
        UE_LOG(LogBwCore, Log, "Prediction: %s", *PredictionResult);
    }
}

// Shows one text in the main box: an open question comes first, then the answer given, then the
// last result.
void ABwHUD::DrawPredictions(const ABwGameState& GameState)
{
    const EBwMatchPhase Phase = GameState.GetPhase();
    const int32 Wave = GameState.GetWaveNumber();
    const double Now = Clock.WallSeconds;
    const bool bOpen = IsPredictionOpen(Phase, Wave);
    const bool bAnswered = Prediction.PredictionWave >= 1 && Prediction.bPredictionAnswered;
    const bool bResult = Now < PredictionResultUntil;
    if (!Canvas || (!bOpen && !bAnswered && !bResult))
    {
        return;
    }
    // With no wave noted in Prediction yet, the question names the current wave instead.
    const FString Text = bOpen ? BwPredictionQuestion(Prediction.PredictionWave >= 1 ? Prediction.PredictionWave : Wave)
                         : bAnswered ? BwPredictionAnswerText(Prediction.bPredictHold, Prediction.PredictionWave)
                                     : PredictionResult;
    const float S = UIScale;
    const float ScreenW = Canvas->ClipX;
    const float ButtonW = ScaleWithText(90.0f, 1.0f);
    const float ButtonH = ScaleWithText(30.0f, 1.0f);
    // Room for two buttons of 90, the gap of 8 between them and another 8 between the text and the
    // first.
    const float ButtonsRoom = bOpen ? ScaleWithText(180.0f, 1.0f) + 16.0f * S : 0.0f;
    // As wide as the text and buttons need, but at least 24 scaled pixels stay free on either side
    // of the screen; FitTextSize below is then given the width that is left.
    const float Wb = std::min(ScreenW - 48.0f * S, MeasureLabel(Text, 1.0f, 0) + 20.0f * S + ButtonsRoom);
    const float Hb = 20.0f * S + std::max(LineHeight(1.0f), ButtonH);
    const float X = (ScreenW - Wb) / 2.0f;
    // Just above the watching banner.
    const float Y = Canvas->ClipY - 24.0f * S - LargeRowHeight() - 10.0f * S - Hb;
    DrawPanel(X, Y, Wb, Hb, GetPanelColor(), WithAlpha(AccentColor, 0.6f));
    AddClickArea(X, Y, Wb, Hb, EBwHudAction::Panel, 0, true);
    // The top of what is drawn here; it moves up to Yr if the result gets its own box.
    PredictionTop = Y;
    const float Size = FitTextSize(Text, 1.0f, Wb - 20.0f * S - ButtonsRoom);
    DrawLabel(Text, X + 10.0f * S, Y + (Hb - LineHeight(Size)) / 2.0f, bOpen ? TextColor : AccentColor, Size, 0, true);
    // In a rush of boss waves the next question comes in the frame the last is settled: its result keeps its six
    // seconds in a box of its own just above.
    if (bResult && Text != PredictionResult)
    {
        const float Wr = std::min(ScreenW - 48.0f * S, MeasureLabel(PredictionResult, 1.0f, 0) + 20.0f * S);
        const float Hr = 20.0f * S + LineHeight(1.0f);
        const float Xr = (ScreenW - Wr) / 2.0f;
        const float Yr = Y - 8.0f * S - Hr;
        DrawPanel(Xr, Yr, Wr, Hr, GetPanelColor(), WithAlpha(AccentColor, 0.6f));
        AddClickArea(Xr, Yr, Wr, Hr, EBwHudAction::Panel, 0, true);
        PredictionTop = Yr;
        const float ResultSize = FitTextSize(PredictionResult, 1.0f, Wr - 20.0f * S);
        DrawLabel(PredictionResult, Xr + 10.0f * S, Yr + (Hr - LineHeight(ResultSize)) / 2.0f, AccentColor, ResultSize,
                  0, true);
    }
    if (!bOpen)
    {
        return;
    }
    const float ButtonY = Y + (Hb - ButtonH) / 2.0f;
    // The buttons are placed from the right edge inwards, "They don't" first, so they stay inside
    // the room kept for them.
    const float DontX = X + Wb - 10.0f * S - ButtonW;
    DrawButton("They hold", DontX - 8.0f * S - ButtonW, ButtonY, ButtonW, ButtonH, EBwHudAction::Predict, 1, true,
               false);
    DrawButton("They don't", DontX, ButtonY, ButtonW, ButtonH, EBwHudAction::Predict, 0, true, false);
}
