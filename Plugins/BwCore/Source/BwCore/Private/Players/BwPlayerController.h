#pragma once

#include "CoreTypes.h"
#include "GameFramework/PlayerController.h"
#include "Match/BwMatchRecord.h"
#include "Math/Vector.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"

#include "BwPlayerController.generated.h"

class UBwAchievementTracker;

// A player's controller in a match. The host's player actions reach the game mode through its server calls.
UCLASS()
class ABwPlayerController : public APlayerController
{
    GENERATED_BODY()
public:
    ABwPlayerController();

    // The host refused the new game's address: the player sees why.
    UFUNCTION(Client, Reliable) void ClientNewGameRefused(const FString& Message);
    // A message from the host for this player: a refusal, a gift, a teammate's news.
    UFUNCTION(Client, Reliable) void ClientShowMessage(const FString& Message);
    // An enemy broke through one of this player's towers.
    UFUNCTION(Client, Reliable) void ClientTowerLost(const FString& TowerName, const FString& Caption, FVector Where);
    // A deed of the match that the player's achievements count (1: a boss defeated).
    UFUNCTION(Client, Reliable) void ClientDeed(int32 Deed);

    // ---- The match record, on the player's own machine
    void PlayerTick(float DeltaTime) override;
    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
    // Records a won or lost match once; a match that goes on again drops the record, so its end records again.
    void RecordFinishedMatch();
    // Records a running match once as left.
    void RecordLeftMatch();

    // The last message the host sent this player.
    FString LastMessage;
    // What recording the finished match returned, for the end panel.
    FBwMatchRecordResult FinishedMatchResult;
    bool bMatchRecorded = false;
    bool bLeftMatchRecorded = false;
    // The player's achievement tracker.
    UPROPERTY(EditAnywhere, Instanced) TObjectPtr<UBwAchievementTracker> Achievements;
};
