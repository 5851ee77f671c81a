#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Hud/BwHudTypes.h"
#include "Text/String.h"

// One button of the end panel's rows, made fresh every frame.
struct FBwEndButton
{
    FString Label;
    // What a click does (argument always 0).
    EBwHudAction Action = EBwHudAction::Panel;
    // False: drawn disabled, a click is refused with the denied sound.
    bool bEnabled = true;
    bool bPrimary = false;
    // A key name drawn as a key cap at the button's right; empty for none.
    FString KeyHint;
    // An attention glow is drawn around the button.
    bool bGlow = false;
};

// What the end panel's buttons depend on in a frame.
struct FBwEndFacts
{
    bool bWon = false;
    // A listen-server host or a game alone.
    bool bHost = false;
    bool bPuzzle = false;
    bool bEndless = false;
    // The local player asked for a restart, and asked for the same waves.
    bool bAsked = false;
    bool bSameAsked = false;
    int32 FreePoints = 0;
    bool bCanBuySkillRank = false;
    // The name of the key bound to the restart action.
    FString RestartKey;

    // A quick game won: the host may carry on in endless waves.
    bool CanContinue() const { return bWon && !bEndless && !bPuzzle; }
};

// The two rows of the end panel's buttons: continue, retry, new waves and spend in the first; keep playing in the
// sandbox and leave in the second.
void BwEndButtonRows(const FBwEndFacts& Facts, TArray<FBwEndButton>& OutFirst, TArray<FBwEndButton>& OutSecond);
