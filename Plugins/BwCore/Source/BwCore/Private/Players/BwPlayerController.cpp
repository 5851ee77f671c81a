#include "Players/BwPlayerController.h"

#include "BwLog.h"
#include "HAL/PlatformTime.h"
#include "Players/BwControllerAutomation.h"
#include "Players/BwGameState.h"
#include "Profile/BwPlayerProfile.h"

ABwPlayerController::ABwPlayerController() = default;

ABwPlayerController::~ABwPlayerController() = default;

void ABwPlayerController::BeginPlay()
{
    Super::BeginPlay();
    SendPlayerToHost();
    ReadAutomationSwitches();
}

void ABwPlayerController::PlayerTick(const float DeltaTime)
{
    Super::PlayerTick(DeltaTime);
    SendPlayerToHost();
    RunAutomationTick();
}

void ABwPlayerController::SendPlayerToHost()
{
    // A joiner's copy begins play before the joiner owns it; what it sends waits for its first frame as its own.
    if (bSentPlayerToHost || !IsLocalController() || !GetPlayer())
    {
        return;
    }
    bSentPlayerToHost = true;
    const UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
    ServerSetSkillRanks(Profile->SkillRanks);
    ServerIdentify(UBwPlayerProfile::GetPlayerId(), FString());
}

void ABwPlayerController::ClientNewGameRefused_Implementation(const FString& Message)
{
    LastMessage = Message;
    UE_LOG(LogBwCore, Warning, "%s", *Message);
}

void ABwPlayerController::ClientShowMessage_Implementation(const FString& Message)
{
    UE_LOG(LogBwCore, Log, "Server says: %s", *Message);
    LastMessage = Message;
    UE_LOG(LogBwCore, Log, "Message: %s", *Message);
}

void ABwPlayerController::ClientTowerLost_Implementation(const FString& TowerName, const FString& Caption,
                                                         const FVector Where)
{
    UE_LOG(LogBwCore, Log, "Tower lost: your %s. %s", *TowerName, *Caption);
    BwNoteTowerLost(TowersLost, {TowerName, Caption, Where, FPlatformTime::Seconds(), 1});
    // Shown on the message line too, until the HUD draws the notices.
    ClientShowMessage(Caption);
}

// Counted by the player's achievement tracker, which comes with the achievements.
void ABwPlayerController::ClientDeed_Implementation(int32) {}
