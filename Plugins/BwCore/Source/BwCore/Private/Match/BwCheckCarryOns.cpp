/*
 * Both callbacks work alike: they turn the weak pointer into a live game mode, ask it to carry on
 * through the first player controller, and log the answer.
 */
#include "Match/BwCheckCarryOns.h"

#include "BwLog.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "Match/BwGameMode.h"

void BwContinueTestCarryOn(const TWeakObjectPtr<ABwGameMode> GameMode)
{
    ABwGameMode* const Mode = GameMode.Get();
    if (!Mode)
    {
        return;
    }
    // An empty text means the match carried on; otherwise it is the reason it didn't, which is
    // logged as it stands.
    const FString Refusal = Mode->TryContinueAfterVictory(UGameplayStatics::GetPlayerController(Mode, 0));
    UE_LOG(LogBwCore, Log, "ContinueTest: %s", Refusal.IsEmpty() ? "carrying on in endless waves." : *Refusal);
}

void BwSandboxTestCarryOn(const TWeakObjectPtr<ABwGameMode> GameMode)
{
    ABwGameMode* const Mode = GameMode.Get();
    if (!Mode)
    {
        return;
    }
    const FString Refusal = Mode->TryKeepPlayingInSandbox(UGameplayStatics::GetPlayerController(Mode, 0));
    UE_LOG(LogBwCore, Log, "SandboxTest: %s", Refusal.IsEmpty() ? "carrying on in sandbox." : *Refusal);
}
