#include "Players/BwPlayerController.h"

#include "BwLog.h"

ABwPlayerController::ABwPlayerController() = default;

void ABwPlayerController::ClientNewGameRefused(const FString& Message)
{
    LastMessage = Message;
    UE_LOG(LogBwCore, Warning, "%s", *Message);
}
