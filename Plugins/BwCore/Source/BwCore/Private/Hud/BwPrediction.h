#pragma once

#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "Text/String.h"

// A watching player's guess about one boss wave: will the AI team hold it without losing a life? Kept by the HUD,
// never sent to the host.
struct FBwPrediction
{
    // The boss wave asked about; 0 for none.
    int32 PredictionWave = 0;
    // The lives when that wave began; -1 until it begins.
    int32 PredictionLives = -1;
    // The answer: they hold it.
    bool bPredictHold = false;
    bool bPredictionAnswered = false;
};

// What a frame's rules made of the prediction: a result comes only for an answered question whose wave was seen
// through.
struct FBwPredictionOutcome
{
    bool bRight = false;
    bool bSettled = false;
};

// Advances the prediction by one frame of the match (phase, wave number, lives, and whether the wave about to start
// has a boss): notes the lives as the boss wave begins, settles it at the next building phase or the end, drops one
// whose wave passed unseen, and asks anew before each boss wave.
FBwPredictionOutcome BwResolvePrediction(FBwPrediction& Prediction, EBwMatchPhase Phase, int32 WaveNumber, int32 Lives,
                                         bool bBossNext);
// Whether the prompt asks for a guess: a question is open for that wave, it is still being built for, and no
// answer was given.
bool BwPredictionAwaitsGuess(const FBwPrediction& Prediction, EBwMatchPhase Phase, int32 WaveNumber);

// "You called it!  Your predictions: 2 of 3 right." and its like.
FString BwPredictionResultText(bool bRight, int32 Right, int32 Made);
// The question before a boss wave and the answer given while it waits.
FString BwPredictionQuestion(int32 Wave);
FString BwPredictionAnswerText(bool bHold, int32 Wave);
