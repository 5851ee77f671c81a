#include "Players/BwPlayerController.h"

#include "BwLog.h"
#include "Profile/BwAchievementTracker.h"

ABwPlayerController::ABwPlayerController()
{
    Achievements = CreateDefaultSubobject<UBwAchievementTracker>("Achievements");
}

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

void ABwPlayerController::ClientDeed_Implementation(const int32 Deed)
{
    if (Achievements && Deed >= 0 && Deed <= 255)
    {
        Achievements->NoteDeed(static_cast<uint8>(Deed));
    }
}
