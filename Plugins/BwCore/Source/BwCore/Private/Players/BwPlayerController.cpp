#include "Players/BwPlayerController.h"

#include "BwLog.h"
#include "Engine/World.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>

ABwPlayerController::ABwPlayerController() = default;

void ABwPlayerController::ClientNewGameRefused_Implementation(const FString& Message)
{
    LastMessage = Message;
    UE_LOG(LogBwCore, Warning, "%s", *Message);
}

void ABwPlayerController::ClientShowMessage_Implementation(const FString& Message)
{
    LastMessage = Message;
    UE_LOG(LogBwCore, Log, "Message: %s", *Message);
}

void ABwPlayerController::ClientTowerLost_Implementation(const FString&, const FString& Caption, FVector)
{
    ClientShowMessage(Caption);
}

// Counted by the player's achievement tracker, which comes with the achievements.
void ABwPlayerController::ClientDeed_Implementation(int32) {}

void ABwPlayerController::ClientAskMergeApproval_Implementation(const int32 MergeId, const FString& Asker,
                                                                ABwTowerBase* First,
                                                                const TArray<ABwTowerBase*>& Partners,
                                                                const float Seconds)
{
    FBwApprovalAsk Ask;
    Ask.MergeId = MergeId;
    Ask.Asker = Asker;
    Ask.First = First;
    for (ABwTowerBase* const Partner : Partners)
    {
        Ask.Partners.emplace_back(Partner);
    }
    const UWorld* const World = GetWorld();
    Ask.ExpiresAt = (World ? World->GetRealTimeSeconds() : 0.0) + static_cast<double>(Seconds);
    ApprovalAsks.push_back(std::move(Ask));
}

void ABwPlayerController::ClientCloseMergeApproval_Implementation(const int32 MergeId)
{
    std::erase_if(ApprovalAsks, [MergeId](const FBwApprovalAsk& Ask) { return Ask.MergeId == MergeId; });
}

void ABwPlayerController::ClientMergeOutcome_Implementation(int32, const FString& Outcome, bool)
{
    ClientShowMessage(Outcome);
}

void ABwPlayerController::ClientReturnSecret_Implementation(const FString& Secret)
{
    ReturnSecret = Secret;
}
