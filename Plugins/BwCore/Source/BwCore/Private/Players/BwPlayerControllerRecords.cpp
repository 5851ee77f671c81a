/*
 * Records a match as finished when it is won or lost, or as left when the controller's play ends
 * in the middle of it. A flag for each keeps a repeated call from recording twice, and the
 * finished one is cleared when a match runs again.
 */
#include "Players/BwGameState.h"
#include "Players/BwGatherCrewStats.h"
#include "Players/BwMatchRecorder.h"
#include "Players/BwPlayerController.h"

void ABwPlayerController::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    EndPlayInput();
    RecordLeftMatch();
    CloseScreens();
    Super::EndPlay(EndPlayReason);
}

void ABwPlayerController::RecordFinishedMatch(const ABwGameState* const State)
{
    if (!State || (State->Phase != EBwMatchPhase::Won && State->Phase != EBwMatchPhase::Lost))
    {
        // Every frame of a running match: only a kept record has anything to drop.
        if (bMatchRecorded)
        {
            FinishedMatchResult = FBwMatchRecordResult();
            bMatchRecorded = false;
        }
        return;
    }
    // While the match id is still empty nothing is marked as recorded, so a later call tries
    // again.
    if (bMatchRecorded || State->MatchId.IsEmpty())
    {
        return;
    }
    FinishedMatchResult = BwRecordMatchNow(*State, false);
    bMatchRecorded = true;
    // The end screen's crew lines, until the HUD draws them.
    BwLogCrewAwards(*State);
}

void ABwPlayerController::RecordLeftMatch()
{
    const ABwGameState* const State = BwGetGameState(GetWorld());
    if (!IsLocalController() || !State || bLeftMatchRecorded ||
        (State->Phase != EBwMatchPhase::Building && State->Phase != EBwMatchPhase::WaveInProgress))
    {
        return;
    }
    bLeftMatchRecorded = true;
    BwRecordMatchNow(*State, true);
}
