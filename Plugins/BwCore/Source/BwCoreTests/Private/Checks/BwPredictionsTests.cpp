/*
 * Drives one FBwPrediction through the phases of a boss wave with BwResolvePrediction, which must
 * be called in game order. A build-phase call with a boss coming opens a prediction, a guess
 * answers it, the first call in the wave notes the lives, and the call after the wave settles and
 * closes it. The state lives in the struct, so reusing it for later waves also shows that closing
 * lets a new one open.
 */
#include "AutomationTest.h"
#include "Hud/BwPrediction.h"
#include "Rules/BwGameTypes.h"

// A watcher's boss-wave prediction, fed frame by frame as the HUD feeds it: when it asks, when it settles, and
// whether the guess was right.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwPredictionsTest, "Brambleward.Watch.Predictions",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwPredictionsTestsPrivate
{
using enum EBwMatchPhase;

void Guess(FBwPrediction& Prediction, const bool bHold)
{
    Prediction.bPredictHold = bHold;
    Prediction.bPredictionAnswered = true;
}

// A boss wave asked about at its build phase, guessed (or not), run and then over as the last update says.
FBwPredictionOutcome PlayBossWave(FBwPrediction& Prediction, const int32 Wave, const int32 Lives,
                                  const TOptional<bool> Guessed, const EBwMatchPhase EndPhase, const int32 EndWave,
                                  const int32 EndLives)
{
    BwResolvePrediction(Prediction, Building, Wave, Lives, true);
    // Asks whether there is a guess, not what it says: a guess of false is still recorded as an
    // answer, and just an empty optional skips this.
    if (Guessed)
    {
        Guess(Prediction, *Guessed);
    }
    BwResolvePrediction(Prediction, WaveInProgress, Wave, Lives, false);
    // The first update outside the wave is the one that settles, so its outcome is returned.
    return BwResolvePrediction(Prediction, EndPhase, EndWave, EndLives, false);
}
} // namespace BwPredictionsTestsPrivate

bool FBwPredictionsTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwPredictionsTestsPrivate;
    FBwPrediction Prediction;
    TestFalse("no boss coming: nothing to settle", BwResolvePrediction(Prediction, Building, 9, 30, false).bSettled);
    TestFalse("and nothing open", BwPredictionAwaitsGuess(Prediction, Building, 9));
    BwResolvePrediction(Prediction, Building, 10, 30, true);
    TestTrue("a boss coming: one opens", BwPredictionAwaitsGuess(Prediction, Building, 10));
    Guess(Prediction, true);
    TestFalse("guessed: closed to another", BwPredictionAwaitsGuess(Prediction, Building, 10));
    BwResolvePrediction(Prediction, WaveInProgress, 10, 30, false);
    TestEqual("the lives as it began", Prediction.PredictionLives, 30);
    TestFalse("nothing settles mid-wave", BwResolvePrediction(Prediction, WaveInProgress, 10, 30, false).bSettled);
    // Wave 10 began with 30 lives and the next build phase still has 30, so the wave held and the
    // guess of true was right.
    const FBwPredictionOutcome Held = BwResolvePrediction(Prediction, Building, 11, 30, false);
    TestTrue("held, and the guess said so: right", Held.bSettled && Held.bRight);
    // A PredictionWave of 0 means that none is open.
    TestEqual("and it closes", Prediction.PredictionWave, 0);

    // 30 lives fell to 27, so the wave didn't hold.
    const FBwPredictionOutcome LifeLost = PlayBossWave(Prediction, 20, 30, true, Building, 21, 27);
    TestTrue("a life lost when they said it'd hold: wrong", LifeLost.bSettled && !LifeLost.bRight);
    // The game ends in the Lost phase with the wave number still at 30, so settling can't depend
    // on the wave moving on.
    const FBwPredictionOutcome GameLost = PlayBossWave(Prediction, 30, 10, false, Lost, 30, 0);
    TestTrue("a lost game isn't held: the no was right", GameLost.bSettled && GameLost.bRight);

    FBwPrediction Fresh;
    // Lives stay at 30, so the wave held, but with no guess there is nothing to judge; the
    // prediction must still close.
    TestFalse("no guess, nothing settled", PlayBossWave(Fresh, 40, 30, {}, Building, 41, 30).bSettled);
    TestEqual("and it closes", Fresh.PredictionWave, 0);
    return true;
}
