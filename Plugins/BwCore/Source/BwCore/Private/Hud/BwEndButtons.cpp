/*
 * Rebuilds both rows of end-panel buttons from one set of facts, clearing whatever the arrays
 * held. Until a restart is asked for, the result of the match picks the highlighted button;
 * afterwards retry and new waves are disabled and the one asked for reads "Starting...".
 */
#include "Hud/BwEndButtons.h"

void BwEndButtonRows(const FBwEndFacts& Facts, TArray<FBwEndButton>& OutFirst, TArray<FBwEndButton>& OutSecond)
{
    OutFirst.clear();
    OutSecond.clear();
    const bool bAsked = Facts.bAsked;
    const bool bSame = Facts.bAsked && Facts.bSameAsked;
    if (Facts.CanContinue())
    {
        // Players who aren't the host still see the button, but disabled and without the
        // highlight.
        const bool bMay = Facts.bHost && !bAsked;
        OutFirst.push_back({"Continue", EBwHudAction::ContinueAfterVictory, bMay, bMay, FString(), false});
    }
    FBwEndButton Retry;
    Retry.Label = bSame ? "Starting..." : Facts.bPuzzle ? "Try again" : "Retry same waves";
    Retry.Action = EBwHudAction::RestartSameWaves;
    Retry.bEnabled = !bAsked;
    // This test and the ones for Continue and New waves exclude each other, so at most one button
    // is primary. Change them together.
    Retry.bPrimary = bAsked ? bSame : (!Facts.bWon || Facts.bPuzzle);
    OutFirst.push_back(Retry);
    if (!Facts.bPuzzle)
    {
        FBwEndButton Fresh;
        Fresh.Label = bAsked && !bSame ? "Starting..." : "New waves";
        Fresh.Action = EBwHudAction::RestartNewWaves;
        Fresh.bEnabled = !bAsked;
        Fresh.bPrimary = bAsked ? !bSame : (Facts.bWon && !Facts.CanContinue());
        Fresh.KeyHint = bAsked ? FString() : Facts.RestartKey;
        OutFirst.push_back(Fresh);
    }
    if (Facts.FreePoints > 0)
    {
        // The values go in by the order of the struct's fields; the last one is the glow, lit when
        // a rank can be bought.
        OutFirst.push_back(
            {FString::Printf("Spend %d skill point%s", Facts.FreePoints, Facts.FreePoints == 1 ? "" : "s"),
             EBwHudAction::OpenSkills, true, false, FString(), Facts.bCanBuySkillRank});
    }
    if (!Facts.bWon && Facts.bHost)
    {
        OutSecond.push_back(
            {"Keep playing (sandbox)", EBwHudAction::KeepPlayingInSandbox, true, false, FString(), false});
    }
    if (Facts.CanContinue())
    {
        OutSecond.push_back({"Quit", EBwHudAction::OpenQuitConfirm, true, false, FString(), false});
    }
    else
    {
        OutSecond.push_back({"Main menu", EBwHudAction::OpenOptions, true, false, FString(), false});
    }
}
