#pragma once

#include "CoreTypes.h"
#include "Delegates/Delegate.h"
#include "Engine/Engine.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Text/String.h"
#include "Text/Text.h"
#include "UObject/ObjectMacros.h"

#include "BwConnectionSubsystem.generated.h"

class UNetDriver;
class UWorld;

// Why a join, a game or a trip to another map ended, in one plain message that waits for the main menu: the
// engine's network and travel failures each give their own, a host that said it is leaving keeps its reason over
// the broken connection that follows, and a host that quits the program tells its players first. Game thread only.
UCLASS()
class UBwConnectionSubsystem : public UGameInstanceSubsystem
{
    GENERATED_BODY()
public:
    // The subsystem of the object's game instance; null without one.
    static UBwConnectionSubsystem* Get(const UObject* WorldContextObject);

    void Initialize(FSubsystemCollectionBase& Collection) override;
    void Deinitialize() override;

    void HandleNetworkFailure(UWorld* World, UNetDriver* NetDriver, ENetworkFailure::Type FailureType,
                              const FString& ErrorString);
    void HandleTravelFailure(UWorld* World, ETravelFailure::Type FailureType, const FString& ErrorString);
    // The host quits the program: its players are told, and the calls get a moment to leave the machine.
    void HandlePreExit();
    // On a joiner whose host said it is leaving: the host's reason waits for the menu and stays there.
    void OnHostLeaving();
    // Replaces the waiting message unless the host said it is leaving.
    void SetPendingMessage(const FText& Message);

    // The waiting message, leaving none; the host's leaving is forgotten with it.
    FText TakePendingMessage();
    const FText& GetPendingMessage() const { return PendingMessage; }
    bool HasHostSaidLeaving() const { return bHostSaidLeaving; }

    // The message of a network failure of that kind and error text ("{0}" the error or this build's version).
    static FText MakeNetworkFailureMessage(ENetworkFailure::Type FailureType, const FString& ErrorString);
    static FText MakeTravelFailureMessage(const FString& ErrorString);

private:
    // A notice about a world of another game instance is none of this one's business.
    bool IsAboutOtherGame(const UWorld* World) const;

    FText PendingMessage;
    FDelegateHandle NetworkFailureHandle;
    FDelegateHandle TravelFailureHandle;
    FDelegateHandle PreExitHandle;
    bool bHostSaidLeaving = false;
};
