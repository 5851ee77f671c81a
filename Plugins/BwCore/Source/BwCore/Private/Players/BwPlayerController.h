#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "GameFramework/PlayerController.h"
#include "Math/Vector.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"
#include "UObject/WeakObjectPtr.h"

#include "BwPlayerController.generated.h"

class ABwTowerBase;

// A merge into this player's towers that the host asks them to approve; the owning client's own.
struct FBwApprovalAsk
{
    int32 MergeId = 0;
    // The asking player's name as the host sent it.
    FString Asker;
    TWeakObjectPtr<ABwTowerBase> First;
    TArray<TWeakObjectPtr<ABwTowerBase>> Partners;
    // The world's real time when the host stops waiting.
    double ExpiresAt = 0.0;
};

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

    // ---- Merge approvals
    // The host asks this player to approve a merge into their towers.
    UFUNCTION(Client, Reliable)
    void ClientAskMergeApproval(int32 MergeId, const FString& Asker, ABwTowerBase* First,
                                const TArray<ABwTowerBase*>& Partners, float Seconds);
    // The ask is over: answered by another, withdrawn, carried out or run out.
    UFUNCTION(Client, Reliable) void ClientCloseMergeApproval(int32 MergeId);
    // The outcome of this player's own merge request.
    UFUNCTION(Client, Reliable) void ClientMergeOutcome(int32 MergeId, const FString& Outcome, bool bMerged);

    // The host's proof of who this player is in its match: sent back as the player id when they come back.
    UFUNCTION(Client, Reliable) void ClientReturnSecret(const FString& Secret);

    // The last message the host sent this player.
    FString LastMessage;
    // The secret the host gave this player, kept for a return to the same host.
    FString ReturnSecret;
    // The approval asks, oldest first.
    TArray<FBwApprovalAsk> ApprovalAsks;
};
