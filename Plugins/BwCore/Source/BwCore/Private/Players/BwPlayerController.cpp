#include "Players/BwPlayerController.h"

#include "BwLog.h"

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
